#pragma once

#include <string>
#include <vector>

#include "ranking/match_record.hpp"
#include "ranking/rating/groups.hpp"
#include "ranking/rating/ranking.hpp"
#include "ranking/writing/report.hpp"

namespace napinavost::ranking {

// The report of the groups, one self-contained HTML5 page that is
// well-formed XML too: what was rated, the summary, the groups' chart
// (group_chart) and the table of the first `scope.top` groups within the
// limits, which a search box filters and a click on a header sorts.
std::string group_report_html(const Groups& groups, const Ranking& ranking,
                              const std::vector<MatchRecord>& matches, const ReportScope& scope,
                              const GroupLimits& limits);

}  // namespace napinavost::ranking
