#include "ranking/reading/match_keys.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace napinavost::ranking {
namespace {

// Matches on one date with one first team, or whose teams' names only move
// text from one to the other, still get hashes of their own: else finding
// each of many such matches costs as much as finding all of them.
TEST(MatchKeyHash, TellsApartMatchesThatShareTheDateAndTheFirstTeam) {
    const KeyHash hash;
    std::vector<std::string> opponents;
    for (int i = 0; i < 2'000; ++i) opponents.push_back("Team " + std::to_string(i));
    std::set<std::size_t> hashes;
    for (const std::string& opponent : opponents) {
        hashes.insert(hash(MatchKey{"2020-01-01", "Brazil", opponent}));
    }
    EXPECT_EQ(hashes.size(), opponents.size());
    EXPECT_NE(hash(MatchKey{"2020-01-01", "AB", "C"}), hash(MatchKey{"2020-01-01", "A", "BC"}));
    EXPECT_NE(hash(MatchKey{"2020-01-01A", "B", "C"}), hash(MatchKey{"2020-01-01", "AB", "C"}));
}

}  // namespace
}  // namespace napinavost::ranking
