#pragma once

#include "ranking/match_record.hpp"

namespace napinavost::ranking {

// What a match's data told of its score and its goals, before its faults are weighed.
struct MatchFacts {
    bool has_score = false;
    bool has_lists = false;  // whether the data lists the goals
    bool goal_without_time = false;
    int listed1 = 0;  // the goals listed for each team
    int listed2 = 0;
};

// Notes the faults the facts show, by precedence. A match whose goals are not
// listed and that has no fault gets its goals from a one-sided score.
void judge_match(MatchRecord& match, const MatchFacts& facts, TextStore& text);

}  // namespace napinavost::ranking
