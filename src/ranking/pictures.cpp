/*
 * Draws a match as SVG on a grid where one goal is one unit, with the first team's goals running
 * right and the second team's up. The picture holds the score's path goal by goal, a hull polygon,
 * the diagonal to the final score, a hover line with a tooltip for each goal, and tick labels in
 * pixels. match_shape works out the path and hull once, and both match_picture and match_thumbnail
 * draw from that shape with the classes of picture_style. write_pictures first deletes the
 * folder's files whose names pass is_picture_file_name, then writes one picture per shown match,
 * named by picture_file_name from its place in the table.
 */
#include "ranking/pictures.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>

#include "ranking/files.hpp"
#include "ranking/text.hpp"

namespace napinavost::ranking {

namespace {

// The drawing's measures in pixels.
constexpr double plot_size = 360;   // the longer side of the grid
constexpr double margin_left = 56;  // at least; wider for long tick labels
constexpr double margin_right = 28;
constexpr double margin_top = 78;
constexpr double margin_bottom = 62;
// Widths of a character, with room to spare: 13 px labels, 11 px ticks, 16 px bold title.
constexpr double character_width = 7.4;
constexpr double digit_width = 6.8;
constexpr double title_character_width = 10.2;

void append_number(std::string& out, double value) {
    char text[32];
    const double rounded = std::round(value * 100) / 100;
    const auto result = std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed,
                                      rounded == std::floor(rounded) ? 0 : 2);
    out.append(text, result.ptr);
}

// Two numbers with the separator between them, as in "0 0 480 520" or "12,3".
void append_pair(std::string& out, double a, char separator, double b) {
    append_number(out, a);
    out += separator;
    append_number(out, b);
}

void append_point(std::string& out, ScorePoint point) {
    out += std::to_string(point.first);
    out += ',';
    out += std::to_string(point.second);
}

// The form of an SVG points attribute, with a space between pairs: the points (0,0), (2,0), (2,1)
// give "0,0 2,0 2,1".
std::string points_text(const std::vector<ScorePoint>& points) {
    std::string text;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) text += ' ';
        append_point(text, points[i]);
    }
    return text;
}

// A round step between labelled or drawn lines that leaves at least `pixels` between them.
std::int64_t nice_step(double unit, double pixels) {
    // Tries 1, 2, 5, 10, 20, 50 and so on until that many goals span at least `pixels`: with 0.5
    // px per goal and 7 px, 5 goals give 2.5 px and 10 give 5 px, so 20 is returned; with 120 px
    // per goal the answer is 1. Past 2^40 it stops and returns the power of ten it reached.
    for (std::int64_t step = 1;; step *= 10) {
        for (std::int64_t factor : {1, 2, 5}) {
            if (static_cast<double>(step * factor) * unit >= pixels) return step * factor;
        }
        if (step > (std::int64_t{1} << 40)) return step;
    }
}

// The hover text of one goal is the minute, or "?" where it is unknown, then the scorer when
// named, the penalty and own-goal notes, and the score after the goal, as in "67' (2:1)"; it is
// escaped for XML as a whole.
std::string goal_tooltip(const Goal& goal, ScorePoint after) {
    const std::string minute = minute_text(goal);
    std::string text = (minute.empty() ? "?" : minute) + "'";
    if (!goal.scorer.empty()) text += " " + std::string(goal.scorer);
    if (goal.penalty) text += ", z penalty";
    if (goal.own_goal) text += ", vlastny gol";
    text += " (" + std::to_string(after.first) + ":" + std::to_string(after.second) + ")";
    return xml_text(text);
}

}  // namespace

// Non-scaling strokes keep line widths in pixels although the grid is scaled by the pixels per
// goal; the transparent 10 px stroke of a goal line is what the pointer hovers over.
const std::string_view picture_style =
    ".background{fill:#fffdf8}"
    ".grid{stroke:#e4e0d6;stroke-width:1;fill:none;vector-effect:non-scaling-stroke}"
    ".frame{stroke:#8c867a;stroke-width:1.2;fill:none;vector-effect:non-scaling-stroke}"
    ".hull{fill:#f4c04e;stroke:#b9831a;stroke-width:1.5;stroke-linejoin:round;"
    "vector-effect:non-scaling-stroke}"
    ".diagonal{stroke:#2f2b25;stroke-width:1.4;stroke-dasharray:6 4;"
    "vector-effect:non-scaling-stroke}"
    ".path{fill:none;stroke:#17406b;stroke-width:2.6;stroke-linejoin:round;"
    "stroke-linecap:round;vector-effect:non-scaling-stroke}"
    ".goal{stroke:transparent;stroke-width:10;vector-effect:non-scaling-stroke}"
    ".goal:hover{stroke:rgba(23,64,107,.25)}"
    ".ends{fill:#17406b}"
    ".label{font:13px sans-serif;fill:#3b372f}"
    ".tick{font:11px sans-serif;fill:#6f6a60}"
    ".title{font:bold 16px sans-serif;fill:#1d1b17}"
    ".subtitle{font:13px sans-serif;fill:#3b372f}";

