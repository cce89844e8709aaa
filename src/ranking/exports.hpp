#pragma once

#include <string>
#include <vector>

#include "ranking/files.hpp"
#include "ranking/match_record.hpp"
#include "ranking/ranking.hpp"

namespace napinavost::ranking {

// Output for programs: every ranked match in rank order, with the fields
// rank, date, team1, team2, score1, score2, index, goals, order, competition,
// lead_changes, suspense, surprise, comeback, minutes, always valid UTF-8.
// The JSON export also counts the ranked, skipped (per reason), merged and
// left-out matches and names the key.
void write_csv(const Ranking& ranking, const std::vector<MatchRecord>& matches,
               const TextSink& put);
void write_json(const Ranking& ranking, const std::vector<MatchRecord>& matches,
                const TextSink& put);

// The same, whole.
std::string csv_export(const Ranking& ranking, const std::vector<MatchRecord>& matches);
std::string json_export(const Ranking& ranking, const std::vector<MatchRecord>& matches);

}  // namespace napinavost::ranking
