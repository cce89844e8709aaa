#include "suspense/suspense_index.hpp"

#include <algorithm>
#include <bit>

namespace napinavost {

namespace detail {

// The batches keep their contents: only the sizes say which entries count.
void TurnBatches::restart() {
    score = 0;
    last_step = Step::none;
    lower_right_size = 0;
    upper_left_size = 0;
    waiting_turns_at = none_waiting;
}

void TurnBatches::add_goals(bool code, std::int64_t times) {
    const std::uint32_t up = code;
    // Always written, kept only when the goal makes a turn there.
    lower_right[lower_right_size] = score;
    upper_left[upper_left_size] = score;
    lower_right_size += static_cast<std::uint32_t>(last_step == Step::across) & up;
    upper_left_size += static_cast<std::uint32_t>(last_step == Step::up) & (up ^ 1);
    last_step = static_cast<Step>(up);
    score += static_cast<PackedScore>(times) << (32 * up);
}

// A turn is where a goal's bit differs from the one before it. Walking from
// one such change to the next, the goals between all go the same way, so the
// score at each turn follows from the distance alone; the goals in between
// cost nothing, and everything per turn is 32-bit arithmetic.
void TurnBatches::add_block(std::uint64_t codes, int count) {
    const std::uint64_t in_block =
        count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
    codes &= in_block;
    // Before the first goal of a match there is no direction to turn from.
    const std::uint64_t before =
        last_step == Step::none ? (codes & 1) : static_cast<std::uint64_t>(last_step);
    const std::uint64_t changes = (codes ^ ((codes << 1) | before)) & in_block;
    if (before == 0) {
        walk_changes<false>(changes, static_cast<std::uint32_t>(count));
    } else {
        walk_changes<true>(changes, static_cast<std::uint32_t>(count));
    }
}

// Changes alternate: one that ends a run in the direction the block starts
// in (call it x), then one that ends a run the other way (y), and so on.
// Walking them in such pairs fixes which score each run adds to and which
// side each turn lies on: across then up turns on the lower right, up then
// across on the upper left.
//
// A turn's neighbours on its own side are the changes two before and two
// after it, and whether it turns the side's way follows from the four runs
// between them: with runs a, b before it and c, d after, it does when
// b * c > a * d. A turn that does not is no corner and never reaches the
// batch. The latest turn on each side is kept for now, and the next block
// takes it back to judge it, unless anything else came in between; the first
// two turns after the start or after anything else have no neighbours before
// them to be judged by and are kept.
template <bool starts_up>
void TurnBatches::walk_changes(std::uint64_t changes, std::uint32_t count) {
    std::uint32_t first = static_cast<std::uint32_t>(score);
    std::uint32_t second = static_cast<std::uint32_t>(score >> 32);
    std::uint32_t& x_score = starts_up ? second : first;
    std::uint32_t& y_score = starts_up ? first : second;
    PackedScore* const x_batch = starts_up ? upper_left.data() : lower_right.data();
    PackedScore* const y_batch = starts_up ? lower_right.data() : upper_left.data();
    std::uint32_t& x_batch_size = starts_up ? upper_left_size : lower_right_size;
    std::uint32_t& y_batch_size = starts_up ? lower_right_size : upper_left_size;
    const auto current_score = [&] { return PackedScore{first} | (PackedScore{second} << 32); };
    // Runs are counted from the latest change, which may lie in an earlier
    // block; the score is taken back there too.
    const bool continues_last_block = score == waiting_turns_at;
    if (!continues_last_block) goals_since_change = 0;
    std::uint32_t latest_change = 0 - goals_since_change;
    x_score -= goals_since_change;
    // The changes in machine words: a 32-bit processor takes several
    // instructions for each operation on 64 bits, so there they are walked
    // as two halves.
    using Word = std::uintptr_t;
    constexpr std::uint32_t word_bits = sizeof(Word) * 8;
    Word low = static_cast<Word>(changes);
    Word high = word_bits < 64 ? static_cast<Word>(changes >> (word_bits % 64)) : 0;
    std::uint32_t word_start = 0;
    const auto next_run = [&] {
        if constexpr (word_bits < 64) {
            if (low == 0) {
                low = high;
                high = 0;
                word_start = word_bits;
            }
        }
        const auto change = word_start + static_cast<std::uint32_t>(std::countr_zero(low));
        low &= low - 1;
        const std::uint32_t run = change - latest_change;
        latest_change = change;
        return run;
    };
    const auto changes_left = [&] { return (low | high) != 0; };
    // Runs reach 2^31 - 1 goals; their products need 64 bits.
    const auto turns_its_way = [](std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                  std::uint32_t d) {
        return static_cast<std::uint32_t>(std::uint64_t{b} * c > std::uint64_t{a} * d);
    };

    // The next free slot in each side's batch, and the latest turn on each
    // side, which the next change on that side judges.
    std::uint32_t x_free = x_batch_size;
    std::uint32_t y_free = y_batch_size;
    PackedScore x_unjudged = 0;
    PackedScore y_unjudged = 0;
    // The three latest runs, newest first; the newest ends at a y change.
    std::uint32_t newest_run = latest_runs[0];
    std::uint32_t middle_run = latest_runs[1];
    std::uint32_t oldest_run = latest_runs[2];
    bool ends_on_x = false;
    // Whether this block's latest turns wait for the next block to judge them.
    bool latest_turns_wait = true;
    if (continues_last_block) {
        x_unjudged = x_batch[--x_free];
        y_unjudged = y_batch[--y_free];
    } else {
        int change_count = 0;
        for (std::uint64_t rest = changes; rest != 0 && change_count < 4; rest &= rest - 1) {
            ++change_count;
        }
        if (change_count < 4) {
            // Too few changes to judge any turn by: all of them are kept.
            for (int k = 0; k < change_count; ++k) {
                if (k % 2 == 0) {
                    x_score += next_run();
                    x_batch[x_free++] = current_score();
                } else {
                    y_score += next_run();
                    y_batch[y_free++] = current_score();
                }
            }
            ends_on_x = change_count % 2 == 1;
            latest_turns_wait = false;
        } else {
            // The first two changes only start the history; the next two keep
            // the first two turns.
            x_score += next_run();
            x_unjudged = current_score();
            oldest_run = next_run();
            y_score += oldest_run;
            y_unjudged = current_score();
            middle_run = next_run();
            x_score += middle_run;
            x_batch[x_free++] = x_unjudged;
            x_unjudged = current_score();
            newest_run = next_run();
            y_score += newest_run;
            y_batch[y_free++] = y_unjudged;
            y_unjudged = current_score();
        }
    }
    if (latest_turns_wait) {
        while (changes_left()) {
            const std::uint32_t x_run = next_run();
            x_score += x_run;
            x_batch[x_free] = x_unjudged;
            x_free += turns_its_way(oldest_run, middle_run, newest_run, x_run);
            x_unjudged = current_score();
            if (!changes_left()) {
                oldest_run = middle_run;
                middle_run = newest_run;
                newest_run = x_run;
                ends_on_x = true;
                break;
            }
            const std::uint32_t y_run = next_run();
            y_score += y_run;
            y_batch[y_free] = y_unjudged;
            y_free += turns_its_way(middle_run, newest_run, x_run, y_run);
            y_unjudged = current_score();
            oldest_run = newest_run;
            middle_run = x_run;
            newest_run = y_run;
        }
        x_batch[x_free++] = x_unjudged;
        y_batch[y_free++] = y_unjudged;
        latest_runs[0] = newest_run;
        latest_runs[1] = middle_run;
        latest_runs[2] = oldest_run;
    }
    x_batch_size = x_free;
    y_batch_size = y_free;
    goals_since_change = count - latest_change;
    (ends_on_x ? y_score : x_score) += goals_since_change;
    score = current_score();
    last_step = static_cast<Step>(ends_on_x != starts_up);
    waiting_turns_at = latest_turns_wait ? score : none_waiting;
}

}  // namespace detail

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
// turn. Coordinates are taken from `before`, in `Number`: every turn lies
// between `before` and `after`.
template <int side, typename Number>
std::size_t drop_inner_turns(PackedScore* turns, std::size_t count, ScorePoint before,
                             ScorePoint after) {
    const auto across = [&](PackedScore turn) { return Number{unpack(turn).first} - before.first; };
    const auto up = [&](PackedScore turn) { return Number{unpack(turn).second} - before.second; };
    for (;;) {
        turns[count] = static_cast<std::uint32_t>(after.first) |
                       (PackedScore{static_cast<std::uint32_t>(after.second)} << 32);
        std::size_t kept = 0;
        Number previous_first = 0, previous_second = 0;
        PackedScore turn = turns[0];
        Number turn_first = across(turn), turn_second = up(turn);
        for (std::size_t i = 0; i < count; ++i) {
            const PackedScore next = turns[i + 1];
            const Number next_first = across(next), next_second = up(next);
            const Number turning = (next_first - previous_first) * (next_second - turn_second) -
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

template <int side>
void merge(Side& corners, PackedScore* turns, std::size_t count, ScorePoint after) {
    if (count == 0) return;
    const ScorePoint before = corners.back().point;
    // Within 2^15 of `before` every product fits in 32 bits, which a 32-bit
    // processor multiplies in one instruction instead of several.
    constexpr std::int32_t near = 1 << 15;
    if (after.first - before.first < near && after.second - before.second < near) {
        count = drop_inner_turns<side, std::int32_t>(turns, count, before, after);
    } else {
        count = drop_inner_turns<side, std::int64_t>(turns, count, before, after);
    }
    for (std::size_t i = 0; i < count; ++i) extend(corners, unpack(turns[i]), side);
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
    merge<lower_right_side>(lower_right_, turns_.lower_right.data(), turns_.lower_right_size, now);
    merge<upper_left_side>(upper_left_, turns_.upper_left.data(), turns_.upper_left_size, now);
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
