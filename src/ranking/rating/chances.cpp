#include "ranking/rating/chances.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace napinavost::ranking {

namespace {

constexpr int longest_match = 120;
// The equal model's goals per team and minute.
constexpr double goals_per_minute = equal_rates.team1 / 90;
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

// The equal model's chances and sums, read from the tables worked out once.
struct EqualSource {
    const ChanceTables& table = tables();

    Chances at(int left, int margin) const { return table.chances[left][table_margin(margin)]; }
    double step(int left, int margin) const { return table.suspense[left][table_margin(margin)]; }
    // The suspense of the minutes from `from` minutes left down to `to` left.
    double suspense_over(int from, int to, int margin) const {
        const int m = table_margin(margin);
        return table.suspense_sum[from][m] - table.suspense_sum[to][m];
    }
    // How far the chances moved over those minutes without a goal.
    double quiet_surprise_over(int from, int to, int margin) const {
        const int m = table_margin(margin);
        return table.quiet_surprise_sum[from][m] - table.quiet_surprise_sum[to][m];
    }
};

// The most goals of one team a rated match counts: at the highest rate
// (strength.hpp) a match of 120 minutes has far less than a 1e-24 chance of more.
constexpr int most_rated_goals = 150;
// 1 / x, so that the Poisson terms multiply rather than divide.
constexpr auto reciprocals = [] {
    std::array<double, most_rated_goals + 1> values{};
    for (int x = 1; x <= most_rated_goals; ++x) values[x] = 1.0 / x;
    return values;
}();

// The chances of a team's 0, 1, 2, ... goals in a time, each Poisson term
// kept while it still counts: below 1e-24 past the mean it no longer can.
// Returns how many there are.
std::size_t poisson_terms(double mean, std::array<double, most_rated_goals + 1>& terms) {
    double term = std::exp(-mean);
    terms[0] = term;
    std::size_t count = 1;
    for (int x = 1; x <= most_rated_goals; ++x) {
        term *= mean * reciprocals[x];
        if (x > mean && term < 1e-24) break;
        terms[count++] = term;
    }
    return count;
}

// A model of unequal rates worked out for one match: the chances of every
// swing still to come for each number of minutes left, each summed from its
// small end as in the tables, and the sums walked minute by minute.
class RatedSource {
  public:
    // The chances with `from` to `minutes` minutes left; the steps need them from 0 on.
    RatedSource(Rates rates, int minutes, int from = 0)
        : swings_(static_cast<std::size_t>(minutes) + 1) {
        std::array<double, most_rated_goals + 1> first, second;
        values_.reserve(static_cast<std::size_t>(minutes - from + 1) * 96);
        for (int left = from; left <= minutes; ++left) {
            const std::size_t first_count = poisson_terms(rates.team1 * left / 90, first);
            const std::size_t second_count = poisson_terms(rates.team2 * left / 90, second);
            Swing& swing = swings_[static_cast<std::size_t>(left)];
            swing.lowest = 1 - static_cast<int>(second_count);
            swing.offset = values_.size();
            const std::size_t count = first_count + second_count - 1;
            values_.resize(values_.size() + 3 * count, 0.0);
            double* chance = &values_[swing.offset];
            // x goals against y: a swing of x - y, stored from the lowest.
            for (std::size_t y = 0; y < second_count; ++y) {
                double* row = chance + (second_count - 1 - y);
                const double p = second[y];
                for (std::size_t x = 0; x < first_count; ++x) row[x] += first[x] * p;
            }
            double* above = chance + count;
            double* below = above + count;
            double sum = 0;
            // A sum of every chance may round past 1.
            for (std::size_t j = count; j-- > 0;) above[j] = std::min(1.0, sum += chance[j]);
            sum = 0;
            for (std::size_t j = 0; j < count; ++j) below[j] = std::min(1.0, sum += chance[j]);
            swing.count = static_cast<int>(count);
        }
        // The goals of one minute, as far as the tables count them.
        if (from > 1 || minutes < 1) return;
        const Swing& minute = swings_[1];
        for (int j = -most_in_a_minute; j <= most_in_a_minute; ++j) {
            const double chance = minute.chance(values_, j);
            one_minute_[static_cast<std::size_t>(j + most_in_a_minute)] = chance;
            // Swings of a minute below 1e-18 move the expected step by less
            // than its last digit.
            if (chance >= 1e-18) {
                fewest_ = std::min(fewest_, j);
                most_ = std::max(most_, j);
            }
        }
    }

    Chances at(int left, int margin) const {
        const Swing& swing = swings_[static_cast<std::size_t>(left)];
        return {swing.at_least(values_, 1 - margin), swing.chance(values_, -margin),
                swing.at_most(values_, -1 - margin)};
    }
    double step(int left, int margin) const {
        const Chances now = at(left, margin);
        double expected = 0;
        for (int j = fewest_; j <= most_; ++j) {
            expected += one_minute_[static_cast<std::size_t>(j + most_in_a_minute)] *
                        squared_distance(at(left - 1, margin + j), now);
        }
        return std::sqrt(expected);
    }
    double suspense_over(int from, int to, int margin) const {
        double sum = 0;
        for (int left = to + 1; left <= from; ++left) sum += step(left, margin);
        return sum;
    }
    double quiet_surprise_over(int from, int to, int margin) const {
        double sum = 0;
        for (int left = to + 1; left <= from; ++left) {
            sum += std::sqrt(squared_distance(at(left - 1, margin), at(left, margin)));
        }
        return sum;
    }

