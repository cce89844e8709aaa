// The groups' chart, read back with a real XML parser.
#include "ranking/writing/group_chart.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ranking/writing/drawn_matches.hpp"
#include "ranking_fixtures.hpp"
#include "xml_document.hpp"

namespace napinavost::ranking {
namespace {

using test_support::hostile;
using test_support::XmlDocument;

// A group of `matches` matches with the key's mean given, and the goal order
// of `known` of its `scoring` matches with a goal known.
Group group_of(const std::string& name, std::size_t matches, double mean, std::size_t known = 1,
               std::size_t scoring = 1) {
    Group group;
    group.name = name;
    group.matches = group.key_matches = matches;
    group.key_sum = mean * static_cast<double>(matches);
    group.index_sum = group.key_sum;
    group.goal_order_known = known;
    group.scoring_matches = scoring;
    return group;
}

XmlDocument chart_of(const Groups& groups, const GroupLimits& limits) {
    const test_support::SpokenLanguage english(Language::en);
    XmlDocument chart = XmlDocument::parse_xml(group_chart(groups, limits, true));
    EXPECT_TRUE(chart.ok()) << chart.error;
    return chart;
}

// Every year drawn has its point and its bar, small years hollow rather than
// left out; years short of the coverage are left out as the exports leave
// them out; the line breaks where a year has no match.
TEST(GroupChart, PerYearAPointForEachYearOfTheGroupsAndSmallYearsHollow) {
    Groups groups;
    groups.per = Grouping::year;
    // In the key's order, as the groups stand by default.
    groups.groups = {group_of("2014", 40, 0.3), group_of("2012", 2, 0.25),
                     group_of("2013", 12, 0.2), group_of("2016", 9, 0.1),
                     group_of("2015", 30, 0.05, 1, 4)};
    const XmlDocument chart = chart_of(groups, {10, 50});
    EXPECT_EQ(chart.values("//s:circle/@data-year"),
              (std::vector<std::string>{"2012", "2013", "2014", "2016"}));
    EXPECT_EQ(chart.values("//s:circle[@class='chart-point few']/@data-year"),
              (std::vector<std::string>{"2012", "2016"}));
    EXPECT_EQ(chart.values("//s:circle/@data-matches"),
              (std::vector<std::string>{"2", "12", "40", "9"}));
    EXPECT_EQ(chart.count("//s:rect[starts-with(@class, 'chart-bar')]"), 4u);
    EXPECT_EQ(chart.count("//s:rect[@class='chart-bar few']"), 2u);
    const std::string line = chart.values("//s:path[@class='chart-line']/@d").at(0);
    EXPECT_EQ(std::count(line.begin(), line.end(), 'M'), 2);
    EXPECT_EQ(std::count(line.begin(), line.end(), 'L'), 2);
    // The higher mean stands higher, and the axes say what they measure.
    const auto height = [&](const std::string& year) {
        return std::stod(chart.values("//s:circle[@data-year='" + year + "']/@cy").at(0));
    };
    EXPECT_LT(height("2014"), height("2012"));
    EXPECT_LT(height("2012"), height("2016"));
    const std::vector<std::string> labels = chart.values("//s:text[@class='chart-label']");
    for (const char* label : {"Year", "Mean index (goal order)", "Matches rated"}) {
        EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << label;
    }
    EXPECT_EQ(chart.values("//s:text[@class='chart-note']"),
              std::vector<std::string>{"Hollow: fewer than 10 matches (--min-matches)"});
    // Nothing is hollow where every year is large enough.
    const XmlDocument all = chart_of(groups, {1, 0});
    EXPECT_EQ(all.count("//s:circle"), 5u);
    EXPECT_EQ(all.count("//s:circle[@class='chart-point few']"), 0u);
    EXPECT_EQ(all.count("//s:text[@class='chart-note']"), 0u);
}

// The first thirty groups by the mean, whatever order the groups stand in,
// each with its count beside its bar; small groups and groups without the
// measure are not among them, and names from the data come out as written.
TEST(GroupChart, PerTeamTheFirstThirtyByTheMeanWithTheirCounts) {
    Groups groups;
    groups.per = Grouping::team;
    for (int i = 0; i < 40; ++i) {
        groups.groups.push_back(group_of("Team " + std::to_string(i), 10 + i, 0.01 * i));
    }
    groups.groups.push_back(group_of(hostile + "</script>", 7, 0.395));
    groups.groups.push_back(group_of("Small", 2, 0.9));
    Group without = group_of("Without", 20, 0);
    without.key_matches = 0;
    groups.groups.push_back(without);
    std::reverse(groups.groups.begin(), groups.groups.end());
    const XmlDocument chart = chart_of(groups, {5});
    std::vector<std::string> names = {hostile + "</script>", "Team 39"};
    for (int i = 38; names.size() < most_chart_bars; --i)
        names.push_back("Team " + std::to_string(i));
    EXPECT_EQ(chart.values("//s:text[@class='chart-label']"), names);
    const std::vector<std::string> counts = chart.values("//s:text[@class='chart-count']");
    ASSERT_EQ(counts.size(), most_chart_bars);
    EXPECT_EQ(counts[0], "matches: 7");
    EXPECT_EQ(counts[1], "matches: 49");
    // Each count stands just past the end of its bar, and the longest bar is the first.
    const auto number = [&](const std::string& path) {
        return std::stod(chart.values(path).at(0));
    };
    for (std::size_t i = 1; i <= most_chart_bars; ++i) {
        const std::string bar = "(//s:rect[@class='chart-bar'])[" + std::to_string(i) + "]";
        const std::string count = "(//s:text[@class='chart-count'])[" + std::to_string(i) + "]";
        EXPECT_NEAR(number(bar + "/@x") + number(bar + "/@width") + 6, number(count + "/@x"), 0.02);
        EXPECT_LE(number(bar + "/@width"), number("(//s:rect[@class='chart-bar'])[1]/@width"));
    }
    EXPECT_EQ(chart.values("/s:svg/s:title"),
              std::vector<std::string>{"Mean index (goal order): the first 30"});
}

// A chart of no group says so, and one inside a page leaves the style to it.
TEST(GroupChart, NoGroupIsSaidAndAChartInAPageCarriesNoStyle) {
    for (const Grouping per : groupings) {
        SCOPED_TRACE(grouping_name(per));
        Groups groups;
        groups.per = per;
        const XmlDocument chart = chart_of(groups, {1});
        EXPECT_EQ(chart.values("//s:text[@class='chart-note']"),
                  std::vector<std::string>{"No group."});
        EXPECT_EQ(chart.count("//s:style"), 1u);
        groups.groups.push_back(group_of("2020", 3, 0.5));
        const std::string inside = group_chart(groups, {1}, false);
        EXPECT_EQ(inside.find("<style>"), std::string::npos);
        EXPECT_TRUE(XmlDocument::parse_xml(inside).ok());
    }
    EXPECT_EQ(group_chart_file_name(Grouping::competition), "groups-competition.svg");
}

}  // namespace
}  // namespace napinavost::ranking
