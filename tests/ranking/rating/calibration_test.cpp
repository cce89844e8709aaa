// The calibration's choice of matches and its scores against values worked
// out from the model's kick-off chances by hand.
#include "ranking/rating/calibration.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ranking_matches.hpp"

namespace napinavost::ranking {
namespace {

using test_support::match;

MatchRecord timed(const char* competition, const std::string& codes, int first_minute = 10) {
    MatchRecord m = match("2001-01-01", "A" + codes, "B", codes);
    m.competition = competition;
    for (std::size_t g = 0; g < m.goals.size(); ++g) {
        m.goals[g].minute = static_cast<std::uint16_t>(first_minute + 10 * g);
    }
    return m;
}

TEST(Calibration, ScoresTheTimedMatchesOfWellTimedCompetitions) {
    std::vector<MatchRecord> matches = {
        timed("Cup", "0"),       // team1 wins
        timed("Cup", "01"),      // a draw
        timed("Cup", "1"),       // team2 wins
        timed("Cup", ""),        // goalless: counts, needs no minutes
        timed("Cup", "0", 100),  // 120 minutes: left out
        // Half of this competition's matches with a goal lack their minutes.
        timed("Rare", "0"),
        match("2001-01-01", "C", "D", "01"),
    };
    matches.back().competition = "Rare";
    const Ranking ranking = rank_matches(matches, {});
    const Calibration calibration = calibrate(ranking, matches);
    ASSERT_EQ(calibration.matches, 4u);
    ASSERT_EQ(calibration.minutes.size(), 4u);

    // At kick-off every match has the equal model's chances p.
    const Chances p = chances(0, 90);
    const double brier_win = (1 - p.team1) * (1 - p.team1) + p.draw * p.draw + p.team2 * p.team2;
    const double brier_draw = p.team1 * p.team1 + (1 - p.draw) * (1 - p.draw) + p.team2 * p.team2;
    const double equal_brier = (brier_win * 2 + brier_draw * 2) / 4;
    const double equal_loss = -(2 * std::log(p.team1) + 2 * std::log(p.draw)) / 4;
    const MinuteScores& kickoff = calibration.minutes[0];
    EXPECT_EQ(kickoff.minute, 0);
    EXPECT_TRUE(kickoff.with_frequencies);
    for (const Forecast forecast : {Forecast::strength, Forecast::equal}) {
        const Score& score = kickoff.scores[static_cast<std::size_t>(forecast)];
        EXPECT_NEAR(score.brier, equal_brier, 1e-12);
        EXPECT_NEAR(score.log_loss, equal_loss, 1e-12);
    }
    // The frequencies 1/4, 1/2, 1/4: Brier 0.875 for a win or a loss, 0.375 for a draw.
    const Score& frequencies = kickoff.scores[static_cast<std::size_t>(Forecast::frequencies)];
    EXPECT_NEAR(frequencies.brier, 0.625, 1e-12);
    EXPECT_NEAR(frequencies.log_loss, (2 * std::log(4.0) + 2 * std::log(2.0)) / 4, 1e-12);
    // At the 85th minute every result but the draw is all but known.
    EXPECT_LT(calibration.minutes[3].scores[1].brier, kickoff.scores[1].brier);
    EXPECT_FALSE(calibration.minutes[3].with_frequencies);

    // Every kick-off chance of team1 is p.team1, in the bin that holds it.
    const auto bin = static_cast<std::size_t>(p.team1 * 10);
    for (std::size_t b = 0; b < calibration.bins.size(); ++b) {
        EXPECT_EQ(calibration.bins[b].matches, b == bin ? 4u : 0u);
    }
    EXPECT_NEAR(calibration.bins[bin].mean_predicted, p.team1, 1e-15);
    EXPECT_EQ(calibration.bins[bin].observed, 0.25);
}

// A stronger team1 moves the strength model's chances and leaves the equal model's.
TEST(Calibration, TheStrengthModelTakesTheRatings) {
    const std::vector<MatchRecord> matches = {timed("Cup", "0"), timed("Cup", "00")};
    const std::vector<std::optional<Ratings>> ratings(2, Ratings{1900, 1500, 0});
    const Ranking ranking = rank_matches(matches, {}, RankKey::index, {Model::strength, ratings});
    const Calibration calibration = calibrate(ranking, matches);
    const Score& strength = calibration.minutes[0].scores[0];
    const Score& equal = calibration.minutes[0].scores[1];
    const Chances p = chances(0, 90, scoring_rates(*ratings[0]));
    EXPECT_NEAR(strength.log_loss, -std::log(p.team1), 1e-12);
    EXPECT_NEAR(equal.log_loss, -std::log(chances(0, 90).team1), 1e-12);
    EXPECT_EQ(calibration.bins[static_cast<std::size_t>(p.team1 * 10)].matches, 2u);
}

}  // namespace
}  // namespace napinavost::ranking
