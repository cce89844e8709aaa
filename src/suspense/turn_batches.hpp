#pragma once

// The suspense index's working state, kept apart from its interface.
#include <array>
#include <cstddef>
#include <cstdint>

namespace napinavost::detail {

// A score in one word: the first team's goals in the low half, the second
// team's in the high half. A goal is then one addition, with no branch.
using PackedScore = std::uint64_t;

// The path of a match as its goals arrive, and the turns on it that may be
// corners of the hull. Only a point where the path turns can be one, and only
// on one side: across-then-up on the lower right, up-then-across on the upper
// left. Such turns are collected without branching on the goals, and wait in
// a batch per side until the owner merges the batches into the sides.
struct TurnBatches {
    // Turns wait in a batch of this many before they are thinned and merged:
    // large enough that the merge's fixed cost is spread thin, small enough
    // that both batches stay in the first-level cache (2 x 4 KiB).
    static constexpr std::size_t batch = 512;
    // Room for a block's 33 turns a side, one taken back, and one written past them.
    static constexpr std::size_t batch_room = batch + 33 + 1;

    // The direction of the latest goal; its value is the goal code it came from.
    enum class Step : std::uint8_t { across = 0, up = 1, none = 2 };

    void restart();
    void add_goals(bool code, std::int64_t times);
    // At most 64 goals, one per bit of `codes`, lowest first.
    void add_block(std::uint64_t codes, int count);
    bool full() const { return lower_right_size >= batch || upper_left_size >= batch; }

    PackedScore score = 0;
    Step last_step = Step::none;
    // Turns waiting in each side's batch: also the next free slot there.
    std::uint32_t lower_right_size = 0;
    std::uint32_t upper_left_size = 0;
    std::array<PackedScore, batch_room> lower_right{};
    std::array<PackedScore, batch_room> upper_left{};
    // The score where the latest block stopped with its last turn on each side
    // still waiting, at the end of its batch, for the next block to judge; the
    // next block takes them back only if the score is still this one, which
    // none_waiting never is. Then the three runs that end at the latest
    // changes, oldest first, and the goals since the latest change, for that
    // block to go on from.
    static constexpr PackedScore none_waiting = ~PackedScore{0};
    PackedScore waiting_turns_at = none_waiting;
    std::uint32_t latest_runs[3] = {};
    std::uint32_t goals_since_change = 0;
    // The latest block's changes after a spare entry, kept so that every entry read holds a number.
    std::array<std::uint8_t, 1 + 64 + 8> change_positions{};
    // A merge's offsets, with room for the corner before them and four times the score after.
    std::array<std::uint32_t, batch_room + 5> near_turns{};
    std::array<std::uint32_t, batch_room + 5> near_kept{};

  private:
    template <bool starts_up>
    void walk_changes(std::uint64_t changes, std::uint32_t count, std::uint32_t change_count);
    void walk_in_steps(std::uint64_t changes, std::uint32_t count, bool starts_up);
};

}  // namespace napinavost::detail
