/*
 * Renders a ranking as one XHTML page: styles, a line naming the input files, competitions and
 * filters, the summary, then a table of the shown matches and a figure for each. The shape of each
 * shown match is worked out once and feeds both the table's thumbnail and the figure further down.
 * Table rows link to figures through anchors numbered by shown position, so both loops must walk
 * the same first `shown` entries of ranking.rated in the same order. Data text reaches the page
 * only after passing through xml_text.
 */
#include "ranking/report.hpp"

#include <algorithm>
#include <set>

#include "ranking/pictures.hpp"
#include "ranking/table.hpp"
#include "ranking/text.hpp"

namespace napinavost::ranking {

namespace {

// Words of the page beside the ranking's own labels.
constexpr std::string_view competition_label = "Sutaz a kolo";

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
    "td.number{text-align:right;font-variant-numeric:tabular-nums}"
    ".key{font-weight:700;color:#1d1b17}"
    "td a{color:#17406b;text-decoration:none}td a:hover{text-decoration:underline}"
    ".uncertain{color:#b9831a}"
    ".ranking small{display:block;font-size:12px;color:#6f6a60}"
    "figure{margin:18px 0;padding:8px;background:#fffdf8;border:1px solid #e4e0d6;"
    "display:inline-block}"
    "figcaption{font-size:13px;color:#6f6a60;margin-top:4px}"
    ".thumbnail .hull{stroke-width:1}.thumbnail .path{stroke-width:1.6}";

// Callers pass a 1-based position: the third row links to "zapas-3", which is the id of the third
// figure.
std::string anchor(std::size_t position) { return "zapas-" + std::to_string(position); }

// Joins up to `most` items with commas, then counts the rest: with 14 files and most 12, the first
// 12 are followed by " a 2 dalsich". Empty input gives an empty string.
std::string listed(const std::vector<std::string>& items, std::size_t most) {
    std::string text;
    for (std::size_t i = 0; i < items.size() && i < most; ++i) {
        if (i > 0) text += ", ";
        text += items[i];
    }
    if (items.size() > most) text += " a " + std::to_string(items.size() - most) + " dalsich";
    return text;
}

std::string scope_text(const Ranking& ranking, const std::vector<MatchRecord>& matches,
                       const ReportScope& scope) {
    // Collects distinct competitions over every rated match, not only the shown ones. The set
    // holds views into `matches`, so they stay valid only while those records do.
    std::set<std::string_view> seen;
    std::vector<std::string> competitions;
    for (const RatedMatch& rated : ranking.rated) {
        const std::string_view name = matches[rated.match].competition;
        if (!name.empty() && seen.insert(name).second) competitions.emplace_back(name);
    }
    // Sorted by byte order, so the list reads the same whatever the ranking order.
    std::sort(competitions.begin(), competitions.end());
    std::string text = "Subory: " + listed(scope.files, 12) + ".";
    if (!competitions.empty()) text += " Sutaze: " + listed(competitions, 12) + ".";
    std::vector<std::string> filters;
    if (!scope.filters.team.empty()) filters.push_back("tim " + scope.filters.team);
    if (!scope.filters.from.empty()) filters.push_back("od " + scope.filters.from);
    if (!scope.filters.to.empty()) filters.push_back("do " + scope.filters.to);
    text += filters.empty() ? " Bez filtrov." : " Filtre: " + listed(filters, 3) + ".";
    // Escaped once, as a whole, so file names, competitions and filter values that were joined in
    // unescaped above are all covered.
    return xml_text(text);
}

// The round under its competition, small; a dash where the data names neither.
std::string competition_cell(const MatchRecord& match) {
    // The dash is an entity written as markup, so it stays outside xml_text. When only the stage
    // is known, the cell holds just the small stage line.
    std::string cell = match.competition.empty() && match.stage.empty()
                           ? std::string("&#8211;")
                           : xml_text(match.competition);
    if (!match.stage.empty()) cell += " <small>" + xml_text(match.stage) + "</small>";
    return cell;
}

// The match, then its competition and round where the data gives them.
std::string caption(const MatchRecord& match) {
    // Returns plain text; the caller escapes it.
    std::string text = match_name(match);
    for (const std::string_view part : {match.competition, match.stage}) {
        if (!part.empty()) text += ", " + std::string(part);
    }
    return text;
}

}  // namespace

std::string report_html(const Ranking& ranking, const std::vector<MatchRecord>& matches,
                        const ReportScope& scope) {
    // The number of rows shown, capped by scope.top through shown_count. The same count bounds the
    // shapes and both loops below.
    const std::size_t shown = shown_count(ranking, scope.top);
    std::vector<MatchShape> shapes;
    shapes.reserve(shown);
    for (std::size_t i = 0; i < shown; ++i) {
        shapes.push_back(match_shape(matches[ranking.rated[i].match]));
    }

    std::string page =
        "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"sk\">\n<head>\n"
        "<meta charset=\"utf-8\"/>\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n"
        "<title>Napinavost zapasov</title>\n<style>";
    page += page_style;
    page += picture_style;
    page += "</style>\n</head>\n<body>\n<h1>Napinavost zapasov</h1>\n";
    page += "<p class=\"scope\">" + scope_text(ranking, matches, scope) + "</p>\n";
    page += "<p class=\"summary\">" + xml_text(summary_text(ranking.summary, true)) + ".</p>\n";

    // With nothing rated, the page closes after the summary, with no table or figures.
    if (shown == 0) {
        page += "<p>Ziadny hodnoteny zapas.</p>\n</body>\n</html>\n";
        return page;
    }
    // The measure the ranking goes by stands out.
    const RankKey key = ranking.summary.key;
    // The ranking's own measure gets the extra "key" class in both header and body cells, and the
    // page style sets that class in bold.
    const auto cell_class = [&](RankKey column) {
        return std::string(column == key ? "number key" : "number");
    };
    page +=
        "<h2>Poradie</h2>\n<table class=\"ranking\">\n<thead><tr><th>Por.</th>"
        "<th>Datum</th><th>Zapas</th><th>" +
        std::string(competition_label) + "</th><th>Skore</th>";
    for (const RankKey column : rank_keys) {
        page +=
            "<th class=\"" + cell_class(column) + "\">" + std::string(key_label(column)) + "</th>";
    }
    page += "<th>Zmeny vedenia</th><th>Priebeh</th></tr></thead>\n<tbody>\n";
    for (std::size_t i = 0; i < shown; ++i) {
        const RatedMatch& rated = ranking.rated[i];
        const MatchRecord& match = matches[rated.match];
        // The cell shows rated.rank, while the link target uses the row's position i + 1, which
        // matches the figure id written below.
        page += "<tr><td class=\"number\">" + std::to_string(rated.rank) + "</td><td>" +
                xml_text(match.date) + "</td><td><a href=\"#" + anchor(i + 1) + "\">" +
                xml_text(match_name(match)) + "</a>";
        if (match.uncertain) {
            page +=
                " <span class=\"uncertain\" title=\"poradie niektorych golov nie je "
                "iste\">?</span>";
        }
        page += "</td><td>" + competition_cell(match) + "</td><td class=\"number\">" +
                std::to_string(match.score1) + ":" + std::to_string(match.score2) + "</td>";
        for (const RankKey column : rank_keys) {
            // A measure the match has no value for shows as a dash instead of a number.
            const std::optional<float> value = key_value(rated, column);
            page += "<td class=\"" + cell_class(column) + "\">" +
                    (value ? std::string(index_text(*value).view()) : std::string("&#8211;")) +
                    "</td>";
        }
        page += "<td class=\"number\">" + std::to_string(rated.measures.lead_changes) +
                "</td><td>" + match_thumbnail(shapes[i]) + "</td></tr>\n";
    }
    page += "</tbody>\n</table>\n<h2>Zapasy</h2>\n";
    for (std::size_t i = 0; i < shown; ++i) {
        const RatedMatch& rated = ranking.rated[i];
        const MatchRecord& match = matches[rated.match];
        // Figures repeat the table's order and anchors and reuse the thumbnail's shape. Each
        // caption carries the rank with the match, competition and stage.
        page += "<figure id=\"" + anchor(i + 1) + "\">" +
                match_picture(match, rated, shapes[i], false) + "<figcaption>" +
                std::to_string(rated.rank) + ". " + xml_text(caption(match)) +
                "</figcaption></figure>\n";
    }
    page += "</body>\n</html>\n";
    return page;
}

}  // namespace napinavost::ranking
