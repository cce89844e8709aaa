/*
 * Names, links and writes the picture files. picture_file_name names each match picture, and
 * is_picture_file_name recognises that pattern. write_pictures uses it to list an earlier run's
 * pictures before writing, writes each new picture to a temporary file, renames each into place,
 * and only then removes the old names not rewritten. picture_folder_link turns the folder into a
 * link from the report, and write_group_chart writes the chart beside the pictures. Failures come
 * back as messages naming the file, and nullopt means success.
 */
#include "ranking/writing/picture_files.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "ranking/files.hpp"
#include "ranking/platform.hpp"
#include "ranking/texts.hpp"
#include "ranking/writing/group_chart.hpp"
#include "ranking/writing/pictures.hpp"

namespace napinavost::ranking {

std::string picture_file_name(std::size_t position, const MatchRecord& match) {
    std::string number = std::to_string(position);
    // Pads to three digits: 7 becomes "007", while 1234 stays as it is.
    if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
    const std::string text =
        std::string(match.date) + "-" + std::string(match.team1) + "-" + std::string(match.team2);
    std::string name = number;
    bool in_run = true;  // the "-" after the number stands for the first run
    name += '-';
    // Example: "2012-10-16-Germany-Sweden" at position 1 gives "001-2012-10-16-germany-sweden".
    // Each other byte, including every byte of a non-ASCII character, ends a run. A run of them
    // becomes one "-", and leading ones add nothing because in_run starts true.
    for (char c : text) {
        const bool kept =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (kept) {
            name += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            in_run = false;
        } else if (!in_run) {
            name += '-';
            in_run = true;
        }
    }
    // Long names stay well within what file systems allow in a name.
    constexpr std::size_t longest = 120;
    // The cut may fall inside a word or leave a trailing "-".
    if (name.size() > longest) name.resize(longest);
    while (name.back() == '-') name.pop_back();
    return name + ".svg";
}

namespace {

// Keeps unreserved characters and "/"; every other byte becomes "%" and two upper-case hex digits.
// A space becomes "%20", and each byte of a multi-byte character is escaped separately.
std::string url_escaped(std::string_view path) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string out;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                          c == '/';
        if (kept) {
            out += c;
        } else {
            out += '%';
            out += digits[byte >> 4];
            out += digits[byte & 0xF];
        }
    }
    return out;
}

// Generic form, so separators are "/" on every platform; the UTF-8 bytes are copied into a plain
// string.
std::string utf8_path(const std::filesystem::path& path) {
    const std::u8string text = path.generic_u8string();
    return {text.begin(), text.end()};
}

}  // namespace

std::string picture_folder_link(const std::string& folder, const std::string& report) {
    namespace fs = std::filesystem;
    // Absolute when absolute succeeds, otherwise the path as given; both are normalised lexically,
    // so "a/../b" becomes "b".
    const auto path_of = [](const std::string& text) {
        std::error_code error;
        const fs::path given(std::u8string(text.begin(), text.end()));
        const fs::path whole = fs::absolute(given, error);
        return (error ? given : whole).lexically_normal();
    };
    const fs::path target = path_of(folder);
    // "-" means standard output, so the link starts from the working folder; otherwise it starts
    // from the report's folder.
    const fs::path from = report == "-" ? path_of(".") : path_of(report).parent_path();
    const fs::path relative = target.lexically_relative(from);
    // lexically_relative gives an empty path when no relative path exists, as between different
    // roots, so an absolute file URL is used.
    if (relative.empty()) {
        std::string whole = utf8_path(target);
        if (!whole.starts_with('/')) whole.insert(0, "/");
        std::string link = "file://" + url_escaped(whole);
        // The drive's colon stays, as file URLs write it.
        if (link.size() > 11 && link.compare(9, 3, "%3A") == 0) link.replace(9, 3, ":");
        return link.ends_with('/') ? link : link + "/";
    }
    std::string link = url_escaped(utf8_path(relative));
    // A folder equal to the report's folder comes out as ".", linked as "./".
    if (link == ".") return "./";
    return link.ends_with('/') ? link : link + "/";
}

