/*
 * Builds the program's plain-text output for a terminal: the table of ranked matches, the groups'
 * table with its notes, the summary line and one line per skipped, merged or unreadable record.
 * Both tables gather rows of cell strings, header row first, with a flag per column for right
 * alignment, and pass them to `aligned`, which sizes each column to its widest cell by
 * `text_width`. `group_rows` takes a `CellText` function that decides how names are cut;
 * `group_table` passes one that cuts them for a terminal. `skipped_lines` walks three
 * position-ordered lists with cursors and writes them as one list in reading order.
 */
#include "ranking/writing/table.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "ranking/text.hpp"
#include "ranking/texts.hpp"

namespace napinavost::ranking {

namespace {

// Put before the summary line and before every line that `skipped_lines` writes.
constexpr std::string_view program = "napinavost-rank: ";

// Names are cut to these many characters, so that a long one neither pushes
// the table past a terminal's width nor pads every other row to its length.
// Every team and competition of the international results fits the team's
// and the group's width.
constexpr std::size_t competition_width = 28;
// Used for both teams of a ranked match and of a group's best match.
constexpr std::size_t team_width = 32;
// Applies only to a group's name, in its own column.
constexpr std::size_t group_width = 60;

// The match as the table names it, each team cut to its width.
std::string match_cell(const MatchRecord& match) {
    // With both sides cut to 32 characters, the cell is at most 32 + 3 + 32 = 67 characters wide.
    return terminal_cell(match.team1, team_width) + " - " + terminal_cell(match.team2, team_width);
}

// Empty when every row fits, and also when `shown` exceeds `all`, so the subtraction never wraps.
// Example: 20 shown of 25 rated passes "5" to the text.
std::string more_rows(std::size_t shown, std::size_t all) {
    return shown < all ? say(Text::more_rows, {std::to_string(all - shown)}) + "\n" : "";
}

// A share as whole percent.
std::string percent(double share) {
    // `lround` rounds halves away from zero: a share of 0.125 gives 12.5, which becomes "13 %".
    return std::to_string(static_cast<long>(std::lround(share * 100))) + " %";
}

}  // namespace

std::string ranking_table(const Ranking& ranking, const std::vector<MatchRecord>& matches,
                          std::size_t top) {
    const std::size_t shown = shown_count(ranking, top);
    // Nothing is shown, so a single line replaces a table that would hold only its header.
    if (shown == 0) return std::string(phrase(Text::no_rated_match)) + "\n";

    // The key's own column follows the index when the ranking is by a measure;
    // the competition comes last, as only it is cut.
    const RankKey key = ranking.summary.key;
    // The header is rows[0], so `aligned` counts its width together with the data's.
    std::vector<std::vector<std::string>> rows;
    rows.push_back({std::string(phrase(Text::column_rank)), std::string(phrase(Text::column_date)),
                    std::string(phrase(Text::column_match)),
                    std::string(phrase(Text::column_score)),
                    std::string(key_label(RankKey::index))});
    // Rank, date, match, score and index; of these only the rank stands right. Each column added
    // below appends its own flag, so `right` stays as long as the header.
    std::vector<bool> right = {true, false, false, false, false};
    if (key != RankKey::index) {
        rows[0].emplace_back(key_label(key));
        right.push_back(true);
    }
    bool any_competition = false;
    for (std::size_t i = 0; i < shown; ++i) {
        // Only the shown rows are checked, so a competition on a match past `top` adds no column.
        any_competition = any_competition || !matches[ranking.rated[i].match].competition.empty();
    }
    if (any_competition) {
        rows[0].emplace_back(phrase(Text::column_competition));
        right.push_back(false);
    }
    // The empty first mark belongs to the header, so that marks[r] pairs with rows[r] in
    // `aligned`.
    std::vector<std::string> marks = {""};
    bool any_uncertain = false;
    for (std::size_t i = 0; i < shown; ++i) {
        const RatedMatch& rated = ranking.rated[i];
        const MatchRecord& match = matches[rated.match];
        rows.push_back({std::to_string(rated.rank), terminal_text(match.date), match_cell(match),
                        score_text(match.score1, match.score2), std::string(rated.text().view())});
        if (key != RankKey::index) rows.back().emplace_back(index_text(rated.key).view());
        if (any_competition) {
            rows.back().push_back(terminal_cell(match.competition, competition_width));
        }
        // The "?" follows its row; one legend line for every such mark is added after the table.
        marks.push_back(match.uncertain ? "?" : "");
        any_uncertain = any_uncertain || match.uncertain;
    }
    std::string table = aligned(rows, right, marks);
    // Counts against every rated match, not against `top`.
    table += more_rows(shown, ranking.rated.size());
    if (any_uncertain) {
        table += "? " + std::string(phrase(Text::order_uncertain)) + "\n";
    }
    return table;
}

GroupRows group_rows(const Groups& groups, const Ranking& ranking,
                     const std::vector<MatchRecord>& matches, std::size_t top,
                     const GroupLimits& limits, CellText cell) {
    // Indexed by `groups.per`. The static_assert below fails the build when a grouping is added
    // without a column here.
    constexpr Text group_columns[] = {Text::column_rank, Text::column_team,
                                      Text::column_competition, Text::column_year};
    static_assert(std::size(group_columns) == grouping_count, "every grouping has its column");
    const bool by_measure = groups.key != RankKey::index;
    GroupRows table;
    std::vector<std::string>& header = table.header;
    // Six fixed columns; the key's mean, the four results, the lead-change share and the best
    // match follow. Each header push has a matching push to `right`.
    header = {std::string(phrase(Text::column_rank)),
              std::string(phrase(group_columns[static_cast<std::size_t>(groups.per)])),
              std::string(phrase(Text::column_matches)),
              std::string(phrase(Text::column_key_matches)),
              std::string(phrase(Text::column_coverage)),
              std::string(phrase(key_row(RankKey::index).mean_label))};
    std::vector<bool>& right = table.right;
    right = {true, false, true, true, true, true};
    if (by_measure) {
        header.emplace_back(phrase(key_row(groups.key).mean_label));
        right.push_back(true);
    }
    // Who won a head-to-head, a column for each result.
    constexpr Text result_columns[] = {Text::column_wins, Text::column_draws, Text::column_losses,
                                       Text::column_shootouts};
    if (groups.results) {
        for (const Text column : result_columns) {
            header.emplace_back(phrase(column));
            right.push_back(true);
        }
    }
    header.emplace_back(phrase(Text::column_lead_change_share));
    header.emplace_back(phrase(key_row(groups.key).top_label));
    // The lead-change share stands right; the best match, which is text, stands left.
    right.insert(right.end(), {true, false});

    for (const Group& group : groups.groups) {
        // A group with too few matches counts only as small, even when its coverage is also too
        // low, because this test comes first.
        if (!large_group(group, limits)) {
            ++table.small;
            continue;
        }
        if (!covered_group(group, limits)) {
            ++table.low_coverage;
            continue;
        }
        ++table.large;
        // Counting goes on past `top`, so `large` holds every group within the limits while the
        // rows stop at `top`. `top` 0 never matches a non-empty size, so all rows are kept.
        if (top != 0 && table.rows.size() == top) continue;
        std::vector<std::string>& row = table.rows.emplace_back();
        // The rank is read after `emplace_back`, so it is 1-based and counts only the kept groups.
        // Groups skipped above leave no gaps.
        row.push_back(std::to_string(table.rows.size()));
        row.push_back(group.name.empty() ? std::string(phrase(Text::no_competition))
                                         : cell(group.name, group_width));
        row.push_back(std::to_string(group.matches));
        row.push_back(std::to_string(group.key_matches));
        row.push_back(percent(group.coverage()));
        row.emplace_back(index_text(group.mean_index()).view());
        if (by_measure) {
            // `mean_key` may have no value; the cell then shows the unknown-value phrase.
            const auto mean = group.mean_key();
            row.push_back(mean ? std::string(index_text(*mean).view())
                               : std::string(phrase(Text::unknown_value)));
        }
        if (groups.results) {
            for (const std::size_t count :
                 {group.wins, group.draws, group.losses, group.shootouts_won}) {
                row.push_back(std::to_string(count));
            }
        }
        row.push_back(percent(group.lead_change_share()));
        std::string best;
        // A group without a top match gets an empty last cell.
        if (group.top) {
            const RatedMatch& rated = ranking.rated[*group.top];
            const MatchRecord& match = matches[rated.match];
            // Width 0 tells `cell` to keep the date whole.
            best = cell(match.date, 0) + "  " + cell(match.team1, team_width) + " - " +
                   cell(match.team2, team_width) + "  " + score_text(match.score1, match.score2) +
                   "  " + std::string(index_text(rated.key).view());
        }
        row.push_back(best);
    }
    return table;
}

std::string group_table(const Groups& groups, const Ranking& ranking,
                        const std::vector<MatchRecord>& matches, std::size_t top,
                        const GroupLimits& limits) {
    const GroupRows rows = group_rows(
        groups, ranking, matches, top, limits, [](std::string_view text, std::size_t width) {
            return width == 0 ? terminal_text(text) : terminal_cell(text, width);
        });
    std::vector<std::vector<std::string>> lines = rows.rows;
    // The header goes in front of a copy, so `rows.rows` stays as `group_rows` built it.
    lines.insert(lines.begin(), rows.header);
    std::string table = rows.rows.empty()
                            ? std::string(phrase(Text::no_group)) + "\n"
                            : aligned(lines, rows.right, std::vector<std::string>(lines.size()));
    // The notes follow the no-group line too, since groups may all have been hidden by the limits.
    for (const std::string& note : group_notes(rows, limits)) table += note + "\n";
    return table;
}

std::vector<std::string> group_notes(const GroupRows& rows, const GroupLimits& limits) {
    std::vector<std::string> notes;
    // Rows fall short of `large` only when `top` cut them. Example: 30 large groups with `top` 20
    // gives "10".
    if (rows.rows.size() < rows.large) {
        notes.push_back(say(Text::more_rows, {std::to_string(rows.large - rows.rows.size())}));
    }
    if (rows.small > 0) {
        notes.push_back(
            say(Text::groups_hidden, {std::to_string(limits.least), std::to_string(rows.small)}));
    }
    if (rows.low_coverage > 0) {
        notes.push_back(say(Text::groups_low_coverage, {std::to_string(limits.min_coverage),
                                                        std::to_string(rows.low_coverage)}));
    }
    return notes;
}

namespace {

void pad(std::string& line, const std::string& text, std::size_t width, bool right) {
    // `min` keeps the fill at zero instead of wrapping when a text is wider than `width`.
    const std::string fill(width - std::min(width, text_width(text)), ' ');
    line += right ? fill + text : text + fill;
}

}  // namespace

std::string aligned(const std::vector<std::vector<std::string>>& rows,
                    const std::vector<bool>& right, const std::vector<std::string>& marks) {
    // Widths are sized from the header row. `rows` must be non-empty, no row may have more cells
    // than the header, and `right` and `marks` must cover every column and row.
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
            // Two spaces separate columns.
            if (c > 0) line += "  ";
            pad(line, rows[r][c], widths[c], right[c]);
        }
        // The mark follows two spaces. The trimming below removes the padding of a left-aligned
        // last cell.
        if (!marks[r].empty()) line += "  " + marks[r];
        while (!line.empty() && line.back() == ' ') line.pop_back();
        table += line + "\n";
    }
    return table;
}

