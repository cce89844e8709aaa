#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ranking/match_record.hpp"
#include "ranking/rating/ranking.hpp"
#include "suspense/suspense_index.hpp"

namespace napinavost::ranking {

// What a picture of a match draws, in score coordinates: the path through
// 0:0, its turning points and the final score, and the hull's corners as the
// suspense index library finds them.
struct MatchShape {
    std::vector<ScorePoint> path;
    std::vector<ScorePoint> hull;
};

MatchShape match_shape(const MatchRecord& match);

// The whole picture: grid, hull, the straight line to the final score, the
// path with a tooltip per goal, axes with the teams and a title line. A picture
// that stands alone carries its own style and the course's numbers for tools;
// one inside the report uses the report's style and leaves the numbers to the
// exports.
std::string match_picture(const MatchRecord& match, const RatedMatch& rated,
                          const MatchShape& shape, bool standalone);

// The style of the pictures' elements, for a picture or a page that holds them.
extern const std::string_view picture_style;

}  // namespace napinavost::ranking
