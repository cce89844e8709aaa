#include "ranking/rating/chances.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace napinavost::ranking {

namespace {

constexpr int longest_match = 120;
// Margins beyond this are decided: in two hours the model sees a swing of
// more than 40 goals with a chance far below 1e-30.
constexpr int widest_swing = 40;
constexpr int widest_margin = 48;
// The goals of one minute that the expected step of suspense counts: more
// than 8 in a minute has a chance far below 1e-20.
constexpr int most_in_a_minute = 8;
constexpr int margins = 2 * widest_margin + 1;

// The chances for every margin and time left, and each minute's suspense,
// worked out once from the Poisson terms.
struct ChanceTables {
    // [minutes left][margin + widest_margin]
    std::array<std::array<Chances, margins>, longest_match + 1> chances{};
    // sqrt(E |p(next minute) - p(now)|^2) with this many minutes left, by margin.
    std::array<std::array<double, margins>, longest_match + 1> suspense{};
    // Sums over the minutes left 1..k with the margin unchanged, so that a
    // match costs a step per goal, not per minute: of the suspense, and of
    // the distance the chances move in a minute without a goal.
    std::array<std::array<double, margins>, longest_match + 1> suspense_sum{};
    std::array<std::array<double, margins>, longest_match + 1> quiet_surprise_sum{};
};

// The chances of X - Y = j for X, Y independent Poisson(mean), j = -span..span.
std::vector<double> goal_difference(double mean, int span) {
    constexpr int most_goals = 60;
    std::vector<double> poisson(most_goals + 1);
    poisson[0] = std::exp(-mean);
    for (int x = 1; x <= most_goals; ++x) poisson[x] = poisson[x - 1] * mean / x;
    std::vector<double> difference(2 * span + 1, 0.0);
    for (int j = -span; j <= span; ++j) {
        double sum = 0;
        for (int x = std::max(0, j); x <= most_goals && x - j <= most_goals; ++x) {
            sum += poisson[x] * poisson[x - j];
        }
        difference[j + span] = sum;
    }
    return difference;
}

double squared_distance(const Chances& a, const Chances& b) {
    const double t1 = a.team1 - b.team1, d = a.draw - b.draw, t2 = a.team2 - b.team2;
    return t1 * t1 + d * d + t2 * t2;
}

ChanceTables make_tables() {
    ChanceTables tables;
    for (int left = 0; left <= longest_match; ++left) {
        const std::vector<double> difference =
            goal_difference(goals_per_minute * left, widest_swing);
        const auto chance = [&](int j) {
            return j < -widest_swing || j > widest_swing ? 0.0 : difference[j + widest_swing];
        };
        // The chances of a swing above and below each value, each summed from
        // its small end, so that a chance near 1 keeps its small complement.
        std::vector<double> above(2 * widest_swing + 3, 0.0), below(2 * widest_swing + 3, 0.0);
        for (int j = widest_swing; j >= -widest_swing; --j) {
            above[j + widest_swing + 1] = above[j + widest_swing + 2] + chance(j);
        }
        for (int j = -widest_swing; j <= widest_swing; ++j) {
            below[j + widest_swing + 1] = below[j + widest_swing] + chance(j);
        }
        // At least and at most j, for any j.
        const auto at_least = [&](int j) {
            return j > widest_swing ? 0.0 : j < -widest_swing ? 1.0 : above[j + widest_swing + 1];
        };
        const auto at_most = [&](int j) {
            return j < -widest_swing ? 0.0 : j > widest_swing ? 1.0 : below[j + widest_swing + 1];
        };
        // The final margin is margin + swing.
        for (int margin = -widest_margin; margin <= widest_margin; ++margin) {
            tables.chances[left][margin + widest_margin] = {at_least(1 - margin), chance(-margin),
                                                            at_most(-1 - margin)};
        }
    }
    const std::vector<double> one_minute = goal_difference(goals_per_minute, most_in_a_minute);
    const auto at = [&](int left, int margin) {
        return tables
            .chances[left][std::clamp(margin, -widest_margin, widest_margin) + widest_margin];
    };
    for (int left = 1; left <= longest_match; ++left) {
        for (int margin = -widest_margin; margin <= widest_margin; ++margin) {
            // Beyond a swing of 40 the chances cannot move: the sums stay as they are.
            if (std::abs(margin) > widest_swing) {
                const int m = margin + widest_margin;
                tables.suspense_sum[left][m] = tables.suspense_sum[left - 1][m];
                tables.quiet_surprise_sum[left][m] = tables.quiet_surprise_sum[left - 1][m];
                continue;
            }
            double expected = 0;
            for (int j = -most_in_a_minute; j <= most_in_a_minute; ++j) {
                expected += one_minute[j + most_in_a_minute] *
                            squared_distance(at(left - 1, margin + j), at(left, margin));
            }
            const int m = margin + widest_margin;
            tables.suspense[left][m] = std::sqrt(expected);
            tables.suspense_sum[left][m] = tables.suspense_sum[left - 1][m] + std::sqrt(expected);
            tables.quiet_surprise_sum[left][m] =
                tables.quiet_surprise_sum[left - 1][m] +
                std::sqrt(squared_distance(at(left - 1, margin), at(left, margin)));
        }
    }
    return tables;
}

const ChanceTables& tables() {
    static const ChanceTables built = make_tables();
    return built;
}

int table_margin(int margin) {
    return std::clamp(margin, -widest_margin, widest_margin) + widest_margin;
}

// The minutes with goals and each one's change of the margin, so that a
// match costs a step per goal rather than per minute.
struct MarginChanges {
    std::array<int, longest_match + 1> change;  // set only where a goal fell
    std::array<std::uint64_t, 2> with_goals{};  // bit t: a goal fell in minute t