namespace {

// Whether a file's name is of that pattern: three digits or more, a date,
// the teams' letters and digits, ".svg".
bool is_picture_file_name(std::string_view name) {
    // Example: "001-2012-10-16-germany-sweden.svg" passes. "groups-year.svg" fails because
    // "groups" is not digits, so the group chart is never removed as an old picture.
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const auto digits = [&](std::string_view text) {
        return std::all_of(text.begin(), text.end(), digit);
    };
    if (!name.ends_with(".svg")) return false;
    name.remove_suffix(4);
    const std::size_t number = name.find('-');
    // At least three digits must come before the first "-".
    if (number == std::string_view::npos || number < 3 || !digits(name.substr(0, number))) {
        return false;
    }
    name.remove_prefix(number + 1);
    if (name.size() < 10 || !digits(name.substr(0, 4)) || name[4] != '-' ||
        !digits(name.substr(5, 2)) || name[7] != '-' || !digits(name.substr(8, 2))) {
        return false;
    }
    name.remove_prefix(10);
    // The teams: runs of lower-case letters and digits, each after one "-".
    while (!name.empty()) {
        // Each run follows exactly one "-" and must not be empty, so "--" or a trailing "-" fails.
        if (name.front() != '-') return false;
        name.remove_prefix(1);
        const std::size_t run = std::min(name.find('-'), name.size());
        if (run == 0) return false;
        for (char c : name.substr(0, run)) {
            if (!(c >= 'a' && c <= 'z') && !digit(c)) return false;
        }
        name.remove_prefix(run);
    }
    return true;
}

// The folder, made where it is not there yet: an error message naming it, or nothing.
std::optional<std::string> made_folder(const std::string& folder) {
    // create_directories reports no error for a folder that is already there.
    std::error_code code;
    std::filesystem::create_directories(platform::file_path(folder), code);
    if (!code) return std::nullopt;
    return folder + ": " + std::string(phrase(Text::folder_not_made)) + " (" + code.message() + ")";
}

}  // namespace

std::optional<std::string> write_pictures(const std::string& folder, const Ranking& ranking,
                                          const std::vector<MatchRecord>& matches,
                                          std::size_t top) {
    namespace fs = std::filesystem;
    const auto failed = [](const std::string& name, Text what, const std::error_code& code) {
        return name + ": " + std::string(phrase(what)) + " (" + code.message() + ")";
    };
    const fs::path place = platform::file_path(folder);
    if (auto error = made_folder(folder)) return error;
    std::error_code code;
    // Pictures of an earlier run would stand beside this run's under the same
    // numbers; they go once the new ones are all in place.
    std::vector<fs::path> earlier;
    // The listing stops at the first error and reports it, before anything is written.
    for (fs::directory_iterator entry(place, code), end; !code && entry != end;
         entry.increment(code)) {
        // symlink_status does not follow links, so a link of the pattern is listed and later
        // removed, not its target.
        const fs::file_status status = entry->symlink_status(code);
        if (code) break;
        const std::string name = platform::path_name(entry->path().filename());
        if ((fs::is_regular_file(status) || fs::is_symlink(status)) && is_picture_file_name(name)) {
            earlier.push_back(entry->path().filename());
        }
    }
    if (code) return failed(folder, Text::folder_not_read, code);
    // Every new picture is written whole before any takes its place, so that
    // an interrupted run leaves each picture whole, old or new.
    const std::size_t shown = shown_count(ranking, top);
    std::vector<fs::path> names;
    // Sized up front so that each written[i] matches names[i] in the renaming loop.
    std::vector<TemporaryFile> written(shown);
    for (std::size_t i = 0; i < shown; ++i) {
        const RatedMatch& rated = ranking.rated[i];
        const MatchRecord& match = matches[rated.match];
        // Positions count from 1, so the first picture is "001-…".
        names.push_back(platform::file_path(picture_file_name(i + 1, match)));
        const std::string path = platform::path_name(place / names.back());
        // Standalone, so each file carries its own style.
        const std::string picture = match_picture(match, rated, match_shape(match), true);
        // The first failure returns its message before any picture takes its place.
        if (auto error = write_temporary_file(
                place, path, [&](const TextSink& put) { put(picture); }, written[i])) {
            return error;
        }
    }
    for (std::size_t i = 0; i < shown; ++i) {
        const std::string path = platform::path_name(place / names[i]);
        // put_in_place returns an error number, read here in the generic category.
        if (const int error = put_in_place(written[i], path)) {
            return failed(path, Text::write_failed,
                          std::error_code(error, std::generic_category()));
        }
    }
    // Sorted so that binary_search can tell which old names this run rewrote.
    std::sort(names.begin(), names.end());
    for (const fs::path& name : earlier) {
        if (std::binary_search(names.begin(), names.end(), name)) continue;
        // If a removal fails, its message is returned and the remaining old pictures stay.
        fs::remove(place / name, code);
        if (code) return failed(platform::path_name(place / name), Text::old_picture_kept, code);
    }
    return std::nullopt;
}

std::optional<std::string> write_group_chart(const std::string& folder, const Groups& groups,
                                             const GroupLimits& limits) {
    // Standalone, with its own style, and under a name the picture pattern never matches, so
    // write_pictures leaves it in place.
    if (auto error = made_folder(folder)) return error;
    const std::filesystem::path path =
        platform::file_path(folder) / platform::file_path(group_chart_file_name(groups.per));
    return write_whole_file(platform::path_name(path), group_chart(groups, limits, true));
}

}  // namespace napinavost::ranking
