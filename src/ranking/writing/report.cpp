#include "ranking/writing/report.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ranking/text.hpp"
#include "ranking/texts.hpp"
#include "ranking/writing/picture_files.hpp"
#include "ranking/writing/pictures.hpp"
#include "ranking/writing/report_assets.hpp"
#include "ranking/writing/table.hpp"
#include "ranking/writing/thumbnails.hpp"

namespace napinavost::ranking {

namespace {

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

// The match, then its competition and round where the data gives them.
std::string caption(const MatchRecord& match) {
    return with_competition_and_stage(match_name(match), match);
}

// How a column's values compare when it is sorted: numbers as numbers, texts
// in the language's order; a column of pictures is not sorted.
enum class SortKind : std::uint8_t { none, number, text };

// How the script shows a column's value in its cell.
enum class Shown : std::uint8_t { plain, match, competition, score, picture, hidden };

// The names the script reads.
std::string_view sort_name(SortKind kind) {
    constexpr std::string_view names[] = {"", "number", "text"};
    static_assert(std::size(names) == static_cast<std::size_t>(SortKind::text) + 1,
                  "every kind of sort has its name");
    return names[static_cast<std::size_t>(kind)];
}

std::string_view shown_name(Shown shown) {
    constexpr std::string_view names[] = {"plain", "match",   "competition",
                                          "score", "picture", "hidden"};
    static_assert(std::size(names) == static_cast<std::size_t>(Shown::hidden) + 1,
                  "every way of showing has its name");
    return names[static_cast<std::size_t>(shown)];
}

// A column of the page's table: the script builds the table from these and
// the rows, so that any table of the tool's pages is made alike.
struct Column {
    std::string_view name;
    std::string_view label;
    SortKind sort;
    Shown shown;
    bool highest_first = false;  // the first click sorts from the highest
    bool searched = false;       // the search box looks at it
};

std::vector<Column> table_columns() {
    std::vector<Column> columns = {
        {"rank", phrase(Text::column_rank), SortKind::number, Shown::plain},
        {"date", phrase(Text::column_date), SortKind::text, Shown::plain, false, true},
        {"match", phrase(Text::column_match), SortKind::text, Shown::match, false, true},
        {"competition", phrase(Text::column_competition_round), SortKind::text, Shown::competition,
         false, true},
        {"score", phrase(Text::column_score), SortKind::number, Shown::score, true}};
    for (const RankKey key : rank_keys) {
        columns.push_back({key_name(key), key_label(key), SortKind::number, Shown::plain, true});
    }
    columns.push_back(
        {"lead_changes", phrase(Text::column_lead_changes), SortKind::number, Shown::plain, true});
    columns.push_back({"course", phrase(Text::column_course), SortKind::none, Shown::picture});
    columns.push_back(
        {"scorers", phrase(Text::column_scorers), SortKind::none, Shown::hidden, false, true});
    return columns;
}

// Cells carry no attributes: the columns' alignment and the key's weight are
// set once, by position.
std::string table_style(const std::vector<Column>& columns, std::size_t key_column) {
    std::string style;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].sort != SortKind::number) continue;
        style += style.empty() ? "" : ",";
        style += ".ranking tr>:nth-child(" + std::to_string(i + 1) + ")";
    }
    style += "{text-align:right;font-variant-numeric:tabular-nums}";
    style += ".ranking tr>:nth-child(" + std::to_string(key_column + 1) +
             "){font-weight:700;color:#1d1b17}";
    return style;
}

// The head, with the whole page's style: the page carries everything it shows.
void append_head(std::string& page, const std::string& title, std::string_view style) {
    page += "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"";
    page += language() == Language::sk ? "sk" : "en";
    page +=
        "\">\n<head>\n"
        "<meta charset=\"utf-8\"/>\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n"
        "<title>" +
        title + "</title>\n<style>";
    page += report_style;
    page += style;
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
        if (column.shown == Shown::hidden) continue;
        page += column.name == "rank" ? "<th aria-sort=\"ascending\">" : "<th>";
        page += xml_text(column.label);
        page += "</th>";
    }
    page += "</tr></thead>\n<tbody></tbody>\n</table>\n<noscript><p>" +
            std::string(phrase(Text::table_needs_script)) + "</p></noscript>\n";
}

