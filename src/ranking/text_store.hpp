#pragma once

#include <absl/container/flat_hash_set.h>

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace napinavost::ranking {

// The text that match records hold views of, in blocks that never move: one
// allocation per block instead of one per field, so that a large data set
// takes little more memory than its text. Records must not outlive it; moving
// it keeps their views valid.
struct TextStore {
    // A lasting copy of the text.
    std::string_view keep(std::string_view text);
    // The same for text that recurs, such as a team, a competition or a
    // scorer: each distinct text is kept once.
    std::string_view name(std::string_view text);

    std::vector<std::unique_ptr<char[]>> blocks;
    std::size_t block_used = 0;
    std::size_t block_size = 0;
    absl::flat_hash_set<std::string_view> names;
};

}  // namespace napinavost::ranking
