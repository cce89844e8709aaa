#include "ranking/rating/chances.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

#include "ranking/rating/strength.hpp"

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

// The chances of X - Y = j for X, Y independent Poisson(first) and
// Poisson(second), j = -span..span, counting each up to most_goals.
std::vector<double> goal_difference(double first, double second, int span, int most_goals) {
    std::vector<double> x_terms(most_goals + 1), y_terms(most_goals + 1);
    x_terms[0] = std::exp(-first);
    y_terms[0] = std::exp(-second);
    for (int x = 1; x <= most_goals; ++x) {
        x_terms[x] = x_terms[x - 1] * first / x;
        y_terms[x] = y_terms[x - 1] * second / x;
    }
    std::vector<double> difference(2 * span + 1, 0.0);
    for (int j = -span; j <= span; ++j) {
        double sum = 0;
        for (int x = std::max(0, j); x <= most_goals && x - j <= most_goals; ++x) {
            sum += x_terms[x] * y_terms[x - j];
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
            goal_difference(goals_per_minute * left, goals_per_minute * left, widest_swing, 60);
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
    const std::vector<double> one_minute =
        goal_difference(goals_per_minute, goals_per_minute, most_in_a_minute, 60);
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

// The lowest and highest margin a match had.
std::pair<int, int> margin_range(const MarginChanges& changes) {
    int margin = 0, lowest = 0, highest = 0;
    for (std::size_t word = 0; word < changes.with_goals.size(); ++word) {
        for (std::uint64_t bits = changes.with_goals[word]; bits != 0; bits &= bits - 1) {
            margin += changes.change[word * 64 + static_cast<std::size_t>(std::countr_zero(bits))];
            lowest = std::min(lowest, margin);
            highest = std::max(highest, margin);
        }
    }
    return {lowest, highest};
}

double chance_of(const Chances& c, int final_margin) {
    return final_margin > 0 ? c.team1 : final_margin < 0 ? c.team2 : c.draw;
}

// What the minutes of a margin held add to the suspense and the surprise.
struct Quiet {
    double suspense = 0;
    double surprise = 0;
};

// The equal model's chances and sums, read from the tables worked out once.
struct EqualSource {
    const ChanceTables& table = tables();

    Chances at(int left, int margin) const { return table.chances[left][table_margin(margin)]; }
    double step(int left, int margin) const { return table.suspense[left][table_margin(margin)]; }
    // The lowest chance of a result from `from` minutes left down to `to`
    // left with the margin unchanged: between equal teams each result's
    // chance only rises, only falls, or rises and then falls, so its lowest
    // lies at an end.
    double lowest_over(int from, int to, int margin, int final_margin) const {
        return std::min(chance_of(at(from, margin), final_margin),
                        chance_of(at(to, margin), final_margin));
    }
    // The suspense of the minutes from `from` minutes left down to `to`
    // left without a goal, and how far the chances moved over them.
    Quiet quiet_over(int from, int to, int margin) const {
        const int m = table_margin(margin);
        return {table.suspense_sum[from][m] - table.suspense_sum[to][m],
                table.quiet_surprise_sum[from][m] - table.quiet_surprise_sum[to][m]};
    }
};

// A swing whose chance stays below this for every count of goals left is
// left out of the rated model: at most 1e-24 of either team's goals go
// uncounted, so that a chance down to 1e-17 keeps its six digits.
constexpr double dropped_chance = 1e-24;
// The most goals of one team a rated match counts: at the highest rate
// (strength.hpp) for 120 minutes, a count a good way below it already
// leaves out less than dropped_chance.
constexpr int most_rated_goals = 160;

// The chance that a Poisson count of this mean is more than k.
double poisson_tail(double mean, int k) {
    if (mean <= 0) return 0;
    double term = std::exp(-mean + (k + 1) * std::log(mean) - std::lgamma(k + 2.0));
    double sum = 0;
    for (int x = k + 1; x < k + 2000 && (x <= mean || term > 1e-30 * sum); ++x) {
        sum += term;
        term *= mean / (x + 1);
    }
    return sum;
}

// For each count k, the largest mean whose counts above k have less than
// dropped_chance: found once, so that a match looks its counts up.
const std::array<double, most_rated_goals + 1>& widest_means() {
    static const std::array<double, most_rated_goals + 1> means = [] {
        std::array<double, most_rated_goals + 1> found{};
        for (int k = 0; k <= most_rated_goals; ++k) {
            // At a mean of k + 1, more than k has a chance of over a half.
            double low = 0, high = k + 1.0;
            for (int step = 0; step < 60; ++step) {
                const double middle = (low + high) / 2;
                (poisson_tail(middle, k) < dropped_chance ? low : high) = middle;
            }
            found[static_cast<std::size_t>(k)] = low;
        }
        return found;
    }();
    return means;
}

// The most goals a team scoring this many on average needs counted, found
// from `fewest` on: the counts grow with the time left.
int counted_goals(double mean, int fewest = 0) {
    const auto& means = widest_means();
    int count = fewest;
    while (count < most_rated_goals && means[static_cast<std::size_t>(count)] < mean) ++count;
    return count;
}

// Minutes left worked out side by side: each has its own chain of
// recurrences, and neighbouring minutes need not wait on each other's.
constexpr int lanes = 8;

// A model of unequal rates worked out for one match: the chances of each
// result for every minute left and for the margins the match can reach.
class RatedSource {
  public:
    // The chances with `from` to `minutes` minutes left and margins from
    // `lowest` to `highest`; the steps need them from 0 minutes left on, and
    // the margins a minute's goals reach beyond.
    RatedSource(Rates rates, int minutes, int from, int lowest, int highest)
        : stride_(static_cast<std::size_t>(minutes) + 1) {
        const double first = std::clamp(rates.team1, fewest_goals_per_90, most_goals_per_90) / 90;
        const double second = std::clamp(rates.team2, fewest_goals_per_90, most_goals_per_90) / 90;
        // The swings of a minute the steps count, and the margins they reach.
        if (from <= 1 && minutes >= 1) {
            // Goal counts past twice the widest swing add nothing to a minute.
            const std::vector<double> swings =
                goal_difference(first, second, most_in_a_minute, 2 * most_in_a_minute);
            std::copy(swings.begin(), swings.end(), one_minute_.begin());
            for (int j = -most_in_a_minute; j <= most_in_a_minute; ++j) {
                // Swings of a minute below 1e-18 move the expected step by
                // less than its last digit.
                if (one_minute_[static_cast<std::size_t>(j + most_in_a_minute)] >= 1e-18) {
                    fewest_ = std::min(fewest_, j);
                    most_ = std::max(most_, j);
                }
            }
        }
        // Beyond the goals counted for the whole time, a margin is decided.
        const int widest_first = counted_goals(first * minutes) + 1;
        const int widest_second = counted_goals(second * minutes) + 1;
        lowest_ = std::clamp(lowest + fewest_, -widest_first, widest_second);
        highest_ = std::clamp(highest + most_, -widest_first, widest_second);
        rows_ = static_cast<std::size_t>(highest_ - lowest_ + 1);
        values_ = std::make_unique_for_overwrite<double[]>(3 * rows_ * stride_);
        if (from == 0) {
            for (int margin = lowest_; margin <= highest_; ++margin) {
                const std::size_t i = index(margin, 0);
                team1_at(i) = margin > 0;
                draw_at(i) = margin == 0;
                team2_at(i) = margin < 0;
            }
        }
        int top1 = 0, top2 = 0;
        for (int left = std::max(from, 1); left <= minutes; left += lanes) {
            const int count = std::min(lanes, minutes - left + 1);
            const int last = left + count - 1;
            top1 = counted_goals(first * last, top1);
            top2 = counted_goals(second * last, top2);
            if (count == 1) {
                work_out<1>(first, second, left, count, top1, top2);
            } else {
                work_out<lanes>(first, second, left, count, top1, top2);
            }
        }
    }

    Chances at(int left, int margin) const {
        const std::size_t i = index(margin, left);
        return {team1_at(i), draw_at(i), team2_at(i)};
    }
    double step(int left, int margin) const { return quiet_over(left, left - 1, margin).suspense; }
    // Between unequal teams a result's chance can dip and rise again while
    // the margin holds: every minute counts.
    double lowest_over(int from, int to, int margin, int final_margin) const {
        double lowest = 1;
        for (int left = to; left <= from; ++left) {
            lowest = std::min(lowest, chance_of(at(left, margin), final_margin));
        }
        return lowest;
    }
    Quiet quiet_over(int from, int to, int margin) const {
        Quiet sums;
        if (from <= to) return sums;
        std::array<double, longest_match + 1> expected, moved;
        std::fill(expected.begin() + to + 1, expected.begin() + from + 1, 0.0);
        const std::size_t now = index(margin, 0);
        for (int j = fewest_; j <= most_; ++j) {
            const double chance = one_minute_[static_cast<std::size_t>(j + most_in_a_minute)];
            // The chances a minute later sit one column to the left.
            const std::size_t next = index(margin + j, 0) - 1;
            for (int left = to + 1; left <= from; ++left) {
                const auto l = static_cast<std::size_t>(left);
                const double t1 = team1_at(next + l) - team1_at(now + l);
                const double d = draw_at(next + l) - draw_at(now + l);
                const double t2 = team2_at(next + l) - team2_at(now + l);
                const double distance = t1 * t1 + d * d + t2 * t2;
                expected[l] += chance * distance;
                // Without a goal, the chances move as far as this.
                if (j == 0) moved[l] = distance;
            }
        }
        for (int left = to + 1; left <= from; ++left) {
            sums.suspense += std::sqrt(expected[static_cast<std::size_t>(left)]);
            sums.surprise += std::sqrt(moved[static_cast<std::size_t>(left)]);
        }
        return sums;
    }

  private:
    // Where the chances with `left` minutes left and a margin are kept. The
    // margins asked for are those the match held and a minute's swing from
    // them; past the goals counted for the whole time a margin is decided,
    // as the last one kept then is.
    std::size_t index(int margin, int left) const {
        return static_cast<std::size_t>(std::clamp(margin, lowest_, highest_) - lowest_) * stride_ +
               static_cast<std::size_t>(left);
    }
    double& team1_at(std::size_t i) const { return values_[i]; }
    double& draw_at(std::size_t i) const { return values_[rows_ * stride_ + i]; }
    double& team2_at(std::size_t i) const { return values_[2 * rows_ * stride_ + i]; }

    // The chances for `count` minutes left from `first_left` on, `width` of
    // them side by side. The chance of each swing d with mean1 and mean2
    // goals to come follows mean1 p(d - 1) = d p(d) + mean2 p(d + 1), which,
    // run from the far ends towards 0, only adds positive terms: the chances
    // come out to the last digits, and scaled so that they add up to 1.
    template <int width>
    void work_out(double first, double second, int first_left, int count, int top1, int top2) {
        const int last_left = first_left + count - 1;
        std::array<double, width> mean1, mean2, over1, over2;
        for (int l = 0; l < width; ++l) {
            const int left = std::min(first_left + l, last_left);
            mean1[l] = first * left;
            mean2[l] = second * left;
            over1[l] = 1 / mean1[l];
            over2[l] = 1 / mean2[l];
        }
        // up[k]: team1 k goals ahead of the margin; down[k]: k behind.
        constexpr std::size_t size = (most_rated_goals + 2) * width;
        std::array<double, size> up, down;
        const auto at = [](std::array<double, size>& a, int k) { return &a[k * width]; };
        // From the far end, where the chances are as good as 0, inwards.
        const auto inwards = [&](std::array<double, size>& side, int top,
                                 const std::array<double, width>& other,
                                 const std::array<double, width>& over) {
            std::array<double, width> beyond{}, here;
            here.fill(1.0);
            std::copy(here.begin(), here.end(), at(side, top));
            for (int k = top; k >= 1; --k) {
                double* next = at(side, k - 1);
                for (int l = 0; l < width; ++l) {
                    next[l] = (k * here[l] + other[l] * beyond[l]) * over[l];
                    beyond[l] = here[l];
                    here[l] = next[l];
                }
            }
        };
        inwards(up, top1, mean2, over1);
        inwards(down, top2, mean1, over2);
        // Each side's chances summed both ways, every sum of positive terms
        // alone: from the far end (at least k), so that a chance near 0 keeps
        // its digits, and from 0 (at most k), for the chances that add the
        // other side's whole.
        std::array<double, size> up_above, down_below, up_below, down_above;
        const auto sums = [&](const std::array<double, size>& side, int from, int to,
                              std::array<double, size>& out) {
            std::array<double, width> sum{};
            const int step = from <= to ? 1 : -1;
            for (int k = from; k != to + step; k += step) {
                const double* chance = &side[static_cast<std::size_t>(k) * width];
                double* into = at(out, k);
                for (int l = 0; l < width; ++l) into[l] = sum[l] += chance[l];
            }
        };
        std::fill_n(at(up_above, top1 + 1), width, 0.0);
        std::fill_n(at(down_below, top2 + 1), width, 0.0);
        sums(up, top1, 0, up_above);
        sums(down, top2, 1, down_below);
        sums(up, 0, top1, up_below);
        sums(down, 1, top2, down_above);
        // Both ends met at a swing of 0: scale the lower one to the upper,
        // and both so that they add up to 1.
        std::array<double, width> upper, lower;
        for (int l = 0; l < width; ++l) {
            const double scale = at(up, 0)[l] / at(down, 0)[l];
            upper[l] = 1 / (at(up_above, 0)[l] + scale * at(down_below, 1)[l]);
            lower[l] = scale * upper[l];
        }
        // Each lane's chance: one side's sum scaled, that and the other
        // side's whole (which may round past 1), or decided.
        const auto scaled = [&](double* out, const double* sums,
                                const std::array<double, width>& by) {
            for (int l = 0; l < count; ++l) out[l] = sums[l] * by[l];
        };
        const auto with_whole = [&](double* out, const double* whole,
                                    const std::array<double, width>& whole_by, const double* sums,
                                    const std::array<double, width>& by) {
            for (int l = 0; l < count; ++l) {
                out[l] = std::min(1.0, whole[l] * whole_by[l] + sums[l] * by[l]);
            }
        };
        const auto decided = [&](double* out, double value) { std::fill_n(out, count, value); };
        for (int margin = lowest_; margin <= highest_; ++margin) {
            const std::size_t i = index(margin, first_left);
            // Team1 wins with a swing of at least 1 - margin, draws with
            // -margin, loses with at most -1 - margin.
            const int wins = 1 - margin, draws = -margin, loses = -1 - margin;
            double* team1 = &team1_at(i);
            if (wins > top1) {
                decided(team1, 0.0);
            } else if (wins >= 0) {
                scaled(team1, at(up_above, wins), upper);
            } else if (-wins <= top2) {
                with_whole(team1, at(up_above, 0), upper, at(down_above, -wins), lower);
            } else {
                decided(team1, 1.0);
            }
            double* draw = &draw_at(i);
            if (draws > top1 || -draws > top2) {
                decided(draw, 0.0);
            } else if (draws >= 0) {
                scaled(draw, at(up, draws), upper);
            } else {
                scaled(draw, at(down, -draws), lower);
            }
            double* team2 = &team2_at(i);
            if (-loses > top2) {
                decided(team2, 0.0);
            } else if (loses <= -1) {
                scaled(team2, at(down_below, -loses), lower);
            } else if (loses <= top1) {
                with_whole(team2, at(down_below, 1), lower, at(up_below, loses), upper);
            } else {
                decided(team2, 1.0);
            }
        }
    }

    std::size_t stride_;  // minutes left 0..minutes of one margin
    std::size_t rows_ = 0;
    int lowest_ = 0;  // the margins kept
    int highest_ = 0;
    // The chances of team1, a draw, team2: [margin - lowest][minutes left].
    std::unique_ptr<double[]> values_;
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
        const Quiet quiet = source.quiet_over(minutes - since, minutes - until, margin);
        suspense += quiet.suspense;
        surprise += quiet.surprise;
        if (until > since) {
            lowest = std::min(lowest, source.lowest_over(minutes - since - 1, minutes - until,
                                                         margin, final_margin));
        }
    };
    for (std::size_t word = 0; word < changes.with_goals.size(); ++word) {
        for (std::uint64_t bits = changes.with_goals[word]; bits != 0; bits &= bits - 1) {
            const int t = static_cast<int>(word * 64) + std::countr_zero(bits);
            if (changes.change[t] == 0) continue;
            // Quiet minutes up to t - 1, then the step of minute t, goals and all.
            hold(t - 1);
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
    return RatedSource(rates, minutes_left, minutes_left, margin, margin).at(minutes_left, margin);
}

std::optional<std::vector<Chances>> chance_course(const MatchRecord& match, Rates rates) {
    const int minutes = match_minutes(match);
    MarginChanges changes;
    if (!margin_changes(match, minutes, changes)) return std::nullopt;
    if (rates == equal_rates) return course_of(EqualSource{}, minutes, changes);
    const auto [lowest, highest] = margin_range(changes);
    return course_of(RatedSource(rates, minutes, 0, lowest, highest), minutes, changes);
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
        const auto [lowest, highest] = margin_range(changes);
        measure(RatedSource(rates, minutes, 0, lowest, highest));
    } else {
        // Without the minutes only the kick-off counts.
        measure(RatedSource(rates, minutes, minutes, 0, 0));
    }
    return measures;
}

}  // namespace napinavost::ranking