// The path starts at 0:0 and gets a point only where the scoring team changes and after the last
// goal, so a run by one team is one straight segment: goals by the first, first, then second team
// give 0,0 2,0 2,1. A match without goals keeps the single point 0,0. The hull is the corners
// SuspenseIndex gives after being fed the same goals in order between begin and finish.
MatchShape match_shape(const MatchRecord& match) {
    MatchShape shape;
    SuspenseIndex suspense;
    suspense.begin(static_cast<std::int32_t>(match.goals.size()));
    ScorePoint score;
    shape.path.push_back(score);
    for (std::size_t i = 0; i < match.goals.size(); ++i) {
        const bool up = match.goals[i].second_team;
        suspense.add_goal(up);
        (up ? score.second : score.first) += 1;
        const bool turns_next = i + 1 < match.goals.size() && match.goals[i + 1].second_team != up;
        if (turns_next || i + 1 == match.goals.size()) shape.path.push_back(score);
    }
    suspense.finish();
    shape.hull = suspense.corners();
    return shape;
}

std::string match_picture(const MatchRecord& match, const RatedMatch& rated,
                          const MatchShape& shape, bool standalone) {
    // The grid is the final score, at least 1 by 1 so that 0:0 still has a square, scaled so that
    // its longer side is 360 px: 3:1 gives 120 px per goal and a 360 by 120 grid.
    const std::int64_t across = std::max(match.score1, 1);
    const std::int64_t up = std::max(match.score2, 1);
    const double unit = plot_size / static_cast<double>(std::max(across, up));
    const double grid_width = static_cast<double>(across) * unit;
    const double grid_height = static_cast<double>(up) * unit;

    const std::string team1 = xml_text(match.team1);
    const std::string team2 = xml_text(match.team2);
    const std::string title = xml_text(match_name(match) + "  " + std::to_string(match.score1) +
                                       ":" + std::to_string(match.score2));
    const std::string subtitle =
        xml_text(std::string(match.date) +
                 (match.competition.empty() ? "" : ", " + std::string(match.competition)) +
                 ", Index napinavosti: " + std::string(rated.text().view()));
    const std::string across_label = team1 + " (" + std::to_string(match.score1) + ")";
    const std::string up_label = team2 + " (" + std::to_string(match.score2) + ")";
    // Wide enough for the longest line of text, which never shrinks with the score.
    const auto characters = [](std::string_view text) {
        return static_cast<double>(text_width(text));
    };
    const double digits = static_cast<double>(std::to_string(std::max(across, up)).size());
    // The left margin grows with the longest tick number only from six digits on, where 6 × 6.8 +
    // 22 = 62.8 px passes 56.
    const double left = std::max(margin_left, digits * digit_width + 22);
    // Estimates the widest line of text from the widths text_width reports times a character's
    // width in pixels, with fixed room added for the parts around the names; the picture is
    // widened to it where the grid alone is narrower.
    const double text_room =
        std::max({title_character_width * (characters(match.team1) + characters(match.team2) + 12),
                  character_width * (characters(match.date) + characters(match.competition) + 30),
                  character_width * (characters(match.team1) + 10) + left});
    const double width = std::max(left + grid_width + margin_right, text_room + 32);
    const double height = margin_top + grid_height + margin_bottom;
    const double bottom = margin_top + grid_height;

    std::string svg;
    svg.reserve(4096 + match.goals.size() * 96);
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"match\" width=\"";
    append_number(svg, width);
    svg += "\" height=\"";
    append_number(svg, height);
    svg += "\" viewBox=\"0 0 ";
    append_pair(svg, width, ' ', height);
    svg += "\" role=\"img\">";
    svg += "<title>" + title + "</title>";
    if (standalone) svg += "<style>" + std::string(picture_style) + "</style>";
    svg += "<rect class=\"background\" width=\"100%\" height=\"100%\"/>";
    svg += "<text class=\"title\" x=\"16\" y=\"26\">" + title + "</text>";
    svg += "<text class=\"subtitle\" x=\"16\" y=\"46\">" + subtitle + "</text>";

    // Score coordinates from here on: one goal is one unit, the second team's goals go up.
    svg += "<g transform=\"translate(";
    // With 120 px per goal, the point 2:1 lands 240 px right of the grid's left edge and 120 px
    // above its bottom; the negative scale turns the y axis upward.
    append_pair(svg, left, ' ', bottom);
    svg += ") scale(";
    append_pair(svg, unit, ' ', -unit);
    svg += ")\">";
    // Grid lines at least 7 px apart, only strictly inside the grid, since the frame draws its
    // edges: a 40:0 match at 9 px per goal gets a line every goal.
    const std::int64_t grid_step = nice_step(unit, 7);
    svg += "<path class=\"grid\" d=\"";
    for (std::int64_t x = grid_step; x < across; x += grid_step) {
        svg += "M" + std::to_string(x) + " 0V" + std::to_string(up);
    }
    for (std::int64_t y = grid_step; y < up; y += grid_step) {
        svg += "M0 " + std::to_string(y) + "H" + std::to_string(across);
    }
    svg += "\"/>";
    svg += "<rect class=\"frame\" width=\"" + std::to_string(across) + "\" height=\"" +
           std::to_string(up) + "\"/>";
    // Drawn in this order so that the diagonal, the path and the goal lines lie on top of the
    // hull.
    svg += "<polygon class=\"hull\" points=\"" + points_text(shape.hull) + "\"/>";
    svg += "<line class=\"diagonal\" x1=\"0\" y1=\"0\" x2=\"" + std::to_string(match.score1) +
           "\" y2=\"" + std::to_string(match.score2) + "\"/>";
    svg += "<polyline class=\"path\" points=\"" + points_text(shape.path) + "\"/>";
    // Both ends, so that even a match without goals shows where it stands.
    const double dot = 3.5 / unit;
    for (ScorePoint end : {shape.path.front(), shape.path.back()}) {
        svg += "<circle class=\"ends\" cx=\"" + std::to_string(end.first) + "\" cy=\"" +
               std::to_string(end.second) + "\" r=\"";
        append_number(svg, dot);
        svg += "\"/>";
    }
    svg += "<g class=\"goals\">";
    ScorePoint score;
    // Each goal gets its own invisible line of one unit from the score before to the score after,
    // carrying its tooltip, even within a straight run of the path.
    for (const Goal& goal : match.goals) {
        ScorePoint next = score;
        (goal.second_team ? next.second : next.first) += 1;
        svg += "<line class=\"goal\" x1=\"" + std::to_string(score.first) + "\" y1=\"" +
               std::to_string(score.second) + "\" x2=\"" + std::to_string(next.first) + "\" y2=\"" +
               std::to_string(next.second) + "\"><title>" + goal_tooltip(goal, next) +
               "</title></line>";
        score = next;
    }
    svg += "</g></g>";

    // Labels stay upright, in pixels, whatever the score.
    const std::int64_t label_step = nice_step(unit, std::max(28.0, digits * digit_width + 14));
    const auto tick = [&](double x, double y, std::int64_t value, const char* anchor) {
        svg += "<text class=\"tick\" text-anchor=\"";
        svg += anchor;
        svg += "\" x=\"";
        append_number(svg, x);
        svg += "\" y=\"";
        append_number(svg, y);
        svg += "\">" + std::to_string(value) + "</text>";
    };
    // The horizontal labels start at 0 and the vertical ones at one step, so that the corner shows
    // a single 0.
    for (std::int64_t x = 0; x <= across; x += label_step) {
        tick(left + static_cast<double>(x) * unit, bottom + 16, x, "middle");
    }
    for (std::int64_t y = label_step; y <= up; y += label_step) {
        tick(left - 8, bottom - static_cast<double>(y) * unit + 4, y, "end");
    }
    // Centred under the grid, but never out of the picture for a narrow one.
    const double across_label_width =
        character_width * static_cast<double>(text_width(match.team1) + 8);
    svg += "<text class=\"label\" text-anchor=\"middle\" x=\"";
    // With a 100 px grid and a team name estimated at 30 characters, the label is 281.2 px wide,
    // so its middle moves from 106 px to 148.6 px.
    append_number(svg, std::max(left + grid_width / 2, across_label_width / 2 + 8));
    svg += "\" y=\"";
    append_number(svg, bottom + 40);
    svg += "\">" + across_label + " &#8594;</text>";
    svg += "<text class=\"label\" x=\"";
    append_number(svg, left - 8);
    svg += "\" y=\"";
    append_number(svg, margin_top - 12);
    svg += "\">&#8593; " + up_label + "</text>";
    svg += "</svg>";
    return svg;
}

