/*
 * Turns what a match's data showed into faults noted on its record, then gives goals from the
 * score to an unfaulted match that lists none.
 */
#include "ranking/reading/judge.hpp"

namespace napinavost::ranking {

void judge_match(MatchRecord& match, const MatchFacts& facts, TextStore& text) {
    if (!facts.has_score) note_fault(match, SkipReason::no_score);
    if (!facts.has_lists) {
        // Unlisted goals can only be ordered when one side scored, as in 2-0; in 2-1 no order
        // follows.
        if (match.score1 > 0 && match.score2 > 0) note_fault(match, SkipReason::no_goal_order);
    } else if (facts.listed1 != match.score1 || facts.listed2 != match.score2) {
        note_fault(match, SkipReason::goals_do_not_match_score);
    }
    if (facts.goal_without_time) note_fault(match, SkipReason::goal_without_time);
    if (!match.skipped && !facts.has_lists) goals_from_score(match, text);
}

}  // namespace napinavost::ranking
