/*
 * Builds a groups' SVG chart as text. group_chart draws a line-and-bar chart when the groups are
 * per year, and a horizontal bar chart otherwise. Both start with open_svg, which writes the root
 * element, the title and the background, and embeds group_chart_style only for a standalone file.
 * Both then size their axes with scale_for and add shapes and text through append_line,
 * append_text and append_number. Every path returns the text closed with "</svg>", the empty case
 * included.
 */
#include "ranking/writing/group_chart.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "ranking/match_record.hpp"
#include "ranking/text.hpp"
#include "ranking/texts.hpp"
#include "ranking/writing/pictures.hpp"

namespace napinavost::ranking {

// Embedded by open_svg only in a standalone chart; the group report puts this same text into its
// page's style instead.
const std::string_view group_chart_style =
    ".chart-background{fill:#fffdf8}"
    ".chart-title{font:bold 15px sans-serif;fill:#1d1b17}"
    ".chart-note{font:12px sans-serif;fill:#6f6a60}"
    ".chart-axis{stroke:#8c867a;stroke-width:1;fill:none}"
    ".chart-grid{stroke:#e4e0d6;stroke-width:1;fill:none}"
    ".chart-bar{fill:#c9d8ea}"
    ".chart-bar.few{fill:none;stroke:#7fa7d4;stroke-width:1}"
    ".chart-line{fill:none;stroke:#17406b;stroke-width:2;stroke-linejoin:round}"
    ".chart-point{fill:#17406b;stroke:#17406b;stroke-width:1.5}"
    ".chart-point.few{fill:#fffdf8}"
    ".chart-tick{font:11px sans-serif;fill:#6f6a60}"
    ".chart-label{font:13px sans-serif;fill:#3b372f}"
    ".chart-count{font:11px sans-serif;fill:#3b372f}";

std::string group_chart_file_name(Grouping per) {
    // grouping_name's text between a fixed prefix and the extension, so each grouping gets a file
    // of its own.
    return "groups-" + std::string(grouping_name(per)) + ".svg";
}

namespace {

// A chart's measures in pixels.
constexpr double chart_width = 960;
// Height of the year chart's plot; the bar chart's height grows with its rows instead.
constexpr double plot_height = 300;
constexpr double margin_side = 76;  // room for the vertical axes' ticks and labels
constexpr double margin_top = 58;   // the title and the note below it
constexpr double margin_bottom = 56;
// Height of one bar chart row; each bar is 8 px shorter, leaving 4 px above and below it.
constexpr double bar_row = 22;
// Used to guess the pixel width of the bar chart's name column from a character count.
constexpr double character_width = 7.4;  // a 13 px label's character, with room to spare
// Names are cut to these many characters, so that one long name does not
// push the bars out of sight.
constexpr std::size_t name_width = 48;

// A round step, 1, 2 or 5 times a power of ten, that splits `span` into about `parts`.
double round_step(double span, double parts) {
    // Example: span 37 in 5 parts gives rough 7.4 and power 1; 1, 2 and 5 all fall short, so the
    // step is 10.
    const double rough = span / parts;
    // Covers zero, negative and NaN spans, which log10 cannot take; such an axis steps by 1.
    if (!(rough > 0)) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough) return factor * power;
    }
    return 10 * power;
}

// The top of an axis from 0 that holds `highest`, with its step.
struct Scale {
    double top = 1;
    double step = 1;
};

// Example: highest 37 gives step 10 and top 40. Highest 0 gives step 1 and top 1, so the later
// divisions by top never divide by zero.
Scale scale_for(double highest, bool whole) {
    Scale scale;
    scale.step = round_step(highest, 5);
    // Counts tick at whole numbers. Highest 2 gives a step of 0.5, which std::round lifts to 1.
    if (whole) scale.step = std::max(1.0, std::round(scale.step));
    // The 1e-9 keeps an exact multiple, such as 40 for step 10, from being raised one more step by
    // floating error.
    scale.top = std::max(scale.step, std::ceil(highest / scale.step - 1e-9) * scale.step);
    return scale;
}

std::string tick_text(double value) { return std::string(index_text(value).view()); }

