// The block walk: goals in, turns that may be corners out, waiting in a batch per side.
#include "suspense/turn_batches.hpp"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace napinavost::detail {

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

namespace {

// A byte's set bits, lowest first, one per byte of `positions`, and how many.
struct SetBits {
    std::uint64_t positions = 0;
    std::uint32_t count = 0;
};

constexpr std::array<SetBits, 256> set_bits = [] {
    std::array<SetBits, 256> table{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::array<std::uint8_t, 8> positions{};
        for (std::uint8_t bit = 0; bit < 8; ++bit) {
            if ((byte >> bit) & 1) positions[table[byte].count++] = bit;
        }
        table[byte].positions = std::bit_cast<std::uint64_t>(positions);
    }
    return table;
}();

// Moves every byte's position on by 8 alike, whichever order memory holds them in.
constexpr std::uint64_t every_byte_8 = 0x0808080808080808;

// Two plain stores: building the 64-bit value first costs a 32-bit processor more.
void put(PackedScore* slot, std::uint32_t first, std::uint32_t second) {
    constexpr bool low_half_first = std::endian::native == std::endian::little;
    auto* const bytes = reinterpret_cast<unsigned char*>(slot);
    std::memcpy(bytes + (low_half_first ? 0 : 4), &first, sizeof first);
    std::memcpy(bytes + (low_half_first ? 4 : 0), &second, sizeof second);
}

// How many bits of a word are set: std::popcount calls a library routine where
// the processor has no instruction for it, as the Windows build's has not.
std::uint32_t set_bit_count(std::uint64_t bits) {
    bits -= (bits >> 1) & 0x5555555555555555;
    bits = (bits & 0x3333333333333333) + ((bits >> 2) & 0x3333333333333333);
    bits = (bits + (bits >> 4)) & 0x0f0f0f0f0f0f0f0f;
    return static_cast<std::uint32_t>((bits * 0x0101010101010101) >> 56);
}

// Whether the turn between runs a, b and c, d turns its side's way, b * c > a * d: runs reach
// 2^31 - 1 goals, and their products need 64 bits.
bool turns_its_way(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    return std::uint64_t{b} * c > std::uint64_t{a} * d;
}

// An x turn (ending a run the way the block starts) and the next y turn per
// step: the loop then holds just five values, which 32-bit registers can.
// Returns the score after the block, `since_latest` goals past its latest turn.
template <bool starts_up>
PackedScore store_turns(const std::uint32_t* runs, const std::uint32_t* kept, std::uint32_t changes,
                        PackedScore score, std::uint32_t since_change, std::uint32_t since_latest,
                        PackedScore*& x_free, PackedScore*& y_free) {
    const auto first = static_cast<std::uint32_t>(score);
    const auto second = static_cast<std::uint32_t>(score >> 32);
    // Where the run before the latest change began: x the way the block starts, y the other.
    std::uint32_t x = (starts_up ? second : first) - since_change - runs[1];
    std::uint32_t y = (starts_up ? first : second) - runs[2];
    const auto put_point = [&](PackedScore* slot) {
        starts_up ? put(slot, y, x) : put(slot, x, y);
    };
    PackedScore* x_slot = x_free;
    PackedScore* y_slot = y_free;
    std::uint32_t i = 0;
    // Every turn is written; only a kept one moves its side's slot on.
    for (; i + 1 < changes; i += 2) {
        x += runs[i + 1];
        put_point(x_slot);
        x_slot += kept[i];
        y += runs[i + 2];
        put_point(y_slot);
        y_slot += kept[i + 1];
    }
    // The latest turn of each side waits; with an even count the last run is empty.
    const std::uint32_t odd = changes % 2;
    x += runs[i + 1];
    put_point(x_slot);
    x_slot += kept[i];
    y += runs[i + 2];
    put_point(y_slot++);
    x += runs[i + 3];
    put_point(x_slot);
    x_slot += odd;
    x_free = x_slot;
    y_free = y_slot;
    // After an x turn the path goes the y way; no branch on which.
    x += since_latest & (odd - 1);
    y += since_latest & (0 - odd);
    return starts_up ? PackedScore{y} | (PackedScore{x} << 32)
                     : PackedScore{x} | (PackedScore{y} << 32);
}

}  // namespace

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
void TurnBatches::walk_changes(std::uint64_t changes, std::uint32_t count,
                               std::uint32_t change_count) {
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

    // The next free slot in each side's batch, and the latest turn on each
    // side, which the next change on that side judges.
    std::uint32_t x_free = x_batch_size;
    std::uint32_t y_free = y_batch_size;
    PackedScore x_unjudged = 0;
    PackedScore y_unjudged = 0;
    // The three latest runs, oldest first; the newest ends at a y change.
    std::uint32_t oldest_run = latest_runs[0];
    std::uint32_t middle_run = latest_runs[1];
    std::uint32_t newest_run = latest_runs[2];
    bool ends_on_x = false;
    // Whether this block's latest turns wait for the next block to judge them.
    bool latest_turns_wait = true;
    if (continues_last_block) {
        x_unjudged = x_batch[--x_free];
        y_unjudged = y_batch[--y_free];
    } else {
        if (change_count < 4) {
            // Too few changes to judge any turn by: all of them are kept.
            for (std::uint32_t k = 0; k < change_count; ++k) {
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
        latest_runs[0] = oldest_run;
        latest_runs[1] = middle_run;
        latest_runs[2] = newest_run;
    }
    x_batch_size = x_free;
    y_batch_size = y_free;
    goals_since_change = count - latest_change;
    (ends_on_x ? y_score : x_score) += goals_since_change;
    score = current_score();
    last_step = static_cast<Step>(ends_on_x != starts_up);
    waiting_turns_at = latest_turns_wait ? score : none_waiting;
}

// The same judgement in steps that each cover the whole block, so that no
// loop holds more values than a 32-bit processor has registers.
void TurnBatches::walk_in_steps(std::uint64_t changes, std::uint32_t count, bool starts_up) {
    // Three runs before the block's, and room after them for the steps that read and write ahead.
    std::uint32_t runs[3 + 64 + 16];
    std::uint32_t kept[64 + 3];
    std::uint32_t since_change = 0;
    if (score == waiting_turns_at) {
        runs[0] = latest_runs[0];
        runs[1] = latest_runs[1];
        runs[2] = latest_runs[2];
        since_change = goals_since_change;
        --lower_right_size;
        --upper_left_size;
    } else {
        // Stand-ins at the point one goal back: among two changes or more they keep the
        // first turns, never themselves.
        runs[0] = runs[1] = runs[2] = 0;
        since_change = last_step != Step::none;
    }

    // A byte at a time from a table: no branch on how many changes there are.
    std::uint8_t* const positions = change_positions.data() + 1;
    std::uint32_t change_count = 0;
    for (std::uint32_t byte = 0; byte < 8; ++byte) {
        const auto bits = static_cast<std::uint8_t>(changes >> (8 * byte));
        const std::uint64_t in_byte = set_bits[bits].positions + byte * every_byte_8;
        std::memcpy(positions + change_count, &in_byte, sizeof in_byte);
        change_count += set_bits[bits].count;
    }
    // The runs between them sixteen at a time, the first from the latest change before the block.
    const __m128i zero = _mm_setzero_si128();
    for (std::uint32_t i = 0; i < change_count; i += 16) {
        const __m128i run_bytes =
            _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(positions + i)),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(positions + i - 1)));
        const __m128i low = _mm_unpacklo_epi8(run_bytes, zero);
        const __m128i high = _mm_unpackhi_epi8(run_bytes, zero);
        const auto store = [&](std::uint32_t k, __m128i four_runs) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(runs + 3 + i + k), four_runs);
        };
        store(0, _mm_unpacklo_epi16(low, zero));
        store(4, _mm_unpackhi_epi16(low, zero));
        store(8, _mm_unpacklo_epi16(high, zero));
        store(12, _mm_unpackhi_epi16(high, zero));
    }
    runs[3] = positions[0] + since_change;
    const std::uint32_t latest_change = positions[change_count - 1];

    // 16-bit multiply-adds suffice within a block; only its first four turns see longer runs.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(runs + 3 + change_count), zero);
    const __m128i one = _mm_set1_epi32(1);
    const auto four_runs = [&](std::uint32_t k) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(runs + k));
    };
    for (std::uint32_t i = 0; i < change_count; i += 4) {
        const __m128i bc = _mm_madd_epi16(four_runs(i + 1), four_runs(i + 2));
        const __m128i ad = _mm_madd_epi16(four_runs(i), four_runs(i + 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(kept + i),
                         _mm_and_si128(_mm_cmpgt_epi32(bc, ad), one));
    }
    kept[change_count] = 1;
    if (((runs[0] | runs[1] | runs[2] | runs[3]) >> 15) != 0) {
        for (std::uint32_t i = 0; i < std::min(change_count, 4u); ++i) {
            kept[i] = turns_its_way(runs[i], runs[i + 1], runs[i + 2], runs[i + 3]);
        }
    }

    goals_since_change = count - latest_change;
    PackedScore* lower_right_free = lower_right.data() + lower_right_size;
    PackedScore* upper_left_free = upper_left.data() + upper_left_size;
    score = starts_up ? store_turns<true>(runs, kept, change_count, score, since_change,
                                          goals_since_change, upper_left_free, lower_right_free)
                      : store_turns<false>(runs, kept, change_count, score, since_change,
                                           goals_since_change, lower_right_free, upper_left_free);
    lower_right_size = static_cast<std::uint32_t>(lower_right_free - lower_right.data());
    upper_left_size = static_cast<std::uint32_t>(upper_left_free - upper_left.data());

    latest_runs[0] = runs[change_count];
    latest_runs[1] = runs[change_count + 1];
    latest_runs[2] = runs[change_count + 2];
    // After a turn on the lower right the path goes up, after one on the upper left across.
    const bool ends_up = starts_up != (change_count % 2 == 1);
    last_step = static_cast<Step>(ends_up);
    waiting_turns_at = score;
}

