/*
 * Writes a match's thumbnail as JSON data that the report's script draws, together with the CSS
 * that styles every such picture. The side of the square comes from the final score; the hull and
 * the path are each written as one string of numbers.
 */
#include "ranking/writing/thumbnails.hpp"

#include <algorithm>

namespace napinavost::ranking {

const std::string_view thumbnail_style =
    "td>svg{width:48px;height:48px;margin:4px;overflow:visible;display:block}"
    "td>svg path{fill:#f4c04e;stroke:#b9831a;stroke-width:1;stroke-linejoin:round;"
    "vector-effect:non-scaling-stroke}"
    "td>svg path+path{fill:none;stroke:#17406b;stroke-width:1.6;stroke-linecap:round}";

namespace {

// Points with the second team's goals upwards, where the y axis points down:
// "0 0 3-3 0-3", as short as a path allows.
void append_thumbnail_points(std::string& out, const std::vector<ScorePoint>& points) {
    // A positive second value sets its minus sign directly after the first, with no space.
    // Example: (0,0), (3,0), (3,2) gives "0 0 3 0 3-2".
    out += '"';
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) out += ' ';
        out += std::to_string(points[i].first);
        out += points[i].second > 0 ? "-" + std::to_string(points[i].second) : std::string(" 0");
    }
    out += '"';
}

}  // namespace

void append_thumbnail_data(std::string& out, const MatchShape& shape) {
    // `shape.path` must hold at least one point, namely the final score.
    const ScorePoint end = shape.path.back();
    out += '[';
    // The side is the larger final score, never below 1. A 3:1 match gives 3, and a 0:0 match
    // gives 1 rather than 0.
    out += std::to_string(std::max({end.first, end.second, 1}));
    out += ',';
    append_thumbnail_points(out, shape.hull);
    out += ',';
    append_thumbnail_points(out, shape.path);
    out += ']';
}

}  // namespace napinavost::ranking
