#include "ranking/rating/parallel.hpp"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace napinavost::ranking {

namespace {

// Enough indices to a range that taking the next one costs nothing beside them.
constexpr std::size_t range_size = 256;

}  // namespace

void for_each_range(std::size_t count,
                    const std::function<void(std::size_t begin, std::size_t end)>& work) {
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threads = std::min(cores, count / range_size);
    std::atomic<std::size_t> next{0};
    const auto run = [&] {
        for (std::size_t begin; (begin = next.fetch_add(range_size)) < count;) {
            work(begin, std::min(count, begin + range_size));
        }
    };
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t) {
        // Without a thread to spare, the ones started share the work.
        try {
            helpers.emplace_back(run);
        } catch (const std::system_error&) {
            break;
        }
    }
    run();
    for (std::thread& helper : helpers) helper.join();
}

}  // namespace napinavost::ranking