// The view box is the square of the larger end coordinate, at least 1, with half a unit spare on
// each side, and scale(1 -1) flips the y axis into it: an end at 3:1 gives side 3 and the view box
// "-0.5 -3.5 4 4".
std::string match_thumbnail(const MatchShape& shape) {
    const ScorePoint end = shape.path.back();
    const std::int64_t side = std::max({end.first, end.second, 1});
    const std::string extent = std::to_string(side + 1);
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"thumbnail\" width=\"56\" "
        "height=\"56\" viewBox=\"-0.5 " +
        std::to_string(-side) + ".5 " + extent + " " + extent + "\">";
    svg += "<g transform=\"scale(1 -1)\">";
    svg += "<polygon class=\"hull\" points=\"" + points_text(shape.hull) + "\"/>";
    svg += "<polyline class=\"path\" points=\"" + points_text(shape.path) + "\"/>";
    svg += "</g></svg>";
    return svg;
}

// The rank is padded to three digits, then date and team names follow lower-cased, with each run
// of other characters, bytes of non-ASCII letters included, turned into one "-" and none left at
// the end: a team "A.B. Team" becomes "a-b-team". Rank 1234 keeps its four digits.
std::string picture_file_name(std::size_t position, const MatchRecord& match) {
    std::string number = std::to_string(position);
    if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
    const std::string text =
        std::string(match.date) + "-" + std::string(match.team1) + "-" + std::string(match.team2);
    std::string name = number;
    bool in_run = true;  // the "-" after the number stands for the first run
    name += '-';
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
    while (name.back() == '-') name.pop_back();
    return name + ".svg";
}

