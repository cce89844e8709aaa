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

// What makes two records one match once read: the date and the two teams by
// the names the table of team names gives them, in either order, ASCII case
// ignored. The readers join rows by MatchKey, as the data writes them.
struct SameMatch {
    std::string_view date;
    std::string_view team1;
    std::string_view team2;
};

inline SameMatch same_match_of(const MatchRecord& match) {
    return {match.date, team_of(match, false), team_of(match, true)};
}

inline bool same_match(const SameMatch& a, const SameMatch& b) {
    if (a.date != b.date) return false;
    if (same_ignoring_ascii_case(a.team1, b.team1))
        return same_ignoring_ascii_case(a.team2, b.team2);
    return same_ignoring_ascii_case(a.team1, b.team2) && same_ignoring_ascii_case(a.team2, b.team1);
}

// A hash of a team's name with ASCII case folded, as same_match compares it.
inline std::uint64_t folded_team_hash(std::string_view team) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const char c : team) {
        const char folded = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        hash = (hash ^ static_cast<unsigned char>(folded)) * 0x100000001B3ull;
    }
    return hash;
}

// Everything same_match compares: the date, and both teams in either order.
struct SameMatchHash {
    using is_transparent = void;
    const std::vector<MatchRecord>* records = nullptr;
    std::size_t operator()(const SameMatch& key) const {
        const std::uint64_t teams = folded_team_hash(key.team1) + folded_team_hash(key.team2);
        return static_cast<std::size_t>(text_hash(key.date, teams));
    }
    std::size_t operator()(std::uint32_t position) const {
        return (*this)(same_match_of((*records)[position]));
    }
};

struct SameMatchEqual {
    using is_transparent = void;
    const std::vector<MatchRecord>* records = nullptr;
    SameMatch key(const SameMatch& key) const { return key; }
    SameMatch key(std::uint32_t position) const { return same_match_of((*records)[position]); }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
        return same_match(key(a), key(b));
    }
};

using SameMatchTable = FlatSet<std::uint32_t, SameMatchHash, SameMatchEqual>;

inline SameMatchTable same_match_table(const std::vector<MatchRecord>& records,
                                       std::size_t expected) {
    return SameMatchTable(expected, SameMatchHash{&records}, SameMatchEqual{&records});
}

}  // namespace napinavost::ranking
