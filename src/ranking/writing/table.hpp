#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ranking/match_record.hpp"
#include "ranking/rating/groups.hpp"
#include "ranking/rating/ranking.hpp"

namespace napinavost::ranking {

// Output for a person at a terminal. Names from the data are shown with
// control characters replaced, never obeyed.

// The first `top` ranked matches (all for 0), columns aligned by characters.
std::string ranking_table(const Ranking& ranking, const std::vector<MatchRecord>& matches,
                          std::size_t top);

// The groups within the limits, the first `top` of them (all for 0):
// matches, those the key rests on, the coverage, means, the share with a lead
// change and the best match.
// The groups' table as plain text in rows, for a terminal or a page: the
// header and which columns hold numbers, the rows of the first `top` groups
// within the limits, and how many groups there are within them and without.
// `cell` writes a name from the data, cut to `width` characters (0: whole).
using CellText = std::string (*)(std::string_view text, std::size_t width);
struct GroupRows {
    std::vector<std::string> header;
    std::vector<bool> right;  // the columns of numbers
    std::vector<std::vector<std::string>> rows;
    std::size_t large = 0;         // within the limits
    std::size_t small = 0;         // with too few matches
    std::size_t low_coverage = 0;  // with too few goal orders known
};
GroupRows group_rows(const Groups& groups, const Ranking& ranking,
                     const std::vector<MatchRecord>& matches, std::size_t top,
                     const GroupLimits& limits, CellText cell);

// What a table of the groups leaves out, a line each: the groups past the
// first `top`, those with too few matches and those with too few goal orders known.
std::vector<std::string> group_notes(const GroupRows& rows, const GroupLimits& limits);

std::string group_table(const Groups& groups, const Ranking& ranking,
                        const std::vector<MatchRecord>& matches, std::size_t top,
                        const GroupLimits& limits);

// Rows of cells, aligned by characters; the columns in `right` stand to the
// right, and a row's mark follows it.
std::string aligned(const std::vector<std::vector<std::string>>& rows,
                    const std::vector<bool>& right, const std::vector<std::string>& marks);

// Matches read, outside the filters, rated, duplicates merged and skipped per
// reason: "zapasy: 7, hodnotene: 6, ...", or as a sentence with a capital.
std::string summary_text(const Summary& summary, bool sentence = false);
// The same as the program's line on standard error.
std::string summary_line(const Summary& summary);

// One line per skipped or merged match, in reading order, with where it
// stands and why; a match whose records disagree names every place.
std::string skipped_lines(const Ranking& ranking, const std::vector<MatchRecord>& matches,
                          const InvalidRecords& invalid = {});

}  // namespace napinavost::ranking
