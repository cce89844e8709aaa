/*
 * Formats a ranking for the terminal: an aligned plain-text table of the shown matches, a line of
 * counts, and a line for each skipped or merged record. The table is built as rows of cells first,
 * so column widths can be measured in characters with text_width before anything is padded. Lines
 * about records begin with the program name, and their data text passes through terminal_text.
 */
#include "ranking/table.hpp"

#include <algorithm>
#include <map>

#include "ranking/text.hpp"

namespace napinavost::ranking {

namespace {

constexpr std::string_view program = "napinavost-rank: ";

std::string score_text(const MatchRecord& match) {
    return std::to_string(match.score1) + ":" + std::to_string(match.score2);
}

// Pads to `width` characters, not bytes. When the text is already wider, the min keeps the fill at
// zero instead of letting the unsigned subtraction wrap.
void pad(std::string& line, const std::string& text, std::size_t width, bool right) {
    const std::string fill(width - std::min(width, text_width(text)), ' ');
    line += right ? fill + text : text + fill;
}

}  // namespace

std::string ranking_table(const Ranking& ranking, const std::vector<MatchRecord>& matches,
                          std::size_t top) {
    const std::size_t shown = shown_count(ranking, top);
    if (shown == 0) return "Ziadny hodnoteny zapas.\n";

    // The key's own column follows the index when the ranking is by a measure.
    const RankKey key = ranking.summary.key;
    std::vector<std::vector<std::string>> rows;
    rows.push_back({"Por.", "Datum", "Zapas", "Skore", "Index"});
    // With a key other than index, every row gains a sixth cell: the header takes the key's label,
    // and each match row takes index_text of rated.key.
    if (key != RankKey::index) rows[0].emplace_back(key_label(key));
    // Holds one flag per row of `rows`, starting with false for the header, so both vectors are
    // indexed by the same r.
    std::vector<bool> uncertain = {false};
    for (std::size_t i = 0; i < shown; ++i) {
        const RatedMatch& rated = ranking.rated[i];
        const MatchRecord& match = matches[rated.match];
        rows.push_back({std::to_string(rated.rank), terminal_text(match.date),
                        terminal_text(match_name(match)), score_text(match),
                        std::string(rated.text().view())});
        if (key != RankKey::index) rows.back().emplace_back(index_text(rated.key).view());
        uncertain.push_back(match.uncertain);
    }
    // Each column's width is its widest cell in characters, header included.
    std::vector<std::size_t> widths(rows[0].size(), 0);
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            widths[c] = std::max(widths[c], text_width(row[c]));
        }
    }

    std::string table;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::string line;
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            if (c > 0) line += "  ";
            // Numbers stand to the right: the rank, and the key's measure.
            pad(line, rows[r][c], widths[c], c == 0 || c == 5);
        }
        // The mark follows the padded cells. Trailing spaces left by padding the last column are
        // trimmed next, and that trimming only has effect when no mark was added.
        if (uncertain[r]) line += "  ?";
        while (!line.empty() && line.back() == ' ') line.pop_back();
        table += line + "\n";
    }
    // Counts what --top left out: with 50 rated and 20 shown, the table ends with "... a dalsich
    // 30 (vsetky: --top 0)".
    if (shown < ranking.rated.size()) {
        table += "... a dalsich " + std::to_string(ranking.rated.size() - shown) +
                 " (vsetky: --top 0)\n";
    }
    // The legend for "?" appears only when some row carries the mark; the header's false flag
    // never triggers it.
    if (std::find(uncertain.begin(), uncertain.end(), true) != uncertain.end()) {
        table += "? poradie niektorych golov nie je iste\n";
    }
    return table;
}

std::string summary_line(const Summary& summary) {
    return std::string(program) + summary_text(summary) + "\n";
}

