#include "ranking/writing/pictures.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <span>

#include "ranking/rating/chances.hpp"
#include "ranking/text.hpp"
#include "ranking/texts.hpp"

namespace napinavost::ranking {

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

// A round step between labelled or drawn lines that leaves at least `pixels` between them.
std::int64_t nice_step(double unit, double pixels) {
    for (std::int64_t step = 1;; step *= 10) {
        for (std::int64_t factor : {1, 2, 5}) {
            if (static_cast<double>(step * factor) * unit >= pixels) return step * factor;
        }
        if (step > (std::int64_t{1} << 40)) return step;
    }
}

void append_text(std::string& svg, const char* style, double x, double y, const std::string& text,
                 const char* anchor) {
    svg += "<text class=\"";
    svg += style;
    svg += "\" text-anchor=\"";
    svg += anchor;
    svg += "\" x=\"";
    append_number(svg, x);
    svg += "\" y=\"";
    append_number(svg, y);
    svg += "\">" + text + "</text>";
}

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

void append_point(std::string& out, ScorePoint point) {
    out += std::to_string(point.first);
    out += ',';
    out += std::to_string(point.second);
}

std::string points_text(const std::vector<ScorePoint>& points) {
    std::string text;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) text += ' ';
        append_point(text, points[i]);
    }
    return text;
}

std::string goal_tooltip(const Goal& goal, ScorePoint after) {
    const std::string minute = minute_text(goal);
    std::string text = (minute.empty() ? "?" : minute) + "'";
    if (!goal.scorer.empty()) text += " " + std::string(goal.scorer);
    if (goal.penalty) text += phrase(Text::tooltip_penalty);
    if (goal.own_goal) text += phrase(Text::tooltip_own_goal);
    text += " (" + score_text(after.first, after.second) + ")";
    return xml_text(text);
}

}  // namespace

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
    ".subtitle{font:13px sans-serif;fill:#3b372f}"
    ".band.team1{fill:#7fa7d4}.band.draw{fill:#ddd8cc}.band.team2{fill:#e59a6b}"
    ".chance{fill:none;stroke:none}"
    ".goal-mark{stroke-width:1.4;vector-effect:non-scaling-stroke}"
    ".goal-mark.team1{stroke:#17406b}.goal-mark.team2{stroke:#9a3d0f}"
    ".goal-label{font:11px sans-serif}"
    ".goal-label.team1{fill:#17406b}.goal-label.team2{fill:#9a3d0f}";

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

