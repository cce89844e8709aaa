#pragma once

#include <cstddef>
#include <functional>

namespace napinavost::ranking {

// Calls work(begin, end) over the ranges that together cover 0..count - 1,
// each exactly once, on as many threads as the machine has cores. Each call
// must touch only what belongs to its own indices. A count too small to
// share stays on the calling thread. An exception a call throws ends the
// handing out of ranges and is thrown again here once all threads are done.
void for_each_range(std::size_t count,
                    const std::function<void(std::size_t begin, std::size_t end)>& work);

}  // namespace napinavost::ranking
