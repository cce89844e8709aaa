#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ranking/rating/groups.hpp"
#include "ranking/rating/ranking.hpp"
#include "ranking/reading/load.hpp"
#include "ranking/texts.hpp"

namespace napinavost::ranking {

// What the command line asks for.
struct Options {
    std::vector<Input> inputs;  // match files and the results file, in the order given
    Filters filters;
    RankKey key = RankKey::index;
    std::optional<Model> model;  // strength where results were given, else equal
    bool calibration = false;    // how well the chances came true, instead of the table
    Grouping per = Grouping::none;
    GroupOrder order = GroupOrder::key;
    std::optional<std::size_t> min_matches;  // groups smaller than this are not shown
    // Groups with the goal order known for less of their matches with goals are not shown, in
    // percent.
    std::optional<std::size_t> min_coverage;
    std::string aliases;   // a file of more team names
    std::size_t top = 20;  // 0 for all
    std::string csv;
    std::string json;
    std::string svg;
    std::string html;
    std::string course;  // the chances minute by minute, as CSV
    bool verbose = false;
    bool help = false;
    bool version = false;
};

// Reads the arguments after the program's name: options and their values
// ("--top 5" or "--top=5"), files, "-" for standard input, and "--" before
// files that look like options. A message when the call is wrong.
std::optional<std::string> parse_options(std::span<const char* const> arguments, Options& options);

// The help text, made from the same declarations the parser reads.
std::string help_text();

// The language "--lang" asks for, looked for before the rest is parsed so
// that every message of the call speaks it; nothing when none or no valid one is given.
std::optional<Language> language_option(std::span<const char* const> arguments);

}  // namespace napinavost::ranking
