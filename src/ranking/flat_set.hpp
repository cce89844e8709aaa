#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace napinavost::ranking {

// FNV-1a over the text's bytes, after `seed`: quick for the short names and
// dates the sets hold, and spread by the set itself.
inline std::uint64_t text_hash(std::string_view text, std::uint64_t seed = 0xCBF29CE484222325ull) {
    for (const char c : text) seed = (seed ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    return seed;
}

// A hash set of small values in one array, found by linear probing from the
// slot the hash's high bits name. Written here because neither platform's
// libraries offer one to both: Debian builds no abseil for MinGW, its Boost
// has no flat set yet, and the standard node-based set took 40 % longer and
// more memory on a large data set. It only grows: values are added, found,
// and replaced by an equal one, never removed.
template <typename Value, typename Hash, typename Equal>
struct FlatSet {
    // Where a value stands, or `end()` for none; a value may be replaced
    // through it by one that is equal to it.
    using iterator = Value*;

    explicit FlatSet(std::size_t expected = 0, Hash hash = {}, Equal equal = {})
        : hash(std::move(hash)), equal(std::move(equal)) {
        resize(expected);
    }

    static constexpr iterator end() { return nullptr; }
    std::size_t size() const { return count; }

    template <typename Key>
    iterator find(const Key& key) {
        const std::size_t at = slot_of(key);
        return at == absent ? end() : &slots[at];
    }
    template <typename Key>
    const Value* find(const Key& key) const {
        const std::size_t at = slot_of(key);
        return at == absent ? nullptr : &slots[at];
    }

    // The value's place and whether it was added; an equal value stays as it was.
    std::pair<iterator, bool> insert(const Value& value) {
        if ((count + 1) * 8 > slots.size() * 7) resize(slots.size());
        const std::uint64_t hashed = hash(value);
        std::size_t at = home(hashed);
        for (; tags[at] != 0; at = (at + 1) & mask) {
            if (tags[at] == tag(hashed) && equal(slots[at], value)) return {&slots[at], false};
        }
        tags[at] = tag(hashed);
        slots[at] = value;
        ++count;
        return {&slots[at], true};
    }

  private:
    static constexpr std::size_t absent = static_cast<std::size_t>(-1);

    // Each slot keeps seven bits of its value's hash beside it, so that a
    // probe looks at a value, which may lead far away in memory, only when
    // those agree.
    template <typename Key>
    std::size_t slot_of(const Key& key) const {
        const std::uint64_t hashed = hash(key);
        for (std::size_t at = home(hashed);; at = (at + 1) & mask) {
            if (tags[at] == 0) return absent;
            if (tags[at] == tag(hashed) && equal(slots[at], key)) return at;
        }
    }

    static std::uint8_t tag(std::uint64_t hashed) {
        return static_cast<std::uint8_t>(0x80 | (hashed & 0x7F));
    }

    // Fibonacci hashing spreads a weak hash's low bits over the table.
    std::size_t home(std::uint64_t hashed) const {
        return static_cast<std::size_t>((hashed * 0x9E3779B97F4A7C15ull) >> shift);
    }

    // Room for at least `least` values below the load limit, each value kept.
    void resize(std::size_t least) {
        const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(16, least * 8 / 7 + 1));
        std::vector<Value> old_slots(capacity);
        std::vector<std::uint8_t> old_tags(capacity, 0);
        old_slots.swap(slots);
        old_tags.swap(tags);
        mask = capacity - 1;
        shift = 64 - static_cast<unsigned>(std::countr_zero(capacity));
        count = 0;
        for (std::size_t i = 0; i < old_slots.size(); ++i) {
            if (old_tags[i] != 0) insert(old_slots[i]);
        }
    }

    std::vector<Value> slots;
    std::vector<std::uint8_t> tags;  // 0 for an empty slot
    std::size_t count = 0;
    std::size_t mask = 0;
    unsigned shift = 64;
    Hash hash;
    Equal equal;
};

}  // namespace napinavost::ranking
