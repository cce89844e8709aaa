#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ranking/flat_set.hpp"
#include "ranking/match_record.hpp"

namespace napinavost::ranking {

// What makes two records one match: the date and both teams, byte for byte.
struct MatchKey {
    std::string_view date;
    std::string_view team1;
    std::string_view team2;

    friend bool operator==(const MatchKey&, const MatchKey&) = default;
};

inline MatchKey key_of(const MatchRecord& match) { return {match.date, match.team1, match.team2}; }

// A set of positions in a vector of records, found by their keys: the keys
// are the records' own, so the table holds one number per match.
struct KeyHash {
    using is_transparent = void;
    const std::vector<MatchRecord>* records = nullptr;
    // The whole key: rows of many matches on one date with one first team
    // must not share a hash, or finding each costs as much as all of them.
    // Each field's length goes in after it, so that moving text from one team
    // to the other does not give the same hash.
    std::size_t operator()(const MatchKey& key) const {
        std::uint64_t hash = 0xCBF29CE484222325ull;
        for (const std::string_view field : {key.date, key.team1, key.team2}) {
            hash = (text_hash(field, hash) ^ field.size()) * 0x100000001B3ull;
        }
        return static_cast<std::size_t>(hash);
    }
    std::size_t operator()(std::uint32_t position) const {
        return (*this)(key_of((*records)[position]));
    }
};

struct KeyEqual {
    using is_transparent = void;
    const std::vector<MatchRecord>* records = nullptr;
    MatchKey key(const MatchKey& key) const { return key; }
    MatchKey key(std::uint32_t position) const { return key_of((*records)[position]); }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
        return key(a) == key(b);
    }
};

using KeyTable = FlatSet<std::uint32_t, KeyHash, KeyEqual>;

// An empty table over `records`, which must stay where they are while it is used.
inline KeyTable key_table(const std::vector<MatchRecord>& records, std::size_t expected) {
    return KeyTable(expected, KeyHash{&records}, KeyEqual{&records});
}

}  // namespace napinavost::ranking
