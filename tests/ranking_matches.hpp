#pragma once

#include <string>

#include "ranking/match_record.hpp"
#include "ranking_fixtures.hpp"

namespace napinavost::test_support {

// A match of these goals, "0" for team1's and "1" for team2's, its score theirs.
inline ranking::MatchRecord match(std::string date, std::string team1, std::string team2,
                                  const std::string& codes) {
    using namespace ranking;
    MatchRecord m;
    m.date = test_support::kept_text().keep(date);
    m.team1 = test_support::kept_text().name(team1);
    m.team2 = test_support::kept_text().name(team2);
    for (char code : codes) {
        Goal goal;
        goal.second_team = code == '1';
        m.goals.push_back(goal);
        (goal.second_team ? m.score2 : m.score1) += 1;
    }
    return m;
}

}  // namespace napinavost::test_support
