#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ranking/match_record.hpp"
#include "ranking/reading/csv.hpp"
#include "ranking/reading/format.hpp"

namespace napinavost::ranking {

// The columns each file of the international results data set must have.
inline constexpr std::string_view goalscorers_columns[] = {
    "date", "home_team", "away_team", "team", "scorer", "minute", "own_goal", "penalty"};
inline constexpr std::string_view results_columns[] = {"date",       "home_team",  "away_team",
                                                       "home_score", "away_score", "tournament",
                                                       "city",       "country",    "neutral"};

// Each reads the rows of one input, names its records' places after `file`
// (which must outlive them), and returns an
// error message naming the file and line, or nothing.

// One match per date and teams of a goalscorers.csv file, in the order of its
// first row, scored by its rows. A match's rows stand together: rows that
// continue a match after another match's rows make it ambiguous.
std::optional<std::string> read_goalscorers(CsvStream& rows, const char* file, TextStore& text,
                                            std::vector<MatchRecord>& matches);

// The rows of a results.csv file. A row whose date and teams the goal rows
// name gives those matches its score, competition and place, and the goal
// rows stay where they stand; any other row is a match of its own. A date and
// teams on several rows are ambiguous on each.
std::optional<std::string> read_results(CsvStream& rows, const char* file,
                                        std::span<const InputRecords> goal_rows, TextStore& text,
                                        std::vector<MatchRecord>& matches);

// A goalscorers file: a header with the date and both teams, that is no results header.
Recognised recognise_goalscorers(std::string_view start);
// A results file: a header with the home team's score and without a scorer.
Recognised recognise_results(std::string_view start);
// Each reads the rest of a file of its format into the records read so far.
std::optional<std::string> read_goalscorers_file(BlockReader& source, std::string start,
                                                 const char* file, Reading& reading);
std::optional<std::string> read_results_file(BlockReader& source, std::string start,
                                             const char* file, Reading& reading);

// The same on text that is all there, for the readers' own tests and fuzzing.
std::optional<std::string> read_goalscorers(std::string_view rows, const char* file,
                                            TextStore& text, std::vector<MatchRecord>& matches);
std::optional<std::string> read_results(std::string_view rows, const char* file, TextStore& text,
                                        std::vector<MatchRecord>& matches);

}  // namespace napinavost::ranking