// Accepts at least three digits, "-", ten characters shaped as four digits, "-", two digits, "-",
// two digits, then any number of "-" runs of lower-case letters and digits.
bool is_picture_file_name(std::string_view name) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const auto digits = [&](std::string_view text) {
        return std::all_of(text.begin(), text.end(), digit);
    };
    if (!name.ends_with(".svg")) return false;
    name.remove_suffix(4);
    const std::size_t number = name.find('-');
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
        if (name.front() != '-') return false;
        name.remove_prefix(1);
        // find gives npos for the last run, which min turns into the rest of the name; an empty
        // run means two "-" in a row or a trailing one.
        const std::size_t run = std::min(name.find('-'), name.size());
        if (run == 0) return false;
        for (char c : name.substr(0, run)) {
            if (!(c >= 'a' && c <= 'z') && !digit(c)) return false;
        }
        name.remove_prefix(run);
    }
    return true;
}

// Errors come back as a message with the path and the system's reason, and the first failure stops
// the work; what was deleted or written before it stays.
std::optional<std::string> write_pictures(const std::string& folder, const Ranking& ranking,
                                          const std::vector<MatchRecord>& matches,
                                          std::size_t top) {
    namespace fs = std::filesystem;
    std::error_code code;
    fs::create_directories(folder, code);
    if (code) return folder + ": priecinok sa neda vytvorit (" + code.message() + ")";
    // Pictures of an earlier run would stand beside this run's under the same numbers.
    for (fs::directory_iterator entry(folder, code), end; !code && entry != end;
         entry.increment(code)) {
        // symlink_status so that a link with a picture's name is removed itself, not the file it
        // points to; directories are left alone whatever their name.
        const fs::file_status status = entry->symlink_status(code);
        // A status or iteration error ends the loop with `code` set, which is reported below as an
        // unreadable folder.
        if (code) break;
        if ((fs::is_regular_file(status) || fs::is_symlink(status)) &&
            is_picture_file_name(entry->path().filename().string())) {
            fs::remove(entry->path(), code);
            if (code) {
                return entry->path().string() + ": stary obrazok sa neda odstranit (" +
                       code.message() + ")";
            }
        }
    }
    if (code) return folder + ": priecinok sa neda citat (" + code.message() + ")";
    const std::size_t shown = shown_count(ranking, top);
    // Files are numbered from 1 in ranking order, and each picture carries its own style.
    for (std::size_t i = 0; i < shown; ++i) {
        const RatedMatch& rated = ranking.rated[i];
        const MatchRecord& match = matches[rated.match];
        const std::string path = (fs::path(folder) / picture_file_name(i + 1, match)).string();
        const std::string picture = match_picture(match, rated, match_shape(match), true);
        if (auto error = write_whole_file(path, picture)) return error;
    }
    return std::nullopt;
}

}  // namespace napinavost::ranking
