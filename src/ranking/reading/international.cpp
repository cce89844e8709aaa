/*
 * Reads the two tables of the international data set, goal rows and results, from CSV streams into
 * match records. read_table checks the header for the wanted columns and each row's width, then
 * hands the wanted fields of each row to a callback. read_goalscorers groups consecutive goal rows
 * into one record per date and teams, and scores each record by its goals. read_results joins each
 * results row onto the goal-row records with the same key, or adds a record of its own. Goal rows
 * must be read first: a results file joins only the goal-row inputs already listed in `goal_rows`
 * when it is read.
 */
#include "ranking/reading/international.hpp"

#include <algorithm>

#include "ranking/reading/judge.hpp"
#include "ranking/reading/match_keys.hpp"
#include "ranking/texts.hpp"

namespace napinavost::ranking {

namespace {

// The line is narrowed to 32 bits, and the third field of Place stays 0.
Place place_of(const char* file, std::size_t line) {
    return {file, static_cast<std::uint32_t>(line), 0};
}

// TRUE or FALSE; NA and an empty field mean false.
std::optional<bool> truth(std::string_view text) {
    // The data set writes them in capitals: that comparison comes first.
    if (text == "FALSE") return false;
    if (text == "TRUE") return true;
    // Other casings, such as "true" or "False", read the same.
    if (same_ignoring_ascii_case(text, "TRUE")) return true;
    if (same_ignoring_ascii_case(text, "FALSE") || text == "NA" || text.empty()) return false;
    // Anything else, such as "yes" or "1", gives nothing, so each caller decides what an
    // unreadable field means.
    return std::nullopt;
}

// Only TRUE or FALSE tell; the match is rated whatever the field holds.
Told neutral_ground(std::string_view text) {
    // Unlike `truth`, an empty or NA field leaves the ground unknown rather than false, and an
    // unreadable one does the same, with no fault noted.
    if (text.empty() || text == "NA") return Told::unknown;
    const std::optional<bool> neutral = truth(text);
    return !neutral ? Told::unknown : *neutral ? Told::yes : Told::no;
}

// Reads the header and then every row with the header's number of fields,
// handing on the wanted columns in their order.
template <typename OnRow>
std::optional<std::string> read_table(CsvStream& rows, const char* file,
                                      std::span<const std::string_view> wanted, OnRow on_row) {
    // A failed block read outranks the step, since the rows end early there; a plain end gives
    // nothing.
    const auto failed = [&](CsvStep step) -> std::optional<std::string> {
        if (rows.error) return rows.error;
        if (step == CsvStep::unterminated_quote) {
            return say(Text::unterminated_quotes,
                       {place_text(place_of(file, rows.reader.row_line))});
        }
        return std::nullopt;
    };
    CsvStep step = next_row(rows);
    if (auto error = failed(step)) return error;
    // A file with no row at all, not even a header, is refused at its first line.
    if (step == CsvStep::end) return say(Text::empty_file, {place_text(place_of(file, 1))});
    std::vector<std::size_t> columns;
    const std::vector<std::string_view>& header = rows.reader.fields;
    // Each wanted column is matched exactly, at its first place in the header; `columns[i]` is
    // where the i-th wanted field stands in every row.
    for (std::string_view name : wanted) {
        const auto found = std::find(header.begin(), header.end(), name);
        if (found == header.end()) {
            return say(Text::column_missing,
                       {place_text(place_of(file, rows.reader.row_line)), name});
        }
        columns.push_back(static_cast<std::size_t>(found - header.begin()));
    }
    // The header's full field count, not only its kept fields, is the width every row must have.
    // The first row of another width stops the reading with an error, and the rows before it have
    // already been handed on.
    const std::size_t width = rows.reader.field_count;
    // One vector serves every row, and its views last only until the next row is read, so `on_row`
    // must copy what it keeps.
    std::vector<std::string_view> row(wanted.size());
    while ((step = next_row(rows)) == CsvStep::row) {
        const std::vector<std::string_view>& fields = rows.reader.fields;
        if (rows.reader.field_count != width) {
            return say(Text::row_width,
                       {place_text(place_of(file, rows.reader.row_line)),
                        std::to_string(rows.reader.field_count), std::to_string(width)});
        }
        for (std::size_t i = 0; i < columns.size(); ++i) row[i] = fields[columns[i]];
        on_row(row, rows.reader.row_line);
    }
    // After the last row this is nothing, unless the stream failed or a quote ran to the end.
    return failed(step);
}

// How many rows a file is likely to hold, going by the rows of the data set:
// a table sized for them never has to grow.
std::size_t rows_expected(const CsvStream& rows) {
    // For example, 4.8 MB of text gives 100000 rows, while the cap of 1 << 22 (4194304) bounds the
    // table for a very large file.
    return std::min<std::size_t>((rows.buffer.size() + bytes_left(*rows.source)) / 48, 1 << 22);
}

// A stream over text that is all there.
struct WholeText {
    // The source is marked at its end, so the stream never reads a block and parses only the
    // copied text. The stream keeps a pointer to this object's `source`, so a WholeText is used
    // where it was built.
    explicit WholeText(std::string_view text) {
        source.at_end = true;
        stream = csv_stream(source, std::string(text));
    }
    BlockReader source;
    CsvStream stream;
};

// The score a results row gives, or the fault it has instead; whether it gives one.
bool read_score(MatchRecord& match, TextStore& text, std::string_view home_score,
                std::string_view away_score) {
    const auto home = whole_number(home_score);
    const auto away = whole_number(away_score);
    // A missing score on either side, empty or NA, gives no score and no fault; the caller then
    // notes the match as unscored.
    if (home_score == "NA" || away_score == "NA" || home_score.empty() || away_score.empty()) {
        return false;
    }
    // Only the first unreadable side is noted, and the scores stay as they were. This still counts
    // as a score given, so the match is not also noted as unscored.
    if (!home) {
        note_invalid(match, text, FaultField::home_score, Found::value, home_score);
    } else if (!away) {
        note_invalid(match, text, FaultField::away_score, Found::value, away_score);
    } else {
        match.score1 = *home;
        match.score2 = *away;
    }
    return true;
}

// Whether the header, the first row of the start of a file, has each column
// of `with` and none of `without`.
bool header_has(std::string_view start, std::initializer_list<std::string_view> with,
                std::initializer_list<std::string_view> without = {}) {
    // Only the first row of `start` is parsed, so the header has to lie wholly within it; a quote
    // left open there, or no row at all, means the format is not this one.
    CsvReader reader = csv_reader(start);
    if (next_row(reader) != CsvStep::row) return false;
    const auto has = [&](std::string_view name) {
        return std::find(reader.fields.begin(), reader.fields.end(), name) != reader.fields.end();
    };
    return std::all_of(with.begin(), with.end(), has) &&
           std::none_of(without.begin(), without.end(), has);
}

}  // namespace

std::optional<std::string> read_goalscorers(CsvStream& rows, const char* file, TextStore& text,
                                            std::vector<MatchRecord>& matches) {
    // `first` marks where this file's records begin, for the scoring after the rows.
    const std::size_t first = matches.size();
    // Room for every match at once: growing the table would look up every record again.
    KeyTable table = key_table(matches, rows_expected(rows));
    // `current` is the record the latest goal row went to; `goals` holds its goals not yet handed
    // over.
    std::size_t current = no_match;
    // What the order check needs of the current match's latest goal.
    int latest_minute = -1;  // -1: unknown
    bool latest_second_team = false;
    // The current match's goals, handed over whole when its rows end: a
    // vector grown goal by goal would hold a third more than it needs.
    std::vector<Goal> goals;
    // Appends the buffered goals to the current record, after any it already had from an earlier
    // run of its rows.
    const auto hand_over = [&] {
        if (current == no_match) return;
        std::vector<Goal>& kept = matches[current].goals;
        kept.insert(kept.end(), goals.begin(), goals.end());
        goals.clear();
    };
    auto error = read_table(
        rows, file, goalscorers_columns,
        [&](const std::vector<std::string_view>& row, std::size_t line) {
            const std::string_view date = row[0], home = row[1], away = row[2], team = row[3];
            // Rows are matched on date, home team and away team exactly as they stand in the text.
            const auto found = table.find(MatchKey{date, home, away});
            std::size_t at = found == table.end() ? no_match : *found;
            // A key not seen yet opens a record at this row's line.
            if (at == no_match) {
                MatchRecord match;
                match.place = place_of(file, line);
                match.date = text.keep(date);
                match.team1 = text.name(home);
                match.team2 = text.name(away);
                check_date_and_teams(match, text);
                at = matches.size();
                matches.push_back(std::move(match));
                table.insert(static_cast<std::uint32_t>(at));
            } else if (at != current) {
                // Rows that come back to a match after another one's cannot say
                // whether they are the same match or another one on that day.
                note_fault(matches[at], SkipReason::ambiguous_match);
            }
            // On a change of match, the buffered goals go to the match left behind, and the order
            // check starts afresh.
            if (at != current) {
                hand_over();
                current = at;
                latest_minute = -1;
            }
            MatchRecord& match = matches[at];

            Goal goal;
            // The scoring team is compared exactly with the row's own home and away names.
            if (team == home) {
                goal.second_team = false;
            } else if (team == away) {
                goal.second_team = true;
            } else {
                // A row whose team is neither side adds no goal: the match is faulted, and the
                // reading goes on.
                note_fault(match, SkipReason::team_not_in_match);
                return;
            }
            goal.scorer = text.name(row[4]);
            const auto own_goal = truth(row[6]);
            const auto penalty = truth(row[7]);
            // An unreadable own-goal or penalty field is noted on the match and read as false.
            if (!own_goal) note_invalid(match, text, FaultField::own_goal, Found::value, row[6]);
            if (!penalty) note_invalid(match, text, FaultField::penalty, Found::value, row[7]);
            goal.own_goal = own_goal.value_or(false);
            goal.penalty = penalty.value_or(false);

            // The rows give the order; the minutes only say how sure it is.
            std::optional<int> minute = whole_number(row[5]);
            // A minute no match could have is dropped like a missing one. Since the field is not
            // empty or NA, it is then noted as unreadable.
            if (minute && !playable_minute(*minute)) minute.reset();
            if (!minute && !row[5].empty() && row[5] != "NA") {
                note_unreadable_minute(match, text, FaultField::minute, row[5]);
            }
            if (minute) goal.minute = static_cast<std::uint16_t>(*minute);
            // Whether this is the match's first goal counts both the buffered goals and those
            // already handed over.
            const bool first_goal = goals.empty() && match.goals.empty();
            // A missing minute leaves the order of goals in doubt. So does a minute earlier than
            // the latest, or the same minute for the other team: home at 30 then away at 30 makes
            // the match uncertain, home at 30 twice does not.
            if (!minute) {
                match.uncertain = true;
            } else if (!first_goal && latest_minute >= 0 &&
                       (*minute < latest_minute ||
                        (*minute == latest_minute && latest_second_team != goal.second_team))) {
                match.uncertain = true;
            }
            // After a goal with no minute the next one is not compared, as -1 marks the latest
            // minute unknown.
            latest_minute = minute.value_or(-1);
            latest_second_team = goal.second_team;
            goals.push_back(goal);
        });
    // The last match's goals are handed over once the rows end, whether or not an error stopped
    // them.
    hand_over();
    // Until a results row says otherwise, a match's score is the count of its goals.
    for (std::size_t i = first; i < matches.size(); ++i) {
        // Only the records from `first` on, those this file added, are scored, even when an error
        // ended the rows early.
        std::tie(matches[i].score1, matches[i].score2) = goals_per_team(matches[i].goals);
    }
    return error;
}

std::optional<std::string> read_results(CsvStream& rows, const char* file,
                                        std::span<const InputRecords> goal_rows, TextStore& text,
                                        std::vector<MatchRecord>& matches) {
    // The goal-row matches of each file, found by date and teams.
    std::vector<KeyTable> goal_tables;
    // There is one table per goal-rows input, each holding the indices of that input's records, so
    // a key can find its match in every input.
    for (const InputRecords& records : goal_rows) {
        goal_tables.push_back(key_table(matches, records.end - records.first));
        for (std::size_t i = records.first; i < records.end; ++i) {
            goal_tables.back().insert(static_cast<std::uint32_t>(i));
        }
    }
    // Each date and teams a row has named, with the first record it went to.
    KeyTable named = key_table(matches, rows_expected(rows));
    const auto each_with_key = [&](const MatchKey& key, auto action) {
        for (const KeyTable& table : goal_tables) {
            if (const auto found = table.find(key); found != table.end()) action(matches[*found]);
        }
    };
    auto error =
        read_table(rows, file, results_columns,
                   [&](const std::vector<std::string_view>& row, std::size_t line) {
                       const MatchKey key{row[0], row[1], row[2]};
                       const auto found = named.find(key);
                       // A second row with the same date and teams cannot be joined: every
                       // goal-row match with the key, the record the first row went to and this
                       // row's own record are all faulted as ambiguous.
                       const bool ambiguous = found != named.end();
                       if (ambiguous) {
                           // No row can say which of them the goals belong to.
                           each_with_key(key, [](MatchRecord& match) {
                               note_fault(match, SkipReason::ambiguous_match);
                           });
                           note_fault(matches[*found], SkipReason::ambiguous_match);
                       }
                       MatchRecord match;
                       match.place = place_of(file, line);
                       match.date = text.keep(row[0]);
                       match.team1 = text.name(row[1]);
                       match.team2 = text.name(row[2]);
                       match.competition = text.name(row[5]);
                       match.neutral = neutral_ground(row[8]);
                       check_date_and_teams(match, text);
                       const bool has_score = read_score(match, text, row[3], row[4]);
                       if (!has_score) note_fault(match, SkipReason::no_score);
                       if (ambiguous) note_fault(match, SkipReason::ambiguous_match);

                       std::size_t joined = no_match;
                       if (!ambiguous) {
                           // Each goal-row match with the key takes this row's place, competition,
                           // ground and score, and keeps where its goal rows stood. A match in two
                           // goal-rows inputs is joined in both.
                           each_with_key(key, [&](MatchRecord& from_rows) {
                               from_rows.goal_rows_file = from_rows.place.file;
                               from_rows.goal_rows_line = from_rows.place.line;
                               from_rows.place = match.place;
                               from_rows.competition = match.competition;
                               from_rows.neutral = match.neutral;
                               from_rows.score1 = match.score1;
                               from_rows.score2 = match.score2;
                               // The row's skip reason is passed on, but its fault detail only
                               // where the match has none of its own.
                               if (match.skipped) note_fault(from_rows, *match.skipped);
                               if (from_rows.fault.found == Found::nothing) {
                                   from_rows.fault = match.fault;
                               }
                               // The goals the match's rows give, per team, must come to the score
                               // the results row gives, or the match is faulted.
                               if (goals_per_team(from_rows.goals) !=
                                   std::pair(from_rows.score1, from_rows.score2)) {
                                   note_fault(from_rows, SkipReason::goals_do_not_match_score);
                               }
                               if (joined == no_match) {
                                   // The index comes from the reference's place in `matches`,
                                   // which stays put because nothing is pushed during the join.
                                   // The first joined record stands for the key in `named`.
                                   joined = static_cast<std::size_t>(&from_rows - matches.data());
                               }
                           });
                       }
                       // A joined row adds no record of its own.
                       if (joined != no_match) {
                           named.insert(static_cast<std::uint32_t>(joined));
                           return;
                       }
                       // A row with no goal-row match becomes a record of its own, judged by
                       // whether it gave a score.
                       judge_match(match, {.has_score = has_score}, text);
                       matches.push_back(std::move(match));
                       // An ambiguous repeat is not entered, so `named` keeps the first record for
                       // the key, and every later repeat is found ambiguous too.
                       if (!ambiguous) named.insert(static_cast<std::uint32_t>(matches.size() - 1));
                   });
    return error;
}

std::optional<std::string> read_goalscorers(std::string_view rows, const char* file,
                                            TextStore& text, std::vector<MatchRecord>& matches) {
    WholeText whole(rows);
    return read_goalscorers(whole.stream, file, text, matches);
}

std::optional<std::string> read_results(std::string_view rows, const char* file, TextStore& text,
                                        std::vector<MatchRecord>& matches) {
    WholeText whole(rows);
    // Every record already in `matches`, wherever it came from, is treated as one goal-rows input
    // the results may join.
    const InputRecords goal_rows[] = {{0, matches.size()}};
    return read_results(whole.stream, file, goal_rows, text, matches);
}

Recognised recognise_results(std::string_view start) {
    // A header with home_score and no scorer column is a results table.
    return header_has(start, {"home_score"}, {"scorer"}) ? Recognised::yes : Recognised::no;
}

Recognised recognise_goalscorers(std::string_view start) {
    // Any other header with date, home_team and away_team is read as goal rows, so one with
    // home_score beside scorer counts as goal rows too.
    const bool goal_rows = header_has(start, {"date", "home_team", "away_team"}) &&
                           recognise_results(start) == Recognised::no;
    return goal_rows ? Recognised::yes : Recognised::no;
}

std::optional<std::string> read_goalscorers_file(BlockReader& source, std::string start,
                                                 const char* file, Reading& reading) {
    CsvStream rows = csv_stream(source, std::move(start));
    const std::size_t first = reading.matches.size();
    auto error = read_goalscorers(rows, file, reading.text, reading.matches);
    // The range of added records is listed even when the read fails, so a later results file still
    // joins the goal rows read before the error.
    reading.goal_rows.push_back({first, reading.matches.size()});
    return error;
}

std::optional<std::string> read_results_file(BlockReader& source, std::string start,
                                             const char* file, Reading& reading) {
    CsvStream rows = csv_stream(source, std::move(start));
    return read_results(rows, file, reading.goal_rows, reading.text, reading.matches);
}

}  // namespace napinavost::ranking
