#pragma once

#include <string>
#include <vector>

#include "ranking/files.hpp"
#include "ranking/match_record.hpp"
#include "ranking/ranking.hpp"

namespace napinavost::ranking {

// Output for programs: every rated match in rank order, with the fields
// rank, date, team1, team2, score1, score2, index, goals, order, competition,
// always valid UTF-8. The JSON export also counts the rated, skipped (per
// reason) and merged matches.
void write_csv(const Ranking& ranking, const std::vector<MatchRecord>& matches,
               const TextSink& put);
void write_json(const Ranking& ranking, const std::vector<MatchRecord>& matches,
                const TextSink& put);

// The same, whole.
std::string csv_export(const Ranking& ranking, const std::vector<MatchRecord>& matches);
std::string json_export(const Ranking& ranking, const std::vector<MatchRecord>& matches);

}  // namespace napinavost::ranking
