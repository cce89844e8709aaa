#pragma once

#include <string>
#include <vector>

#include "ranking/match_record.hpp"
#include "ranking/rating/ranking.hpp"

namespace napinavost::ranking {

// A line for each team the filters name that no match read carries, with the
// names that come closest.
std::vector<std::string> unknown_team_lines(const std::vector<MatchRecord>& matches,
                                            const Filters& filters);

}  // namespace napinavost::ranking
