#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "ranking/flat_set.hpp"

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
    struct NameHash {
        std::uint64_t operator()(std::string_view name) const { return text_hash(name); }
    };
    FlatSet<std::string_view, NameHash, std::equal_to<>> names;
};

}  // namespace napinavost::ranking
