#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ranking/rating/groups.hpp"

namespace napinavost::ranking {

// How many groups a chart per team or competition draws at most.
constexpr std::size_t most_chart_bars = 30;

// The groups drawn as an SVG chart, its axes labelled. Per year: the key's
// mean as a line with a point for each year, over bars of the matches rated
// that year; every year whose goal order is known well enough (the limits'
// coverage) is drawn, and one with fewer matches than the limits' least is
// drawn hollow rather than left out. Per team or competition: the first
// `most_chart_bars` groups within the limits by the key's mean, highest
// first, as horizontal bars with each group's count of matches beside its
// bar. Names from the data are escaped. A chart that stands alone carries
// its own style; one inside a page uses the page's.
std::string group_chart(const Groups& groups, const GroupLimits& limits, bool standalone);

// The style of the chart's elements.
extern const std::string_view group_chart_style;

// The chart's file in a folder of pictures: "groups-year.svg".
std::string group_chart_file_name(Grouping per);

}  // namespace napinavost::ranking
