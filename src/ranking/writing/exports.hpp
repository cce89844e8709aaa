#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ranking/files.hpp"
#include "ranking/match_record.hpp"
#include "ranking/rating/groups.hpp"
#include "ranking/rating/ranking.hpp"

namespace napinavost::ranking {

// Output for programs: every ranked match in rank order, with the fields of
// `match_export_fields`, always valid UTF-8.
// The JSON export also counts the ranked, skipped (per reason), merged and
// left-out matches and names the key and the model.
void write_csv(const Ranking& ranking, const std::vector<MatchRecord>& matches,
               const TextSink& put);
void write_json(const Ranking& ranking, const std::vector<MatchRecord>& matches,
                const TextSink& put);

// The names of a match export's fields, in the CSV header's order and as
// JSON names them: rank, date, team1, team2, score1, score2, index, goals,
// order, competition, lead_changes, a field for each key that is a measure
// of the course (named as the key), minutes, stage, extra_time, shootout,
// scorers, neutral, then elo1, elo2, rate1, rate2, p_team1, p_draw, p_team2,
// upset and model.
std::vector<std::string_view> match_export_fields();

// Output for programs per group: the groups within the limits,
// in their order, with the fields group, matches, mean_index, key, mean_key,
// key_matches, lead_change_share and the best match's top_rank, top_date,
// top_team1, top_team2, top_score1, top_score2, top_value.
void write_group_csv(const Groups& groups, const Ranking& ranking,
                     const std::vector<MatchRecord>& matches, const GroupLimits& limits,
                     const TextSink& put);
void write_group_json(const Groups& groups, const Ranking& ranking,
                      const std::vector<MatchRecord>& matches, const GroupLimits& limits,
                      const TextSink& put);

// The chances of the three results at the end of each minute of every
// ranked match whose goal minutes are known, in rank order, as CSV: the
// match's rank, date, team1, team2, score1 and score2, the minute (0 to 90
// or 120), and the chances team1_wins, draw and team2_wins.
void write_course_csv(const Ranking& ranking, const std::vector<MatchRecord>& matches,
                      const TextSink& put);

// The same, whole.
std::string csv_export(const Ranking& ranking, const std::vector<MatchRecord>& matches);
std::string json_export(const Ranking& ranking, const std::vector<MatchRecord>& matches);
std::string course_export(const Ranking& ranking, const std::vector<MatchRecord>& matches);

}  // namespace napinavost::ranking
