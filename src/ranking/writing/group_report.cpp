/*
 * Assembles the groups' HTML page. group_rows builds the table's cells and group_columns turns its
 * header into column descriptions. append_report_start opens the page with the table, figure and
 * chart styles together, and the chart is embedded without its own style so the page's style
 * applies. After the chart come the table element or a no-group note, then the notes, and, only
 * when there are rows, the rows as data and the sorting and search scripts. The page ends by
 * closing body and html.
 */
#include "ranking/writing/group_report.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "ranking/text.hpp"
#include "ranking/texts.hpp"
#include "ranking/writing/data_table.hpp"
#include "ranking/writing/group_chart.hpp"
#include "ranking/writing/table.hpp"

namespace napinavost::ranking {

namespace {

// Lets a chart wider than the page scroll sideways inside its figure.
constexpr std::string_view chart_style = ".chart{display:block;overflow-x:auto}";

// The group table's columns: the rank's order is the page's own, numbers are
// sorted as numbers from the highest, and the texts are searched.
std::vector<TableColumn> group_columns(const GroupRows& table) {
    std::vector<TableColumn> columns;
    for (std::size_t i = 0; i < table.header.size(); ++i) {
        const std::string_view label = table.header[i];
        if (i == 0) {
            // The first column always gets the key "rank" whatever its header says; every other
            // column uses its label as its key.
            columns.push_back({"rank", label, SortKind::number, Shown::numeral});
        } else if (table.right[i]) {
            columns.push_back({label, label, SortKind::number, Shown::numeral, true});
        } else {
            columns.push_back({label, label, SortKind::text, Shown::plain, false, true});
        }
    }
    return columns;
}

// The rows as the script reads them: each cell's text, null where it is empty.
std::string group_data(const GroupRows& table) {
    std::string rows = "[";
    for (const std::vector<std::string>& row : table.rows) {
        // The first row follows the bare "[" directly; each later row starts a new line. Example:
        // rows ("1", "A") and ("2", "") give [["1","A"],\n["2",null]].
        rows += rows.size() == 1 ? "[" : ",\n[";
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) rows += ',';
            rows += row[i].empty() ? std::string("null") : script_json_string(row[i]);
        }
        rows += ']';
    }
    return rows + "]";
}

}  // namespace

std::string group_report_html(const Groups& groups, const Ranking& ranking,
                              const std::vector<MatchRecord>& matches, const ReportScope& scope,
                              const GroupLimits& limits) {
    const std::string title(phrase(Text::report_title));
    // Text passes the check when valid_utf8 accepts it; the second argument is ignored.
    const GroupRows table =
        group_rows(groups, ranking, matches, scope.top, limits,
                   [](std::string_view text, std::size_t) { return valid_utf8(text); });
    const std::vector<TableColumn> columns = group_columns(table);
    // The index of the column labelled with the key's mean; it equals columns.size() when no label
    // matches.
    const std::size_t key_column = static_cast<std::size_t>(
        std::ranges::find(columns, phrase(key_row(groups.key).mean_label), &TableColumn::label) -
        columns.begin());
    std::string page;
    append_report_start(page, title,
                        table_style(columns, key_column) + std::string(chart_style) +
                            std::string(group_chart_style),
                        ranking, matches, scope);
    page += "<figure class=\"chart\">" + group_chart(groups, limits, false) + "</figure>\n";
    page += "<h2>" + xml_text(phrase(Text::heading_groups)) + "</h2>\n";
    if (table.rows.empty()) {
        page += "<p>" + xml_text(phrase(Text::no_group)) + "</p>\n";
    } else {
        append_table_element(page, columns);
    }
    for (const std::string& note : group_notes(table, limits)) {
        page += "<p class=\"note\">" + xml_text(note) + "</p>\n";
    }
    // The data and the scripts belong to the table, so both are left out when there is no table.
    if (!table.rows.empty()) {
        append_table_data(page, columns, {}, TableRows::groups, group_data(table));
        append_table_scripts(page);
    }
    page += "</body>\n</html>\n";
    return page;
}

}  // namespace napinavost::ranking
