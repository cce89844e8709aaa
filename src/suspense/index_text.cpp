/*
 * Writes a suspense index with six significant digits into a fixed buffer, with no allocation.
 */
#include "suspense/index_text.hpp"

#include <charconv>

namespace napinavost {

// The float widens to a double exactly, so the text is the float's own value.
IndexText index_text(float value) { return index_text(static_cast<double>(value)); }

IndexText index_text(double value) {
    IndexText text;
    const auto result = std::to_chars(text.chars.data(), text.chars.data() + text.chars.size(),
                                      value, std::chars_format::general, 6);
    // `chars` holds no terminator; `size` marks where the text ends.
    text.size = static_cast<std::size_t>(result.ptr - text.chars.data());
    return text;
}

}  // namespace napinavost