namespace {

// Where everything of a picture stands, in pixels: worked out from the match
// before anything is drawn.
struct PictureLayout {
    double width = 0;
    double height = 0;
    // The score path: one goal is `unit` pixels, the origin at (left, bottom).
    std::int64_t across = 1;  // goals the grid spans each way
    std::int64_t up = 1;
    double unit = 0;
    double left = 0;
    double top = 0;
    double shootout_line = 0;  // the baseline of a shoot-out's line
    double bottom = 0;
    double digits = 1;  // of the largest tick label
    // The chances' course below it: minutes across, probability up.
    int minutes = 90;
    double chances_top = 0;
    double chances_bottom = 0;
    double minute_width = 0;  // pixels per minute
    // Rows of goal labels under the course, and where each goal's label goes.
    std::vector<std::size_t> label_rows;
    std::size_t rows = 0;
};

constexpr double chances_height = 150;
// More goals than a match ever has are named in one line instead.
constexpr std::size_t most_goal_labels = 24;
constexpr double label_row_height = 15;
// The subtitle's baseline; the lines under it stand below.
constexpr double subtitle_baseline = 46;
constexpr double shootout_line_height = 18;
// The line of the ratings and the kick-off chances stands in the top margin.
constexpr double strength_line_height = 16;
constexpr double goal_label_gap = 10;

std::string goal_label(const Goal& goal) {
    const std::string minute = minute_text(goal);
    return (minute.empty() ? "?" : minute) + "' " + std::string(goal.scorer);
}

double characters(std::string_view text) { return static_cast<double>(text_width(text)); }

// The subtitle's room beyond the date, competition and round: the index's
// label with its number, and the commas between.
double subtitle_label_room() { return characters(phrase(Text::picture_index)) + 11; }

// The goals that the course marks and names.
std::span<const Goal> labelled_goals(const MatchRecord& match) {
    return std::span(match.goals).first(std::min(match.goals.size(), most_goal_labels));
}

// The minute a goal counts for in the course.
int course_minute(const Goal& goal, int minutes) {
    return std::clamp<int>(goal.minute, 1, minutes);
}

PictureLayout picture_layout(const MatchRecord& match, bool with_course, bool strength_line) {
    PictureLayout layout;
    layout.across = std::max(match.score1, 1);
    layout.up = std::max(match.score2, 1);
    layout.unit = plot_size / static_cast<double>(std::max(layout.across, layout.up));
    const double grid_width = static_cast<double>(layout.across) * layout.unit;
    const double grid_height = static_cast<double>(layout.up) * layout.unit;
    layout.digits = static_cast<double>(std::to_string(std::max(layout.across, layout.up)).size());
    layout.left = std::max(margin_left, layout.digits * digit_width + 22);
    // A shoot-out's line stands under the subtitle and the ratings' line, and
    // moves the grid down.
    layout.shootout_line =
        subtitle_baseline + shootout_line_height + (strength_line ? strength_line_height : 0);
    layout.top =
        margin_top + (shootout_text(match).empty() ? 0 : layout.shootout_line - subtitle_baseline);
    layout.bottom = layout.top + grid_height;
    // Wide enough for the longest line of text, which never shrinks with the score.
    const double text_room =
        std::max({title_character_width * (characters(match.team1) + characters(match.team2) + 12),
                  character_width * (characters(match.date) + characters(match.competition) +
                                     characters(match.stage) + subtitle_label_room()),
                  character_width * (characters(match.team1) + 10) + layout.left,
                  character_width * (characters(match.team1) + characters(match.team2) + 24),
                  character_width * characters(shootout_text(match))});
    double right = layout.left + std::max(grid_width, plot_size) + margin_right;

    layout.minutes = match_minutes(match);
    layout.minute_width = plot_size / layout.minutes;
    layout.chances_top = layout.bottom + margin_bottom + 30;
    layout.chances_bottom = layout.chances_top + (with_course ? chances_height : 0);
    if (with_course) {
        // Each label takes the first row where it clears the labels before it.
        std::vector<double> row_ends;
        for (const Goal& goal : labelled_goals(match)) {
            const double x =
                layout.left + course_minute(goal, layout.minutes) * layout.minute_width;
            const double end = x + character_width * characters(goal_label(goal)) + goal_label_gap;
            std::size_t row = 0;
            while (row < row_ends.size() && row_ends[row] > x) ++row;
            if (row == row_ends.size()) row_ends.push_back(0);
            row_ends[row] = end;
            layout.label_rows.push_back(row);
            right = std::max(right, end + margin_right);
        }
        layout.rows = row_ends.size() + (match.goals.size() > most_goal_labels);
    }
    layout.width = std::max(right, text_room + 32);
    const double below_course =
        with_course ? 24 + static_cast<double>(layout.rows) * label_row_height + 30 : 16;
    layout.height = layout.chances_bottom + below_course;
    return layout;
}

// Who was stronger, as the ratings say, and the chances at kick-off, on a
// line of their own under the subtitle; only where the ratings are known.
void draw_strength(std::string& svg, const RatedMatch& rated) {
    if (!rated.ratings) return;
    const auto whole = [](double value) { return std::to_string(std::lround(value)); };
    const auto percent = [&](double chance) { return whole(100 * chance) + " %"; };
    const Chances& kickoff = rated.measures.kickoff;
    append_text(svg, "subtitle", 16, subtitle_baseline + strength_line_height,
                say(Text::picture_strength,
                    {whole(rated.ratings->team1), whole(rated.ratings->team2),
                     percent(kickoff.team1), percent(kickoff.draw), percent(kickoff.team2)}));
}

void draw_header(std::string& svg, const MatchRecord& match, const RatedMatch& rated,
                 const PictureLayout& layout, bool standalone) {
    const std::string title =
        xml_text(match_name(match) + "  " + score_text(match.score1, match.score2));
    const std::string subtitle =
        xml_text(with_competition_and_stage(std::string(match.date), match) + ", " +
                 say(Text::picture_index, {rated.text().view()}));
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"match\" width=\"";
    append_number(svg, layout.width);
    svg += "\" height=\"";
    append_number(svg, layout.height);
    svg += "\" viewBox=\"0 0 ";
    append_pair(svg, layout.width, ' ', layout.height);
    svg += "\" role=\"img\">";
    svg += "<title>" + title + "</title>";
    if (standalone) svg += "<style>" + std::string(picture_style) + "</style>";
    svg += "<rect class=\"background\" width=\"100%\" height=\"100%\"/>";
    append_text(svg, "title", 16, 26, title);
    append_text(svg, "subtitle", 16, subtitle_baseline, subtitle);
    draw_strength(svg, rated);
}

// Who won a shoot-out, on a line of its own under the subtitle.
void draw_shootout_line(std::string& svg, const MatchRecord& match, const PictureLayout& layout) {
    const std::string line = shootout_text(match);
    if (!line.empty()) append_text(svg, "subtitle", 16, layout.shootout_line, xml_text(line));
}

// The score path on its grid, in score coordinates: one goal is one unit.
void draw_score_path(std::string& svg, const MatchRecord& match, const MatchShape& shape,
                     const PictureLayout& layout) {
    const std::int64_t across = layout.across, up = layout.up;
    svg += "<g transform=\"translate(";
    append_pair(svg, layout.left, ' ', layout.bottom);
    svg += ") scale(";
    append_pair(svg, layout.unit, ' ', -layout.unit);
    svg += ")\">";
    const std::int64_t grid_step = nice_step(layout.unit, 7);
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
    svg += "<polygon class=\"hull\" points=\"" + points_text(shape.hull) + "\"/>";
    svg += "<line class=\"diagonal\" x1=\"0\" y1=\"0\" x2=\"" + std::to_string(match.score1) +
           "\" y2=\"" + std::to_string(match.score2) + "\"/>";
    svg += "<polyline class=\"path\" points=\"" + points_text(shape.path) + "\"/>";
    // Both ends, so that even a match without goals shows where it stands.
    const double dot = 3.5 / layout.unit;
    for (ScorePoint end : {shape.path.front(), shape.path.back()}) {
        svg += "<circle class=\"ends\" cx=\"" + std::to_string(end.first) + "\" cy=\"" +
               std::to_string(end.second) + "\" r=\"";
        append_number(svg, dot);
        svg += "\"/>";
    }
    svg += "<g class=\"goals\">";
    ScorePoint score;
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
}

// The score path's ticks and axis labels, upright and in pixels whatever the score.
void draw_score_axes(std::string& svg, const MatchRecord& match, const PictureLayout& layout) {
    const double unit = layout.unit, left = layout.left, bottom = layout.bottom;
    const std::int64_t label_step =
        nice_step(unit, std::max(28.0, layout.digits * digit_width + 14));
    for (std::int64_t x = 0; x <= layout.across; x += label_step) {
        append_text(svg, "tick", left + static_cast<double>(x) * unit, bottom + 16,
                    std::to_string(x), "middle");
    }
    for (std::int64_t y = label_step; y <= layout.up; y += label_step) {
        append_text(svg, "tick", left - 8, bottom - static_cast<double>(y) * unit + 4,
                    std::to_string(y), "end");
    }
    // Centred under the grid, but never out of the picture for a narrow one.
    const double grid_width = static_cast<double>(layout.across) * unit;
    const double across_label_width = character_width * (characters(match.team1) + 8);
    append_text(
        svg, "label", std::max(left + grid_width / 2, across_label_width / 2 + 8), bottom + 40,
        xml_text(match.team1) + " (" + std::to_string(match.score1) + ") &#8594;", "middle");
    append_text(svg, "label", left - 8, layout.top - 12,
                "&#8593; " + xml_text(match.team2) + " (" + std::to_string(match.score2) + ")");
}

// A probability with the digits that tools need to read the course back.
void append_probability(std::string& out, double value) {
    char text[32];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 7);
    out.append(text, result.ptr);
}

