#include "ranking/rating/parallel.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <new>
#include <string>

namespace napinavost::ranking {
namespace {

// Every index is handed out once, in ranges within the count, whether the
// count stays on one thread or is shared.
TEST(ForEachRange, CoversEveryIndexExactlyOnce) {
    for (const std::size_t count : {0u, 1u, 255u, 256u, 257u, 511u, 512u, 1000u, 100'000u}) {
        SCOPED_TRACE(std::to_string(count) + " indices");
        const auto visits = std::make_unique<std::atomic<int>[]>(count + 1);
        std::atomic<bool> outside{false}, empty{false};
        for_each_range(count, [&](std::size_t begin, std::size_t end) {
            if (end > count || begin > end) outside = true;
            if (begin == end) empty = true;
            for (std::size_t i = begin; i < end && i < count; ++i) ++visits[i];
        });
        EXPECT_FALSE(outside);
        EXPECT_FALSE(empty);
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < count; ++i) wrong += visits[i] != 1;
        EXPECT_EQ(wrong, 0u);
    }
}

// An exception of a call reaches the caller after every thread is done,
// whether it stays on one thread or not.
TEST(ForEachRange, AnExceptionReachesTheCaller) {
    for (const std::size_t count : {100u, 100'000u}) {
        SCOPED_TRACE(std::to_string(count) + " indices");
        std::atomic<std::size_t> done{0};
        const auto work = [&](std::size_t begin, std::size_t end) {
            if (begin <= count / 2 && count / 2 < end) throw std::bad_alloc();
            done += end - begin;
        };
        EXPECT_THROW(for_each_range(count, work), std::bad_alloc);
        EXPECT_LT(done.load(), count);
    }
}

}  // namespace
}  // namespace napinavost::ranking
