#include "ranking/chances.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace napinavost::ranking {

namespace {

constexpr int longest_match = 120;
// Margins beyond this are decided: in two hours the model sees a swing of
// more than 40 goals with a chance far below 1e-30.
constexpr int widest_margin = 64;
// The goals of one minute that the expected step of suspense counts: more
// than 12 in a minute has a chance far below 1e-30.
constexpr int most_in_a_minute = 12;
constexpr int margins = 2 * widest_margin + 1;

// The chances for every margin and time left, and each minute's suspense,
// worked out once from the Poisson terms.
struct ChanceTables {
    // [minutes left][margin + widest_margin]
    std::array<std::array<Chances, margins>, longest_match + 1> chances{};
    // sqrt(E |p(next minute) - p(now)|^2) with this many minutes left, by margin.
    std::array<std::array<double, margins>, longest_match + 1> suspense{};
};

// The chances of X - Y = j for X, Y independent Poisson(mean), j = -span..span.
std::vector<double> goal_difference(double mean, int span) {
    constexpr int most_goals = 100;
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
            goal_difference(goals_per_minute * left, 2 * widest_margin);
        for (int margin = -widest_margin; margin <= widest_margin; ++margin) {
            // The final margin is margin + j: each result sums its own terms, so
            // that a chance near 1 keeps its small complement exactly.
            Chances c;
            for (int j = -2 * widest_margin; j <= 2 * widest_margin; ++j) {
                const double p = difference[j + 2 * widest_margin];
                const int final_margin = margin + j;
                (final_margin > 0 ? c.team1 : final_margin < 0 ? c.team2 : c.draw) += p;
            }
            tables.chances[left][margin + widest_margin] = c;
        }
    }
    const std::vector<double> one_minute = goal_difference(goals_per_minute, most_in_a_minute);
    const auto at = [&](int left, int margin) {
        return tables
            .chances[left][std::clamp(margin, -widest_margin, widest_margin) + widest_margin];
    };
    for (int left = 1; left <= longest_match; ++left) {
        for (int margin = -widest_margin; margin <= widest_margin; ++margin) {
            double expected = 0;
            for (int j = -most_in_a_minute; j <= most_in_a_minute; ++j) {
                expected += one_minute[j + most_in_a_minute] *
                            squared_distance(at(left - 1, margin + j), at(left, margin));
            }
            tables.suspense[left][margin + widest_margin] = std::sqrt(expected);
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

// Each minute's change of the margin, t = 1..T; nothing when a minute is unknown.
std::optional<std::array<int, longest_match + 1>> margin_changes(const MatchRecord& match,
                                                                 int minutes) {
    std::array<int, longest_match + 1> change{};
    for (const Goal& goal : match.goals) {
        if (goal.minute == unknown_minute) return std::nullopt;
        const int minute = std::clamp<int>(goal.minute, 1, minutes);
        change[minute] += goal.second_team ? -1 : 1;
    }
    return change;
}

double chance_of(const Chances& c, int final_margin) {
    return final_margin > 0 ? c.team1 : final_margin < 0 ? c.team2 : c.draw;
}

}  // namespace

int match_minutes(const MatchRecord& match) {
    if (match.extra_time) return longest_match;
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
    const auto change = margin_changes(match, minutes);
    if (!change) return std::nullopt;
    std::vector<Chances> course;
    course.reserve(static_cast<std::size_t>(minutes) + 1);
    int margin = 0;
    for (int t = 0; t <= minutes; ++t) {
        margin += (*change)[t];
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
    const auto change = margin_changes(match, minutes);
    if (!change) return measures;
    const ChanceTables& table = tables();
    const int final_margin = margin;
    margin = 0;
    Chances before = table.chances[minutes][table_margin(0)];
    double lowest = chance_of(before, final_margin);
    double suspense = 0, surprise = 0;
    for (int t = 1; t <= minutes; ++t) {
        suspense += table.suspense[minutes - t + 1][table_margin(margin)];
        margin += (*change)[t];
        const Chances now = table.chances[minutes - t][table_margin(margin)];
        surprise += std::sqrt(squared_distance(now, before));
        lowest = std::min(lowest, chance_of(now, final_margin));
        before = now;
    }
    measures.known = true;
    measures.suspense = static_cast<float>(suspense);
    measures.surprise = static_cast<float>(surprise);
    measures.comeback = static_cast<float>(lowest <= 0.01 ? 100.0 : 1.0 / lowest);
    return measures;
}

}  // namespace napinavost::ranking
