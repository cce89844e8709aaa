/*
 * Presents a forecast calibration three ways: an aligned text table, CSV and JSON for other
 * programs, and an HTML page with a reliability diagram. The text and HTML forms share two tables.
 * One holds per-minute Brier and log-loss scores for each forecast; the other holds the strength
 * forecast's reliability bins, each comparing the mean predicted chance with how often it came
 * true. Headers and labels come from phrase and say, so they follow the language chosen
 * beforehand, while CSV and JSON keys stay fixed. A missing forecast or empty bin shows as - in
 * tables and is left out, left empty or written as null in CSV and JSON.
 */
#include "ranking/writing/calibration.hpp"

#include <cmath>
#include <cstdio>

#include "ranking/text.hpp"
#include "ranking/texts.hpp"
#include "ranking/writing/report.hpp"
#include "ranking/writing/table.hpp"
#include "suspense/index_text.hpp"

namespace napinavost::ranking {

namespace {

// A bin's edge or an axis tick as the reader reads it: "0.3".
std::string decimals(double value) {
    // Callers cut the result to three characters: 0.3 prints 0.300 and becomes 0.3, and 1.0
    // becomes 1.0. The cut assumes a value from 0 up to below 10, as bin edges and ticks on 0..1
    // are.
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// Every score, chance and coordinate goes through index_text, so all three outputs share one
// number format.
std::string number(double value) { return std::string(index_text(value).view()); }

// The forecast as a person reads it: the model's name, or the frequencies.
std::string forecast_label(Forecast forecast) {
    // The frequencies forecast gets a translated label; every other forecast is shown by its fixed
    // name.
    return forecast == Forecast::frequencies ? std::string(phrase(Text::forecast_frequencies))
                                             : std::string(forecast_name(forecast));
}

// The forecasts a row of scores has: the frequencies at kick-off only.
std::size_t forecasts_of(const MinuteScores& row) {
    // When with_frequencies is false, index forecast_count - 1 is left out of every loop bounded
    // by this count.
    return row.with_frequencies ? forecast_count : forecast_count - 1;
}

// The scores per minute, a header row first.
std::vector<std::vector<std::string>> score_rows(const Calibration& calibration) {
    // The header has Minute and Matches, then one Brier column per forecast, then one log-loss
    // column per forecast. This is the same order in which the cells below are pushed.
    std::vector<std::vector<std::string>> rows(1);
    rows[0] = {std::string(phrase(Text::column_minute)), std::string(phrase(Text::column_matches))};
    for (const Text column : {Text::column_brier, Text::column_log_loss}) {
        for (std::size_t f = 0; f < forecast_count; ++f) {
            rows[0].push_back(say(column, {forecast_label(static_cast<Forecast>(f))}));
        }
    }
    for (const MinuteScores& row : calibration.minutes) {
        // The match count is the calibration's total, so it repeats on every row.
        std::vector<std::string> cells = {std::to_string(row.minute),
                                          std::to_string(calibration.matches)};
        for (const bool brier : {true, false}) {
            for (std::size_t f = 0; f < forecast_count; ++f) {
                const Score& score = row.scores[f];
                // Each row keeps the header's width of 2 + 2 * forecast_count cells. A forecast
                // the row lacks gets -, so the later columns stay under their headings.
                cells.push_back(f < forecasts_of(row) ? number(brier ? score.brier : score.log_loss)
                                                      : "-");
            }
        }
        rows.push_back(cells);
    }
    return rows;
}

// The reliability bins, a header row first.
std::vector<std::vector<std::string>> bin_rows(const Calibration& calibration) {
    std::vector<std::vector<std::string>> bins = {
        {say(Text::reliability_heading, {forecast_name(Forecast::strength)}),
         std::string(phrase(Text::column_matches)), std::string(phrase(Text::column_predicted)),
         std::string(phrase(Text::column_observed))}};
    for (const ReliabilityBin& bin : calibration.bins) {
        const bool any = bin.matches > 0;
        // Each edge is printed to one decimal, so from 0.1 and to 0.2 give the label 0.1-0.2.
        bins.push_back({decimals(bin.from).substr(0, 3) + "-" + decimals(bin.to).substr(0, 3),
                        std::to_string(bin.matches), any ? number(bin.mean_predicted) : "-",
                        any ? number(bin.observed) : "-"});
    }
    return bins;
}

// Rows as an HTML table, the first as its header.
std::string html_table(const std::vector<std::vector<std::string>>& rows) {
    // Row 0 becomes the thead with th cells and the other rows the tbody. Every cell goes through
    // xml_text, so labels may hold < or &.
    std::string table = "<table class=\"ranking\">";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        table += r == 0 ? "<thead><tr>" : "<tr>";
        for (const std::string& cell : rows[r]) {
            table += (r == 0 ? "<th>" : "<td>") + xml_text(cell) + (r == 0 ? "</th>" : "</td>");
        }
        table += r == 0 ? "</tr></thead><tbody>" : "</tr>";
    }
    return table + "</tbody></table>";
}

}  // namespace

std::string calibration_table(const Calibration& calibration) {
    std::string table =
        say(Text::calibration_heading, {std::to_string(calibration.matches)}) + "\n\n";
    const auto scores = score_rows(calibration);
    // The heading and a blank line come first, then the score table, a blank line, and the bin
    // table; each table is aligned on its own.
    table += aligned(scores, std::vector<bool>(scores[0].size(), true),
                     std::vector<std::string>(scores.size()));
    table += "\n";
    const auto bins = bin_rows(calibration);
    table += aligned(bins, {false, true, true, true}, std::vector<std::string>(bins.size()));
    return table;
}

void write_calibration_csv(const Calibration& calibration, const TextSink& put) {
    // Ten columns serve two kinds of row. Score rows fill minute through log_loss and leave the
    // last four fields empty. Reliability rows leave minute, brier and log_loss empty and always
    // name the strength forecast.
    std::string out = "kind,minute,forecast,matches,brier,log_loss,from,to,predicted,observed\n";
    for (const MinuteScores& row : calibration.minutes) {
        // Only forecasts the row has get a line; unlike the text table, there is no - placeholder.
        for (std::size_t f = 0; f < forecasts_of(row); ++f) {
            out += "score," + std::to_string(row.minute) + "," +
                   std::string(forecast_name(static_cast<Forecast>(f))) + "," +
                   std::to_string(calibration.matches) + "," + number(row.scores[f].brier) + "," +
                   number(row.scores[f].log_loss) + ",,,,\n";
        }
    }
    for (const ReliabilityBin& bin : calibration.bins) {
        const bool any = bin.matches > 0;
        // An empty bin leaves its predicted and observed fields empty.
        out += "reliability,,strength," + std::to_string(bin.matches) + ",,," + number(bin.from) +
               "," + number(bin.to) + "," + (any ? number(bin.mean_predicted) : "") + "," +
               (any ? number(bin.observed) : "") + "\n";
    }
    // The whole text is built first and handed to put in a single call.
    put(out);
}

void write_calibration_json(const Calibration& calibration, const TextSink& put) {
    std::string out = "{\n  \"matches\": " + std::to_string(calibration.matches);
    out += ",\n  \"scores\": [";
    // first decides whether a comma goes before an element, so neither array gets a trailing
    // comma; it is reset before the second array.
    bool first = true;
    for (const MinuteScores& row : calibration.minutes) {
        for (std::size_t f = 0; f < forecasts_of(row); ++f) {
            out += first ? "\n    " : ",\n    ";
            first = false;
            out += "{\"minute\": " + std::to_string(row.minute) + ", \"forecast\": \"" +
                   std::string(forecast_name(static_cast<Forecast>(f))) +
                   "\", \"brier\": " + number(row.scores[f].brier) +
                   ", \"log_loss\": " + number(row.scores[f].log_loss) + "}";
        }
    }
    out += "\n  ],\n  \"reliability\": [";
    first = true;
    for (const ReliabilityBin& bin : calibration.bins) {
        const bool any = bin.matches > 0;
        out += first ? "\n    " : ",\n    ";
        first = false;
        out += "{\"from\": " + number(bin.from) + ", \"to\": " + number(bin.to) +
               ", \"matches\": " + std::to_string(bin.matches) +
               ", \"predicted\": " + (any ? number(bin.mean_predicted) : "null") +
               ", \"observed\": " + (any ? number(bin.observed) : "null") + "}";
    }
    out += "\n  ]\n}\n";
    put(out);
}

std::string calibration_html(const Calibration& calibration, const Ranking& ranking,
                             const std::vector<MatchRecord>& matches, const ReportScope& scope) {
    // The diagram: 0..1 both ways on a square of `side` pixels, inset by `inset`.
    constexpr double side = 360, inset = 40;
    // These map a chance from 0 to 1 onto pixels; x grows rightward from the inset, and y is
    // flipped so that 1 is at the top. With side 360 and inset 40, x(0.5) is 220, y(0) is 400 and
    // y(1) is 40.
    const auto x = [&](double p) { return number(inset + p * side); };
    const auto y = [&](double p) { return number(inset + (1 - p) * side); };
    // Starting at 1 keeps the radius division below from dividing by zero, even when every bin is
    // empty.
    std::size_t most = 1;
    for (const ReliabilityBin& bin : calibration.bins) most = std::max(most, bin.matches);
    const std::string title = xml_text(phrase(Text::calibration_title));
    std::string page;
    append_report_start(page, title,
                        ".ranking td,.ranking th{text-align:right;"
                        "font-variant-numeric:tabular-nums}"
                        ".ranking{width:auto;margin-bottom:24px}"
                        ".reliability{display:block;margin:8px 0 16px}"
                        ".reliability text{font-size:12px;fill:#57534e}"
                        ".diagonal{stroke:#a8a29e;stroke-dasharray:4}"
                        ".axis{stroke:#57534e}.bin{fill:#1d4e89;fill-opacity:.7}",
                        ranking, matches, scope);
    page += "<p>" +
            xml_text(say(Text::calibration_heading, {std::to_string(calibration.matches)})) +
            "</p>\n";
    // The canvas is 440 pixels: the square plus an inset on each side for the tick labels.
    const std::string size = number(side + 2 * inset);
    page += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"reliability\" width=\"" + size +
            "\" height=\"" + size + "\" viewBox=\"0 0 " + size + " " + size + "\" role=\"img\">";
    page += "<title>" +
            xml_text(say(Text::reliability_heading, {forecast_name(Forecast::strength)})) +
            "</title>";
    page += "<line class=\"axis\" x1=\"" + x(0) + "\" y1=\"" + y(0) + "\" x2=\"" + x(1) +
            "\" y2=\"" + y(0) + "\"/><line class=\"axis\" x1=\"" + x(0) + "\" y1=\"" + y(0) +
            "\" x2=\"" + x(0) + "\" y2=\"" + y(1) + "\"/>";
    // Predicted equals observed along this diagonal, so a well-calibrated bin sits on it.
    page += "<line class=\"diagonal\" x1=\"" + x(0) + "\" y1=\"" + y(0) + "\" x2=\"" + x(1) +
            "\" y2=\"" + y(1) + "\"/>";
    // Ticks at 0, 0.2 ... 1.0 go on both axes; 0.4, for example, prints 0.400 and is shown as 0.4.
    for (int tick = 0; tick <= 10; tick += 2) {
        const std::string label = decimals(tick / 10.0).substr(0, 3);
        page += "<text x=\"" + x(tick / 10.0) + "\" y=\"" + number(inset + side + 16) +
                "\" text-anchor=\"middle\">" + label + "</text>";
        page += "<text x=\"" + number(inset - 6) + "\" y=\"" + y(tick / 10.0) +
                "\" text-anchor=\"end\">" + label + "</text>";
    }
    page += "<text x=\"" + x(0.5) + "\" y=\"" + number(inset + side + 34) +
            "\" text-anchor=\"middle\">" + xml_text(phrase(Text::column_predicted)) + "</text>";
    page += "<text x=\"" + number(12) + "\" y=\"" + number(inset - 20) + "\">" +
            xml_text(phrase(Text::column_observed)) + "</text>";
    for (const ReliabilityBin& bin : calibration.bins) {
        // An empty bin has no mean prediction to place, so it is not drawn.
        if (bin.matches == 0) continue;
        // Circle area grows with the match count. The fullest bin gets radius 15, and a bin with a
        // quarter of its matches gets 3 + 12 * 0.5 = 9.
        const double radius =
            3 + 12 * std::sqrt(static_cast<double>(bin.matches) / static_cast<double>(most));
        // The circle's title carries its match count as a hover tooltip.
        page += "<circle class=\"bin\" cx=\"" + x(bin.mean_predicted) + "\" cy=\"" +
                y(bin.observed) + "\" r=\"" + number(radius) + "\"><title>" +
                std::to_string(bin.matches) + "</title></circle>";
    }
    page += "</svg>\n";
    // The function closes body and html itself, after the two tables.
    page += html_table(score_rows(calibration)) + "\n" + html_table(bin_rows(calibration)) +
            "\n</body>\n</html>\n";
    return page;
}

}  // namespace napinavost::ranking
