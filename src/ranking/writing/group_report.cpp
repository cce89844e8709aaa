#include "ranking/writing/group_report.hpp"

#include <string_view>
#include <vector>

#include "ranking/text.hpp"
#include "ranking/texts.hpp"
#include "ranking/writing/group_chart.hpp"
#include "ranking/writing/report_assets.hpp"
#include "ranking/writing/table.hpp"

namespace napinavost::ranking {

namespace {

// What stands in a cell without a value, as in the match report.
constexpr std::string_view dash = "\xE2\x80\x93";

// Numbers stand right, and the chart stands on its own line.
constexpr std::string_view group_style =
    ".ranking td.number{text-align:right;font-variant-numeric:tabular-nums}"
    ".chart{display:block;overflow-x:auto}"
    ".search input{font:inherit;margin-left:8px;padding:2px 6px}";

// Hides the rows that do not hold the text searched for, ASCII case ignored.
// The box is shown only here, so that a page without scripts shows no
// control that does nothing. Neither "<" nor "&" may appear in it.
constexpr std::string_view search_script =
    "(function () {\n"
    "  \"use strict\";\n"
    "  var search = document.querySelector(\"p.search\");\n"
    "  var box = search.querySelector(\"input\");\n"
    "  var rows = Array.prototype.slice.call(document.querySelectorAll(\"table.ranking "
    "tbody tr\"));\n"
    "  var texts = rows.map(function (row) { return row.textContent.toLowerCase(); });\n"
    "  search.hidden = false;\n"
    "  box.addEventListener(\"input\", function () {\n"
    "    var wanted = box.value.trim().toLowerCase();\n"
    "    rows.forEach(function (row, i) { row.hidden = texts[i].indexOf(wanted) === -1; });\n"
    "  });\n"
    "})();\n";

// The table's header: the rank's order is the page's own, and the script
// sorts each column by the kind its header names.
void append_group_head(std::string& page, const GroupRows& table) {
    page += "<table class=\"ranking\">\n<thead><tr>";
    for (std::size_t i = 0; i < table.header.size(); ++i) {
        page += i == 0           ? "<th data-type=\"rank\" aria-sort=\"ascending\">"
                : table.right[i] ? "<th data-type=\"number\">"
                                 : "<th data-type=\"text\">";
        page += xml_text(table.header[i]) + "</th>";
    }
    page += "</tr></thead>\n";
}

void append_group_rows(std::string& page, const GroupRows& table) {
    page += "<tbody>\n";
    for (const std::vector<std::string>& row : table.rows) {
        page += "<tr>";
        for (std::size_t i = 0; i < row.size(); ++i) {
            page += table.right[i] ? "<td class=\"number\">" : "<td>";
            page += row[i].empty() ? std::string(dash) : xml_text(row[i]);
            page += "</td>";
        }
        page += "</tr>\n";
    }
    page += "</tbody>\n</table>\n";
}

}  // namespace

std::string group_report_html(const Groups& groups, const Ranking& ranking,
                              const std::vector<MatchRecord>& matches, const ReportScope& scope,
                              const GroupLimits& limits) {
    const std::string title(phrase(Text::report_title));
    std::string page;
    append_report_start(page, title, std::string(group_style) + std::string(group_chart_style),
                        ranking, matches, scope);
    page += "<figure class=\"chart\">" + group_chart(groups, limits, false) + "</figure>\n";
    page += "<h2>" + xml_text(phrase(Text::heading_groups)) + "</h2>\n";
    const GroupRows table =
        group_rows(groups, ranking, matches, scope.top, limits,
                   [](std::string_view text, std::size_t) { return valid_utf8(text); });
    if (table.rows.empty()) {
        page += "<p>" + xml_text(phrase(Text::no_group)) + "</p>\n";
    } else {
        page += "<p class=\"search\" hidden=\"hidden\"><label>" +
                xml_text(phrase(Text::search_label)) + "<input type=\"search\"/></label></p>\n";
        append_group_head(page, table);
        append_group_rows(page, table);
    }
    for (const std::string& note : group_notes(table, limits)) {
        page += "<p class=\"note\">" + xml_text(note) + "</p>\n";
    }
    if (!table.rows.empty()) {
        page += "<script>//<![CDATA[\n";
        page += report_script;
        page += search_script;
        page += "//]]></script>\n";
    }
    page += "</body>\n</html>\n";
    return page;
}

}  // namespace napinavost::ranking
