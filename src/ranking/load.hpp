#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ranking/match_record.hpp"

namespace napinavost::ranking {

// A file to read: match data, or the results of the international data set
// that give the goal rows their scores and add the matches without goals.
struct Input {
    std::string path;  // "-" for standard input
    bool results = false;
};

// The name that messages and records give an input.
std::string_view input_name(const Input& input);

// Reads every input, each told apart by its content, and makes one record per
// match: goal rows joined with their results rows, one-sided scores given
// their goals, and a match read more than once merged into its first record
// where the records agree, or skipped on each where they do not. The records
// stand in the order of the inputs, and within an input in the order read;
// they hold views of the inputs' names, which must outlive them. An error
// message names the file, or nothing.
std::optional<std::string> load_matches(std::span<const Input> inputs,
                                        std::vector<MatchRecord>& matches);

// Merges records of one match read more than once (see load_matches).
void merge_duplicates(std::vector<MatchRecord>& matches);

}  // namespace napinavost::ranking
