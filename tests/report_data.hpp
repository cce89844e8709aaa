#pragma once

#include <nlohmann/json.hpp>

#include "xml_document.hpp"

namespace napinavost::test_support {

// The report's table, its columns and rows, as the page carries them for its
// script; null where the page holds no such table or it does not parse.
inline nlohmann::json table_data(const XmlDocument& page) {
    const auto texts = page.values("//h:script[@id='ranking-data']");
    if (texts.size() != 1) return nullptr;
    return nlohmann::json::parse(texts[0], nullptr, false);
}

}  // namespace napinavost::test_support
