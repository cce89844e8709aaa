#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace napinavost::ranking {

// One name a team is known by, and the name it stands for, within its dates
// (YYYY-MM-DD, inclusive; empty for no bound).
struct TeamName {
    std::string name;
    std::string stands_for;
    std::string from;
    std::string to;
};

// The names that stand for other names: a user's rows first, so that they
// win, then the table kept in team_names.csv beside this file.
struct TeamNames {
    std::vector<TeamName> rows;
};

// The table built into the program (team_names.csv, cmake/embed_text.cmake).
extern const std::string_view team_names_table;

// The built-in table, read once.
const TeamNames& built_in_team_names();

// Adds the rows of a CSV text with the header "name,stands_for,from,to" (the
// dates may be left out) in front of the rows there are. An error message
// names the file and the line, or nothing.
std::optional<std::string> add_team_names(std::string_view text, const char* file,
                                          TeamNames& names);

// The built-in table with the rows of a user's file in front; an error names the file.
std::optional<std::string> read_team_names(const std::string& path, TeamNames& names);

// The name a team stands for on a date, ASCII case and surrounding spaces
// ignored: itself, trimmed, where no row names it then. An empty date takes
// every row, whatever its dates.
std::string_view team_name(const TeamNames& names, std::string_view team, std::string_view date);

}  // namespace napinavost::ranking