std::string summary_text(const Summary& summary, bool sentence) {
    // `sentence` only capitalises the first word; the HTML report passes true.
    std::string line = (sentence ? "Zapasy: " : "zapasy: ") + std::to_string(summary.read);
    if (summary.outside_filters > 0) {
        line += ", mimo filtra: " + std::to_string(summary.outside_filters);
    }
    line += ", hodnotene: " + std::to_string(summary.rated);
    if (summary.without_minutes > 0) {
        line += ", bez minut golov: " + std::to_string(summary.without_minutes);
    }
    if (summary.duplicates > 0) {
        line += ", zlucene duplicity: " + std::to_string(summary.duplicates);
    }
    line += ", vynechane: " + std::to_string(summary.skipped_total());
    std::string reasons;
    // Each reason with a nonzero count is named, in reasons_in_export_order, inside parentheses
    // after the total.
    for (SkipReason reason : reasons_in_export_order) {
        const std::size_t count = summary.skipped[static_cast<std::size_t>(reason)];
        if (count == 0) continue;
        if (!reasons.empty()) reasons += ", ";
        reasons += std::string(reason_text(reason)) + ": " + std::to_string(count);
    }
    if (!reasons.empty()) line += " (" + reasons + ")";
    if (summary.key != RankKey::index) {
        line += ", poradie podla: " + std::string(key_name(summary.key));
    }
    return line;
}

namespace {

// An empty date or team name shows as "?", so the parentheses never hold a blank.
std::string known(std::string_view text) { return text.empty() ? "?" : std::string(text); }

// Where a record stands, with its goal rows where they stand in another file.
std::string places_of(const MatchRecord& match) {
    std::string text = place_text(match.place);
    if (const auto rows = goal_rows_place(match)) text += ", goly " + place_text(*rows);
    return text;
}

std::string described(const MatchRecord& match) {
    std::string text = place_text(match.place) + " (" + known(match.date) + " " +
                       known(match.team1) + " - " + known(match.team2);
    if (const auto rows = goal_rows_place(match)) text += ", goly " + place_text(*rows);
    return text + ")";
}

}  // namespace

std::string skipped_lines(const Ranking& ranking, const std::vector<MatchRecord>& matches) {
    // The records of each match whose sources disagree, by its first record.
    std::map<std::size_t, std::vector<std::size_t>> disagreeing;
    // Groups the sources_disagree records by same_as, so each line can name the other records of
    // its group.
    for (std::size_t i : ranking.skipped) {
        if (matches[i].skipped == SkipReason::sources_disagree) {
            disagreeing[matches[i].same_as].push_back(i);
        }
    }
    std::string lines;
    const auto add_line = [&](const std::string& text) {
        lines += std::string(program) + terminal_text(text) + "\n";
    };
    std::size_t next_merged = 0;
    // Writes the merged records whose index lies below `position`, continuing from where the
    // previous call stopped. The output follows record order only while ranking.merged and
    // ranking.skipped both ascend.
    const auto add_merged_before = [&](std::size_t position) {
        for (; next_merged < ranking.merged.size() && ranking.merged[next_merged] < position;
             ++next_merged) {
            const MatchRecord& match = matches[ranking.merged[next_merged]];
            add_line("zluceny " + described(match) + ": rovnaky zapas ako " +
                     places_of(matches[match.same_as]));
        }
    };
    for (std::size_t i : ranking.skipped) {
        add_merged_before(i);
        const MatchRecord& match = matches[i];
        std::string line =
            "vynechany " + described(match) + ": " + std::string(reason_text(*match.skipped));
        if (!match.fault.empty() && match.skipped == SkipReason::invalid_match) {
            line += " (" + std::string(match.fault) + ")";
        }
        if (match.skipped == SkipReason::sources_disagree) {
            std::string others;
            // Leaves out the record itself, so only the other sources of the same match follow
            // "aj".
            for (std::size_t other : disagreeing[match.same_as]) {
                if (other == i) continue;
                others += (others.empty() ? "" : "; ") + places_of(matches[other]);
            }
            line += " (aj " + others + ")";
        }
        add_line(line);
    }
    // matches.size() is above every index, so all merged records after the last skipped one are
    // written.
    add_merged_before(matches.size());
    return lines;
}

}  // namespace napinavost::ranking
