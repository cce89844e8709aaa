#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ranking/match_record.hpp"

namespace napinavost::ranking {

// The columns each file of the international results data set must have.
inline constexpr std::string_view goalscorers_columns[] = {
    "date", "home_team", "away_team", "team", "scorer", "minute", "own_goal", "penalty"};
inline constexpr std::string_view results_columns[] = {"date",       "home_team",  "away_team",
                                                       "home_score", "away_score", "tournament",
                                                       "city",       "country",    "neutral"};

// Each returns an error message naming the file and line, or nothing. The
// file's name must outlive the records read (see Place).

// One match per date and teams of a goalscorers.csv file, in the order of its
// first row, scored by its rows. A match's rows stand together: rows that
// continue a match after another match's rows make it ambiguous.
std::optional<std::string> read_goalscorers(std::string_view text, std::string_view file,
                                            std::vector<MatchRecord>& matches);

// One match per row of a results.csv file; a date and teams that stand on
// several rows are ambiguous on each.
std::optional<std::string> read_results(std::string_view text, std::string_view file,
                                        std::vector<MatchRecord>& rows);

// Gives each goal-row match its results row: the score, the competition and
// the row's place, and the goals from the rows. The results rows that no
// goal-row match took are left in `rows`, each a match of its own; the others
// are removed.
void join_results(std::span<std::vector<MatchRecord>* const> goal_files,
                  std::vector<MatchRecord>& rows);

}  // namespace napinavost::ranking
