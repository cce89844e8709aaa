// The report's small pictures, as the page's script gets them.
#include "ranking/writing/thumbnails.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ranking/writing/drawn_matches.hpp"

namespace napinavost::ranking {
namespace {

using test_support::match_of;

// The thumbnail's points, "0 0 3-1 3-3 0-1": the second team's goals are
// negative y.
std::vector<ScorePoint> thumbnail_points(const std::string& d) {
    std::vector<ScorePoint> points;
    std::vector<long> numbers;
    for (std::size_t i = 0; i < d.size();) {
        std::size_t used = 0;
        numbers.push_back(std::stol(d.substr(i), &used));
        i += used;
        while (i < d.size() && d[i] == ' ') ++i;
    }
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
        points.push_back(
            {static_cast<std::int32_t>(numbers[i]), static_cast<std::int32_t>(-numbers[i + 1])});
    }
    if (numbers.size() % 2 != 0) points.clear();
    return points;
}

// What the script draws from: the square's side over the final score, the
// hull's points and the path's, as short as a path allows.
TEST(Thumbnails, GiveTheHullAndThePathInScoreCoordinates) {
    const std::vector<std::string> codes = {"", "000", "1", "0011", "001101", "1111100"};
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        const MatchRecord match = match_of(code);
        const MatchShape shape = match_shape(match);
        std::string out;
        append_thumbnail_data(out, shape);
        const nlohmann::json data = nlohmann::json::parse(out, nullptr, false);
        ASSERT_TRUE(data.is_array()) << out;
        ASSERT_EQ(data.size(), 3u);
        EXPECT_EQ(data[0], std::max({match.score1, match.score2, 1}));
        EXPECT_EQ(thumbnail_points(data[1]), shape.hull);
        EXPECT_EQ(thumbnail_points(data[2]), shape.path);
        // No space is spent before a minus sign.
        EXPECT_EQ(out.find(" -"), std::string::npos);
    }
}

}  // namespace
}  // namespace napinavost::ranking
