#pragma once

#include <cstdint>
#include <vector>

#include "suspense/turn_batches.hpp"

namespace napinavost {

// The score after some goal: first team's goals across, second team's goals up.
struct ScorePoint {
    std::int32_t first = 0;
    std::int32_t second = 0;

    friend bool operator==(const ScorePoint&, const ScorePoint&) = default;
};

// Twice the signed area of the triangle a, b, c: positive for a counter-clockwise turn.
// Computed in 64 bits so that coordinates up to 2^31 - 1 never overflow.
std::int64_t orientation(ScorePoint a, ScorePoint b, ScorePoint c);

// A corner of one side of the hull, with twice the signed area that the side
// sweeps, as seen from the origin, from its start up to this corner.
struct HullCorner {
    ScorePoint point;
    std::int64_t doubled_area = 0;
};

// Suspense of one match, built while its goals arrive. Memory grows with the
// hull's corners, never with the number of goals. A match may have up to
// 2^31 - 1 goals.
class SuspenseIndex {
  public:
    void begin(std::int32_t count);
    // code: false when the first team scored, true when the second did.
    void add_goal(bool code) { add_goals(code, 1); }
    // Same as add_goal(code) repeated `times` times, in one step.
    void add_goals(bool code, std::int64_t times);
    // Same as add_goal for each of the `count` (at most 64) lowest bits of
    // `codes`, lowest first.
    void add_goal_block(std::uint64_t codes, int count);
    // The index of the goals so far. More goals may follow; finish again then.
    float finish();

    ScorePoint score() const;

    // Twice the area of the hull of the path, exactly, as of the last finish().
    std::int64_t doubled_area() const { return doubled_area_; }
    // The hull's corners as of the last finish(), each once, counter-clockwise
    // from 0:0: the lower right side up to the final score, then the upper left
    // side back. No point between two corners on a straight side is one. A
    // match without goals gives 0:0 alone; one whose points lie on one line
    // gives its two ends.
    std::vector<ScorePoint> corners() const;

  private:
    void merge_turns();

    detail::TurnBatches turns_;
    // Each side from the origin towards the current score, which always
    // closes it and is not stored.
    std::vector<HullCorner> lower_right_{HullCorner{}};
    std::vector<HullCorner> upper_left_{HullCorner{}};
    ScorePoint finished_score_;
    std::int64_t doubled_area_ = 0;
};

}  // namespace napinavost
