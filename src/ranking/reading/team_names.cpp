/*
 * Reads CSV tables of names that stand for team names, and resolves a team's name on a date.
 * add_team_names checks a whole text into a local list before inserting it at the front of the
 * rows. That way the rows added last win in team_name, which returns the first matching row.
 * read_team_names starts from a copy of the built-in table, which is built once, then puts the
 * user's file in front.
 */
#include "ranking/reading/team_names.hpp"

#include "ranking/files.hpp"
#include "ranking/match_record.hpp"
#include "ranking/reading/csv.hpp"
#include "ranking/texts.hpp"

namespace napinavost::ranking {

namespace {

// "file:line", as the places of match rows are told.
std::string line_of(const char* file, std::size_t line) {
    return place_text(Place{file, static_cast<std::uint32_t>(line), 0});
}

// An empty bound counts as open, so only a filled-in field must be a date.
bool date_or_nothing(std::string_view text) { return text.empty() || is_date(text); }

}  // namespace

std::optional<std::string> add_team_names(std::string_view text, const char* file,
                                          TeamNames& names) {
    CsvReader reader = csv_reader(without_byte_order_mark(text));
    std::vector<TeamName> added;
    for (bool first = true;; first = false) {
        const CsvStep step = next_row(reader);
        if (step == CsvStep::end) break;
        // The place is built before the quote check because both errors name the row's line.
        const std::string place = line_of(file, reader.row_line);
        if (step == CsvStep::unterminated_quote) return say(Text::unterminated_quotes, {place});
        const std::vector<std::string_view>& fields = reader.fields;
        if (first && !fields.empty() && same_ignoring_ascii_case(trimmed_name(fields[0]), "name")) {
            continue;
        }
        TeamName row;
        // A row with fewer than two or more than four fields leaves every field empty, so the
        // check below refuses it.
        if (reader.field_count >= 2 && reader.field_count <= 4) {
            row.name = trimmed_name(fields[0]);
            row.stands_for = trimmed_name(fields[1]);
            if (fields.size() > 2) row.from = trimmed_name(fields[2]);
            if (fields.size() > 3) row.to = trimmed_name(fields[3]);
        }
        // Dates compare as strings, which orders YYYY-MM-DD; from 2000-01-01 with to 1999-12-31 is
        // refused.
        const bool dated = date_or_nothing(row.from) && date_or_nothing(row.to) &&
                           (row.from.empty() || row.to.empty() || row.from <= row.to);
        if (row.name.empty() || row.stands_for.empty() || !dated) {
            return say(Text::bad_team_name_row, {place});
        }
        added.push_back(std::move(row));
    }
    // An error returns before this line, so a faulty file adds no rows at all.
    names.rows.insert(names.rows.begin(), added.begin(), added.end());
    return std::nullopt;
}

const TeamNames& built_in_team_names() {
    static const TeamNames names = [] {
        TeamNames table;
        // The table is the program's own: a fault in it fails the tests, not a run.
        add_team_names(team_names_table, "team_names.csv", table);
        return table;
    }();
    return names;
}

std::optional<std::string> read_team_names(const std::string& path, TeamNames& names) {
    // An open or read error leaves names holding only the built-in table, and any rows added
    // earlier are dropped.
    names = built_in_team_names();
    BlockReader source;
    if (auto error = open_blocks(path, source)) return error;
    std::string text;
    if (auto error = read_rest(source, text)) return error;
    return add_team_names(text, path.c_str(), names);
}

std::string_view team_name(const TeamNames& names, std::string_view team, std::string_view date) {
    team = trimmed_name(team);
    for (const TeamName& row : names.rows) {
        if (!same_ignoring_ascii_case(team, row.name)) continue;
        // A row applies only within its dates; date 1990-06-01 skips a row whose to is 1989-12-31.
        if (!date.empty() &&
            ((!row.from.empty() && date < row.from) || (!row.to.empty() && date > row.to))) {
            continue;
        }
        return row.stands_for;
    }
    return team;
}

}  // namespace napinavost::ranking