// A fraction of the panel's height, to a tenth of a pixel and no finer.
void append_fraction(std::string& out, double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
    std::string_view digits(text, static_cast<std::size_t>(result.ptr - text));
    while (digits.ends_with('0')) digits.remove_suffix(1);
    if (digits.ends_with('.')) digits.remove_suffix(1);
    out += digits;
}

// The chances of the three results, minute by minute, in data coordinates:
// bands stacked to one, the three courses for tools where asked, and each goal's mark.
void draw_course(std::string& svg, const MatchRecord& match, const std::vector<Chances>& course,
                 const PictureLayout& layout, bool for_tools) {
    svg += "<g class=\"course\" transform=\"translate(";
    append_pair(svg, layout.left, ' ', layout.chances_bottom);
    svg += ") scale(";
    append_pair(svg, layout.minute_width, ' ', -chances_height);
    svg += ")\">";
    // The draw's band fills the panel; the teams' bands stand on its lower
    // and upper edges, so that two outlines draw all three.
    const std::string panel = "width=\"" + std::to_string(layout.minutes) + "\" height=\"1\"/>";
    svg += "<rect class=\"band draw\" " + panel;
    const auto band = [&](const char* outcome, double edge, auto height) {
        svg += "<polygon class=\"band ";
        svg += outcome;
        svg += "\" points=\"0,";
        append_number(svg, edge);
        for (std::size_t t = 0; t < course.size(); ++t) {
            svg += ' ';
            append_number(svg, static_cast<double>(t));
            svg += ',';
            append_fraction(svg, height(course[t]));
        }
        svg += ' ' + std::to_string(course.size() - 1) + ',';
        append_number(svg, edge);
        svg += "\"/>";
    };
    band("team1", 0, [](const Chances& c) { return c.team1; });
    band("team2", 1, [](const Chances& c) { return 1 - c.team2; });
    const auto line = [&](const char* outcome, auto chance) {
        svg += "<polyline class=\"chance ";
        svg += outcome;
        svg += "\" points=\"";
        for (std::size_t t = 0; t < course.size(); ++t) {
            if (t > 0) svg += ' ';
            append_number(svg, static_cast<double>(t));
            svg += ',';
            append_probability(svg, chance(course[t]));
        }
        svg += "\"/>";
    };
    if (for_tools) {
        line("team1", [](const Chances& c) { return c.team1; });
        line("draw", [](const Chances& c) { return c.draw; });
        line("team2", [](const Chances& c) { return c.team2; });
    }
    svg += "<rect class=\"frame\" " + panel;
    svg += "<g class=\"goals\">";
    ScorePoint score;
    for (const Goal& goal : labelled_goals(match)) {
        (goal.second_team ? score.second : score.first) += 1;
        const std::string minute = std::to_string(course_minute(goal, layout.minutes));
        svg += "<line class=\"goal-mark ";
        svg += goal.second_team ? "team2" : "team1";
        svg += "\" x1=\"" + minute + "\" y1=\"0\" x2=\"" + minute + "\" y2=\"1\"><title>" +
               goal_tooltip(goal, score) + "</title></line>";
    }
    svg += "</g></g>";
}

