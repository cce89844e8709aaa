/*
 * Builds the HTML table of a report page and the one JSON object its script reads to fill that
 * table. The page's table, data, style and scripts come from `append_table_element`,
 * `append_table_data`, `table_style` and `append_table_scripts`. Columns are written in the order
 * they are given, and the script pairs each column with the value at the same position in a row. A
 * `ValueList` gathers repeated texts once, so a row holds only a place number for them. Sort and
 * display kinds, and each kind of row's counting words, are looked up in arrays indexed by their
 * enum's value.
 */
#include "ranking/writing/data_table.hpp"

#include <iterator>
#include <utility>

#include "ranking/text.hpp"
#include "ranking/texts.hpp"
#include "ranking/writing/report_assets.hpp"

namespace napinavost::ranking {

namespace {

// The names the script reads.
std::string_view sort_name(SortKind kind) {
    // `SortKind::none` maps to the empty name, so an unsorted column still gets a string.
    constexpr std::string_view names[] = {"", "number", "text"};
    // The array is indexed by the enum's value, so adding an enumerator without a name fails to
    // compile instead of reading past the end.
    static_assert(std::size(names) == static_cast<std::size_t>(SortKind::text) + 1,
                  "every kind of sort has its name");
    return names[static_cast<std::size_t>(kind)];
}

std::string_view shown_name(Shown shown) {
    // The names are in the order of `Shown`'s enumerators: `plain` is 0 and `hidden` is 6.
    constexpr std::string_view names[] = {"plain", "numeral", "match", "competition",
                                          "score", "picture", "hidden"};
    static_assert(std::size(names) == static_cast<std::size_t>(Shown::hidden) + 1,
                  "every way of showing has its name");
    return names[static_cast<std::size_t>(shown)];
}

void append_column(std::string& out, const TableColumn& column, const ValueList* values) {
    out += "{\"name\":" + script_json_string(column.name);
    out += ",\"label\":" + script_json_string(column.label);
    out += ",\"sort\":" + script_json_string(sort_name(column.sort));
    out += ",\"shown\":" + script_json_string(shown_name(column.shown));
    out += column.highest_first ? ",\"first\":\"desc\"" : ",\"first\":\"asc\"";
    out += column.searched ? ",\"searched\":true" : ",\"searched\":false";
    // An empty list has an empty `json`, so "[" is written in its place and "]" closes it as "[]".
    // Otherwise `json` already starts with "[" and only the closing bracket is added.
    if (values != nullptr)
        out += ",\"values\":" + (values->json.empty() ? "[" : values->json) + "]";
    out += '}';
}

// The words that count a table's rows, for each kind of row.
struct CountingWords {
    Text length, info, info_empty, zero_records, empty_table;
};
// The rows are indexed by `TableRows`: 0 is matches and 1 is groups.
constexpr CountingWords counting_words[] = {
    {Text::table_length, Text::table_info, Text::table_info_empty, Text::table_zero_records,
     Text::no_rated_match},
    {Text::table_length_groups, Text::table_info_groups, Text::table_info_empty_groups,
     Text::table_zero_records_groups, Text::no_group},
};
static_assert(std::size(counting_words) == static_cast<std::size_t>(TableRows::groups) + 1,
              "every kind of row has its words");

// The table library's own words, in the run's language.
void append_table_language(std::string& out, TableRows rows_are) {
    // This picks the counting words by the kind of row. Every other word is the same for both
    // kinds.
    const CountingWords& counting = counting_words[static_cast<std::size_t>(rows_are)];
    const std::pair<std::string_view, Text> words[] = {
        {"search", Text::table_search},
        {"lengthMenu", counting.length},
        {"info", counting.info},
        {"infoEmpty", counting.info_empty},
        {"infoFiltered", Text::table_info_filtered},
        {"thousands", Text::table_thousands},
        {"zeroRecords", counting.zero_records},
        {"emptyTable", counting.empty_table},
        {"all", Text::table_all},
        {"first", Text::table_first},
        {"previous", Text::table_previous},
        {"next", Text::table_next},
        {"last", Text::table_last},
        {"sortAscending", Text::table_sort_ascending},
        {"sortDescending", Text::table_sort_descending},
    };
    out += '{';
    for (const auto& [name, text] : words) {
        // A comma goes before every pair except the first, whose output still ends with the
        // opening brace.
        if (out.back() != '{') out += ',';
        out += script_json_string(name) + ":" + script_json_string(phrase(text));
    }
    out += '}';
}

}  // namespace

std::size_t ValueList::place(const std::string& value) {
    // A new value's place is the map's size before the insertion, so places count 0, 1, 2 in the
    // order of first appearance. For example, "a", "b", "a" give 0, 1 and 0.
    const auto [at, added] = places.try_emplace(value, places.size());
    // A repeated value returns its earlier place and leaves `json` unchanged.
    if (added) {
        json += json.empty() ? "[" : ",";
        json += value;
    }
    return at->second;
}

void append_table_element(std::string& page, const std::vector<TableColumn>& columns) {
    page += "<table class=\"ranking\">\n<thead><tr>";
    for (const TableColumn& column : columns) {
        // A hidden column gets no header cell, though it stays in the data.
        if (column.shown == Shown::hidden) continue;
        // Only the column named "rank" is marked as sorted ascending, matching the order the rows
        // arrive in.
        page += column.name == "rank" ? "<th aria-sort=\"ascending\">" : "<th>";
        page += xml_text(column.label);
        page += "</th>";
    }
    page += "</tr></thead>\n<tbody></tbody>\n</table>\n<noscript><p>" +
            std::string(phrase(Text::table_needs_script)) + "</p></noscript>\n";
}

void append_table_data(std::string& page, const std::vector<TableColumn>& columns,
                       const std::vector<const ValueList*>& values, TableRows rows_are,
                       std::string_view rows) {
    page += "<script type=\"application/json\" id=\"ranking-data\">{\"columns\":[";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) page += ",\n";
        // `values` may be shorter than `columns`, and a column past its end gets no list.
        append_column(page, columns[i], i < values.size() ? values[i] : nullptr);
    }
    page += "],\n\"language\":";
    append_table_language(page, rows_are);
    page += ",\n\"rows\":";
    page += rows;
    page += "}</script>\n";
}

