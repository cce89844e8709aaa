/*
 * Builds a note for each team filter that no match read carries. A wanted name counts as carried
 * when the team the table maps it to is among the teams of the matches, or of one record per kind
 * of invalid record. For a name that is not carried, the note lists the closest candidate names,
 * each shown as the team it stands for, or else says the team is unknown.
 */
#include "ranking/rating/suggestions.hpp"

#include <algorithm>
#include <set>

#include "ranking/text.hpp"
#include "ranking/texts.hpp"

namespace napinavost::ranking {

std::vector<std::string> unknown_team_lines(const std::vector<MatchRecord>& matches,
                                            const Filters& filters, const TeamNames& table,
                                            const InvalidRecords& invalid) {
    std::vector<std::string> lines;
    if (filters.teams.empty()) return lines;
    // A set, so each exact spelling is kept once and in sorted order.
    std::set<std::string_view> teams;
    const auto add_teams = [&](const MatchRecord& match) {
        for (const bool second : {false, true}) {
            const std::string_view team = team_of(match, second);
            if (!team.empty()) teams.insert(team);
        }
    };
    for (const MatchRecord& match : matches) add_teams(match);
    // Each kind that stands for a record, once.
    std::vector<bool> told(invalid.kinds.size());
    for (const InvalidRecord& record : invalid.records) {
        if (told[record.kind]) continue;
        told[record.kind] = true;
        add_teams(kind_record(invalid, record.kind));
    }
    const std::vector<std::string_view> names(teams.begin(), teams.end());
    // Matching ignores ASCII case, so a filter "france" counts as carried when a match names
    // "France".
    const auto carried = [&](std::string_view team) {
        return std::any_of(names.begin(), names.end(), [&](std::string_view name) {
            return same_ignoring_ascii_case(name, team);
        });
    };
    // A name of the table is suggested as the team it stands for.
    std::vector<std::string_view> candidates = names;
    for (const TeamName& row : table.rows) {
        // A table name is a candidate only when the team it stands for is carried.
        if (carried(row.stands_for)) candidates.push_back(row.name);
    }
    for (const std::string& wanted : filters.teams) {
        // The wanted name is mapped through the table first, so a known name from the table needs
        // no note.
        if (carried(team_name(table, wanted, {}))) continue;
        std::vector<std::string_view> closest;
        for (const std::string_view name :
             closest_names(wanted, candidates, Closeness::within_name)) {
            // Each close name is shown as the team it stands for, once each, in the order
            // closest_names gives them.
            const std::string_view team = team_name(table, name, {});
            if (std::find(closest.begin(), closest.end(), team) == closest.end()) {
                closest.push_back(team);
            }
        }
        if (closest.empty()) {
            lines.push_back(say(Text::unknown_team, {quoted(wanted)}));
            continue;
        }
        std::string listed;
        for (const std::string_view name : closest) {
            listed += (listed.empty() ? "" : ", ") + std::string(name);
        }
        lines.push_back(say(Text::unknown_team_closest, {quoted(wanted), listed}));
    }
    return lines;
}

}  // namespace napinavost::ranking