// Texts that many rows share stand once in their column's list of values,
// and the rows give their places in it.
struct ValueList {
    std::string json;
    std::unordered_map<std::string, std::size_t> places;

    std::size_t place(const std::string& value) {
        const auto [at, added] = places.try_emplace(value, places.size());
        if (added) {
            json += json.empty() ? "[" : ",";
            json += value;
        }
        return at->second;
    }
};

void append_number(std::string& out, std::optional<float> value) {
    out += value ? index_text(*value).view() : std::string_view("null");
}

// Where a row's match name leads: its picture file, its figure below the
// table, or nowhere.
std::string match_link(const ReportScope& scope, std::size_t position, const MatchRecord& match,
                       bool pictured) {
    if (!scope.pictures.empty()) return scope.pictures + picture_file_name(position, match);
    return pictured ? "#" + anchor(position) : std::string();
}

// A match's row as the script reads it: a value for each column in turn.
void append_row(std::string& out, const RatedMatch& rated, const MatchRecord& match,
                const std::string& link, const MatchShape& shape, ValueList& competitions,
                ValueList& scorers) {
    out += '[';
    out += std::to_string(rated.rank);
    out += ',';
    out += match.date.empty() ? "null" : script_json_string(match.date);
    // The name, the link, the mark of an uncertain order and who won a
    // shoot-out, as far as there are any.
    const std::string shootout = shootout_text(match);
    out += ",[" + script_json_string(match_name(match));
    if (!link.empty() || match.uncertain || !shootout.empty()) {
        out += "," + script_json_string(link);
    }
    if (match.uncertain || !shootout.empty()) out += match.uncertain ? ",1" : ",0";
    if (!shootout.empty()) out += "," + script_json_string(shootout);
    out += "],";
    out += std::to_string(competitions.place("[" + script_json_string(match.competition) + "," +
                                             script_json_string(match.stage) + "]"));
    out += ",[" + std::to_string(match.score1) + "," + std::to_string(match.score2) + "]";
    for (const RankKey key : rank_keys) {
        out += ',';
        append_number(out, key_value(rated, key));
    }
    out += ',';
    out += std::to_string(rated.measures.lead_changes);
    out += ',';
    append_thumbnail_data(out, shape);
    // Each scorer once.
    out += ",[";
    std::vector<std::size_t> seen;
    for (const Goal& goal : match.goals) {
        if (goal.scorer.empty()) continue;
        const std::size_t place = scorers.place(script_json_string(goal.scorer));
        if (std::ranges::find(seen, place) != seen.end()) continue;
        if (!seen.empty()) out += ',';
        seen.push_back(place);
        out += std::to_string(place);
    }
    out += "]]";
}

void append_column(std::string& out, const Column& column, const ValueList* values) {
    out += "{\"name\":" + script_json_string(column.name);
    out += ",\"label\":" + script_json_string(column.label);
    out += ",\"sort\":" + script_json_string(sort_name(column.sort));
    out += ",\"shown\":" + script_json_string(shown_name(column.shown));
    out += column.highest_first ? ",\"first\":\"desc\"" : ",\"first\":\"asc\"";
    out += column.searched ? ",\"searched\":true" : ",\"searched\":false";
    if (values != nullptr)
        out += ",\"values\":" + (values->json.empty() ? "[" : values->json) + "]";
    out += '}';
}

// The table library's own words, in the run's language.
void append_table_language(std::string& out) {
    const std::pair<std::string_view, Text> words[] = {
        {"search", Text::table_search},
        {"lengthMenu", Text::table_length},
        {"info", Text::table_info},
        {"infoEmpty", Text::table_info_empty},
        {"infoFiltered", Text::table_info_filtered},
        {"thousands", Text::table_thousands},
        {"zeroRecords", Text::table_zero_records},
        {"emptyTable", Text::no_rated_match},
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
        if (out.back() != '{') out += ',';
        out += script_json_string(name) + ":" + script_json_string(phrase(text));
    }
    out += '}';
}