// The course's title and ticks: every 15 minutes across, quarters up.
void draw_course_axes(std::string& svg, const PictureLayout& layout) {
    const double left = layout.left, bottom = layout.chances_bottom;
    append_text(svg, "label", left, layout.chances_top - 10,
                std::string(phrase(Text::chances_label)));
    for (int minute = 0; minute <= layout.minutes; minute += 15) {
        append_text(svg, "tick", left + minute * layout.minute_width, bottom + 16,
                    std::to_string(minute), "middle");
    }
    for (const auto& [value, text] : {std::pair{0.0, "0"}, {0.5, "50 %"}, {1.0, "100 %"}}) {
        append_text(svg, "tick", left - 8, bottom - value * chances_height + 4, text, "end");
    }
}

// Under the course, each goal's minute and scorer at its minute, in the rows
// the layout gave them, so that a printed picture says who scored when.
void draw_goal_labels(std::string& svg, const MatchRecord& match, const PictureLayout& layout) {
    const double top = layout.chances_bottom + 24;
    const std::span<const Goal> labelled = labelled_goals(match);
    for (std::size_t i = 0; i < labelled.size(); ++i) {
        const Goal& goal = labelled[i];
        svg += "<text class=\"goal-label ";
        svg += goal.second_team ? "team2" : "team1";
        svg += "\" x=\"";
        append_number(svg, layout.left + course_minute(goal, layout.minutes) * layout.minute_width);
        svg += "\" y=\"";
        append_number(svg, top + static_cast<double>(layout.label_rows[i] + 1) * label_row_height);
        svg += "\">" + xml_text(goal_label(goal)) + "</text>";
    }
    if (labelled.size() < match.goals.size()) {
        append_text(svg, "tick", layout.left,
                    top + static_cast<double>(layout.rows) * label_row_height,
                    say(Text::more_goals, {std::to_string(match.goals.size() - labelled.size())}));
    }
}

