#include "ranking/rating/parallel.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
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
    // A library's exception (out of memory) stops the handing out and goes
    // on to the caller once every thread is done.
    std::exception_ptr failure;
    std::mutex failure_lock;
    const auto run = [&] {
        try {
            for (std::size_t begin; (begin = next.fetch_add(range_size)) < count;) {
                work(begin, std::min(count, begin + range_size));
            }
        } catch (...) {
            const std::lock_guard lock(failure_lock);
            if (!failure) failure = std::current_exception();
            next = count;
        }
    };
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t) {
        // Without a thread to spare, the ones started share the work.
        try {
            helpers.emplace_back(run);
        } catch (const std::exception&) {
            break;
        }
    }
    run();
    for (std::thread& helper : helpers) helper.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace napinavost::ranking
