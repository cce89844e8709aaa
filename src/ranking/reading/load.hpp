#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ranking/match_record.hpp"
#include "ranking/reading/format.hpp"
#include "ranking/reading/team_names.hpp"

namespace napinavost::ranking {

// A file to read, and what it is given as.
struct Input {
    std::string path;  // "-" for standard input
    InputKind kind = InputKind::matches;
};

// Reads every input, each match file told apart by its content, and makes one record per
// match: goal rows joined with their results rows, one-sided scores given
// their goals, and a match read more than once merged into the record of the
// input given first where the records agree, or skipped on each where they do
// not. The records stand in the order read: the match files in the order
// given, then the results rows that no goal row names. They hold views of the
// inputs' names and of `text`, which must outlive them. An error message
// names the file, or nothing.
// Teams are named after `names` (name_teams), and a match is found
// whichever side its records write first. Where `invalid` is given, the
// invalid records a reader can keep in short stand there instead, in reading
// order among the others.
std::optional<std::string> load_matches(std::span<const Input> inputs, TextStore& text,
                                        std::vector<MatchRecord>& matches,
                                        const TeamNames& names = built_in_team_names(),
                                        InvalidRecords* invalid = nullptr);

// Gives every record's teams the names the table gives them on its date.
void name_teams(std::vector<MatchRecord>& matches, const TeamNames& names);

// Merges records of one match read more than once (see load_matches): the
// same date and the same two teams in either order. The record that stands
// keeps its sides; another is compared with it turned round.
void merge_duplicates(std::vector<MatchRecord>& matches);

// Whether a merged record wrote the match from the other side than the one
// that stands, and whether it wrote a team by another name.
bool merged_turned_round(const std::vector<MatchRecord>& matches, std::size_t position);
bool merged_under_other_names(const std::vector<MatchRecord>& matches, std::size_t position);

}  // namespace napinavost::ranking