  private:
    // Where one number of minutes left keeps the chance of each swing from
    // `lowest` on, then the chances of at least and at most each swing.
    struct Swing {
        std::size_t offset = 0;
        int lowest = 0;
        int count = 0;

        double chance(const std::vector<double>& values, int j) const {
            const int i = j - lowest;
            return i < 0 || i >= count ? 0.0 : values[offset + static_cast<std::size_t>(i)];
        }
        double at_least(const std::vector<double>& values, int j) const {
            const int i = j - lowest;
            if (i >= count) return 0.0;
            if (i < 0) return 1.0;
            return values[offset + static_cast<std::size_t>(count + i)];
        }
        double at_most(const std::vector<double>& values, int j) const {
            const int i = j - lowest;
            if (i < 0) return 0.0;
            if (i >= count) return 1.0;
            return values[offset + static_cast<std::size_t>(2 * count + i)];
        }
    };
    std::vector<Swing> swings_;
    std::vector<double> values_;
    std::array<double, 2 * most_in_a_minute + 1> one_minute_{};
    int fewest_ = 0;  // the swings of a minute that count
    int most_ = 0;
};

// The measures of a match whose goals all have minutes, from either model.
template <typename Source>
void measure_course(const Source& source, int minutes, const MarginChanges& changes,
                    int final_margin, Measures& measures) {
    int margin = 0;
    double suspense = 0, surprise = 0;
    double lowest = chance_of(source.at(minutes, 0), final_margin);
    // The margin holds from the end of minute `since` on; the sums have reached it.
    int since = 0;
    const auto hold = [&](int until) {
        suspense += source.suspense_over(minutes - since, minutes - until, margin);
        // With the margin unchanged, each result's chance only rises, only
        // falls, or rises and then falls: its lowest lies at an end.
        if (until > since) {
            lowest =
                std::min({lowest, chance_of(source.at(minutes - since - 1, margin), final_margin),
                          chance_of(source.at(minutes - until, margin), final_margin)});
        }
    };
    for (std::size_t word = 0; word < changes.with_goals.size(); ++word) {
        for (std::uint64_t bits = changes.with_goals[word]; bits != 0; bits &= bits - 1) {
            const int t = static_cast<int>(word * 64) + std::countr_zero(bits);
            if (changes.change[t] == 0) continue;
            // Quiet minutes up to t - 1, then the step of minute t, goals and all.
            hold(t - 1);
            surprise += source.quiet_surprise_over(minutes - since, minutes - t + 1, margin);
            suspense += source.step(minutes - t + 1, margin);
            const Chances before = source.at(minutes - t + 1, margin);
            margin += changes.change[t];
            const Chances now = source.at(minutes - t, margin);
            surprise += std::sqrt(squared_distance(now, before));
            lowest = std::min(lowest, chance_of(now, final_margin));
            since = t;
        }
    }
    hold(minutes);
    surprise += source.quiet_surprise_over(minutes - since, 0, margin);
    measures.known = true;
    measures.suspense = suspense;
    measures.surprise = surprise;
    measures.comeback = lowest <= 0.01 ? 100.0 : 1.0 / lowest;
}

template <typename Source>
std::vector<Chances> course_of(const Source& source, int minutes, const MarginChanges& changes) {
    std::vector<Chances> course;
    course.reserve(static_cast<std::size_t>(minutes) + 1);
    int margin = 0;
    for (int t = 0; t <= minutes; ++t) {
        margin += changes.at(t);
        course.push_back(source.at(minutes - t, margin));
    }
    return course;
}

}  // namespace

int match_minutes(const MatchRecord& match) {
    if (match.extra_time == Told::yes) return longest_match;
    const bool late_goal = std::any_of(match.goals.begin(), match.goals.end(), [](const Goal& g) {
        return g.minute != unknown_minute && g.minute > 90;
    });
    return late_goal ? longest_match : 90;
}

Chances chances(int margin, int minutes_left, Rates rates) {
    minutes_left = std::clamp(minutes_left, 0, longest_match);
    if (rates == equal_rates) return EqualSource{}.at(minutes_left, margin);
    return RatedSource(rates, minutes_left, minutes_left).at(minutes_left, margin);
}

std::optional<std::vector<Chances>> chance_course(const MatchRecord& match, Rates rates) {
    const int minutes = match_minutes(match);
    MarginChanges changes;
    if (!margin_changes(match, minutes, changes)) return std::nullopt;
    if (rates == equal_rates) return course_of(EqualSource{}, minutes, changes);
    return course_of(RatedSource(rates, minutes), minutes, changes);
}

Measures match_measures(const MatchRecord& match, Rates rates) {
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
    const bool known = margin_changes(match, minutes, changes);
    const auto measure = [&](const auto& source) {
        measures.kickoff = source.at(minutes, 0);
        const double kickoff = chance_of(measures.kickoff, margin);
        measures.upset = kickoff <= 0.01 ? 100.0 : 1.0 / kickoff;
        if (known) measure_course(source, minutes, changes, margin, measures);
    };
    if (rates == equal_rates) {
        measure(EqualSource{});
    } else if (known) {
        measure(RatedSource(rates, minutes));
    } else {
        // Without the minutes only the kick-off counts.
        measure(RatedSource(rates, minutes, minutes));
    }
    return measures;
}

}  // namespace napinavost::ranking
