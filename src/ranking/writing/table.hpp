#pragma once

#include <cstddef>
#include <string>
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
std::string skipped_lines(const Ranking& ranking, const std::vector<MatchRecord>& matches);

}  // namespace napinavost::ranking
