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

// The goals each team scores per 90 minutes in the in-play model.
struct Rates {
    double team1 = 1.35;
    double team2 = 1.35;

    friend bool operator==(const Rates&, const Rates&) = default;
};
// Both teams alike, with no home advantage and no team strength.
constexpr Rates equal_rates{};

// How the course of a match played out, by an in-play model of the outcome:
// the teams score as independent Poisson processes at their rates, equal
// (1.35 goals per 90 minutes each) or from their strength (see strength.hpp),
// any other rates taken within the bounds strength.hpp sets them.
// Worked out and kept in double precision; six significant digits are
// shown, rounded from the double.
struct Measures {
    double suspense = 0;  // what was at stake, minute by minute
    double surprise = 0;  // how far the chances moved
    double comeback = 0;  // 1 / the lowest chance the final result had, at most 100
    // 1 / the kick-off chance of the final result, at most 100; with the
    // kick-off chances, known for every rated match.
    double upset = 0;
    Chances kickoff;
    // The number of goals that put a team ahead when the other team held the
    // last lead; it needs only the goal order, so every rated match has it.
    std::uint16_t lead_changes = 0;
    // Whether every goal's minute is known, which the first three need.
    bool known = false;
};

// How many minutes the match lasted: 120 after extra time (known from the
// score, or from a goal after the 90th minute), else 90.
int match_minutes(const MatchRecord& match);

// The chances at the end of each minute t = 0..T, from the margin the goals
// of minutes 1..t gave; at T the result itself. Nothing when a goal's minute
// is not known.
std::optional<std::vector<Chances>> chance_course(const MatchRecord& match,
                                                  Rates rates = equal_rates);

// The chances when team1 leads by `margin` with `minutes_left` to play.
Chances chances(int margin, int minutes_left, Rates rates = equal_rates);

Measures match_measures(const MatchRecord& match, Rates rates = equal_rates);

}  // namespace napinavost::ranking