// width, height and viewBox are the same, so one SVG unit is one pixel. The title goes into both
// the <title> element and the drawn heading, so callers pass it escaped.
void open_svg(std::string& svg, double width, double height, const std::string& title,
              bool standalone) {
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"groups\" width=\"";
    append_number(svg, width);
    svg += "\" height=\"";
    append_number(svg, height);
    svg += "\" viewBox=\"0 0 ";
    append_pair(svg, width, ' ', height);
    svg += "\" role=\"img\"><title>" + title + "</title>";
    if (standalone) svg += "<style>" + std::string(group_chart_style) + "</style>";
    svg += "<rect class=\"chart-background\" width=\"100%\" height=\"100%\"/>";
    append_text(svg, "chart-title", 16, 24, title);
}

// One straight segment as a path with M and L, so it takes the same classes as the other chart
// lines.
void append_line(std::string& svg, const char* style, double x1, double y1, double x2, double y2) {
    svg += "<path class=\"";
    svg += style;
    svg += "\" d=\"M";
    append_pair(svg, x1, ' ', y1);
    svg += "L";
    append_pair(svg, x2, ' ', y2);
    svg += "\"/>";
}

// A label turned to read upwards, centred on (x, y).
void append_upright(std::string& svg, double x, double y, const std::string& text) {
    svg += "<text class=\"chart-label\" text-anchor=\"middle\" transform=\"translate(";
    append_pair(svg, x, ' ', y);
    // The rotation turns about the translated point, so the text reads bottom to top centred on
    // (x, y).
    svg += ") rotate(-90)\">" + text + "</text>";
}

// Both the year chart's title and its left axis label. The group report finds its key column by
// this same phrase.
std::string mean_label(const Groups& groups) {
    return xml_text(phrase(key_row(groups.key).mean_label));
}

// group points into groups.groups and is only used while that lives; few marks a year drawn
// hollow.
struct YearPoint {
    int year = 0;
    const Group* group = nullptr;
    bool few = false;
};

