#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ranking/match_record.hpp"
#include "ranking/reading/format.hpp"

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
std::optional<std::string> load_matches(std::span<const Input> inputs, TextStore& text,
                                        std::vector<MatchRecord>& matches);

// Merges records of one match read more than once (see load_matches).
void merge_duplicates(std::vector<MatchRecord>& matches);

}  // namespace napinavost::ranking
