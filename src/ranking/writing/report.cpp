/*
 * Builds a single HTML report of a ranking: a head carrying the whole page's style, an
 * introduction naming the files, competitions and filters, a table sent as JSON rows for the
 * page's script to build, and full pictures of the first rows. report_html works out how many rows
 * are shown and pictured, then calls the steps in page order and closes the page.
 * append_match_data computes each shown match's shape once, uses it for the row's thumbnail data
 * and keeps the first `pictured` shapes for append_pictures, which pairs them with ranking.rated
 * by position. Competitions and scorers go into value lists once each, and rows hold only their
 * places.
 */
#include "ranking/writing/report.hpp"

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "ranking/text.hpp"
#include "ranking/texts.hpp"
#include "ranking/writing/data_table.hpp"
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

// Positions are 1-based, and match_link and append_pictures must pass the same position for a
// row's link to reach its figure: position 3 gives "zapas-3".
std::string anchor(std::size_t position) { return "zapas-" + std::to_string(position); }

// Joins at most `most` items with ", " and names how many were left out: 15 items with most 12
// gives the first 12 and report_more with "3". An empty list gives an empty string.
std::string listed(const std::vector<std::string>& items, std::size_t most) {
    std::string text;
    for (std::size_t i = 0; i < items.size() && i < most; ++i) {
        if (i > 0) text += ", ";
        text += items[i];
    }
    if (items.size() > most) text += say(Text::report_more, {std::to_string(items.size() - most)});
    return text;
}

// Competitions come only from rated matches, skipping empty names and repeats, and are sorted by
// name. Filters follow a fixed order, and the text is escaped once at the end, so every piece is
// built as raw text.
std::string scope_text(const Ranking& ranking, const std::vector<MatchRecord>& matches,
                       const ReportScope& scope) {
    // The views point into the strings of `matches`, which outlive this call.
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
    // No filters at all gets its own phrase rather than an empty list.
    text += filters.empty() ? std::string(phrase(Text::report_no_filters))
                            : say(Text::report_filters, {listed(filters, 12)});
    return xml_text(text);
}

// The match, then its competition and round where the data gives them.
std::string caption(const MatchRecord& match) {
    return with_competition_and_stage(match_name(match), match);
}

