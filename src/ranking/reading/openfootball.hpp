#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ranking/match_record.hpp"
#include "ranking/reading/format.hpp"

namespace napinavost::ranking {

// How deep lists and objects may nest in a match file: real files nest
// seven deep, and a deeper file is refused, naming where it goes too deep.
constexpr std::size_t deepest_nesting = 256;

// The matches of an openfootball World Cup or Euro file, in either layout
// ("matches" at the top, or inside "rounds"). Returns an error message naming
// the file, with line and column for a syntax error, or nothing. Invalid
// matches that keep nothing but their fault and text go into `invalid` where
// given, each in a few bytes, and stay records of their own where not.
std::optional<std::string> read_openfootball(std::string_view text, const char* file,
                                             TextStore& store, std::vector<MatchRecord>& matches,
                                             InvalidRecords* invalid = nullptr);

// An openfootball document: JSON with a key "matches" or "rounds" in its start.
// A JSON document without them is of another layout; a start that is no
// document is read, for the reader to tell where it breaks.
Recognised recognise_openfootball(std::string_view start);
// Reads the rest of the file and its matches (see read_openfootball).
std::optional<std::string> read_openfootball_file(BlockReader& source, std::string start,
                                                  const char* file, Reading& reading);

}  // namespace napinavost::ranking
