#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace napinavost::ranking {

// Text from the data is shown and written in several forms; each keeps it
// valid UTF-8, replacing every byte that does not belong to a sequence with
// U+FFFD, so that no reader of the output ever fails on it.

// Characters of UTF-8 text: every byte that does not continue a sequence.
std::size_t text_width(std::string_view text);

// At most `width` characters of valid UTF-8 text: cut, with an ellipsis as its
// last character, where it is wider.
std::string shortened(std::string_view text, std::size_t width);

// Input that a message quotes: at most `quoted_width` characters, cut with an
// ellipsis, so that no input can make a message long.
constexpr std::size_t quoted_width = 40;
std::string quoted(std::string_view text);
// As much of the text as quoting it shows, cut where a character starts: a
// value kept only to be quoted need not be kept whole.
std::string_view quoted_start(std::string_view text);

// The text with every byte that is not UTF-8 replaced.
std::string valid_utf8(std::string_view text);

// The text for a terminal: also control characters (C0, DEL, C1) replaced, so
// that a name from the data can never move the cursor or recolour the screen.
std::string terminal_text(std::string_view text);

// The text for a terminal, shortened to `width` characters; it costs in
// proportion to the width, however long the text.
std::string terminal_cell(std::string_view text, std::size_t width);

// Text for XML and HTML: markup characters escaped, and bytes that are not
// UTF-8 or characters XML does not allow replaced.
std::string xml_text(std::string_view text);

// A field as RFC 4180 writes it, in valid UTF-8: quoted when it holds a
// comma, a quote, a line end or any other control character.
void append_csv_field(std::string& out, std::string_view field);

// Text from the data in a CSV export, which people open in spreadsheets: as
// append_csv_field, but one that begins with =, +, -, @, a tab or a CR is
// quoted with a ' in front, so that a spreadsheet shows it as text and never
// runs it as a formula.
void append_csv_text(std::string& out, std::string_view field);

// A JSON string literal, in valid UTF-8, with control characters escaped.
std::string json_string(std::string_view text);
// As json_string, for JSON inside an HTML or XHTML script element: "<", ">"
// and "&" as \u003c, \u003e and \u0026, so that neither "</script>" nor
// "<!--" nor "]]>" ends or changes the script, and U+2028 and U+2029 escaped
// for older JavaScript parsers.
std::string script_json_string(std::string_view text);

// How a name the user typed is set against the names there are.
enum class Closeness : std::uint8_t {
    // The wanted name may be part of a longer one: "GERMNY" is one change
    // from "WEST GERMANY". For names from the data, such as teams.
    within_name,
    // Against the whole name, two neighbouring characters swapped counting as
    // one change: "--tpo" is one from "--top". For names typed from memory,
    // such as options.
    whole_name,
};

// The names closest to a name that is not among them, best first, with ASCII
// letters folded: those with the fewest changes, then the nearest as a whole
// (or nearest in length); at most `most`, and none that would need changing
// more than a third of the wanted name.
// The text with the accented Latin letters of U+00C0 to U+017F as their base
// letters: "Côte d'Ivoire" is "Cote d'Ivoire".
std::string accents_folded(std::string_view text);

// The names are compared with ASCII case and accents folded.
std::vector<std::string_view> closest_names(std::string_view wanted,
                                            const std::vector<std::string_view>& names,
                                            Closeness closeness, std::size_t most = 3);

}  // namespace napinavost::ranking