// The column order here must match the order of values append_row writes for each row.
std::vector<TableColumn> table_columns() {
    std::vector<TableColumn> columns = {
        {"rank", phrase(Text::column_rank), SortKind::number, Shown::plain},
        {"date", phrase(Text::column_date), SortKind::text, Shown::plain, false, true},
        {"match", phrase(Text::column_match), SortKind::text, Shown::match, false, true},
        {"competition", phrase(Text::column_competition_round), SortKind::text, Shown::competition,
         false, true},
        {"score", phrase(Text::column_score), SortKind::number, Shown::score, true}};
    // One column per rank key, named by key_name so that report_html can find the ranking key's
    // column by that name.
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
    // The report's own style comes first, so rules from the caller's style, which come later, win
    // where both set the same property at equal specificity.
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

void append_table_head(std::string& page, const std::vector<TableColumn>& columns) {
    page += "<h2>" + std::string(phrase(Text::heading_ranking)) + "</h2>\n";
    append_table_element(page, columns);
}

// A key with no value is written as JSON null.
void append_number(std::string& out, std::optional<double> value) {
    out += value ? index_text(*value).view() : std::string_view("null");
}

// Where a row's match name leads: its picture file, its figure below the
// table, or nowhere.
std::string match_link(const ReportScope& scope, std::size_t position, const MatchRecord& match,
                       bool pictured) {
    // With a pictures location, every row links to its own picture file; otherwise only pictured
    // rows link to their figure, and the rest get an empty link.
    if (!scope.pictures.empty()) return scope.pictures + picture_file_name(position, match);
    return pictured ? "#" + anchor(position) : std::string();
}

// A match's row as the script reads it: a value for each column in turn.
void append_row(std::string& out, const RatedMatch& rated, const MatchRecord& match,
                const std::string& link, const MatchShape& shape, ValueList& competitions,
                ValueList& scorers) {
    // Layout: rank, date or null, the name array, the competition's place, the score pair, one
    // value per rank key, lead changes, thumbnail data, then scorer places.
    out += '[';
    out += std::to_string(rated.rank);
    out += ',';
    out += match.date.empty() ? "null" : script_json_string(match.date);
    // The name, the link, the mark of an uncertain order and who won a
    // shoot-out, as far as there are any.
    const std::string shootout = shootout_text(match);
    out += ",[" + script_json_string(match_name(match));
    // The link is written whenever a later element follows, even if empty, so the flag and
    // shoot-out keep fixed positions: an uncertain match with no link gives [name,"",1].
    if (!link.empty() || match.uncertain || !shootout.empty()) {
        out += "," + script_json_string(link);
    }
    if (match.uncertain || !shootout.empty()) out += match.uncertain ? ",1" : ",0";
    if (!shootout.empty()) out += "," + script_json_string(shootout);
    out += "],";
    // Competition and stage are stored once as a pair, and the row holds that pair's index.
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
    // A scorer with several goals is listed once, at the first goal. place runs before the check,
    // so each scorer of each shown match enters the list.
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

// The table's columns and rows as one JSON object, which the page's script
// turns into the table; the first rows' shapes, which are drawn again in
// full below the table.
std::vector<MatchShape> append_match_data(std::string& page, const Ranking& ranking,
                                          const std::vector<MatchRecord>& matches,
                                          const std::vector<TableColumn>& columns,
                                          const ReportScope& scope, std::size_t shown,
                                          std::size_t pictured) {
    std::string rows;
    // About 160 bytes per row, so the string is allocated only once for typical rows.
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
        // The first row opens the array and later rows are joined by a comma and a newline.
        rows += i == 0 ? "[" : ",\n";
        append_row(rows, rated, match, match_link(scope, i + 1, match, i < pictured), shape,
                   competitions, scorers);
        any_uncertain = any_uncertain || match.uncertain;
        // The shape is moved only after append_row has used it, and only the first `pictured`
        // shapes are kept.
        if (i < pictured) shapes.push_back(std::move(shape));
    }
    rows += "]";
    // The note explaining the "?" mark appears only if some shown row is uncertain.
    if (any_uncertain) {
        page +=
            "<p class=\"note\"><i>?</i> " + std::string(phrase(Text::order_uncertain)) + "</p>\n";
    }
    // This list runs parallel to the columns: the competition and scorer columns get their lists,
    // and every other column gets null.
    std::vector<const ValueList*> values;
    for (const TableColumn& column : columns) {
        values.push_back(column.name == "competition" ? &competitions
                         : column.name == "scorers"   ? &scorers
                                                      : nullptr);
    }
    append_table_data(page, columns, values, TableRows::matches, rows);
    return shapes;
}

// The first rows' pictures in full, each where its row links to.
void append_pictures(std::string& page, const Ranking& ranking,
                     const std::vector<MatchRecord>& matches, const std::vector<MatchShape>& shapes,
                     std::size_t shown) {
    // With 250 rows shown and 100 pictured, a note says only 100 are drawn below.
    const std::size_t pictured = shapes.size();
    page += "<h2>" + std::string(phrase(Text::heading_matches)) + "</h2>\n";
    if (pictured < shown) {
        page += "<p>" + say(Text::pictures_note, {std::to_string(pictured)}) + "</p>\n";
    }
    for (std::size_t i = 0; i < pictured; ++i) {
        const RatedMatch& rated = ranking.rated[i];
        const MatchRecord& match = matches[rated.match];
        // Inside the report, the picture uses the page's style instead of its own.
        page += "<figure id=\"" + anchor(i + 1) + "\">" +
                match_picture(match, rated, shapes[i], false) + "<figcaption>" +
                std::to_string(rated.rank) + ". " + xml_text(caption(match)) +
                "</figcaption></figure>\n";
    }
}

}  // namespace

// Writes the head and introduction but leaves the body open for the caller to fill and close.
void append_report_start(std::string& page, const std::string& title, std::string_view style,
                         const Ranking& ranking, const std::vector<MatchRecord>& matches,
                         const ReportScope& scope) {
    append_head(page, title, style);
    append_introduction(page, title, ranking, matches, scope);
}

std::string report_html(const Ranking& ranking, const std::vector<MatchRecord>& matches,
                        const ReportScope& scope) {
    const std::size_t shown = shown_count(ranking, scope.top);
    // 250 shown rows give 100 pictures; 40 shown rows give 40.
    const std::size_t pictured = std::min(shown, most_pictures);
    const std::vector<TableColumn> columns = table_columns();
    const RankKey key = ranking.summary.key;
    // The index of the ranking key's column, which table_style uses to style that column. It
    // equals columns.size() if no column has that name.
    const std::size_t key_column = static_cast<std::size_t>(
        std::ranges::find(columns, key_name(key), &TableColumn::name) - columns.begin());

    const std::string title(phrase(Text::report_title));
    std::string page;
    // For 100 shown and pictured rows this reserves 16,000 + 1,200,000 + 250,000 bytes.
    page.reserve(shown * 160 + pictured * 12000 + 250000);
    append_report_start(page, title,
                        table_style(columns, key_column) + std::string(thumbnail_style) +
                            std::string(picture_style),
                        ranking, matches, scope);
    // With no rated match, the page ends after the introduction, with no table, pictures or
    // scripts.
    if (shown == 0) {
        page += "<p>" + std::string(phrase(Text::no_rated_match)) + "</p>\n</body>\n</html>\n";
        return page;
    }
    append_table_head(page, columns);
    const std::vector<MatchShape> shapes =
        append_match_data(page, ranking, matches, columns, scope, shown, pictured);
    append_pictures(page, ranking, matches, shapes, shown);
    // The scripts follow the table data and the pictures, so the page's script can read the JSON
    // rows.
    append_table_scripts(page);
    page += "</body>\n</html>\n";
    return page;
}

}  // namespace napinavost::ranking
