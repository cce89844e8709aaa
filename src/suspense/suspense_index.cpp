// The hull merge: the batches' turns thinned and merged into the two sides of the hull.
#include "suspense/suspense_index.hpp"

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace napinavost {

namespace {

using detail::PackedScore;

ScorePoint unpack(PackedScore score) {
    return {static_cast<std::int32_t>(score & 0xffffffffu), static_cast<std::int32_t>(score >> 32)};
}

// Which turns a side keeps: +1 counter-clockwise (lower right), -1 clockwise.
constexpr int lower_right_side = +1;
constexpr int upper_left_side = -1;

using Side = std::vector<HullCorner>;

// Twice the signed area of the triangle origin, a, b: what an edge a -> b adds to a side.
std::int64_t edge_area(ScorePoint a, ScorePoint b) {
    return std::int64_t{a.first} * b.second - std::int64_t{b.first} * a.second;
}

// How many corners stay when `next` follows them: a corner that does not turn
// the side's way, points on a line included, adds nothing to the hull.
std::size_t corners_kept(const Side& corners, ScorePoint next, int side) {
    std::size_t kept = corners.size();
    while (kept > 1 &&
           side * orientation(corners[kept - 2].point, corners[kept - 1].point, next) <= 0) {
        --kept;
    }
    return kept;
}

void extend(Side& corners, ScorePoint next, int side) {
    corners.resize(corners_kept(corners, next, side));
    const HullCorner& last = corners.back();
    corners.push_back({next, last.doubled_area + edge_area(last.point, next)});
}

// Twice the area the side sweeps once it is closed by `end`.
std::int64_t closed_area(const Side& corners, ScorePoint end, int side) {
    const HullCorner& last = corners[corners_kept(corners, end, side) - 1];
    return last.doubled_area + edge_area(last.point, end);
}

// Drops the turns that lie on the wrong side of their neighbours, or on their
// line: such a point is no corner of any hull that holds the neighbours too.
// Each pass compares with the neighbours as they stood before it, which keeps
// the loop free of branches and of dependencies between its steps. Passes go
// on while they drop more than an eighth of the turns: past that, the merge
// below, which drops the rest anyway, is cheaper than another whole pass.
// `turns` has room for one more entry, where `after` stands in for the next
// turn. Coordinates are taken from `before`: every turn lies between `before`
// and `after`.
template <int side>
std::size_t drop_far_turns(PackedScore* turns, std::size_t count, ScorePoint before,
                           ScorePoint after) {
    const auto across = [&](PackedScore turn) {
        return std::int64_t{unpack(turn).first} - before.first;
    };
    const auto up = [&](PackedScore turn) {
        return std::int64_t{unpack(turn).second} - before.second;
    };
    for (;;) {
        turns[count] = static_cast<std::uint32_t>(after.first) |
                       (PackedScore{static_cast<std::uint32_t>(after.second)} << 32);
        std::size_t kept = 0;
        std::int64_t previous_first = 0, previous_second = 0;
        PackedScore turn = turns[0];
        std::int64_t turn_first = across(turn), turn_second = up(turn);
        for (std::size_t i = 0; i < count; ++i) {
            const PackedScore next = turns[i + 1];
            const std::int64_t next_first = across(next), next_second = up(next);
            const std::int64_t turning =
                (next_first - previous_first) * (next_second - turn_second) -
                (next_first - turn_first) * (next_second - previous_second);
            turns[kept] = turn;
            kept += side * turning > 0;
            previous_first = turn_first;
            previous_second = turn_second;
            turn = next;
            turn_first = next_first;
            turn_second = next_second;
        }
        const bool few_dropped = count - kept <= count / 8;
        count = kept;
        if (few_dropped) return count;
    }
}

// The same passes on offsets from `before` packed in 16-bit halves, four turns
// per multiply-add; they go from `from` to `to` and back, left in `from`.
template <int side>
std::size_t drop_near_turns(const PackedScore* turns, std::size_t count, ScorePoint before,
                            ScorePoint after, std::uint32_t*& from, std::uint32_t*& to) {
    const auto offset = [&](ScorePoint turn) {
        return static_cast<std::uint32_t>(turn.first - before.first) |
               (static_cast<std::uint32_t>(turn.second - before.second) << 16);
    };
    const __m128i end = _mm_set1_epi32(static_cast<std::int32_t>(offset(after)));
    from[0] = 0;
    to[0] = 0;
    for (std::size_t i = 0; i < count; ++i) from[i + 1] = offset(unpack(turns[i]));
    // u.across * v.up - u.up * v.across, from u with its up negated and v swapped.
    const __m128i up_half = _mm_set1_epi32(static_cast<std::int32_t>(0xffff0000u));
    const __m128i zero = _mm_setzero_si128();
    const auto four_turns = [](const std::uint32_t* offsets) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(offsets));
    };
    for (;;) {
        // After the last turn four times, so that the last step needs no care.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(from + count + 1), end);
        std::uint32_t* kept = to + 1;
        for (std::size_t i = 1; i <= count; i += 4) {
            const __m128i next = four_turns(from + i + 1);
            const __m128i u = _mm_sub_epi16(next, four_turns(from + i - 1));
            const __m128i v = _mm_sub_epi16(next, four_turns(from + i));
            const __m128i u_up_negated = _mm_sub_epi16(_mm_xor_si128(u, up_half), up_half);
            const __m128i v_swapped = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xb1), 0xb1);
            const __m128i turning = _mm_madd_epi16(u_up_negated, v_swapped);
            const __m128i its_way =
                side > 0 ? _mm_cmpgt_epi32(turning, zero) : _mm_cmpgt_epi32(zero, turning);
            const auto mask =
                static_cast<std::uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(its_way)));
            for (std::uint32_t j = 0; j < 4; ++j) {
                *kept = from[i + j];
                kept += (mask >> j) & 1;
            }
        }
        const auto left = static_cast<std::size_t>(kept - (to + 1));
        const bool few_dropped = count - left <= count / 8;
        count = left;
        std::swap(from, to);
        if (few_dropped) return count;
    }
}

