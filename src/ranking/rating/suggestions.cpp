#include "ranking/rating/suggestions.hpp"

#include <algorithm>
#include <set>

#include "ranking/text.hpp"
#include "ranking/texts.hpp"

namespace napinavost::ranking {

std::vector<std::string> unknown_team_lines(const std::vector<MatchRecord>& matches,
                                            const Filters& filters) {
    std::vector<std::string> lines;
    if (filters.teams.empty()) return lines;
    std::set<std::string_view> teams;
    for (const MatchRecord& match : matches) {
        for (const std::string_view team : {match.team1, match.team2}) {
            if (!team.empty()) teams.insert(trimmed_name(team));
        }
    }
    const std::vector<std::string_view> names(teams.begin(), teams.end());
    for (const std::string& wanted : filters.teams) {
        const bool carried = std::any_of(names.begin(), names.end(), [&](std::string_view name) {
            return same_ignoring_ascii_case(name, wanted);
        });
        if (carried) continue;
        const std::vector<std::string_view> closest =
            closest_names(wanted, names, Closeness::within_name);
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
