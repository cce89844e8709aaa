// The report's small pictures, read back with a real XML parser.
#include "ranking/writing/thumbnails.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ranking/text.hpp"
#include "ranking/writing/drawn_matches.hpp"
#include "ranking/writing/report.hpp"
#include "ranking_fixtures.hpp"
#include "xml_document.hpp"

namespace napinavost::ranking {
namespace {

using test_support::match_of;
using test_support::XmlDocument;

// The thumbnail's two paths, "M0 0 3-1 3-3 0-1z": the second team's goals
// are negative y.
std::vector<ScorePoint> thumbnail_points(std::string d) {
    std::vector<ScorePoint> points;
    if (!d.starts_with('M')) return points;
    if (d.ends_with('z')) d.pop_back();
    std::vector<long> numbers;
    for (std::size_t i = 1; i < d.size();) {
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

TEST(Thumbnails, DrawTheHullAndThePathWithoutAttributesOfStyle) {
    const std::vector<std::string> codes = {"", "000", "1", "0011", "001101", "1111100"};
    std::vector<MatchRecord> matches;
    for (const std::string& c : codes) matches.push_back(match_of(c));
    const Ranking ranking = rank_matches(matches, {});
    const XmlDocument page = XmlDocument::parse_xml(report_html(ranking, matches, {{}, {}, 0}));
    ASSERT_TRUE(page.ok()) << page.error;
    ASSERT_EQ(page.count("//h:tbody/h:tr"), codes.size());
    for (std::size_t row = 1; row <= codes.size(); ++row) {
        const std::string svg = "//h:tbody/h:tr[" + std::to_string(row) + "]/h:td/s:svg";
        const MatchRecord& match = matches[ranking.rated[row - 1].match];
        SCOPED_TRACE(goal_codes(match));
        const MatchShape shape = match_shape(match);
        const auto d = page.values(svg + "/s:path/@d");
        ASSERT_EQ(d.size(), 2u);
        EXPECT_TRUE(d[0].ends_with('z')) << d[0];
        EXPECT_EQ(thumbnail_points(d[0]), shape.hull);
        EXPECT_EQ(thumbnail_points(d[1]), shape.path);
        // A square over the final score, y pointing down.
        const int side = std::max({match.score1, match.score2, 1});
        EXPECT_EQ(page.values(svg + "/@viewBox"),
                  std::vector<std::string>{"0 -" + std::to_string(side) + " " +
                                           std::to_string(side) + " " + std::to_string(side)});
    }
    // The style sheet draws every cell and thumbnail: no cell carries an
    // attribute, no thumbnail more than its view box, no path more than its points.
    EXPECT_EQ(page.count("//h:tbody//h:td/@*"), 0u);
    EXPECT_EQ(page.count("//h:tbody//s:svg/@*[name() != 'viewBox']"), 0u);
    EXPECT_EQ(page.count("//h:tbody//s:path/@*[name() != 'd']"), 0u);
}

}  // namespace
}  // namespace napinavost::ranking
