/*
 * Gives gtest a way to print a ScorePoint as "first,second" and builds a test match from a string
 * of goal codes. hostile holds the characters markup must escape.
 */
#pragma once

// Matches made from goal codes, for the tests of what the pictures and the report draw.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "ranking/match_record.hpp"
#include "ranking_fixtures.hpp"
#include "suspense/suspense_index.hpp"

namespace napinavost {

inline void PrintTo(const ScorePoint& point, std::ostream* out) {
    *out << point.first << "," << point.second;
}

namespace test_support {

inline const std::string hostile = "<script>&\"'";

// Each character is one goal at minute i + 1; '1' scores for the second team and any other
// character for the first, so "010" gives 2-1 with goals at minutes 1, 2 and 3.
inline ranking::MatchRecord match_of(const std::string& codes, std::string team1 = "Home",
                                     std::string team2 = "Away") {
    ranking::MatchRecord match;
    match.date = "2012-10-16";
    match.team1 = test_support::kept_text().name(team1);
    match.team2 = test_support::kept_text().name(team2);
    match.competition = "Test Cup";
    for (std::size_t i = 0; i < codes.size(); ++i) {
        ranking::Goal goal;
        goal.second_team = codes[i] == '1';
        goal.minute = static_cast<std::uint16_t>(i + 1);
        goal.scorer = test_support::kept_text().name("Scorer " + std::to_string(i));
        match.goals.push_back(goal);
        (goal.second_team ? match.score2 : match.score1) += 1;
    }
    return match;
}

}  // namespace test_support
}  // namespace napinavost
