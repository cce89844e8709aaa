#pragma once

#include <string>
#include <vector>

#include "ranking/match_record.hpp"
#include "ranking/rating/ranking.hpp"

namespace napinavost::ranking {

// A line for each team the filters name that no match read carries under the
// name the table gives it, with the names that come closest: the teams'
// names, and the names of the table that stand for one of them.
std::vector<std::string> unknown_team_lines(const std::vector<MatchRecord>& matches,
                                            const Filters& filters,
                                            const TeamNames& names = built_in_team_names(),
                                            const InvalidRecords& invalid = {});

}  // namespace napinavost::ranking
