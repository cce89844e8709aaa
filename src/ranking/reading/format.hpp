#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ranking/files.hpp"
#include "ranking/match_record.hpp"
#include "ranking/texts.hpp"

namespace napinavost::ranking {

// What an input is given as: match data, or the results of the international
// data set that give the goal rows their scores and add the matches without goals.
enum class InputKind : std::uint8_t { matches, results };

// Where the records of one input stand among all records.
struct InputRecords {
    std::size_t first = 0;
    std::size_t end = 0;
};

// The records of the inputs read so far.
struct Reading {
    TextStore& text;
    std::vector<MatchRecord>& matches;
    std::vector<InputRecords> goal_rows;  // the goal rows of each input, for results to join
    InvalidRecords* invalid = nullptr;    // where a reader may keep invalid records in short
};

// What a format makes of the start of a file.
enum class Recognised : std::uint8_t {
    no,
    yes,
    other_layout,  // a file of the format's kind that holds something else
};

// A layout of match data the loader reads. `read` reads the rest of the file
// after `start`, names its records' places after `file` and returns an error
// message naming the file, or nothing.
struct Format {
    std::string_view name;
    InputKind kind;  // the inputs it reads
    Recognised (*recognise)(std::string_view start);
    std::optional<std::string> (*read)(BlockReader& source, std::string start, const char* file,
                                       Reading& reading);
    // What a match file is told that this format recognises and does not read.
    Text refused;
};

}  // namespace napinavost::ranking
