#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "ranking/match_record.hpp"
#include "ranking/rating/ranking.hpp"

namespace napinavost::ranking {

// The minutes at which the chances are scored, kick-off first.
constexpr int calibration_minutes[] = {0, 45, 75, 85};
constexpr std::size_t calibration_bins = 10;
// A competition counts when this share of its matches with a goal have a minute for every goal.
constexpr double timed_share = 0.9;

// What scores a forecast: the strength model, the equal model, and at
// kick-off the results' own frequencies in the same matches.
enum class Forecast : std::uint8_t { strength, equal, frequencies };
constexpr std::size_t forecast_count = 3;
std::string_view forecast_name(Forecast forecast);

// The mean Brier score (the sum over the three results of (p - outcome)^2)
// and log loss (-ln p of the result, p at least 1e-15) of one forecast.
struct Score {
    double brier = 0;
    double log_loss = 0;
};

struct MinuteScores {
    int minute = 0;
    std::array<Score, forecast_count> scores{};
    bool with_frequencies = false;  // at kick-off only
};

// The matches whose kick-off chance of "team1 wins" fell in [from, to).
struct ReliabilityBin {
    double from = 0;
    double to = 0;
    std::size_t matches = 0;
    double mean_predicted = 0;
    double observed = 0;  // the share that team1 won
};

struct Calibration {
    std::size_t matches = 0;
    std::vector<MinuteScores> minutes;
    std::array<ReliabilityBin, calibration_bins> bins{};
};

// How well the chances came true over the ranked matches that lasted 90
// minutes, have a minute for every goal and belong to a competition where at
// least 90 % of the matches read with a goal (after the filters, rated or
// skipped) have one.
Calibration calibrate(const Ranking& ranking, const std::vector<MatchRecord>& matches);

}  // namespace napinavost::ranking
