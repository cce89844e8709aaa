#include "ranking/text.hpp"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <tuple>

#include "ranking/match_record.hpp"

namespace napinavost::ranking {

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

// What a spreadsheet takes for the start of a formula, tab and CR included.
constexpr std::string_view formula_starts = "=+-@\t\r";

// Whether every byte is printable ASCII, the common case that needs no work.
bool plain_ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x7F;
    });
}

// How many bytes the UTF-8 sequence at the front of `text` takes, or 0 when
// it is not one (or not a character XML allows: U+FFFE, U+FFFF).
std::size_t utf8_length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    const bool not_a_character = code == 0xFFFE || code == 0xFFFF || code > 0x10FFFF;
    return overlong || surrogate || not_a_character ? 0 : length;
}

// Whether a whole UTF-8 sequence is a control character: C0, DEL or C1.
bool control_character(std::string_view sequence) {
    const auto lead = static_cast<unsigned char>(sequence[0]);
    const bool c0_or_delete = sequence.size() == 1 && (lead < 0x20 || lead == 0x7F);
    const bool c1 =
        sequence.size() == 2 && lead == 0xC2 && static_cast<unsigned char>(sequence[1]) < 0xA0;
    return c0_or_delete || c1;
}

// Walks the text sequence by sequence; `keep` says whether a whole sequence
// stays, and anything else becomes U+FFFD a byte at a time.
template <typename Keep>
std::string repaired(std::string_view text, Keep keep) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = utf8_length(text);
        if (length == 0 || !keep(text.substr(0, length))) {
            out += replacement;
            text.remove_prefix(1);
            continue;
        }
        out.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    return out;
}

// The fewest single characters to insert, remove or replace that turn `wanted`
// into the whole of `name`, or, with `within`, into the part of `name` it
// comes closest to; with `swaps`, two neighbouring characters swapped are one
// change too.
std::size_t distance(std::string_view wanted, std::string_view name, bool within, bool swaps) {
    std::vector<std::size_t> before(name.size() + 1);
    std::vector<std::size_t> row(name.size() + 1);
    std::vector<std::size_t> next(name.size() + 1);
    for (std::size_t j = 0; j <= name.size(); ++j) row[j] = within ? 0 : j;
    for (std::size_t i = 1; i <= wanted.size(); ++i) {
        next[0] = i;
        for (std::size_t j = 1; j <= name.size(); ++j) {
            const std::size_t replace = row[j - 1] + (wanted[i - 1] != name[j - 1]);
            next[j] = std::min({row[j] + 1, next[j - 1] + 1, replace});
            const bool swapped =
                i > 1 && j > 1 && wanted[i - 1] == name[j - 2] && wanted[i - 2] == name[j - 1];
            if (swaps && swapped) next[j] = std::min(next[j], before[j - 2] + 1);
        }
        std::swap(before, row);
        std::swap(row, next);
    }
    return within ? *std::min_element(row.begin(), row.end()) : row.back();
}

}  // namespace