// What the bands' colours stand for.
void draw_course_legend(std::string& svg, const MatchRecord& match, const PictureLayout& layout) {
    const double y =
        layout.chances_bottom + 24 + static_cast<double>(layout.rows) * label_row_height + 22;
    double x = layout.left;
    for (const auto& [outcome, text] :
         {std::pair{"team1", say(Text::team_wins, {xml_text(match.team1)})},
          {"draw", std::string(phrase(Text::draw))},
          {"team2", say(Text::team_wins, {xml_text(match.team2)})}}) {
        svg += "<rect class=\"band ";
        svg += outcome;
        svg += "\" x=\"";
        append_number(svg, x);
        svg += "\" y=\"";
        append_number(svg, y - 10);
        svg += "\" width=\"12\" height=\"12\"/>";
        append_text(svg, "tick", x + 16, y, text);
        x += 16 + character_width * characters(text) + 18;
    }
}

// Where the course cannot be drawn, the picture says why.
void draw_missing_chances(std::string& svg, const PictureLayout& layout) {
    append_text(svg, "label", layout.left, layout.chances_top - 10,
                std::string(phrase(Text::no_course)));
}

}  // namespace

std::string match_picture(const MatchRecord& match, const RatedMatch& rated,
                          const MatchShape& shape, bool standalone) {
    const std::optional<std::vector<Chances>> course = chance_course(match, rated.rates());
    const PictureLayout layout =
        picture_layout(match, course.has_value(), rated.ratings.has_value());
    std::string svg;
    svg.reserve(8192 + match.goals.size() * 160);
    draw_header(svg, match, rated, layout, standalone);
    draw_shootout_line(svg, match, layout);
    draw_score_path(svg, match, shape, layout);
    draw_score_axes(svg, match, layout);
    if (course) {
        draw_course(svg, match, *course, layout, standalone);
        draw_course_axes(svg, layout);
        draw_goal_labels(svg, match, layout);
        draw_course_legend(svg, match, layout);
    } else {
        draw_missing_chances(svg, layout);
    }
    svg += "</svg>";
    return svg;
}

}  // namespace napinavost::ranking