// Only years that whole_number reads from the name and that covered_group accepts are drawn. A
// covered year that is not large_group is marked few.
std::string year_chart(const Groups& groups, const GroupLimits& limits, bool standalone) {
    std::vector<YearPoint> points;
    for (const Group& group : groups.groups) {
        const std::optional<int> year = whole_number(group.name);
        if (!year || !covered_group(group, limits)) continue;
        points.push_back({*year, &group, !large_group(group, limits)});
    }
    // Later steps need ascending years: front() is the first band and back() the last, and the
    // line code tests for consecutive years.
    std::sort(points.begin(), points.end(),
              [](const YearPoint& a, const YearPoint& b) { return a.year < b.year; });
    // The height stays the same however many years there are; only each band's width changes.
    const double height = margin_top + plot_height + margin_bottom;
    std::string svg;
    open_svg(svg, chart_width, height, mean_label(groups), standalone);
    // With no year to draw, the chart holds only its title and a note.
    if (points.empty()) {
        append_text(svg, "chart-note", 16, 44, xml_text(phrase(Text::no_group)));
        return svg + "</svg>";
    }
    if (std::any_of(points.begin(), points.end(), [](const YearPoint& p) { return p.few; })) {
        append_text(svg, "chart-note", 16, 42,
                    xml_text(say(Text::chart_few_matches, {std::to_string(limits.least)})));
    }
    // Both maxima start at 0, and a year without a mean counts as 0, so the axes always start at
    // zero.
    double most_matches = 0;
    double highest_mean = 0;
    for (const YearPoint& point : points) {
        most_matches = std::max(most_matches, static_cast<double>(point.group->matches));
        highest_mean = std::max(highest_mean, point.group->mean_key().value_or(0));
    }
    const Scale counts = scale_for(most_matches, true);
    const Scale means = scale_for(highest_mean, false);
    const double left = margin_side, right = chart_width - margin_side;
    const double top = margin_top, bottom = margin_top + plot_height;
    const int first = points.front().year;
    // The bands cover every year from first to last, including years without a point, so gaps
    // show. Example: 2000 to 2009 makes 10 bands of 808 / 10 = 80.8 px.
    const double band = (right - left) / (points.back().year - first + 1);
    // The band's centre: in that example, 2000 lies at 76 + 0.5 × 80.8 = 116.4.
    const auto middle = [&](int year) { return left + (year - first + 0.5) * band; };
    // Mean 0 sits on the bottom (358) and means.top on the top (58).
    const auto mean_y = [&](double mean) { return bottom - mean / means.top * plot_height; };

    // The grid and the ticks of both vertical axes: means on the left, counts on the right.
    for (double value = 0; value <= means.top + means.step / 2; value += means.step) {
        const double y = mean_y(value);
        append_line(svg, "chart-grid", left, y, right, y);
        append_text(svg, "chart-tick", left - 6, y + 4, tick_text(value), "end");
    }
    // The counts get only tick labels on the right and share the means' grid lines.
    for (double value = 0; value <= counts.top + counts.step / 2; value += counts.step) {
        const double y = bottom - value / counts.top * plot_height;
        append_text(svg, "chart-tick", right + 6, y + 4, tick_text(value));
    }
    // Bars of the matches rated each year, under the line.
    for (const YearPoint& point : points) {
        const double bar = static_cast<double>(point.group->matches) / counts.top * plot_height;
        svg += point.few ? "<rect class=\"chart-bar few\" x=\"" : "<rect class=\"chart-bar\" x=\"";
        // The bar starts a tenth of the way into its band and is 0.8 of a band wide, so it is
        // centred on middle(year). It is never narrower than 0.5 px.
        append_number(svg, left + (point.year - first + 0.1) * band);
        svg += "\" y=\"";
        append_number(svg, bottom - bar);
        svg += "\" width=\"";
        append_number(svg, std::max(band * 0.8, 0.5));
        svg += "\" height=\"";
        append_number(svg, bar);
        svg += "\"/>";
    }
    // The line of the means, broken where a year has none.
    std::string line;
    // Starting two years before first makes the first point always a move. A year without a mean,
    // or a missing year, makes the next point a move too. Years 2001, 2002 and 2004 give M L M.
    int last = first - 2;
    for (const YearPoint& point : points) {
        const std::optional<double> mean = point.group->mean_key();
        if (!mean) continue;
        line += point.year == last + 1 ? "L" : "M";
        append_pair(line, middle(point.year), ' ', mean_y(*mean));
        last = point.year;
    }
    // No path is written when no year has a mean.
    if (!line.empty()) svg += "<path class=\"chart-line\" d=\"" + line + "\"/>";
    // Points come after the line, so they are drawn over it. Each carries its year and matches as
    // data attributes, and a title for the tooltip.
    for (const YearPoint& point : points) {
        const std::optional<double> mean = point.group->mean_key();
        if (!mean) continue;
        const std::string year = std::to_string(point.year);
        const std::string matches = std::to_string(point.group->matches);
        svg += point.few ? "<circle class=\"chart-point few\"" : "<circle class=\"chart-point\"";
        svg += " data-year=\"" + year + "\" data-matches=\"" + matches + "\" cx=\"";
        append_number(svg, middle(point.year));
        svg += "\" cy=\"";
        append_number(svg, mean_y(*mean));
        svg += "\" r=\"3.5\"><title>" + year + ": " + tick_text(*mean) + ", " +
               xml_text(say(Text::summary_matches, {matches})) + "</title></circle>";
    }
    // The years along the bottom, a round number of them apart.
    append_line(svg, "chart-axis", left, bottom, right, bottom);
    // Labels stand at least 40 px apart. A band of 80.8 px labels every year; with 60 years the
    // band is 13.5 px, so the step is 5.
    const std::int64_t step = nice_step(band, 40);
    for (int year = first; year <= points.back().year; ++year) {
        // Only years divisible by the step are labelled, so labels fall on round years rather than
        // counting from the first year.
        if (year % step != 0) continue;
        append_line(svg, "chart-axis", middle(year), bottom, middle(year), bottom + 4);
        append_text(svg, "chart-tick", middle(year), bottom + 17, std::to_string(year), "middle");
    }
    append_text(svg, "chart-label", (left + right) / 2, bottom + 42,
                xml_text(phrase(Text::column_year)), "middle");
    append_upright(svg, 20, (top + bottom) / 2, mean_label(groups));
    append_upright(svg, chart_width - 14, (top + bottom) / 2,
                   xml_text(phrase(Text::chart_matches)));
    return svg + "</svg>";
}

