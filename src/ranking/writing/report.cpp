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
#include "ranking/writing/table.hpp"

namespace napinavost::ranking {

namespace {

// What stands in a cell without a value: U+2013 in UTF-8, three bytes where
// its character reference takes seven, in every such cell.
constexpr std::string_view dash = "\xE2\x80\x93";

// Full pictures take some 7 kB each: beyond these the table's small ones
// keep a report of a whole data set small enough to open.
constexpr std::size_t most_pictures = 100;

// The table takes the window's whole width; the text above it stays readable.
constexpr std::string_view page_style =
    "body{margin:24px 16px;font:15px/1.45 sans-serif;color:#1d1b17;background:#fbf8f1}"
    "p{max-width:1040px}"
    "h1{font-size:26px;margin:0 0 6px}"
    "h2{font-size:19px;margin:32px 0 10px}"
    ".scope,.summary{margin:4px 0;color:#3b372f}"
    "table{border-collapse:collapse;margin-top:14px;background:#fffdf8;width:100%}"
    "th,td{padding:4px 12px;border-bottom:1px solid #e4e0d6;text-align:left;"
    "vertical-align:middle}"
    "th{font-size:13px;color:#6f6a60;font-weight:600}"
    "td a{color:#17406b;text-decoration:none}td a:hover{text-decoration:underline}"
    ".ranking i,.note i{font-style:normal;font-weight:700;color:#b9831a}"
    ".note{font-size:13px;color:#6f6a60}"
    ".ranking small{display:block;font-size:12px;color:#6f6a60}"
    "figure{margin:18px 0;padding:8px;background:#fffdf8;border:1px solid #e4e0d6;"
    "display:inline-block}"
    "figcaption{font-size:13px;color:#6f6a60;margin-top:4px}"
    "th button{font:inherit;color:inherit;background:none;border:0;padding:0;cursor:pointer;"
    "text-align:inherit}"
    "th[aria-sort=ascending]::after{content:\" \\25B4\"}"
    "th[aria-sort=descending]::after{content:\" \\25BE\"}";

// Sorts the table by a header's column when it is clicked, and the other way
// round at the next click; empty cells stay last. The rows are sorted as an
// array and put back in one fragment, and a column's keys are read once, so
// that the script's own work on tens of thousands of rows stays near a
// second. Headers become buttons only here, so that a page without scripts
// shows no control that does nothing. Past its CDATA markers neither "<" nor
// "&" appears, and the CDATA section keeps an XML parser from reading markup
// in it all the same.
constexpr std::string_view sort_script = R"(//<![CDATA[
(function () {
  "use strict";
  var table = document.querySelector("table.ranking");
  if (!table) return;
  var body = table.tBodies[0];
  var heads = Array.prototype.slice.call(table.tHead.rows[0].cells);
  var rows = Array.prototype.slice.call(body.rows);
  var positions = rows.map(function (row, i) { return i; });
  var collator = new Intl.Collator(document.documentElement.lang, {numeric: true});
  var keys = [];
  var sorted = heads.findIndex(function (head) { return head.hasAttribute("aria-sort"); });
  var direction = 1;

  function value(type, cell) {
    var text = cell.textContent.trim();
    if (text === "" || text === "\u2013") return null;
    if (type === "text") return text;
    if (type === "score") {
      var goals = text.split(":");
      return Number(goals[0]) + Number(goals[1]);
    }
    var number = parseFloat(text);
    return isNaN(number) ? null : number;
  }

  // Texts become their places in the collator's order, so that every sort
  // compares numbers.
  function columnKeys(column) {
    if (keys[column]) return keys[column];
    var type = heads[column].getAttribute("data-type");
    var values = rows.map(function (row) { return value(type, row.cells[column]); });
    if (type === "text") {
      var known = positions.filter(function (i) { return values[i] !== null; });
      known.sort(function (a, b) { return collator.compare(values[a], values[b]); });
      var places = values.map(function () { return null; });
      known.forEach(function (i, n) {
        var before = known[n - 1];
        places[i] = n === 0 ? 0 :
            places[before] + (collator.compare(values[before], values[i]) === 0 ? 0 : 1);
      });
      values = places;
    }
    keys[column] = values;
    return values;
  }

  function sortBy(column, order) {
    var values = columnKeys(column);
    var sequence = positions.slice().sort(function (a, b) {
      var x = values[a], y = values[b];
      if (x === null || y === null) return (x === null) - (y === null) || a - b;
      return (x - y) * order || a - b;
    });
    var fragment = document.createDocumentFragment();
    sequence.forEach(function (i) { fragment.appendChild(rows[i]); });
    body.appendChild(fragment);
    heads.forEach(function (head) { head.removeAttribute("aria-sort"); });
    heads[column].setAttribute("aria-sort", order === 1 ? "ascending" : "descending");
    sorted = column;
    direction = order;
  }

  heads.forEach(function (head, column) {
    var type = head.getAttribute("data-type");
    if (!type) return;
    var button = document.createElement("button");
    button.type = "button";
    while (head.firstChild) button.appendChild(head.firstChild);
    head.appendChild(button);
    // Numbers from the highest first, as the ranking goes; texts and ranks from the first.
    var first = type === "number" || type === "score" ? -1 : 1;
    head.addEventListener("click", function () {
      sortBy(column, column === sorted ? -direction : first);
    });
  });
})();
//]]>)";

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
    if (!given.competition.empty()) {
        filters.push_back(say(Text::filter_competition, {given.competition}));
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
    std::string page = "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"";
    page += language() == Language::sk ? "sk" : "en";
    page +=
        "\">\n<head>\n"
        "<meta charset=\"utf-8\"/>\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n"
        "<title>" +
        title + "</title>\n<style>";
    page.reserve(shown * 320 + pictured * 12000);
    page += page_style;
    page += table_style(columns, key_column);
    page += thumbnail_style;
    page += picture_style;
    page += "</style>\n</head>\n<body>\n<h1>" + title + "</h1>\n";
    page += "<p class=\"scope\">" + scope_text(ranking, matches, scope) + "</p>\n";
    page += "<p class=\"summary\">" + xml_text(summary_text(ranking.summary, true)) + ".</p>\n";

    if (shown == 0) {
        page += "<p>" + std::string(phrase(Text::no_rated_match)) + "</p>\n</body>\n</html>\n";
        return page;
    }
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
    page += "</tr></thead>\n<tbody>\n";
    bool any_uncertain = false;
    // The first rows' shapes are drawn again in full below the table.
    std::vector<MatchShape> shapes;
    shapes.reserve(pictured);
    for (std::size_t i = 0; i < shown; ++i) {
        const RatedMatch& rated = ranking.rated[i];
        const MatchRecord& match = matches[rated.match];
        page += "<tr>";
        append_cell(page, std::to_string(rated.rank));
        append_cell(page, xml_text(match.date));
        // Only the rows with a picture below link to one.
        page += "<td>";
        if (i < pictured) page += "<a href=\"#" + anchor(i + 1) + "\">";
        page += xml_text(match_name(match));
        if (i < pictured) page += "</a>";
        // The mark is said once, under the table: thousands of rows would repeat it.
        if (match.uncertain) {
            page += " <i>?</i>";
            any_uncertain = true;
        }
        page += "</td>";
        append_cell(page, competition_cell(match));
        append_cell(page, score_text(match.score1, match.score2));
        for (const RankKey column : rank_keys) {
            const std::optional<float> value = key_value(rated, column);
            append_cell(page, value ? index_text(*value).view() : dash);
        }
        append_cell(page, std::to_string(rated.measures.lead_changes));
        page += "<td>";
        MatchShape shape = match_shape(match);
        append_thumbnail(page, shape);
        page += "</td></tr>\n";
        if (i < pictured) shapes.push_back(std::move(shape));
    }
    page += "</tbody>\n</table>\n";
    if (any_uncertain) {
        page +=
            "<p class=\"note\"><i>?</i> " + std::string(phrase(Text::order_uncertain)) + "</p>\n";
    }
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
    page += "<script>";
    page += sort_script;
    page += "</script>\n</body>\n</html>\n";
    return page;
}

}  // namespace napinavost::ranking
