#include "ranking/rating/suggestions.hpp"

#include <algorithm>
#include <set>
#include <tuple>

#include "ranking/texts.hpp"

namespace napinavost::ranking {

namespace {

// The single characters to insert, remove or replace that turn `wanted` into
// the whole of `name`, or, with `within`, into the part of `name` it comes
// closest to: "GERMNY" is one edit from "WEST GERMANY" that way. Both come
// with their ASCII letters folded.
std::size_t distance(std::string_view wanted, std::string_view name, bool within) {
    std::vector<std::size_t> row(name.size() + 1);
    for (std::size_t j = 0; j <= name.size(); ++j) row[j] = within ? 0 : j;
    for (std::size_t i = 1; i <= wanted.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= name.size(); ++j) {
            const std::size_t above = row[j];
            const std::size_t replace = diagonal + (wanted[i - 1] != name[j - 1]);
            row[j] = std::min({above + 1, row[j - 1] + 1, replace});
            diagonal = above;
        }
    }
    return within ? *std::min_element(row.begin(), row.end()) : row.back();
}

}  // namespace

std::vector<std::string_view> closest_names(std::string_view wanted,
                                            const std::vector<std::string_view>& names,
                                            std::size_t most) {
    const std::size_t allowed = std::max<std::size_t>(1, wanted.size() / 3);
    std::vector<std::tuple<std::size_t, std::size_t, std::string_view>> near;
    // A name too short to hold the wanted one within the allowed edits is not
    // worth its table; nor is a wanted name longer than any team's.
    constexpr std::size_t longest_name = 80;
    if (wanted.size() > longest_name) return {};
    const std::string folded = ascii_folded(wanted);
    for (const std::string_view name : names) {
        if (name.size() + allowed < wanted.size()) continue;
        const std::string folded_name = ascii_folded(name);
        const std::size_t part = distance(folded, folded_name, true);
        if (part <= allowed) near.emplace_back(part, distance(folded, folded_name, false), name);
    }
    std::sort(near.begin(), near.end());
    std::vector<std::string_view> closest;
    for (std::size_t i = 0; i < near.size() && i < most; ++i)
        closest.push_back(std::get<2>(near[i]));
    return closest;
}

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
        const std::vector<std::string_view> closest = closest_names(wanted, names);
        if (closest.empty()) {
            lines.push_back(say(Text::unknown_team, {wanted}));
            continue;
        }
        std::string listed;
        for (const std::string_view name : closest) {
            listed += (listed.empty() ? "" : ", ") + std::string(name);
        }
        lines.push_back(say(Text::unknown_team_closest, {wanted, listed}));
    }
    return lines;
}

}  // namespace napinavost::ranking