// Only groups that shown_group accepts and that have a mean are candidates.
std::string bar_chart(const Groups& groups, const GroupLimits& limits, bool standalone) {
    std::vector<const Group*> chosen;
    for (const Group& group : groups.groups) {
        if (shown_group(group, limits) && group.mean_key()) chosen.push_back(&group);
    }
    // Whatever the groups' order, the chart takes the highest means, names breaking ties.
    std::stable_sort(chosen.begin(), chosen.end(), [](const Group* a, const Group* b) {
        // The mean comes first, highest first; the name comparison below breaks ties in ascending
        // order.
        if (*a->mean_key() != *b->mean_key()) return *a->mean_key() > *b->mean_key();
        return a->name < b->name;
    });
    // Keeps the top most_chart_bars after sorting, so the cut always drops the lowest means.
    if (chosen.size() > most_chart_bars) chosen.resize(most_chart_bars);
    std::vector<std::string> names;
    std::size_t widest = 0;
    for (const Group* group : chosen) {
        // A group with an empty name is shown under the no-competition phrase. The width is
        // measured before escaping, so entities do not widen the column.
        const std::string name = group->name.empty() ? std::string(phrase(Text::no_competition))
                                                     : terminal_cell(group->name, name_width);
        widest = std::max(widest, text_width(name));
        names.push_back(xml_text(name));
    }
    // The name column fits the widest name: 20 characters gives 24 + 148 = 172 px. Then come 560
    // px of bars and 130 px on the right for the counts.
    const double left = 24 + character_width * static_cast<double>(widest);
    const double right = left + 560;
    const double top = margin_top;
    // Each chosen group adds one row: 30 groups end the bars at 58 + 660 = 718 px, and the picture
    // is 742 px tall.
    const double bottom = top + bar_row * static_cast<double>(chosen.size());
    const double width = right + 130;
    std::string svg;
    open_svg(svg, width, bottom + 24,
             xml_text(say(Text::chart_top,
                          {phrase(key_row(groups.key).mean_label), std::to_string(chosen.size())})),
             standalone);
    // With no chosen group, only the title and a note are drawn.
    if (chosen.empty()) {
        append_text(svg, "chart-note", 16, 44, xml_text(phrase(Text::no_group)));
        return svg + "</svg>";
    }
    // After the sort the first group holds the highest mean, so the scale fits every bar.
    const Scale means = scale_for(*chosen.front()->mean_key(), false);
    const auto mean_x = [&](double mean) { return left + mean / means.top * (right - left); };
    for (double value = 0; value <= means.top + means.step / 2; value += means.step) {
        append_line(svg, "chart-grid", mean_x(value), top, mean_x(value), bottom);
        append_text(svg, "chart-tick", mean_x(value), top - 6, tick_text(value), "middle");
    }
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const Group& group = *chosen[i];
        // Each row's label and count sit on baseline y + 15, beside a bar drawn from y + 4.
        const double y = top + bar_row * static_cast<double>(i);
        const double end = mean_x(*group.mean_key());
        const std::string matches = std::to_string(group.matches);
        append_text(svg, "chart-label", left - 8, y + 15, names[i], "end");
        svg += "<rect class=\"chart-bar\" x=\"";
        append_number(svg, left);
        svg += "\" y=\"";
        append_number(svg, y + 4);
        svg += "\" width=\"";
        append_number(svg, end - left);
        svg += "\" height=\"";
        append_number(svg, bar_row - 8);
        svg += "\"><title>" + names[i] + ": " + tick_text(*group.mean_key()) + "</title></rect>";
        // The count of matches stands 6 px past the end of the bar.
        append_text(svg, "chart-count", end + 6, y + 15,
                    xml_text(say(Text::summary_matches, {matches})));
    }
    append_line(svg, "chart-axis", left, top, left, bottom);
    return svg + "</svg>";
}

}  // namespace

// Per-year groups get the line chart; every other grouping gets the bar chart.
std::string group_chart(const Groups& groups, const GroupLimits& limits, bool standalone) {
    if (groups.per == Grouping::year) return year_chart(groups, limits, standalone);
    return bar_chart(groups, limits, standalone);
}

}  // namespace napinavost::ranking
