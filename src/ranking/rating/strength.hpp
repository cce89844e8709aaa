#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "ranking/match_record.hpp"
#include "ranking/rating/chances.hpp"

namespace napinavost::ranking {

// Which model gives the chances: the teams' strength from their ratings, or
// equal teams.
enum class Model : std::uint8_t { strength, equal };
constexpr Model models[] = {Model::strength, Model::equal};
// "strength" or "equal", as the command line and the exports name it.
std::string_view model_name(Model model);

// Every team's rating before its first match in the results.
constexpr double starting_rating = 1500;
// What playing at home is worth, in rating points.
constexpr double home_advantage = 100;

// The two teams' ratings before a match, and who played at home.
struct Ratings {
    double team1 = starting_rating;
    double team2 = starting_rating;
    int home = 0;  // 1: team1 at home, -1: team2 at home, 0: neutral ground
};

// How much a match of a competition moves the ratings: the first row that
// names the competition, by its whole name or by a part of it.
struct KRow {
    std::string_view name;
    bool part;  // the name need only hold it
    double k;
};

inline constexpr KRow k_rows[] = {
    {"FIFA World Cup", false, 60},
    {"UEFA Euro", false, 50},
    {"Copa América", false, 50},
    {"African Cup of Nations", false, 50},
    {"AFC Asian Cup", false, 50},
    {"Gold Cup", false, 50},
    {"CONCACAF Championship", false, 50},
    {"Oceania Nations Cup", false, 50},
    {"Confederations Cup", false, 50},
    {"qualification", true, 40},
    {"UEFA Nations League", false, 40},
    {"CONCACAF Nations League", false, 40},
    {"Friendly", false, 20},
};
// Any competition no row names.
constexpr double other_k = 30;

double k_factor(std::string_view competition);
// How much the goal margin adds: 1 up to one goal, 1.5 for two, (11 + N) / 8 beyond.
double goal_factor(int margin);
// Team1's expected result against a rating difference, home advantage included.
double expected_result(double difference);

// How far team1's rating moves with a final score; team2's moves as far the
// other way. A shoot-out leaves the score a draw.
double rating_change(const Ratings& ratings, int score1, int score2, std::string_view competition);

// The goals per 90 minutes the ratings give each team: exp(a +- b x) with
// x = (rating1 - rating2 + 100 home) / 100, fitted by Poisson maximum
// likelihood on the published results from 1960 on (see docs/ranking.md).
struct RateFit {
    double intercept = 0.221;
    double slope = 0.191;
};
constexpr RateFit rate_fit{};
// The rates stay within these goals per 90 minutes: the published results
// never come near, and the chances' sums stay exact where ratings of made-up
// data lie thousands of points apart.
constexpr double fewest_goals_per_90 = 0.01;
constexpr double most_goals_per_90 = 30;
Rates scoring_rates(const Ratings& ratings);

// Each record's ratings before its match: walked forward over every row of
// the results files (records placed in `results_files`), in the order read,
// rows without a score passed over. A match of another file takes the
// ratings of the same match in the results, or else each team's rating after
// the results rows dated before it, on neutral ground. Nothing for any record
// when no results were read.
std::vector<std::optional<Ratings>> team_ratings(const std::vector<MatchRecord>& matches,
                                                 std::span<const char* const> results_files);

}  // namespace napinavost::ranking
