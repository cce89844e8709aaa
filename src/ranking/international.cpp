/*
 * Reads the two CSV files of the international results data set into MatchRecords and joins them.
 * Both readers go through read_table, which checks the header for the wanted columns and hands
 * each row's wanted fields, in the wanted order, with the row's line, to a callback.
 * read_goalscorers groups a match's rows by date and teams into one record with its goals in row
 * order, marks doubts about that order, and scores each match from its goals. read_results makes
 * one record per row with the row's score. join_results runs after both: it rebuilds each goal-row
 * match from its results row and leaves in the results vector only the rows that no goal file
 * took.
 */
#include "ranking/international.hpp"

#include <algorithm>
#include <span>

#include "ranking/csv.hpp"
#include "ranking/match_keys.hpp"

namespace napinavost::ranking {

namespace {

// Formats a file and line as "file:line", the prefix of every error message that read_table
// returns.
std::string position(std::string_view file, std::size_t line) {
    return std::string(file) + ":" + std::to_string(line);
}

Place place_of(std::string_view file, std::size_t line) {
    // A CSV place carries its line and a match number of 0; place_text tells a place by file and
    // line whenever the line is above zero.
    return {file, static_cast<std::uint32_t>(line), 0};
}

// TRUE or FALSE; NA and an empty field mean false.
std::optional<bool> truth(std::string_view text) {
    // The letters of TRUE and FALSE match in any case, so "true" and "False" are read too, while
    // "NA" must be upper-case. Anything else, such as "1", gives nullopt so that the caller can
    // note the value as invalid.
    if (same_ignoring_ascii_case(text, "TRUE")) return true;
    if (same_ignoring_ascii_case(text, "FALSE") || text == "NA" || text.empty()) return false;
    return std::nullopt;
}

// Reads the header and then every row with the header's number of fields;
// `columns` gets the position of each wanted column.
template <typename OnRow>
std::optional<std::string> read_table(std::string_view text, std::string_view file,
                                      std::span<const std::string_view> wanted, OnRow on_row) {
    CsvReader reader = csv_reader(text);
    CsvStep step = next_row(reader);
    if (step == CsvStep::end) return position(file, 1) + ": prazdny subor, chyba hlavicka";
    if (step == CsvStep::unterminated_quote) {
        return position(file, reader.row_line) + ": neukoncene uvodzovky";
    }
    std::vector<std::size_t> columns;
    for (std::string_view name : wanted) {
        // found starts at size(), which no index can equal, and that value means not found. The
        // loop does not stop at a match, so when a header repeats a name, the last column of that
        // name is used.
        std::size_t found = reader.fields.size();
        for (std::size_t i = 0; i < reader.fields.size(); ++i) {
            if (reader.fields[i] == name) found = i;
        }
        if (found == reader.fields.size()) {
            return position(file, reader.row_line) + ": v hlavicke chyba stlpec " +
                   std::string(name);
        }
        columns.push_back(found);
    }
    // Every later row must have exactly the header's field count, and the read stops at the first
    // row of another width.
    const std::size_t width = reader.fields.size();
    // row is reused for every line. row[i] holds the field of wanted[i], so callers index it in
    // the order of goalscorers_columns or results_columns and not in the file's column order. For
    // example, row[5] is the minute wherever that column stands in the file.
    std::vector<std::string_view> row(wanted.size());
    while ((step = next_row(reader)) == CsvStep::row) {
        if (reader.fields.size() != width) {
            return position(file, reader.row_line) + ": riadok ma " +
                   std::to_string(reader.fields.size()) + " poli, hlavicka " +
                   std::to_string(width);
        }
        for (std::size_t i = 0; i < columns.size(); ++i) row[i] = reader.fields[columns[i]];
        on_row(row, reader.row_line);
    }
    // The loop ends either at the end of the text or at an unterminated quote, and only the second
    // case is an error.
    if (step == CsvStep::unterminated_quote) {
        return position(file, reader.row_line) + ": neukoncene uvodzovky";
    }
    return std::nullopt;
}

// At most one row a line: enough room for every row, so nothing grows while reading.
std::size_t lines_in(std::string_view text) {
    // Counts the newlines and adds one. For example, "a\nb" gives 2, and a text that ends in a
    // newline counts one line more than it holds.
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

}  // namespace

// The matches are built in a local vector and appended only after the whole file has been read
// without error, so on an error `matches` keeps only what it already held.
std::optional<std::string> read_goalscorers(std::string_view text, std::string_view file,
                                            std::vector<MatchRecord>& matches) {
    // Positions are counted from this file's first match on.
    const std::size_t first = matches.size();
    std::vector<MatchRecord> own;
    own.reserve(lines_in(text) / 2 + 1);
    // The table holds indices into own and is looked up by date, home team and away team, so each
    // later row of a match finds the record that its first row made.
    KeyTable table = key_table(own, lines_in(text) / 2 + 1);
    // Index of the match whose rows are being read; it is no_match before the first row.
    std::size_t current = no_match;
    // What the order check needs of the current match's latest goal.
    int latest_minute = -1;  // -1: unknown
    bool latest_second_team = false;
    auto error = read_table(
        text, file, goalscorers_columns,
        [&](const std::vector<std::string_view>& row, std::size_t line) {
            // The indices follow goalscorers_columns: 0 date, 1 home_team, 2 away_team, 3 team, 4
            // scorer, 5 minute, 6 own_goal, 7 penalty.
            const std::string_view date = row[0], home = row[1], away = row[2], team = row[3];
            const auto found = table.find(MatchKey{date, home, away});
            std::size_t at = found == table.end() ? no_match : *found;
            if (at == no_match) {
                MatchRecord match;
                match.place = place_of(file, line);
                match.date = date;
                match.team1 = home;
                match.team2 = away;
                // Checked once, on the match's first row; later rows of the match only add goals.
                check_date_and_teams(match);
                at = own.size();
                own.push_back(std::move(match));
                table.insert(static_cast<std::uint32_t>(at));
            } else if (at != current) {
                // Rows that come back to a match after another one's cannot say
                // whether they are the same match or another one on that day.
                note_fault(own[at], SkipReason::ambiguous_match);
            }
            MatchRecord& match = own[at];
            // Changing to another match resets the minute state, so the order check never compares
            // goals of two different matches.
            if (at != current) {
                current = at;
                latest_minute = -1;
            }

            Goal goal;
            // team is compared exactly with this row's home and away names. A goal for a third
            // team marks the match and is dropped, so the counted score leaves it out.
            if (team == home) {
                goal.second_team = false;
            } else if (team == away) {
                goal.second_team = true;
            } else {
                note_fault(match, SkipReason::team_not_in_match);
                return;
            }
            goal.scorer = row[4];
            // An invalid own_goal or penalty flag marks the match invalid, but the goal still
            // counts, with the flag taken as false.
            const auto own_goal = truth(row[6]);
            const auto penalty = truth(row[7]);
            if (!own_goal) note_invalid(match, "own_goal", row[6]);
            if (!penalty) note_invalid(match, "penalty", row[7]);
            goal.own_goal = own_goal.value_or(false);
            goal.penalty = penalty.value_or(false);

            // The rows give the order; the minutes only say how sure it is.
            const std::optional<int> minute = whole_number(row[5]);
            if (minute) goal.minute = row[5];
            // A minute that is not a whole number makes the match uncertain. So does a minute
            // below the previous goal's, or a minute equal to it but scored by the other side.
            // Equal minutes for the same side leave it certain, because either order gives the
            // same sequence of sides. For example, after a home goal at 30, an away goal at 30
            // makes the match uncertain, and an away goal at 31 does not.
            const bool first_goal = match.goals.empty();
            if (!minute) {
                match.uncertain = true;
            } else if (!first_goal && latest_minute >= 0 &&
                       (*minute < latest_minute ||
                        (*minute == latest_minute && latest_second_team != goal.second_team))) {
                match.uncertain = true;
            }
            // An unreadable minute leaves latest_minute at -1, so the next goal is not compared at
            // all.
            latest_minute = minute.value_or(-1);
            latest_second_team = goal.second_team;
            match.goals.push_back(std::move(goal));
        });
    // On an error, own is dropped and matches stays untouched.
    if (error) return error;
    matches.reserve(first + own.size());
    for (MatchRecord& match : own) {
        // Until a results row says otherwise, the score is the count of its goals.
        const auto [home, away] = goals_per_team(match.goals);
        match.score1 = home;
        match.score2 = away;
        matches.push_back(std::move(match));
    }
    return std::nullopt;
}

// Unlike read_goalscorers, this appends straight into `rows`, so on an error the rows before the
// failing line stay appended.
std::optional<std::string> read_results(std::string_view text, std::string_view file,
                                        std::vector<MatchRecord>& rows) {
    const std::size_t first = rows.size();
    rows.reserve(first + lines_in(text));
    // The table indexes only the first record of each key; later rows with that key are found
    // through it but are not inserted.
    KeyTable table = key_table(rows, lines_in(text));
    return read_table(text, file, results_columns,
                      [&](const std::vector<std::string_view>& row, std::size_t line) {
                          MatchRecord match;
                          match.place = place_of(file, line);
                          match.date = row[0];
                          match.team1 = row[1];
                          match.team2 = row[2];
                          // The indices follow results_columns: 3 home_score, 4 away_score, 5
                          // tournament.
                          match.competition = row[5];
                          check_date_and_teams(match);
                          const std::string_view home_score = row[3], away_score = row[4];
                          const auto home = whole_number(home_score);
                          const auto away = whole_number(away_score);
                          // A missing score (NA or empty on either side) gives no_score before any
                          // invalid value is noted, and only the first unreadable side is noted. A
                          // record without a valid pair of scores keeps its default score.
                          if (home_score == "NA" || away_score == "NA" || home_score.empty() ||
                              away_score.empty()) {
                              note_fault(match, SkipReason::no_score);
                          } else if (!home) {
                              note_invalid(match, "home_score", home_score);
                          } else if (!away) {
                              note_invalid(match, "away_score", away_score);
                          } else {
                              match.score1 = *home;
                              match.score2 = *away;
                          }
                          // A second row with the same key marks both itself and the first row
                          // ambiguous. A third row marks itself and the first row again, because
                          // only the first row is in the table.
                          const auto found = table.find(key_of(match));
                          if (found != table.end()) {
                              // No row can say which of them the goals belong to.
                              note_fault(match, SkipReason::ambiguous_match);
                              note_fault(rows[*found], SkipReason::ambiguous_match);
                          }
                          rows.push_back(std::move(match));
                          if (found == table.end())
                              table.insert(static_cast<std::uint32_t>(rows.size() - 1));
                      });
}

// Each goal-file match that finds a results row by key is replaced in place, in its own vector.
// The new record takes the date, teams, competition, score, place and skip state from the results
// row, and the goals, the order doubt and the goal-row place from the goal match. Goal matches
// without a results row are left as they were.
void join_results(std::span<std::vector<MatchRecord>* const> goal_files,
                  std::vector<MatchRecord>& rows) {
    KeyTable table = key_table(rows, rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) table.insert(static_cast<std::uint32_t>(i));
    // taken marks the results rows that at least one goal match claimed. Several goal files may
    // claim the same row, and each of them gets its own copy.
    std::vector<bool> taken(rows.size(), false);
    for (std::vector<MatchRecord>* goal_matches : goal_files) {
        for (MatchRecord& from_rows : *goal_matches) {
            const auto found = table.find(key_of(from_rows));
            if (found == table.end()) continue;
            taken[*found] = true;
            const MatchRecord& row = rows[*found];
            MatchRecord match;
            match.place = row.place;
            match.goal_rows = from_rows.place;
            match.date = row.date;
            match.team1 = row.team1;
            match.team2 = row.team2;
            match.competition = row.competition;
            match.score1 = row.score1;
            match.score2 = row.score2;
            match.skipped = row.skipped;
            match.fault = row.fault;
            // note_fault keeps the lower reason, so the joined record ends with the lower of the
            // two skip reasons. The results row's fault detail is kept, and the goal rows' fault
            // is used only when the results row had none.
            if (from_rows.skipped) note_fault(match, *from_rows.skipped);
            if (match.fault.empty()) match.fault = std::move(from_rows.fault);
            match.uncertain = from_rows.uncertain;
            match.goals = std::move(from_rows.goals);
            // The goals are checked against the results row's score, not against their own count.
            // For example, a 2:1 result with the goals home, home gives goals_do_not_match_score.
            if (goals_per_team(match.goals) != std::pair(match.score1, match.score2)) {
                note_fault(match, SkipReason::goals_do_not_match_score);
            }
            from_rows = std::move(match);
        }
    }
    // Compacts rows in place and in order, dropping the taken rows.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (taken[i]) continue;
        MatchRecord& match = rows[i];
        if (!match.skipped) {
            // Without goal rows, the order of goals is known only when one side scored nothing.
            // For example, 3:0 becomes three home goals and 0:0 no goals, while 2:1 is skipped as
            // no_goal_order.
            if (match.score1 > 0 && match.score2 > 0) {
                note_fault(match, SkipReason::no_goal_order);
            } else {
                goals_from_score(match);
            }
        }
        if (kept != i) rows[kept] = std::move(match);
        ++kept;
    }
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(kept), rows.end());
}

}  // namespace napinavost::ranking