template <int side>
void merge(Side& corners, PackedScore* turns, std::size_t count, ScorePoint after,
           std::uint32_t* from, std::uint32_t* to) {
    if (count == 0) return;
    const ScorePoint before = corners.back().point;
    // Offsets below 2^15 fit the signed 16-bit halves that the near passes multiply.
    constexpr std::int32_t near = 1 << 15;
    if (after.first - before.first < near && after.second - before.second < near) {
        count = drop_near_turns<side>(turns, count, before, after, from, to);
        for (std::size_t i = 1; i <= count; ++i) {
            const ScorePoint turn{before.first + static_cast<std::int32_t>(from[i] & 0xffff),
                                  before.second + static_cast<std::int32_t>(from[i] >> 16)};
            extend(corners, turn, side);
        }
    } else {
        count = drop_far_turns<side>(turns, count, before, after);
        for (std::size_t i = 0; i < count; ++i) extend(corners, unpack(turns[i]), side);
    }
}

void start(Side& corners, std::size_t capacity) {
    corners.clear();
    corners.reserve(capacity);
    corners.push_back(HullCorner{});
}

}  // namespace

std::int64_t orientation(ScorePoint a, ScorePoint b, ScorePoint c) {
    return (std::int64_t{c.first} - a.first) * (std::int64_t{c.second} - b.second) -
           (std::int64_t{c.first} - b.first) * (std::int64_t{c.second} - a.second);
}

void SuspenseIndex::begin(std::int32_t count) {
    // A short match never has more corners than goals; long ones grow on demand.
    const auto capacity = static_cast<std::size_t>(std::clamp<std::int64_t>(count + 1LL, 1, 64));
    turns_.restart();
    start(lower_right_, capacity);
    start(upper_left_, capacity);
    finished_score_ = {};
    doubled_area_ = 0;
}

void SuspenseIndex::add_goals(bool code, std::int64_t times) {
    if (times <= 0) return;
    turns_.add_goals(code, times);
    if (turns_.full()) merge_turns();
}

void SuspenseIndex::add_goal_block(std::uint64_t codes, int count) {
    if (count <= 0) return;
    turns_.add_block(codes, count);
    if (turns_.full()) merge_turns();
}

ScorePoint SuspenseIndex::score() const { return unpack(turns_.score); }

// A merge takes the waiting turns along with the rest: the next block starts afresh.
void SuspenseIndex::merge_turns() {
    const ScorePoint now = score();
    std::uint32_t* const from = turns_.near_turns.data();
    std::uint32_t* const to = turns_.near_kept.data();
    merge<lower_right_side>(lower_right_, turns_.lower_right.data(), turns_.lower_right_size, now,
                            from, to);
    merge<upper_left_side>(upper_left_, turns_.upper_left.data(), turns_.upper_left_size, now, from,
                           to);
    turns_.lower_right_size = 0;
    turns_.upper_left_size = 0;
    turns_.waiting_turns_at = detail::TurnBatches::none_waiting;
}

float SuspenseIndex::finish() {
    merge_turns();
    const ScorePoint end = score();
    finished_score_ = end;
    doubled_area_ = closed_area(lower_right_, end, lower_right_side) -
                    closed_area(upper_left_, end, upper_left_side);
    const std::int64_t first_squared = std::int64_t{end.first} * end.first;
    const std::int64_t second_squared = std::int64_t{end.second} * end.second;
    const std::int64_t normaliser = std::max(first_squared, second_squared);
    // A match without goals encloses nothing.
    if (normaliser == 0) return 0.0f;
    return static_cast<float>(static_cast<double>(doubled_area_) / 2.0 /
                              static_cast<double>(normaliser));
}

std::vector<ScorePoint> SuspenseIndex::corners() const {
    const ScorePoint end = finished_score_;
    std::vector<ScorePoint> points;
    const std::size_t lower = corners_kept(lower_right_, end, lower_right_side);
    const std::size_t upper = corners_kept(upper_left_, end, upper_left_side);
    points.reserve(lower + upper + 1);
    for (std::size_t i = 0; i < lower; ++i) points.push_back(lower_right_[i].point);
    if (end != ScorePoint{}) points.push_back(end);
    // The upper left side runs from the origin too; walk it back, origin excluded.
    for (std::size_t i = upper; i-- > 1;) points.push_back(upper_left_[i].point);
    return points;
}

}  // namespace napinavost