// The table's columns and rows as one JSON object, which the page's script
// turns into the table; the first rows' shapes, which are drawn again in
// full below the table.
std::vector<MatchShape> append_table_data(std::string& page, const Ranking& ranking,
                                          const std::vector<MatchRecord>& matches,
                                          const std::vector<Column>& columns,
                                          const ReportScope& scope, std::size_t shown,
                                          std::size_t pictured) {
    std::string rows;
    rows.reserve(shown * 160);
    ValueList competitions;
    ValueList scorers;
    bool any_uncertain = false;
    std::vector<MatchShape> shapes;
    shapes.reserve(pictured);
    for (std::size_t i = 0; i < shown; ++i) {
        const RatedMatch& rated = ranking.rated[i];
        const MatchRecord& match = matches[rated.match];
        MatchShape shape = match_shape(match);
        rows += i == 0 ? "[" : ",\n";
        append_row(rows, rated, match, match_link(scope, i + 1, match, i < pictured), shape,
                   competitions, scorers);
        any_uncertain = any_uncertain || match.uncertain;
        if (i < pictured) shapes.push_back(std::move(shape));
    }
    rows += "]";
    if (any_uncertain) {
        page +=
            "<p class=\"note\"><i>?</i> " + std::string(phrase(Text::order_uncertain)) + "</p>\n";
    }
    page += "<script type=\"application/json\" id=\"ranking-data\">{\"columns\":[";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) page += ",\n";
        const std::string_view name = columns[i].name;
        append_column(page, columns[i],
                      name == "competition" ? &competitions
                      : name == "scorers"   ? &scorers
                                            : nullptr);
    }
    page += "],\n\"language\":";
    append_table_language(page);
    page += ",\n\"rows\":";
    page += rows;
    page += "}</script>\n";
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

// The table library and the page's own script, each in a CDATA section that
// keeps an XML parser from reading markup in it.
void append_scripts(std::string& page) {
    for (const std::string_view script : {jquery_script, datatables_script, report_script}) {
        page += "<script>//<![CDATA[\n";
        page += script;
        page += "\n//]]></script>\n";
    }
}

}  // namespace

void append_report_start(std::string& page, const std::string& title, std::string_view style,
                         const Ranking& ranking, const std::vector<MatchRecord>& matches,
                         const ReportScope& scope) {
    append_head(page, title, style);
    append_introduction(page, title, ranking, matches, scope);
}

std::string report_html(const Ranking& ranking, const std::vector<MatchRecord>& matches,
                        const ReportScope& scope) {
    const std::size_t shown = shown_count(ranking, scope.top);
    const std::size_t pictured = std::min(shown, most_pictures);
    const std::vector<Column> columns = table_columns();
    const RankKey key = ranking.summary.key;
    const std::size_t key_column = static_cast<std::size_t>(
        std::ranges::find(columns, key_name(key), &Column::name) - columns.begin());

    const std::string title(phrase(Text::report_title));
    std::string page;
    page.reserve(shown * 160 + pictured * 12000 + 250000);
    append_report_start(page, title,
                        table_style(columns, key_column) + std::string(thumbnail_style) +
                            std::string(picture_style),
                        ranking, matches, scope);
    if (shown == 0) {
        page += "<p>" + std::string(phrase(Text::no_rated_match)) + "</p>\n</body>\n</html>\n";
        return page;
    }
    append_table_head(page, columns);
    const std::vector<MatchShape> shapes =
        append_table_data(page, ranking, matches, columns, scope, shown, pictured);
    append_pictures(page, ranking, matches, shapes, shown);
    append_scripts(page);
    page += "</body>\n</html>\n";
    return page;
}

}  // namespace napinavost::ranking
