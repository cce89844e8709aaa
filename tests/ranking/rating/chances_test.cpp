// The in-play outcome model and its measures against a reference written
// apart from it: chances summed over every pair of goal counts, and the
// expected step of each minute over every pair of goals in that minute.
#include "ranking/rating/chances.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "ranking_fixtures.hpp"

namespace napinavost::ranking {
namespace {

// Each team's goals per minute; the tests of unequal rates set them.
double lambda1 = 0.015;
// 0.015 goals per minute is 1.35 per 90 minutes. That equals the rates the equal-rates test passes
// to the model.
double lambda2 = 0.015;

// The rates a reference works with while it stands.
struct ReferenceRates {
    // Rates are given per 90 minutes and stored per minute: for example 1.35 / 90 = 0.015. The
    // destructor restores 0.015, not the values found before. So at most one ReferenceRates should
    // be alive at a time.
    ReferenceRates(Rates rates) {  // NOLINT: rates read as the reference's
        lambda1 = rates.team1 / 90;
        lambda2 = rates.team2 / 90;
    }
    ~ReferenceRates() { lambda1 = lambda2 = 0.015; }
};

// The Poisson probability is worked out in logarithms with lgamma, so a large count does not
// overflow a factorial. A mean of 0 is taken apart first, because log(0) times a count of 0 would
// give NaN.
double poisson(int count, double mean) {
    if (mean == 0) return count == 0 ? 1.0 : 0.0;
    return std::exp(count * std::log(mean) - mean - std::lgamma(count + 1.0));
}

// The chances when team1 leads by `margin` with `left` minutes to play.
Chances summed_chances(int margin, int left) {
    // The goals each team scores in the minutes left are taken as independent Poisson counts.
    // Every pair (x, y) adds its probability to the outcome that margin + x − y gives.
    Chances c;
    // Far past either mean, so that no count that matters is left out.
    const double mean = std::max(lambda1, lambda2) * left;
    // At least 60, or the larger mean plus twelve standard deviations plus 20. With the default
    // rate and 120 minutes left, the mean is 1.8 and 1.8 + 12·1.34 + 20 gives 37, so 60 is used.
    // With 30 goals per 90 minutes and 120 left, the mean is 40 and the bound is 135.
    const int most = std::max(60, static_cast<int>(mean + 12 * std::sqrt(mean) + 20));
    for (int x = 0; x <= most; ++x) {
        for (int y = 0; y <= most; ++y) {
            const double p = poisson(x, lambda1 * left) * poisson(y, lambda2 * left);
            const int final_margin = margin + x - y;
            (final_margin > 0 ? c.team1 : final_margin < 0 ? c.team2 : c.draw) += p;
        }
    }
    return c;
}

// The same, each worked out once: the suspense reference asks for many again.
Chances reference_chances(int margin, int left) {
    // The key holds the rates as well as the margin and the minutes. Values from one
    // ReferenceRates are never reused under another. The map lives for the whole test program.
    static std::map<std::tuple<int, int, double, double>, Chances> known;
    // try_emplace inserts a default entry only when the key is new. `added` says whether it still
    // has to be filled.
    const auto [at, added] = known.try_emplace({margin, left, lambda1, lambda2});
    if (added) at->second = summed_chances(margin, left);
    return at->second;
}

// The squared Euclidean distance between two outcome triples. Its square root is the step both
// measures sum.
double distance_squared(const Chances& a, const Chances& b) {
    return (a.team1 - b.team1) * (a.team1 - b.team1) + (a.draw - b.draw) * (a.draw - b.draw) +
           (a.team2 - b.team2) * (a.team2 - b.team2);
}

// A goal as a case writes it. The minute may lie outside the match's length, and second_team marks
// a goal that lowers the margin.
struct GoalAt {
    int minute;
    bool second_team;
};

struct ReferenceMeasures {
    double suspense = 0;
    double surprise = 0;
    double comeback = 0;
};

ReferenceMeasures reference_measures(const std::vector<GoalAt>& goals, int length) {
    // margin[t] is team1's goals less team2's after minute t. margin[0] is the kick-off's 0.
    std::vector<int> margin(length + 1, 0);
    for (int t = 1; t <= length; ++t) {
        margin[t] = margin[t - 1];
        for (const GoalAt& goal : goals) {
            // The clamp counts a minute past the end as the last minute, and any minute below 1 as
            // minute 1. Goals in one minute are added together, so their order within it changes
            // nothing.
            if (std::clamp(goal.minute, 1, length) == t) margin[t] += goal.second_team ? -1 : 1;
        }
    }
    const int result = margin[length];
    const auto of_result = [&](const Chances& c) {
        return result > 0 ? c.team1 : result < 0 ? c.team2 : c.draw;
    };
    ReferenceMeasures m;
    // The lowest chance the final result ever had starts at its kick-off chance.
    double lowest = of_result(reference_chances(0, length));
    // Surprise adds, for each minute, how far the chances moved from before it, with one more
    // minute left, to after it.
    for (int t = 1; t <= length; ++t) {
        const Chances now = reference_chances(margin[t], length - t);
        m.surprise +=
            std::sqrt(distance_squared(now, reference_chances(margin[t - 1], length - t + 1)));
        lowest = std::min(lowest, of_result(now));
    }
    // Suspense adds, for each minute before the end, the square root of the expected squared step
    // over the next minute. Each team's goals in that minute are capped at 12.
    for (int t = 0; t < length; ++t) {
        const Chances now = reference_chances(margin[t], length - t);
        double expected = 0;
        for (int a = 0; a <= 12; ++a) {
            for (int b = 0; b <= 12; ++b) {
                expected +=
                    poisson(a, lambda1) * poisson(b, lambda2) *
                    distance_squared(reference_chances(margin[t] + a - b, length - t - 1), now);
            }
        }
        m.suspense += std::sqrt(expected);
    }
    // Comeback is 1 over the lowest chance of the result, capped at 100. A result whose lowest
    // chance was 0.25 gives 4.
    m.comeback = std::min(100.0, 1.0 / lowest);
    return m;
}

// The score is counted from the goals, so the two always agree. Extra time is told outright as yes
// or no.
MatchRecord match_of(const std::vector<GoalAt>& goals, bool extra_time = false) {
    MatchRecord match;
    match.extra_time = extra_time ? Told::yes : Told::no;
    for (const GoalAt& goal : goals) {
        Goal g;
        g.second_team = goal.second_team;
        g.minute = static_cast<std::uint16_t>(goal.minute);
        match.goals.push_back(g);
        (goal.second_team ? match.score2 : match.score1) += 1;
    }
    return match;
}

TEST(Chances, EqualTheSumOverEveryPairOfGoalCounts) {
    // Zero minutes left must leave the outcome fixed by the margin: a margin of 1 with 0 left is a
    // certain team1 win.
    const std::pair<int, int> cases[] = {{0, 90}, {1, 1},  {-2, 30}, {3, 120}, {0, 0},
                                         {1, 0},  {-1, 0}, {5, 45},  {-1, 89}, {2, 60}};
    for (const auto& [margin, left] : cases) {
        SCOPED_TRACE(std::to_string(margin) + " with " + std::to_string(left) + " left");
        const Chances model = chances(margin, left);
        const Chances reference = reference_chances(margin, left);
        EXPECT_NEAR(model.team1, reference.team1, 1e-12);
        EXPECT_NEAR(model.draw, reference.draw, 1e-12);
        EXPECT_NEAR(model.team2, reference.team2, 1e-12);
        EXPECT_NEAR(model.team1 + model.draw + model.team2, 1.0, 1e-12);
    }
    // An even start is even, and a lead of seventy is decided.
    EXPECT_DOUBLE_EQ(chances(0, 90).team1, chances(0, 90).team2);
    // A lead of 70 is far past what the reference sums, so 1 is used directly.
    EXPECT_NEAR(chances(70, 120).team1, 1.0, 1e-15);
}

// length is what match_minutes must return. lead_changes is how often the leader switches sides.
struct MeasuresCase {
    std::string name;
    std::vector<GoalAt> goals;
    bool extra_time;
    int length;
    int lead_changes;
};

// Names each case by its name in gtest's output.
void PrintTo(const MeasuresCase& c, std::ostream* out) { *out << c.name; }

class Measured : public testing::TestWithParam<MeasuresCase> {};

TEST_P(Measured, AsTheReferenceWorksThemOut) {
    const MeasuresCase& c = GetParam();
    const MatchRecord match = match_of(c.goals, c.extra_time);
    EXPECT_EQ(match_minutes(match), c.length);
    const Measures m = match_measures(match);
    const ReferenceMeasures reference = reference_measures(c.goals, c.length);
    ASSERT_TRUE(m.known);
    // A relative tolerance of one part in 100 000 of the reference's value.
    EXPECT_NEAR(m.suspense, reference.suspense, 1e-5 * reference.suspense);
    EXPECT_NEAR(m.surprise, reference.surprise, 1e-5 * reference.surprise);
    EXPECT_NEAR(m.comeback, reference.comeback, 1e-5 * reference.comeback);
    // Comeback stays within its range of 1 to 100.
    EXPECT_GE(m.comeback, 1.0f);
    EXPECT_LE(m.comeback, 100.0f);
    EXPECT_EQ(m.lead_changes, c.lead_changes);

    // One Chances per minute, kick-off included, so length + 1 entries.
    const auto course = chance_course(match);
    ASSERT_TRUE(course);
    ASSERT_EQ(course->size(), static_cast<std::size_t>(c.length) + 1);
    const int result = match.score1 - match.score2;
    const Chances& end = course->back();
    // After the last minute the result is certain, so exactly 1 or 0 is expected.
    EXPECT_EQ(end.team1, result > 0 ? 1.0 : 0.0);
    EXPECT_EQ(end.draw, result == 0 ? 1.0 : 0.0);
}

// "3:2 from 0:2" changes leader once, from team2 to team1. In "both teams in one minute" the order
// is 1:0, 1:1, 1:2: one change through a draw. "lead changing hands twice" goes 1:0, 1:1, 1:2,
// 2:2, 3:2. A goal after the 90th minute, or a minute of 200, lengthens the match to 120.
INSTANTIATE_TEST_SUITE_P(
    Cases, Measured,
    testing::ValuesIn(std::vector<MeasuresCase>{
        {"goalless over 90", {}, false, 90, 0},
        {"goalless after extra time", {}, true, 120, 0},
        {"one goal in the 89th minute", {{89, false}}, false, 90, 0},
        {"1:1 with early goals", {{5, false}, {10, true}}, false, 90, 0},
        {"1:1 with a late equaliser", {{10, false}, {88, true}}, false, 90, 0},
        {"3:2 from 0:2",
         {{10, true}, {20, true}, {60, false}, {70, false}, {80, false}},
         false,
         90,
         1},
        {"0:1, 1:1, 2:1", {{30, true}, {50, false}, {85, false}}, false, 90, 1},
        {"both teams in one minute", {{40, false}, {40, true}, {75, true}}, false, 90, 1},
        {"extra time told by a goal after the 90th minute", {{105, false}}, false, 120, 0},
        {"a minute past the end counts as the last", {{200, true}}, false, 120, 0},
        {"lead changing hands twice",
         {{5, false}, {15, true}, {25, true}, {35, false}, {45, false}},
         false,
         90,
         2},
    }));

// Two goals in the 40th minute, swapped, must give bit-for-bit equal measures.
TEST(Measures, TheOrderWithinAMinuteChangesNothing) {
    const Measures one = match_measures(match_of({{40, false}, {40, true}, {60, false}}));
    const Measures other = match_measures(match_of({{40, true}, {40, false}, {60, false}}));
    EXPECT_EQ(one.suspense, other.suspense);
    EXPECT_EQ(one.surprise, other.surprise);
    EXPECT_EQ(one.comeback, other.comeback);
}

// One unknown minute makes the measures unknown and the course absent. The 0:1, 1:1, 2:1 order
// still yields one lead change.
TEST(Measures, NeedEveryMinuteButLeadChangesNeedOnlyTheOrder) {
    MatchRecord match = match_of({{10, true}, {20, false}, {30, false}});
    match.goals[1].minute = unknown_minute;
    const Measures m = match_measures(match);
    EXPECT_FALSE(m.known);
    EXPECT_EQ(m.lead_changes, 1);
    EXPECT_FALSE(chance_course(match));
}

// A match told to have gone to extra time lasts 120 minutes even with its only goal in the 30th.
TEST(Measures, ExtraTimeFromTheScoreLengthensTheCourse) {
    MatchRecord match = match_of({{30, false}});
    EXPECT_EQ(match_minutes(match), 90);
    match.extra_time = Told::yes;
    EXPECT_EQ(match_minutes(match), 120);
    EXPECT_EQ(chance_course(match)->size(), 121u);
}

// Unequal rates: the stronger team of the published Argentina - Saudi Arabia,
// one rate more than ten times the other, and a rate a hair from the equal
// model's, which must give its numbers.
struct RatedCase {
    // rates are per 90 minutes, team1 first. ReferenceRates turns them into the reference's
    // per-minute rates.
    std::string name;
    Rates rates;
    std::vector<GoalAt> goals;
    bool extra_time;
};

void PrintTo(const RatedCase& c, std::ostream* out) { *out << c.name; }

class RatedMeasures : public testing::TestWithParam<RatedCase> {};

TEST_P(RatedMeasures, AsTheReferenceWorksThemOut) {
    const RatedCase& c = GetParam();
    // Set before any reference value is asked for. It is destroyed at the test's end, which
    // restores the default rates.
    const ReferenceRates rates(c.rates);
    const MatchRecord match = match_of(c.goals, c.extra_time);
    const int length = match_minutes(match);
    const Measures m = match_measures(match, c.rates);
    const ReferenceMeasures reference = reference_measures(c.goals, length);
    ASSERT_TRUE(m.known);
    // The tolerance is one part in a billion, tighter than in the equal-rates cases.
    EXPECT_NEAR(m.suspense, reference.suspense, 1e-9 * reference.suspense);
    EXPECT_NEAR(m.surprise, reference.surprise, 1e-9 * reference.surprise);
    EXPECT_NEAR(m.comeback, reference.comeback, 1e-9 * reference.comeback);
    const Chances kickoff = reference_chances(0, length);
    EXPECT_NEAR(m.kickoff.team1, kickoff.team1, 1e-13);
    EXPECT_NEAR(m.kickoff.draw, kickoff.draw, 1e-13);
    EXPECT_NEAR(m.kickoff.team2, kickoff.team2, 1e-13);
    const int result = match.score1 - match.score2;
    // p0 is the kick-off chance of the result that happened. Upset is 1 / p0, capped at 100.
    const double p0 = result > 0 ? kickoff.team1 : result < 0 ? kickoff.team2 : kickoff.draw;
    EXPECT_NEAR(m.upset, std::min(100.0, 1 / p0), 1e-9 * m.upset);

    const auto course = chance_course(match, c.rates);
    ASSERT_TRUE(course);
    ASSERT_EQ(course->size(), static_cast<std::size_t>(length) + 1);
    EXPECT_NEAR(course->front().team1, kickoff.team1, 1e-13);
    // The same rates are checked at margins and minutes the match itself may not reach.
    for (const auto& [margin, left] : {std::pair{0, 90}, {1, 30}, {-2, 60}, {3, 1}, {-1, 0}}) {
        const Chances model = chances(margin, left, c.rates);
        const Chances summed = reference_chances(margin, left);
        EXPECT_NEAR(model.team1, summed.team1, 1e-13);
        EXPECT_NEAR(model.draw, summed.draw, 1e-13);
        EXPECT_NEAR(model.team2, summed.team2, 1e-13);
    }
}

// In the last case team1 scores twenty goals in the first ten minutes. Team2 scores once, in the
// 80th.
INSTANTIATE_TEST_SUITE_P(
    Cases, RatedMeasures,
    testing::ValuesIn(std::vector<RatedCase>{
        {"the favourite loses 1:2",
         {2.9220836214, 0.5324336816},
         {{10, false}, {48, true}, {53, true}},
         false},
        {"goalless between unequal teams", {2.9220836214, 0.5324336816}, {}, false},
        {"one rate twelve times the other, 0:3 from a lead",
         {0.3, 3.6},
         {{5, false}, {30, true}, {60, true}, {88, true}},
         false},
        {"twelve times the other after extra time", {4.2, 0.35}, {{100, true}}, true},
        {"a hair from equal", {1.35, 1.35 * (1 + 1e-12)}, {{30, true}, {50, false}}, false},
        {"the lowest rate against the highest",
         {0.01, 30},
         {{2, false}, {30, true}, {60, true}, {89, false}},
         false},
        {"a chance that dips and rises again while the margin holds",
         {1.00368, 29.2573},
         {{6, false}, {46, true}, {55, true}},
         false},
        {"a lead past every goal the other team can score",
         {1.35, 0.5},
         {{1, false}, {1, false}, {2, false}, {2, false}, {3, false},  {3, false},  {4, false},
          {4, false}, {5, false}, {5, false}, {6, false}, {6, false},  {7, false},  {7, false},
          {8, false}, {8, false}, {9, false}, {9, false}, {10, false}, {10, false}, {80, true}},
         false},
    }));

// Tiny chances keep their six printed digits: summed from their own small
// end, never as 1 less a chance near 1, and with every goal count that
// still moves them.
TEST(RatedChances, TinyChancesKeepTheirDigits) {
    // result points to the one of the three chances that a case checks.
    struct Case {
        Rates rates;
        int margin;
        int left;
        double Chances::*result;
    };
    // Each case asks for a chance far below one: a side trailing or weak, with the other's rate
    // many times its own.
    const Case cases[] = {
        {{1, 30}, 3, 91, &Chances::team1},
        {{0.011, 30}, 3, 120, &Chances::team1},
        {{30, 1.35}, -1, 120, &Chances::team2},
        {{0.3, 12}, 30, 45, &Chances::team2},
        {{1.96045, 0.793602}, 8, 8, &Chances::team2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.margin) + " with " + std::to_string(c.left) + " left");
        const ReferenceRates rates(c.rates);
        const double exact = reference_chances(c.margin, c.left).*c.result;
        // A zero here would make the relative tolerance below zero as well.
        ASSERT_GT(exact, 0.0);
        // A relative tolerance of 1e-7 keeps about six significant digits of even a tiny chance.
        EXPECT_NEAR(chances(c.margin, c.left, c.rates).*c.result, exact, 1e-7 * exact);
    }
}

// The published Argentina 1:2 Saudi Arabia of 2022 with the ratings the
// results give it; the figures as a separate calculation found them.
TEST(RatedMeasures, ArgentinaSaudiArabiaAsPublished) {
    const Rates rates{2.9220836214, 0.5324336816};
    const Measures m = match_measures(match_of({{10, false}, {48, true}, {53, true}}), rates);
    EXPECT_NEAR(m.suspense, 6.5372518146, 1e-8);
    EXPECT_NEAR(m.surprise, 1.8778321803, 1e-8);
    // 100 is the cap: Argentina's lowest chance of the final result was 0.01 or less.
    EXPECT_EQ(m.comeback, 100);
    // Team2 won, so upset is 1 over team2's kick-off chance.
    EXPECT_NEAR(1 / m.kickoff.team2, m.upset, 1e-12);
    // A kick-off chance near 0.042 gives an upset of about 24.
    EXPECT_NEAR(m.kickoff.team2, 0.042, 5e-4);
}

// With equal rates the strength of the model changes nothing.
TEST(RatedMeasures, EqualRatesGiveTheEqualModel) {
    const MatchRecord match = match_of({{10, true}, {20, true}, {60, false}, {70, false}});
    const Measures equal = match_measures(match);
    // The rates differ by one part in 10^13, so every measure should match the equal model's to
    // near that precision.
    const Measures near = match_measures(match, {1.35 * (1 + 1e-13), 1.35});
    EXPECT_NEAR(near.suspense, equal.suspense, 1e-11);
    EXPECT_NEAR(near.surprise, equal.surprise, 1e-11);
    EXPECT_NEAR(near.comeback, equal.comeback, 1e-9);
    EXPECT_NEAR(near.upset, equal.upset, 1e-11);
    // With equal rates the kick-off favours neither team.
    EXPECT_DOUBLE_EQ(equal.kickoff.team1, equal.kickoff.team2);
}

}  // namespace
}  // namespace napinavost::ranking
