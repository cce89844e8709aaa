#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ranking/match_record.hpp"
#include "ranking/rating/ranking.hpp"

namespace napinavost::ranking {

// The names closest to a name that is not among them, best first: those
// that hold it with the fewest changes, then the nearest as a whole; at most
// `most`, and none that would need changing more than a third of it.
std::vector<std::string_view> closest_names(std::string_view wanted,
                                            const std::vector<std::string_view>& names,
                                            std::size_t most = 3);

// A line for each team the filters name that no match read carries, with the
// names that come closest.
std::vector<std::string> unknown_team_lines(const std::vector<MatchRecord>& matches,
                                            const Filters& filters);

}  // namespace napinavost::ranking
