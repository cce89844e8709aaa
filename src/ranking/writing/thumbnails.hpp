#pragma once

#include <string>
#include <string_view>

#include "ranking/writing/pictures.hpp"

namespace napinavost::ranking {

// A small picture of the hull and the path alone, for a table cell: two
// paths in score coordinates, the hull's closed, with the second team's
// goals as negative y, and no attribute of style: `thumbnail_style` draws
// every picture that stands right in a table cell.
void append_thumbnail(std::string& out, const MatchShape& shape);
extern const std::string_view thumbnail_style;

}  // namespace napinavost::ranking
