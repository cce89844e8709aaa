#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ranking/match_record.hpp"
#include "ranking/rating/ranking.hpp"

namespace napinavost::ranking {

// What the report says was rated.
struct ReportScope {
    std::vector<std::string> files;
    Filters filters;
    std::size_t top = 20;  // 0 for all
    // The pictures' folder as a link from the report, ending in "/", when
    // the pictures are written: each row then links to its picture there.
    std::string pictures;
};

// One self-contained HTML5 page, with nothing loaded from outside: what was
// rated, the summary, the table of the first `top` matches with a small
// picture each, and below it the full pictures of its first 100. The table's
// rows stand in the page as one JSON array, which the table library built
// into the page (DataTables, on jQuery) shows a page of rows at a time, to
// be searched and sorted. A row's match links to its picture file, or to its
// full picture below. Well-formed XML too, so that any XML parser reads it.
std::string report_html(const Ranking& ranking, const std::vector<MatchRecord>& matches,
                        const ReportScope& scope);

// A report's start, up to its first heading: the head with the report's style
// and `style` after it, the title, what was rated and the summary.
void append_report_start(std::string& page, const std::string& title, std::string_view style,
                         const Ranking& ranking, const std::vector<MatchRecord>& matches,
                         const ReportScope& scope);

}  // namespace napinavost::ranking
