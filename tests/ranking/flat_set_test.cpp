#include "ranking/flat_set.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace napinavost::ranking {
namespace {

// A hash that sends every value to a few slots, so that probing wraps and
// runs long, as a weak hash on real names would make it.
struct CrowdingHash {
    std::uint64_t operator()(std::uint32_t value) const { return value % 3; }
};

struct SameValue {
    bool operator()(std::uint32_t a, std::uint32_t b) const { return a == b; }
};

// Against a set the standard library keeps, value by value, through many
// growths, with a good hash and with a crowding one.
template <typename Hash>
void matches_reference(std::size_t expected, std::uint32_t seed) {
    FlatSet<std::uint32_t, Hash, SameValue> set(expected);
    std::set<std::uint32_t> reference;
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::uint32_t> value(0, 3000);
    for (int step = 0; step < 5000; ++step) {
        const std::uint32_t v = value(random);
        const auto [where, added] = set.insert(v);
        ASSERT_EQ(added, reference.insert(v).second) << v;
        ASSERT_NE(where, set.end());
        ASSERT_EQ(*where, v);
        const std::uint32_t probe = value(random);
        const auto found = set.find(probe);
        ASSERT_EQ(found != set.end(), reference.count(probe) == 1) << probe;
        if (found != set.end()) {
            ASSERT_EQ(*found, probe);
        }
    }
    EXPECT_EQ(set.size(), reference.size());
    for (const std::uint32_t v : reference) EXPECT_NE(set.find(v), set.end()) << v;
}

struct GoodHash {
    std::uint64_t operator()(std::uint32_t value) const { return value; }
};

TEST(FlatSet, HoldsWhatAStandardSetHoldsThroughEveryGrowth) {
    matches_reference<GoodHash>(0, 1);
    matches_reference<GoodHash>(4000, 2);
    matches_reference<CrowdingHash>(0, 3);
}

// Names found by a view of other text with the same bytes, as the text store
// looks them up; an empty name is a name like any other.
TEST(FlatSet, FindsTextByItsBytes) {
    struct NameHash {
        std::uint64_t operator()(std::string_view name) const { return text_hash(name); }
    };
    FlatSet<std::string_view, NameHash, std::equal_to<>> names;
    const std::vector<std::string> kept = {"Germany", "germany", "", "Côte d'Ivoire"};
    for (const std::string& name : kept) EXPECT_TRUE(names.insert(name).second) << name;
    for (const std::string& name : kept) {
        const std::string copy = name;
        const auto found = names.find(std::string_view(copy));
        ASSERT_NE(found, names.end()) << name;
        EXPECT_EQ(found->data(), name.data()) << name;
        EXPECT_FALSE(names.insert(copy).second);
    }
    EXPECT_EQ(names.find(std::string_view("Germany ")), names.end());
    EXPECT_EQ(names.size(), kept.size());
}

}  // namespace
}  // namespace napinavost::ranking
