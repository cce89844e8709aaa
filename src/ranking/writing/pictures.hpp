#pragma once

#include <cstddef>
#include <optional>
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

// A small picture of the hull and the path alone, for a table cell: two
// paths in score coordinates, the hull's closed, with the second team's
// goals as negative y, and no attribute of style: `thumbnail_style` draws
// every picture that stands right in a table cell.
void append_thumbnail(std::string& out, const MatchShape& shape);
extern const std::string_view thumbnail_style;

// "001-2012-10-16-germany-sweden.svg": the position in the table with three
// digits or more, then the date and both teams with ASCII letters and digits
// kept (lower case) and every other run of bytes turned into one "-".
std::string picture_file_name(std::size_t position, const MatchRecord& match);

// Whether a file's name is of that pattern: three digits or more, a date,
// the teams' letters and digits, ".svg".
bool is_picture_file_name(std::string_view name);

// Draws each match of the table into `folder`, made where needed, after
// removing the pictures of that pattern that an earlier run left there and
// nothing else. An error message naming the file, or nothing.
std::optional<std::string> write_pictures(const std::string& folder, const Ranking& ranking,
                                          const std::vector<MatchRecord>& matches, std::size_t top);

// The style of the pictures' elements, for a picture or a page that holds them.
extern const std::string_view picture_style;

}  // namespace napinavost::ranking
