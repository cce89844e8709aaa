#pragma once

#include <string>
#include <vector>

#include "ranking/files.hpp"
#include "ranking/match_record.hpp"
#include "ranking/rating/groups.hpp"
#include "ranking/rating/ranking.hpp"

namespace napinavost::ranking {

// Output for programs: every ranked match in rank order, with the fields
// rank, date, team1, team2, score1, score2, index, goals, order, competition,
// lead_changes, suspense, surprise, comeback, minutes, stage, extra_time,
// shootout, scorers, neutral, always valid UTF-8.
// The JSON export also counts the ranked, skipped (per reason), merged and
// left-out matches and names the key.
void write_csv(const Ranking& ranking, const std::vector<MatchRecord>& matches,
               const TextSink& put);
void write_json(const Ranking& ranking, const std::vector<MatchRecord>& matches,
                const TextSink& put);

// Output for programs per group: the groups with at least `least` matches,
// in their order, with the fields group, matches, mean_index, key, mean_key,
// key_matches, lead_change_share and the best match's top_rank, top_date,
// top_team1, top_team2, top_score1, top_score2, top_value.
void write_group_csv(const Groups& groups, const Ranking& ranking,
                     const std::vector<MatchRecord>& matches, std::size_t least,
                     const TextSink& put);
void write_group_json(const Groups& groups, const Ranking& ranking,
                      const std::vector<MatchRecord>& matches, std::size_t least,
                      const TextSink& put);

// The same, whole.
std::string csv_export(const Ranking& ranking, const std::vector<MatchRecord>& matches);
std::string json_export(const Ranking& ranking, const std::vector<MatchRecord>& matches);

}  // namespace napinavost::ranking