    int at(int minute) const {
        const bool goal = (with_goals[minute / 64] >> (minute % 64)) & 1;
        return goal ? change[minute] : 0;
    }
};

// False when a goal's minute is unknown.
bool margin_changes(const MatchRecord& match, int minutes, MarginChanges& changes) {
    for (const Goal& goal : match.goals) {
        if (goal.minute == unknown_minute) return false;
        const int minute = std::clamp<int>(goal.minute, 1, minutes);
        auto& word = changes.with_goals[minute / 64];
        const std::uint64_t bit = std::uint64_t{1} << (minute % 64);
        if (!(word & bit)) changes.change[minute] = 0;
        word |= bit;
        changes.change[minute] += goal.second_team ? -1 : 1;
    }
    return true;
}

double chance_of(const Chances& c, int final_margin) {
    return final_margin > 0 ? c.team1 : final_margin < 0 ? c.team2 : c.draw;
}

}  // namespace

int match_minutes(const MatchRecord& match) {
    if (match.extra_time == Told::yes) return longest_match;
    const bool late_goal = std::any_of(match.goals.begin(), match.goals.end(), [](const Goal& g) {
        return g.minute != unknown_minute && g.minute > 90;
    });
    return late_goal ? longest_match : 90;
}

Chances chances(int margin, int minutes_left) {
    return tables().chances[std::clamp(minutes_left, 0, longest_match)][table_margin(margin)];
}

std::optional<std::vector<Chances>> chance_course(const MatchRecord& match) {
    const int minutes = match_minutes(match);
    MarginChanges changes;
    if (!margin_changes(match, minutes, changes)) return std::nullopt;
    std::vector<Chances> course;
    course.reserve(static_cast<std::size_t>(minutes) + 1);
    int margin = 0;
    for (int t = 0; t <= minutes; ++t) {
        margin += changes.at(t);
        course.push_back(chances(margin, minutes - t));
    }
    return course;
}

Measures match_measures(const MatchRecord& match) {
    Measures measures;
    int lead_changes = 0;
    int lead = 0;  // the last team ahead: +1 team1, -1 team2, 0 none yet
    int margin = 0;
    for (const Goal& goal : match.goals) {
        margin += goal.second_team ? -1 : 1;
        const int ahead = margin > 0 ? 1 : margin < 0 ? -1 : 0;
        if (ahead != 0) {
            lead_changes += lead == -ahead;
            lead = ahead;
        }
    }

    measures.lead_changes = static_cast<std::uint16_t>(std::min(lead_changes, 0xFFFF));
    const int minutes = match_minutes(match);
    MarginChanges changes;
    if (!margin_changes(match, minutes, changes)) return measures;
    const ChanceTables& table = tables();
    const int final_margin = margin;
    margin = 0;
    double suspense = 0, surprise = 0;
    double lowest = chance_of(table.chances[minutes][table_margin(0)], final_margin);
    // The margin holds from the end of minute `since` on; the sums have reached it.
    int since = 0;
    const auto hold = [&](int until) {
        const int m = table_margin(margin);
        suspense += table.suspense_sum[minutes - since][m] - table.suspense_sum[minutes - until][m];
        // With the margin unchanged, each result's chance only rises, only
        // falls, or rises and then falls: its lowest lies at an end.
        if (until > since) {
            lowest =
                std::min({lowest, chance_of(table.chances[minutes - since - 1][m], final_margin),
                          chance_of(table.chances[minutes - until][m], final_margin)});
        }
    };
    for (std::size_t word = 0; word < changes.with_goals.size(); ++word) {
        for (std::uint64_t bits = changes.with_goals[word]; bits != 0; bits &= bits - 1) {
            const int t = static_cast<int>(word * 64) + std::countr_zero(bits);
            if (changes.change[t] == 0) continue;
            // Quiet minutes up to t - 1, then the step of minute t, goals and all.
            hold(t - 1);
            const int m = table_margin(margin);
            surprise += table.quiet_surprise_sum[minutes - since][m] -
                        table.quiet_surprise_sum[minutes - t + 1][m];
            suspense += table.suspense[minutes - t + 1][m];
            const Chances& before = table.chances[minutes - t + 1][m];
            margin += changes.change[t];
            const Chances& now = table.chances[minutes - t][table_margin(margin)];
            surprise += std::sqrt(squared_distance(now, before));
            lowest = std::min(lowest, chance_of(now, final_margin));
            since = t;
        }
    }
    hold(minutes);
    surprise += table.quiet_surprise_sum[minutes - since][table_margin(margin)];
    measures.known = true;
    measures.suspense = suspense;
    measures.surprise = surprise;
    measures.comeback = lowest <= 0.01 ? 100.0 : 1.0 / lowest;
    return measures;
}

}  // namespace napinavost::ranking