void TurnBatches::add_block(std::uint64_t codes, int count) {
    const std::uint64_t in_block =
        count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
    codes &= in_block;
    // Before the first goal of a match there is no direction to turn from.
    const std::uint64_t before =
        last_step == Step::none ? (codes & 1) : static_cast<std::uint64_t>(last_step);
    const std::uint64_t changes = (codes ^ ((codes << 1) | before)) & in_block;
    // A block without a change only lengthens the run it is in, which long streaks make common.
    if (changes == 0) {
        const bool continues_last_block = score == waiting_turns_at;
        score += PackedScore{static_cast<std::uint32_t>(count)} << (32 * before);
        last_step = static_cast<Step>(before);
        if (continues_last_block) {
            goals_since_change += static_cast<std::uint32_t>(count);
            waiting_turns_at = score;
        }
        return;
    }
    // The steps cost a block more to set up, and save a 32-bit processor more per change.
    constexpr std::uint32_t changes_for_steps = 16;
    // With one change, a stand-in would wait in a batch, where a point twice drops both.
    static_assert(changes_for_steps >= 2);
    const std::uint32_t change_count = set_bit_count(changes);
    if (change_count >= changes_for_steps) {
        walk_in_steps(changes, static_cast<std::uint32_t>(count), before != 0);
    } else if (before == 0) {
        walk_changes<false>(changes, static_cast<std::uint32_t>(count), change_count);
    } else {
        walk_changes<true>(changes, static_cast<std::uint32_t>(count), change_count);
    }
}

}  // namespace napinavost::detail
