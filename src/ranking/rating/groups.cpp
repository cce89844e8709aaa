/*
 * Gathers a ranking's matches into groups by team, competition or year and sorts the groups by
 * their mean ranking key. Rated matches are added in ranking order, then those without a key, then
 * skipped records that still had goals, which only raise a group's scoring count. Names that fold
 * to the same text share one group, named as first seen. order_groups may re-sort by name
 * afterwards, stable so equal names keep the key order.
 */
#include "ranking/rating/groups.hpp"

#include <algorithm>
#include <unordered_map>

namespace napinavost::ranking {

std::string_view grouping_name(Grouping grouping) {
    // Indexed by the enumerator's value, so this order must follow the enumeration; the assert
    // checks only the count.
    constexpr std::string_view names[] = {"", "team", "competition", "year"};
    static_assert(std::size(names) == grouping_count, "every grouping has its name");
    return names[static_cast<std::size_t>(grouping)];
}

std::optional<double> Group::mean_key() const {
    // With no key value the mean is empty, which sends the group to the end when sorting.
    if (key_matches == 0) return std::nullopt;
    return key_sum / static_cast<double>(key_matches);
}

namespace {

// Whether a skipped record is of a match with a known score and a goal.
bool scored_without_goal_order(const MatchRecord& match, std::size_t position) {
    switch (*match.skipped) {
        case SkipReason::invalid_match:
        case SkipReason::ambiguous_match:
        case SkipReason::no_score:
        case SkipReason::team_not_in_match:
            return false;
        case SkipReason::sources_disagree:
            // Only the record whose same_as is its own position counts, so a match from several
            // sources is counted once.
            if (match.same_as != position) return false;
            break;
        case SkipReason::no_goal_order:
        case SkipReason::goals_do_not_match_score:
        case SkipReason::goal_without_time:
            break;
    }
    // A 0-0 record counts for no group, since it has no goal whose order is missing.
    return match.score1 + match.score2 > 0;
}

}  // namespace

Groups group_matches(const Ranking& ranking, const std::vector<MatchRecord>& matches, Grouping per,
                     const Filters& filters) {
    Groups result;
    result.per = per;
    result.key = ranking.summary.key;
    result.results = per == Grouping::team && filters.head_to_head;
    // One team or competition however the sources write its case and spaces;
    // the group is named as its highest ranked match writes it.
    std::unordered_map<std::string, std::size_t> positions;
    const auto group_named = [&](std::string_view name) -> Group& {
        name = trimmed_name(name);
        // The new index is the size before push_back; when the folded name already exists, the
        // stored index is kept and this spelling is dropped.
        const auto [found, added] = positions.try_emplace(ascii_folded(name), result.groups.size());
        if (added) {
            Group group;
            group.name = name;
            result.groups.push_back(std::move(group));
        }
        return result.groups[found->second];
    };
    // Each group of a match, by the name it goes under, with the margin and
    // the shoot-out's margin for a team's group (team1's, turned for team2).
    const auto each_group = [&](const MatchRecord& match, auto action) {
        switch (per) {
            case Grouping::team: {
                const int margin = match.score1 - match.score2;
                const int shootout = match.shootout1 - match.shootout2;
                // Each team gets the margin from its own side: a 3-1 score gives team1 2 and team2
                // -2, shoot-outs alike.
                for (const bool second : {false, true}) {
                    const std::string_view team = team_of(match, second);
                    if (filters.teams.empty() || named_team(team, filters)) {
                        action(team, second ? -margin : margin, second ? -shootout : shootout);
                    }
                }
                break;
            }
            case Grouping::competition:
                action(match.competition, 0, 0);
                break;
            case Grouping::none:
            case Grouping::year:
                // The first four characters of the date name the group; Grouping::none takes this
                // path as well.
                action(match.date.substr(0, 4), 0, 0);
                break;
        }
    };
    const auto add = [&](std::string_view name, const RatedMatch& rated,
                         std::optional<std::size_t> rank_position, int margin,
                         int shootout_margin) {
        Group& group = group_named(name);
        const MatchRecord& match = matches[rated.match];
        ++group.matches;
        // Only a match with listed goals counts as scoring, so a rated 0-0 adds to neither count.
        if (!match.goals.empty()) {
            ++group.scoring_matches;
            ++group.goal_order_known;
        }
        group.index_sum += rated.index;
        group.with_lead_change += rated.measures.lead_changes > 0;
        group.wins += margin > 0;
        group.draws += margin == 0;
        group.losses += margin < 0;
        group.shootouts_won += shootout_margin > 0;
        if (const auto value = key_value(rated, result.key)) {
            ++group.key_matches;
            group.key_sum += *value;
        }
        // The ranking is best first, so a group's first ranked match is its best.
        if (rank_position && !group.top) group.top = rank_position;
    };
    const auto add_match = [&](const RatedMatch& rated, std::optional<std::size_t> rank_position) {
        each_group(matches[rated.match], [&](std::string_view name, int margin, int shootout) {
            add(name, rated, rank_position, margin, shootout);
        });
    };
    for (std::size_t i = 0; i < ranking.rated.size(); ++i) add_match(ranking.rated[i], i);
    for (const RatedMatch& rated : ranking.without_key) add_match(rated, std::nullopt);
    // A skipped match with a goal whose order is not known; one record for
    // a match whose sources disagree.
    for (const std::size_t i : ranking.skipped) {
        const MatchRecord& match = matches[i];
        // Skipped records never raise matches, so a group with only these is dropped by the erase
        // below.
        if (!scored_without_goal_order(match, i)) continue;
        each_group(match,
                   [&](std::string_view name, int, int) { ++group_named(name).scoring_matches; });
    }
    std::erase_if(result.groups, [](const Group& group) { return group.matches == 0; });

    std::sort(result.groups.begin(), result.groups.end(), [](const Group& a, const Group& b) {
        const auto x = a.mean_key();
        const auto y = b.mean_key();
        // Groups with a mean key come before those without; then higher mean, more matches, then
        // name.
        if (x.has_value() != y.has_value()) return x.has_value();
        if (x != y) return *x > *y;
        if (a.matches != b.matches) return a.matches > b.matches;
        return a.name < b.name;
    });
    return result;
}

std::string_view group_order_name(GroupOrder order) {
    return order == GroupOrder::key ? "key" : "group";
}

void order_groups(Groups& groups, GroupOrder order) {
    // Key order is the order group_matches already left.
    if (order == GroupOrder::key) return;
    std::stable_sort(groups.groups.begin(), groups.groups.end(),
                     [](const Group& a, const Group& b) { return a.name < b.name; });
}

}  // namespace napinavost::ranking
