#pragma once

#include <string>
#include <string_view>

#include "ranking/writing/pictures.hpp"

namespace napinavost::ranking {

// A small picture of the hull and the path alone, for a table cell, as the
// report's script draws it: `[side,"hull","path"]` in JSON, the side of the
// square over the final score and the points of two paths in score
// coordinates, with the second team's goals as negative y ("0 0 3-3 0-3").
// The script closes the hull's path and sets no attribute of style:
// `thumbnail_style` draws every picture that stands right in a table cell.
void append_thumbnail_data(std::string& out, const MatchShape& shape);
extern const std::string_view thumbnail_style;

}  // namespace napinavost::ranking
