#pragma once

#include <cstdint>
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

// The pieces the pictures and the charts are drawn with: a number in pixels
// with at most two decimals, two of them with a separator between, a line
// of text, escaped by the caller, and a round step between lines or labels
// that leaves at least `pixels` between them, at `unit` pixels per unit.
void append_number(std::string& out, double value);
void append_pair(std::string& out, double a, char separator, double b);
void append_text(std::string& svg, const char* style, double x, double y, const std::string& text,
                 const char* anchor = "start");
std::int64_t nice_step(double unit, double pixels);

// The style of the pictures' elements, for a picture or a page that holds them.
extern const std::string_view picture_style;

}  // namespace napinavost::ranking
