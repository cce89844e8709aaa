#include "ranking/writing/report.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "ranking/text.hpp"
#include "ranking/texts.hpp"
#include "ranking/writing/pictures.hpp"
#include "ranking/writing/report_assets.hpp"
#include "ranking/writing/table.hpp"
#include "ranking/writing/thumbnails.hpp"

namespace napinavost::ranking {

namespace {

// What stands in a cell without a value: U+2013 in UTF-8, three bytes where
// its character reference takes seven, in every such cell.
constexpr std::string_view dash = "\xE2\x80\x93";

// Full pictures take some 7 kB each: beyond these the table's small ones
// keep a report of a whole data set small enough to open.
constexpr std::size_t most_pictures = 100;

std::string anchor(std::size_t position) { return "zapas-" + std::to_string(position); }

std::string listed(const std::vector<std::string>& items, std::size_t most) {
    std::string text;
    for (std::size_t i = 0; i < items.size() && i < most; ++i) {
        if (i > 0) text += ", ";
        text += items[i];
    }
    if (items.size() > most) text += say(Text::report_more, {std::to_string(items.size() - most)});
    return text;
}

std::string scope_text(const Ranking& ranking, const std::vector<MatchRecord>& matches,
                       const ReportScope& scope) {
    std::set<std::string_view> seen;
    std::vector<std::string> competitions;
    for (const RatedMatch& rated : ranking.rated) {
        const std::string_view name = matches[rated.match].competition;
        if (!name.empty() && seen.insert(name).second) competitions.emplace_back(name);
    }
    std::sort(competitions.begin(), competitions.end());
    std::string text = say(Text::report_files, {listed(scope.files, 12)});
    if (!competitions.empty()) text += say(Text::report_competitions, {listed(competitions, 12)});
    const Filters& given = scope.filters;
    std::vector<std::string> filters;
    for (const std::string& team : given.teams) filters.push_back(say(Text::filter_team, {team}));
    if (given.head_to_head) filters.emplace_back(phrase(Text::filter_head_to_head));
    for (const std::string& competition : given.competitions) {
        filters.push_back(say(Text::filter_competition, {competition}));
    }
    for (const std::string& competition : given.not_competitions) {
        filters.push_back(say(Text::filter_not_competition, {competition}));
    }
    if (!given.from.empty()) filters.push_back(say(Text::filter_from, {given.from}));
    if (!given.to.empty()) filters.push_back(say(Text::filter_to, {given.to}));
    if (given.min_goals > 0) {
        filters.push_back(say(Text::filter_min_goals, {std::to_string(given.min_goals)}));
    }
    if (given.exact_only) filters.emplace_back(phrase(Text::filter_exact_only));
    text += filters.empty() ? std::string(phrase(Text::report_no_filters))
                            : say(Text::report_filters, {listed(filters, 12)});
    return xml_text(text);
}

// The round under its competition, small; a dash where the data names neither.
std::string competition_cell(const MatchRecord& match) {
    std::string cell = match.competition.empty() && match.stage.empty()
                           ? std::string(dash)
                           : xml_text(match.competition);
    if (!match.stage.empty()) cell += " <small>" + xml_text(match.stage) + "</small>";
    return cell;
}

// The match, then its competition and round where the data gives them.
std::string caption(const MatchRecord& match) {
    return with_competition_and_stage(match_name(match), match);
}

// How a column's cells read: a number is set right, and the script sorts
// each kind in its own way; the picture column is not sorted.
enum class ColumnKind : std::uint8_t { rank, text, number, score, picture };

// The kind as the script reads it from the header.
std::string_view kind_name(ColumnKind kind) {
    constexpr std::string_view names[] = {"rank", "text", "number", "score", ""};
    static_assert(std::size(names) == static_cast<std::size_t>(ColumnKind::picture) + 1,
                  "every kind has its name");
    return names[static_cast<std::size_t>(kind)];
}

struct Column {
    std::string_view label;
    ColumnKind kind;
};

std::vector<Column> table_columns() {
    std::vector<Column> columns = {{phrase(Text::column_rank), ColumnKind::rank},
                                   {phrase(Text::column_date), ColumnKind::text},
                                   {phrase(Text::column_match), ColumnKind::text},
                                   {phrase(Text::column_competition_round), ColumnKind::text},
                                   {phrase(Text::column_score), ColumnKind::score}};
    for (const RankKey key : rank_keys) columns.push_back({key_label(key), ColumnKind::number});
    columns.push_back({phrase(Text::column_lead_changes), ColumnKind::number});
    columns.push_back({phrase(Text::column_course), ColumnKind::picture});
    return columns;
}

// Cells carry no attributes: the columns' alignment and the key's weight are
// set once, by position, which keeps tens of thousands of rows small.
std::string table_style(const std::vector<Column>& columns, std::size_t key_column) {
    std::string style;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const ColumnKind kind = columns[i].kind;
        if (kind == ColumnKind::text || kind == ColumnKind::picture) continue;
        style += style.empty() ? "" : ",";
        style += ".ranking tr>:nth-child(" + std::to_string(i + 1) + ")";
    }
    style += "{text-align:right;font-variant-numeric:tabular-nums}";
    style += ".ranking tr>:nth-child(" + std::to_string(key_column + 1) +
             "){font-weight:700;color:#1d1b17}";
    return style;
}

void append_cell(std::string& page, std::string_view text) {
    page += "<td>";
    page += text;
    page += "</td>";
}

// The head, with the whole page's style: the page carries everything it shows.
void append_head(std::string& page, const std::string& title, const std::vector<Column>& columns,
                 std::size_t key_column) {
    page += "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"";
    page += language() == Language::sk ? "sk" : "en";
    page +=
        "\">\n<head>\n"
        "<meta charset=\"utf-8\"/>\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n"
        "<title>" +
        title + "</title>\n<style>";
    page += report_style;
    page += table_style(columns, key_column);
    page += thumbnail_style;
    page += picture_style;
    page += "</style>\n</head>\n";
}

// The title, what was rated and the summary.
void append_introduction(std::string& page, const std::string& title, const Ranking& ranking,
                         const std::vector<MatchRecord>& matches, const ReportScope& scope) {
    page += "<body>\n<h1>" + title + "</h1>\n";
    page += "<p class=\"scope\">" + scope_text(ranking, matches, scope) + "</p>\n";
    page += "<p class=\"summary\">" + xml_text(summary_text(ranking.summary, true)) + ".</p>\n";
}

void append_table_head(std::string& page, const std::vector<Column>& columns) {
    page += "<h2>" + std::string(phrase(Text::heading_ranking)) +
            "</h2>\n<table class=\"ranking\">\n<thead><tr>";
    // The rank's order is the page's own: the ranking's key, highest first.
    for (const Column& column : columns) {
        page += "<th";
        if (column.kind != ColumnKind::picture) {
            page += " data-type=\"" + std::string(kind_name(column.kind)) + "\"";
        }
        if (column.kind == ColumnKind::rank) page += " aria-sort=\"ascending\"";
        page += ">";
        page += column.label;
        page += "</th>";
    }
    page += "</tr></thead>\n";
}

// A match's row, the `position`th of the table; its shape, for a picture below.
MatchShape append_row(std::string& page, const RatedMatch& rated, const MatchRecord& match,
                      std::size_t position, bool pictured) {
    page += "<tr>";
    append_cell(page, std::to_string(rated.rank));
    append_cell(page, xml_text(match.date));
    // Only the rows with a picture below link to one.
    page += "<td>";
    if (pictured) page += "<a href=\"#" + anchor(position) + "\">";
    page += xml_text(match_name(match));
    if (pictured) page += "</a>";
    // The mark is said once, under the table: thousands of rows would repeat it.
    if (match.uncertain) page += " <i>?</i>";
    page += "</td>";
    append_cell(page, competition_cell(match));
    append_cell(page, score_text(match.score1, match.score2));
    for (const RankKey column : rank_keys) {
        const std::optional<double> value = key_value(rated, column);
        append_cell(page, value ? index_text(*value).view() : dash);
    }
    append_cell(page, std::to_string(rated.measures.lead_changes));
    page += "<td>";
    MatchShape shape = match_shape(match);
    append_thumbnail(page, shape);
    page += "</td></tr>\n";
    return shape;
}

// The table's rows; the first rows' shapes, which are drawn again in full below the table.
std::vector<MatchShape> append_rows(std::string& page, const Ranking& ranking,
                                    const std::vector<MatchRecord>& matches, std::size_t shown,
                                    std::size_t pictured) {
    page += "<tbody>\n";
    bool any_uncertain = false;
    std::vector<MatchShape> shapes;
    shapes.reserve(pictured);
    for (std::size_t i = 0; i < shown; ++i) {
        const RatedMatch& rated = ranking.rated[i];
        const MatchRecord& match = matches[rated.match];
        MatchShape shape = append_row(page, rated, match, i + 1, i < pictured);
        any_uncertain = any_uncertain || match.uncertain;
        if (i < pictured) shapes.push_back(std::move(shape));
    }
    page += "</tbody>\n</table>\n";
    if (any_uncertain) {
        page +=
            "<p class=\"note\"><i>?</i> " + std::string(phrase(Text::order_uncertain)) + "</p>\n";
    }
    return shapes;
}

// The first rows' pictures in full, each where its row links to.
void append_pictures(std::string& page, const Ranking& ranking,
                     const std::vector<MatchRecord>& matches, const std::vector<MatchShape>& shapes,
                     std::size_t shown) {
    const std::size_t pictured = shapes.size();
    page += "<h2>" + std::string(phrase(Text::heading_matches)) + "</h2>\n";
    if (pictured < shown) {
        page += "<p>" + say(Text::pictures_note, {std::to_string(pictured)}) + "</p>\n";
    }
    for (std::size_t i = 0; i < pictured; ++i) {
        const RatedMatch& rated = ranking.rated[i];
        const MatchRecord& match = matches[rated.match];
        page += "<figure id=\"" + anchor(i + 1) + "\">" +
                match_picture(match, rated, shapes[i], false) + "<figcaption>" +
                std::to_string(rated.rank) + ". " + xml_text(caption(match)) +
                "</figcaption></figure>\n";
    }
}

// The CDATA section keeps an XML parser from reading markup in the script.
void append_script(std::string& page) {
    page += "<script>//<![CDATA[\n";
    page += report_script;
    page += "//]]></script>\n";
}

}  // namespace

std::string report_html(const Ranking& ranking, const std::vector<MatchRecord>& matches,
                        const ReportScope& scope) {
    const std::size_t shown = shown_count(ranking, scope.top);
    const std::size_t pictured = std::min(shown, most_pictures);
    const std::vector<Column> columns = table_columns();
    const RankKey key = ranking.summary.key;
    const std::size_t key_column = static_cast<std::size_t>(
        std::ranges::find(columns, key_label(key), &Column::label) - columns.begin());

    const std::string title(phrase(Text::report_title));
    std::string page;
    page.reserve(shown * 320 + pictured * 12000);
    append_head(page, title, columns, key_column);
    append_introduction(page, title, ranking, matches, scope);
    if (shown == 0) {
        page += "<p>" + std::string(phrase(Text::no_rated_match)) + "</p>\n</body>\n</html>\n";
        return page;
    }
    append_table_head(page, columns);
    const std::vector<MatchShape> shapes = append_rows(page, ranking, matches, shown, pictured);
    append_pictures(page, ranking, matches, shapes, shown);
    append_script(page);
    page += "</body>\n</html>\n";
    return page;
}

}  // namespace napinavost::ranking
