#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace napinavost::ranking {

// How a column's values compare when it is sorted: numbers as numbers, texts
// in the language's order; a column of pictures is not sorted.
enum class SortKind : std::uint8_t { none, number, text };

// How the page's script shows a column's value in its cell: `numeral` is a
// text shown as it is and sorted by the number it starts with.
enum class Shown : std::uint8_t { plain, numeral, match, competition, score, picture, hidden };

// A column of a page's table: the script builds the table from these and the
// rows, so that every table of the tool's pages is made alike.
struct TableColumn {
    std::string_view name;
    std::string_view label;
    SortKind sort;
    Shown shown;
    bool highest_first = false;  // the first click sorts from the highest
    bool searched = false;       // the search box looks at it
};

// Texts that many rows share stand once in their column's list of values,
// and the rows give their places in it.
struct ValueList {
    std::string json;  // the values written so far, as JSON, without the closing "]"
    std::unordered_map<std::string, std::size_t> places;

    // `value` is written as JSON already.
    std::size_t place(const std::string& value);
};

// What a table's rows are, for the table library's words that count them.
enum class TableRows : std::uint8_t { matches, groups };

// The table's header and an empty body, which the script fills; the rank's
// order is the page's own.
void append_table_element(std::string& page, const std::vector<TableColumn>& columns);

// The columns, the table library's words in the run's language and the rows
// (a JSON array, a row an array of a value per column), as the one JSON
// object the page's script reads. `values[i]`, where not null, is column
// i's list of values.
void append_table_data(std::string& page, const std::vector<TableColumn>& columns,
                       const std::vector<const ValueList*>& values, TableRows rows_are,
                       std::string_view rows);

// Numbers stand right, and the key's column, where there is one, in bold.
std::string table_style(const std::vector<TableColumn>& columns, std::size_t key_column);

// jQuery, DataTables and the page's own script.
void append_table_scripts(std::string& page);

}  // namespace napinavost::ranking