std::string summary_line(const Summary& summary) {
    // The program's prefix, then the same counts as `summary_text` gives, on a single line.
    return std::string(program) + summary_text(summary) + "\n";
}

std::string summary_text(const Summary& summary, bool sentence) {
    // Each segment's text comes from `say`. The read, rated and skipped totals always appear; the
    // other counts appear only when non-zero.
    const auto count = [](std::size_t n) { return std::to_string(n); };
    std::string line = say(sentence ? Text::summary_matches_sentence : Text::summary_matches,
                           {count(summary.read)});
    if (summary.outside_filters > 0) {
        line += say(Text::summary_outside_filters, {count(summary.outside_filters)});
    }
    line += say(Text::summary_rated, {count(summary.rated)});
    if (summary.without_minutes > 0) {
        line += say(Text::summary_without_minutes, {count(summary.without_minutes)});
    }
    if (summary.unreadable_minutes > 0) {
        line += say(Text::summary_unreadable_minutes, {count(summary.unreadable_minutes)});
    }
    if (summary.duplicates > 0) {
        line += say(Text::summary_duplicates, {count(summary.duplicates)});
        // The turned-round and renamed counts are written only inside the duplicates part.
        if (summary.turned_round > 0 || summary.other_names > 0) {
            line += say(Text::summary_turned_and_renamed,
                        {count(summary.turned_round), count(summary.other_names)});
        }
    }
    line += say(Text::summary_skipped, {count(summary.skipped_total())});
    std::string reasons;
    // Lists each reason with a non-zero count, in export order: for example "(a: 2, b: 1)". The
    // list is left out when no reason has a count.
    for (SkipReason reason : reasons_in_export_order) {
        const std::size_t skipped = summary.skipped[static_cast<std::size_t>(reason)];
        if (skipped == 0) continue;
        if (!reasons.empty()) reasons += ", ";
        reasons += std::string(reason_text(reason)) + ": " + count(skipped);
    }
    if (!reasons.empty()) line += " (" + reasons + ")";
    // The key is named only when it is not the index.
    if (summary.key != RankKey::index) {
        line += say(Text::summary_ranked_by, {key_name(summary.key)});
    }
    line += say(Text::summary_model, {model_name(summary.model)});
    if (summary.without_rating > 0) {
        line += say(Text::summary_without_rating, {count(summary.without_rating)});
    }
    return line;
}