// Cells carry no attributes: the columns' alignment and the key's weight are
// set once, by position.
std::string table_style(const std::vector<TableColumn>& columns, std::size_t key_column) {
    std::string style;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].sort != SortKind::number) continue;
        // Every number column's selector is joined by commas into one rule. For number columns 0
        // and 2 this gives ":nth-child(1),…:nth-child(3){text-align:right…}".
        style += style.empty() ? "" : ",";
        style += ".ranking tr>:nth-child(" + std::to_string(i + 1) + ")";
    }
    style += "{text-align:right;font-variant-numeric:tabular-nums}";
    // A date reads as one word.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name != "date") continue;
        style += ".ranking td:nth-child(" + std::to_string(i + 1) + "){white-space:nowrap}";
    }
    // A `key_column` at or beyond the column count means there is no key, and no bold rule is
    // written.
    if (key_column < columns.size()) {
        style += ".ranking tr>:nth-child(" + std::to_string(key_column + 1) +
                 "){font-weight:700;color:#1d1b17}";
    }
    return style;
}

// Each script in a CDATA section that keeps an XML parser from reading markup in it.
void append_table_scripts(std::string& page) {
    for (const std::string_view script : {jquery_script, datatables_script, report_script}) {
        // The "//" before each CDATA marker makes it a comment to JavaScript.
        page += "<script>//<![CDATA[\n";
        page += script;
        page += "\n//]]></script>\n";
    }
}

}  // namespace napinavost::ranking
