/*
 * Copies text into large blocks and returns views of the copies; name stores repeated text only
 * once.
 */
#include "ranking/text_store.hpp"

#include <algorithm>

namespace napinavost::ranking {

std::string_view TextStore::keep(std::string_view text) {
    if (text.empty()) return {};
    // A text that does not fit in the rest of the block starts a new block of at least 64 KiB, and
    // the old block's remaining bytes go unused.
    if (block_size - block_used < text.size()) {
        block_size = std::max<std::size_t>(text.size(), 1 << 16);
        blocks.push_back(std::make_unique_for_overwrite<char[]>(block_size));
        block_used = 0;
    }
    char* stored = blocks.back().get() + block_used;
    std::copy(text.begin(), text.end(), stored);
    block_used += text.size();
    return {stored, text.size()};
}

std::string_view TextStore::name(std::string_view text) {
    if (const auto found = names.find(text); found != names.end()) return *found;
    const std::string_view kept = keep(text);
    names.insert(kept);
    return kept;
}

}  // namespace napinavost::ranking
