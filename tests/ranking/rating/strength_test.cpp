// Team strength: the Elo walk over the results against a sequence worked out
// by hand, and the ratings a match of another file takes.
#include "ranking/rating/strength.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ranking/reading/international.hpp"
#include "ranking/reading/load.hpp"
#include "ranking/text_store.hpp"

namespace napinavost::ranking {
namespace {

TEST(Strength, KAndGComeFromTheirTables) {
    const std::pair<const char*, double> k_cases[] = {
        {"FIFA World Cup", 60},
        {"UEFA Euro", 50},
        {"Copa América", 50},
        {"Gold Cup", 50},
        {"UEFA Euro qualification", 40},
        {"FIFA World Cup qualification", 40},
        {"UEFA Nations League", 40},
        {"CONCACAF Nations League", 40},
        {"Friendly", 20},
        {"British Home Championship", 30},
        {"", 30},
    };
    for (const auto& [competition, k] : k_cases) EXPECT_EQ(k_factor(competition), k) << competition;
    const std::pair<int, double> g_cases[] = {{0, 1},    {1, 1},    {-1, 1},  {2, 1.5},
                                              {-2, 1.5}, {3, 1.75}, {5, 2.0}, {-4, 1.875}};
    for (const auto& [margin, g] : g_cases) EXPECT_EQ(goal_factor(margin), g) << margin;
    EXPECT_DOUBLE_EQ(expected_result(0), 0.5);
    EXPECT_NEAR(expected_result(400), 10.0 / 11.0, 1e-15);
}

// By hand, with We = 1 / (10^(-dr/400) + 1):
// 1. A - B 3:0 at A's home, a friendly: dr = 100, We = 0.640065, K 20, G 1.75,
//    A gains 12.597725006899.
// 2. B - C 1:1 on neutral ground at the World Cup: dr = -12.597725, K 60, G 1,
//    B gains 1.087298559170.
// 3. C - A 0:2 at C's home, a qualifier: dr = 1498.912701 - 1512.597725 + 100,
//    K 40, G 1.5, C loses 37.303394402449.
constexpr std::string_view results =
    "date,home_team,away_team,home_score,away_score,tournament,city,country,neutral\n"
    "2000-01-01,A,B,3,0,Friendly,x,y,FALSE\n"
    "2000-01-15,A,B,NA,NA,Friendly,x,y,FALSE\n"
    "2000-02-01,B,C,1,1,FIFA World Cup,x,y,TRUE\n"
    "2000-03-01,C,A,0,2,FIFA World Cup qualification,x,y,FALSE\n";
constexpr double a1 = 1512.597725006899, b1 = 1487.402274993101;
constexpr double b2 = 1488.4895735522712, c2 = 1498.9127014408298;

TEST(Strength, TheRatingsWalkForwardOverTheResultsRows) {
    TextStore text;
    std::vector<MatchRecord> matches;
    const char* file = "results.csv";
    ASSERT_FALSE(read_results(results, file, text, matches));
    ASSERT_EQ(matches.size(), 4u);
    const std::vector<std::optional<Ratings>> ratings = team_ratings(matches, {&file, 1});
    const auto expect = [&](std::size_t row, double team1, double team2, int home) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(ratings[row]);
        EXPECT_NEAR(ratings[row]->team1, team1, 1e-9);
        EXPECT_NEAR(ratings[row]->team2, team2, 1e-9);
        EXPECT_EQ(ratings[row]->home, home);
    };
    expect(0, 1500, 1500, 1);
    // A row without a score moves nothing.
    expect(1, a1, b1, 1);
    expect(2, b1, 1500, 0);
    expect(3, c2, a1, 1);
    EXPECT_NEAR(rating_change(*ratings[3], 0, 2, "FIFA World Cup qualification"), -37.303394402449,
                1e-9);
    // Without results nothing is rated.
    EXPECT_FALSE(team_ratings(matches, {})[0]);
}

TEST(Strength, AMatchOfAnotherFileTakesTheResultsRatings) {
    TextStore text;
    std::vector<MatchRecord> matches;
    const char* file = "results.csv";
    const auto record = [](const char* date, const char* team1, const char* team2) {
        MatchRecord match;
        match.place.file = "cup.json";
        match.date = date;
        match.team1 = team1;
        match.team2 = team2;
        match.score1 = team1 == std::string("A") ? 2 : 0;
        match.score2 = team1 == std::string("A") ? 0 : 2;
        return match;
    };
    // The qualifier written from A's side, a match the results lack, and a
    // team they never name.
    matches.push_back(record("2000-03-01", "A", "C"));
    matches.push_back(record("2000-02-15", "B", "A"));
    matches.push_back(record("2000-02-15", "D", "C"));
    for (MatchRecord& match : matches) {
        Goal goal;
        goal.second_team = match.score2 > 0;
        match.goals = {goal, goal};
    }
    ASSERT_FALSE(read_results(results, file, text, matches));
    for (std::size_t i = 3; i < matches.size(); ++i) matches[i].input = 1;
    merge_duplicates(matches);
    ASSERT_TRUE(matches.back().merged);
    const std::vector<std::optional<Ratings>> ratings = team_ratings(matches, {&file, 1});
    // Turned round: C played at home.
    EXPECT_NEAR(ratings[0]->team1, a1, 1e-9);
    EXPECT_NEAR(ratings[0]->team2, c2, 1e-9);
    EXPECT_EQ(ratings[0]->home, -1);
    // Each team after the rows dated before it, on neutral ground.
    EXPECT_NEAR(ratings[1]->team1, b2, 1e-9);
    EXPECT_NEAR(ratings[1]->team2, a1, 1e-9);
    EXPECT_EQ(ratings[1]->home, 0);
    EXPECT_EQ(ratings[2]->team1, starting_rating);
    EXPECT_NEAR(ratings[2]->team2, c2, 1e-9);
}

// The rates of the published results' Argentina - Saudi Arabia, 2022-11-22, on
// neutral ground; home advantage counts as 100 points for team1 or team2.
TEST(Strength, RatesComeFromTheRatingDifference) {
    const Rates rates = scoring_rates({2196.934642, 1751.229442, 0});
    EXPECT_NEAR(rates.team1, 2.9220836214, 1e-8);
    EXPECT_NEAR(rates.team2, 0.5324336816, 1e-8);
    const Rates home = scoring_rates({1500, 1500, 1});
    EXPECT_NEAR(home.team1, std::exp(0.221 + 0.191), 1e-15);
    EXPECT_NEAR(home.team2, std::exp(0.221 - 0.191), 1e-15);
    const Rates away = scoring_rates({1500, 1500, -1});
    EXPECT_EQ(away.team1, home.team2);
    EXPECT_EQ(away.team2, home.team1);
    // Ratings thousands of points apart, as only made-up data has them, meet the bounds.
    const Rates far = scoring_rates({5000, 1000, 1});
    EXPECT_EQ(far.team1, most_goals_per_90);
    EXPECT_EQ(far.team2, fewest_goals_per_90);
}

}  // namespace
}  // namespace napinavost::ranking
