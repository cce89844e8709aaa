#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ranking/match_record.hpp"
#include "ranking/rating/ranking.hpp"

namespace napinavost::ranking {

// What a summary of the ranked matches is made per.
enum class Grouping : std::uint8_t { none, team, competition, year };
constexpr Grouping groupings[] = {Grouping::team, Grouping::competition, Grouping::year};
// How many groupings there are, none among them: the size of a table by grouping.
constexpr std::size_t grouping_count = static_cast<std::size_t>(Grouping::year) + 1;

// "team", "competition" or "year", as the command line and the exports name it.
std::string_view grouping_name(Grouping grouping);

// How the groups stand: by the key, best first, or by their names (years in their order).
enum class GroupOrder : std::uint8_t { key, group };
constexpr GroupOrder group_orders[] = {GroupOrder::key, GroupOrder::group};
// "key" or "group", as the command line names it.
std::string_view group_order_name(GroupOrder order);

// The rated matches of one team, competition or year.
struct Group {
    std::string name;  // empty for matches without a competition
    std::size_t matches = 0;
    double index_sum = 0;
    std::size_t key_matches = 0;  // those that have the measure ranked by
    double key_sum = 0;
    std::size_t with_lead_change = 0;
    // Its matches with a goal that were read, rated or skipped, and those of
    // them whose goal order is known: from goal rows or lists, or from a
    // score with goals on one side only.
    std::size_t scoring_matches = 0;
    std::size_t goal_order_known = 0;
    // A team's results in its matches, after extra time; a shoot-out is a draw,
    // its winner counted apart.
    std::size_t wins = 0;
    std::size_t draws = 0;
    std::size_t losses = 0;
    std::size_t shootouts_won = 0;
    // The group's most suspenseful match by the key: a position in the ranking.
    std::optional<std::size_t> top;

    double mean_index() const { return index_sum / static_cast<double>(matches); }
    std::optional<double> mean_key() const;
    // The share of its matches with a goal whose goal order is known; all of
    // them where it has none.
    double coverage() const {
        if (scoring_matches == 0) return 1;
        return static_cast<double>(goal_order_known) / static_cast<double>(scoring_matches);
    }
    double lead_change_share() const {
        return static_cast<double>(with_lead_change) / static_cast<double>(matches);
    }
};

struct Groups {
    Grouping per = Grouping::team;
    RankKey key = RankKey::index;
    bool results = false;       // teams' wins, draws and losses against each other: a head-to-head
    std::vector<Group> groups;  // by the mean of the key, highest first; groups without it last
};

// Every rated match in its groups: both teams' groups for a match, only the
// named teams' when the filters name teams. The skipped matches with a goal
// count toward their groups' coverage; a group only they would make is none.
Groups group_matches(const Ranking& ranking, const std::vector<MatchRecord>& matches, Grouping per,
                     const Filters& filters);

// Which groups are shown: small groups say little, and groups whose goal
// order is known for less than `min_coverage` percent of their matches with a
// goal rest on a part of them.
struct GroupLimits {
    std::size_t least = 1;
    std::size_t min_coverage = 0;

    GroupLimits(std::size_t least_matches, std::size_t percent = 0)  // NOLINT: a count alone
        : least(least_matches), min_coverage(percent) {}
};

inline bool large_group(const Group& group, const GroupLimits& limits) {
    return group.matches >= limits.least;
}
inline bool covered_group(const Group& group, const GroupLimits& limits) {
    return group.goal_order_known * 100 >= limits.min_coverage * group.scoring_matches;
}
inline bool shown_group(const Group& group, const GroupLimits& limits) {
    return large_group(group, limits) && covered_group(group, limits);
}

// The groups in the order asked for.
void order_groups(Groups& groups, GroupOrder order);

}  // namespace napinavost::ranking