std::size_t text_width(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string shortened(std::string_view text, std::size_t width) {
    if (text_width(text) <= width || width == 0)
        return std::string(text.substr(0, width ? text.size() : 0));
    std::size_t kept = 0;
    std::size_t characters = 0;
    while (kept < text.size() && characters + 1 < width) {
        ++characters;
        ++kept;
        while (kept < text.size() && (static_cast<unsigned char>(text[kept]) & 0xC0) == 0x80)
            ++kept;
    }
    return std::string(text.substr(0, kept)) + "\xE2\x80\xA6";
}

std::string quoted(std::string_view text) { return shortened(text, quoted_width); }

std::string_view quoted_start(std::string_view text) {
    // A character takes four bytes at most: one more than the width shows the cut.
    constexpr std::size_t bytes = 4 * (quoted_width + 1);
    if (text.size() <= bytes) return text;
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::string valid_utf8(std::string_view text) {
    if (plain_ascii(text)) return std::string(text);
    return repaired(text, [](std::string_view) { return true; });
}

std::string terminal_text(std::string_view text) {
    if (plain_ascii(text)) return std::string(text);
    return repaired(text, [](std::string_view sequence) { return !control_character(sequence); });
}

std::string terminal_cell(std::string_view text, std::size_t width) {
    // A character takes at most four bytes and a byte that is not UTF-8
    // becomes one: past these bytes, nothing would be shown.
    const std::size_t enough = 4 * (width + 2);
    return shortened(terminal_text(text.substr(0, enough)), width);
}

std::string xml_text(std::string_view text) {
    const std::string valid = repaired(text, [](std::string_view sequence) {
        const char c = sequence[0];
        return sequence.size() > 1 || static_cast<unsigned char>(c) >= 0x20 || c == '\t' ||
               c == '\n' || c == '\r';
    });
    std::string out;
    out.reserve(valid.size() + 16);
    for (char c : valid) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

namespace {

// Whether valid UTF-8 text holds a control character; a C1 control's lead
// byte is never part of another sequence there.
bool holds_control(std::string_view valid) {
    for (std::size_t i = 0; i < valid.size(); ++i) {
        const auto byte = static_cast<unsigned char>(valid[i]);
        if (byte < 0x20 || byte == 0x7F) return true;
        if (byte == 0xC2 && i + 1 < valid.size() && static_cast<unsigned char>(valid[i + 1]) < 0xA0)
            return true;
    }
    return false;
}

void append_csv(std::string& out, std::string_view field, bool spreadsheet) {
    const bool formula =
        spreadsheet && !field.empty() && formula_starts.find(field[0]) != std::string_view::npos;
    if (!formula && plain_ascii(field) && field.find_first_of(",\"") == std::string_view::npos) {
        out.append(field);
        return;
    }
    const std::string valid = valid_utf8(field);
    if (!formula && valid.find_first_of(",\"") == std::string::npos && !holds_control(valid)) {
        out += valid;
        return;
    }
    out += '"';
    if (formula) out += '\'';
    for (char c : valid) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

void append_csv_field(std::string& out, std::string_view field) { append_csv(out, field, false); }

void append_csv_text(std::string& out, std::string_view field) { append_csv(out, field, true); }

std::string json_string(std::string_view text) {
    return nlohmann::json(std::string(text))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string script_json_string(std::string_view text) {
    // Most names are printable ASCII that needs no escape: written as they are.
    const bool plain_ascii = std::all_of(text.begin(), text.end(), [](char c) {
        return c >= ' ' && c <= '~' && c != '"' && c != '\\' && c != '<' && c != '>' && c != '&';
    });
    if (plain_ascii) {
        std::string out;
        out.reserve(text.size() + 2);
        out += '"';
        out += text;
        out += '"';
        return out;
    }
    const std::string plain = json_string(text);
    std::string out;
    out.reserve(plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const char c = plain[i];
        if (c == '<') {
            out += "\\u003c";
        } else if (c == '>') {
            out += "\\u003e";
        } else if (c == '&') {
            out += "\\u0026";
        } else if (c == '\xE2' && plain.compare(i + 1, 2, "\x80\xA8") == 0) {
            out += "\\u2028";
            i += 2;
        } else if (c == '\xE2' && plain.compare(i + 1, 2, "\x80\xA9") == 0) {
            out += "\\u2029";
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string accents_folded(std::string_view text) {
    // The base letter of each of U+00C0 to U+017F; "*" and "/" stand for the
    // signs of multiplication and division, which are no letters.
    constexpr std::string_view bases =
        "AAAAAAACEEEEIIIIDNOOOOO*OUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty"
        "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlL"
        "lLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
    constexpr unsigned first = 0xC0;
    std::string folded;
    folded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if ((lead == 0xC3 || lead == 0xC4 || lead == 0xC5) && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            const unsigned point = ((lead & 0x1Fu) << 6) | (next & 0x3Fu);
            if ((next & 0xC0u) == 0x80u && point >= first && point - first < bases.size()) {
                folded += bases[point - first];
                ++i;
                continue;
            }
        }
        folded += text[i];
    }
    return folded;
}

std::vector<std::string_view> closest_names(std::string_view wanted,
                                            const std::vector<std::string_view>& names,
                                            Closeness closeness, std::size_t most) {
    const std::size_t allowed = std::max<std::size_t>(1, wanted.size() / 3);
    // A name too short to hold the wanted one within the allowed changes is
    // not worth its table; nor is a wanted name longer than any name.
    constexpr std::size_t longest_name = 80;
    if (wanted.size() > longest_name) return {};
    const bool within = closeness == Closeness::within_name;
    const std::string folded = ascii_folded(accents_folded(wanted));
    std::vector<std::tuple<std::size_t, std::size_t, std::string_view>> near;
    for (const std::string_view name : names) {
        if (name.size() + allowed < wanted.size()) continue;
        const std::string folded_name = ascii_folded(accents_folded(name));
        const std::size_t changes = distance(folded, folded_name, within, !within);
        if (changes > allowed) continue;
        const std::size_t length_apart =
            std::max(name.size(), wanted.size()) - std::min(name.size(), wanted.size());
        near.emplace_back(
            changes, within ? distance(folded, folded_name, false, false) : length_apart, name);
    }
    std::sort(near.begin(), near.end());
    std::vector<std::string_view> closest;
    for (std::size_t i = 0; i < near.size() && i < most; ++i)
        closest.push_back(std::get<2>(near[i]));
    return closest;
}

}  // namespace napinavost::ranking