namespace {

std::string known(std::string_view text) {
    // Turns an empty date or team name into the unknown-value phrase.
    return std::string(text.empty() ? phrase(Text::unknown_value) : text);
}

// Where a record stands, with its goal rows where they stand in another file.
std::string places_of(const MatchRecord& match) {
    std::string text = place_text(match.place);
    // The goal rows' place is added only when `goal_rows_place` returns one.
    if (const auto rows = goal_rows_place(match)) {
        text += say(Text::line_goal_rows, {place_text(*rows)});
    }
    return text;
}

std::string described(const MatchRecord& match) {
    // Like `places_of`, but also names the date and the teams.
    std::string text = place_text(match.place) + " (" + known(match.date) + " " +
                       known(match.team1) + " - " + known(match.team2);
    if (const auto rows = goal_rows_place(match)) {
        text += say(Text::line_goal_rows, {place_text(*rows)});
    }
    return text + ")";
}

}  // namespace

// Assumes `ranking.skipped`, `ranking.merged` and the invalid records' `before` are each in
// ascending order; each cursor only moves forward, so every entry is written once.
std::string skipped_lines(const Ranking& ranking, const std::vector<MatchRecord>& matches,
                          const InvalidRecords& invalid) {
    // The records of each match whose sources disagree, by its first record.
    std::map<std::size_t, std::vector<std::size_t>> disagreeing;
    // The records are grouped under their `same_as`, so each one can name the others' places.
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
    // Writes every merged record whose position is below `position` and has not been written yet.
    const auto add_merged_before = [&](std::size_t position) {
        for (; next_merged < ranking.merged.size() && ranking.merged[next_merged] < position;
             ++next_merged) {
            const MatchRecord& match = matches[ranking.merged[next_merged]];
            add_line(say(Text::line_merged, {described(match), places_of(matches[match.same_as])}));
        }
    };
    const auto skipped_line = [](const MatchRecord& match) {
        std::string line = say(Text::line_skipped, {described(match), reason_text(*match.skipped)});
        // A fault is added only to an invalid match, and only when something was found.
        if (match.fault.found != Found::nothing && match.skipped == SkipReason::invalid_match) {
            line += " (" + fault_text(match.fault) + ")";
        }
        return line;
    };
    // The invalid records kept in short stand before the record their place names.
    std::size_t next_invalid = 0;
    // Writes the invalid records placed at or before `position`. Kinds the ranking did not skip
    // are passed over without a line.
    const auto add_invalid_before = [&](std::size_t position) {
        for (; next_invalid < invalid.records.size(); ++next_invalid) {
            const InvalidRecord& record = invalid.records[next_invalid];
            if (record.before > position) break;
            if (!ranking.invalid_kinds_skipped[record.kind]) continue;
            // Merged records that come before this invalid record are written first, so reading
            // order holds.
            add_merged_before(record.before);
            add_line(skipped_line(record_of(invalid, record)));
        }
    };
    for (std::size_t i : ranking.skipped) {
        // Invalid records come first, then merged ones. An invalid record placed at `i` precedes
        // record `i`.
        add_invalid_before(i);
        add_merged_before(i);
        const MatchRecord& match = matches[i];
        std::string line = skipped_line(match);
        if (match.skipped == SkipReason::sources_disagree) {
            std::string others;
            // The record itself is left out; the others' places are joined with "; ".
            for (std::size_t other : disagreeing[match.same_as]) {
                if (other == i) continue;
                others += (others.empty() ? "" : "; ") + places_of(matches[other]);
            }
            line += say(Text::line_also, {others});
        }
        add_line(line);
    }
    // `matches.size()` is past every position, so it writes the remaining invalid and merged
    // records.
    add_invalid_before(matches.size());
    add_merged_before(matches.size());
    // Unreadable minutes follow all the other lines rather than taking their place in reading
    // order.
    for (std::size_t i : ranking.unreadable) {
        const MatchRecord& match = matches[i];
        std::string fault = fault_text(match.unreadable_minute);
        // The first fault is named and the rest are counted. Example: 3 unreadable minutes names
        // one and passes "2".
        if (match.unreadable_minutes > 1) {
            fault +=
                say(Text::line_more_unreadable, {std::to_string(match.unreadable_minutes - 1)});
        }
        add_line(say(Text::line_unreadable_minute, {described(match), fault}));
    }
    return lines;
}

}  // namespace napinavost::ranking
