#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ranking/match_record.hpp"

namespace napinavost::ranking {

// The chances of the three results at some moment of a match.
struct Chances {
    double team1 = 0;  // team1 wins
    double draw = 0;
    double team2 = 0;  // team2 wins
};

// How the course of a match played out from an even start, by an in-play
// model of the outcome: both teams score as independent Poisson processes of
// 1.35 goals per 90 minutes each, with no home advantage and no team strength.
// Worked out and kept in double precision; six significant digits are
// shown, rounded from the double.
struct Measures {
    double suspense = 0;  // what was at stake, minute by minute
    double surprise = 0;  // how far the chances moved
    double comeback = 0;  // 1 / the lowest chance the final result had, at most 100
    // The number of goals that put a team ahead when the other team held the
    // last lead; it needs only the goal order, so every rated match has it.
    std::uint16_t lead_changes = 0;
    // Whether every goal's minute is known, which the other three need.
    bool known = false;
};

// The goals per team and minute per team in the model.
constexpr double goals_per_minute = 1.35 / 90;

// How many minutes the match lasted: 120 after extra time (known from the
// score, or from a goal after the 90th minute), else 90.
int match_minutes(const MatchRecord& match);

// The chances at the end of each minute t = 0..T, from the margin the goals
// of minutes 1..t gave; at T the result itself. Nothing when a goal's minute
// is not known.
std::optional<std::vector<Chances>> chance_course(const MatchRecord& match);

// The chances when team1 leads by `margin` with `minutes_left` to play.
Chances chances(int margin, int minutes_left);

Measures match_measures(const MatchRecord& match);

}  // namespace napinavost::ranking
