// The report of the groups, read back with a real XML parser.
#include "ranking/writing/group_report.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ranking/writing/drawn_matches.hpp"
#include "ranking_fixtures.hpp"
#include "ranking_matches.hpp"
#include "report_data.hpp"
#include "xml_document.hpp"

namespace napinavost::ranking {
namespace {

using test_support::hostile;
using test_support::match;
using test_support::table_data;
using test_support::XmlDocument;

// One column of the table's rows, as the page carries them for its script.
std::vector<nlohmann::json> column_values(const XmlDocument& page, std::size_t column) {
    const nlohmann::json data = table_data(page);
    std::vector<nlohmann::json> values;
    if (!data.is_object()) return values;
    for (const nlohmann::json& row : data.at("rows")) values.push_back(row.at(column));
    return values;
}

// Matches of three years, one team named to break out of the page's script.
std::vector<MatchRecord> matches_of_three_years() {
    const std::string breaking = hostile + "</script><b>";
    return {
        match("2012-10-16", "Germany", breaking, "00001111"),
        match("2013-10-15", breaking, "Germany", "00111011"),
        match("2013-11-15", "Sweden", "Germany", "01"),
        match("2014-07-08", "Brazil", "Germany", "11111110"),
    };
}

std::string report_of(const std::vector<MatchRecord>& matches, Grouping per, std::size_t top,
                      const GroupLimits& limits) {
    const Ranking ranking = rank_matches(matches, {});
    Groups groups = group_matches(ranking, matches, per, {});
    order_groups(groups, GroupOrder::key);
    return group_report_html(groups, ranking, matches, {{"wc.json"}, {}, top, {}}, limits);
}

// The page parses as XML, draws its chart and lists the groups in a table
// that the script sorts and searches; a name from the data stays text.
TEST(GroupReport, HoldsTheChartAndTheTableOfTheGroups) {
    const test_support::SpokenLanguage english(Language::en);
    const std::vector<MatchRecord> matches = matches_of_three_years();
    const std::string html = report_of(matches, Grouping::team, 0, {1});
    const XmlDocument page = XmlDocument::parse_xml(html);
    ASSERT_TRUE(page.ok()) << page.error;
    EXPECT_EQ(page.count("//h:figure[@class='chart']/s:svg[@class='groups']"), 1u);
    EXPECT_EQ(
        column_values(page, 1),
        (std::vector<nlohmann::json>{"Sweden", hostile + "</script><b>", "Germany", "Brazil"}));
    EXPECT_EQ(column_values(page, 0), (std::vector<nlohmann::json>{"1", "2", "3", "4"}));
    const nlohmann::json data = table_data(page);
    std::vector<std::string> sorts;
    std::vector<std::string> searched;
    for (const nlohmann::json& column : data.at("columns")) {
        sorts.push_back(column.at("sort"));
        if (column.at("searched")) searched.push_back(column.at("label"));
    }
    EXPECT_EQ(sorts, (std::vector<std::string>{"number", "text", "number", "number", "number",
                                               "number", "number", "text"}));
    EXPECT_EQ(searched, (std::vector<std::string>{"Team", "Most suspenseful match (goal order)"}));
    EXPECT_EQ(page.values("//h:thead/h:tr/h:th[1]/@aria-sort"),
              std::vector<std::string>{"ascending"});
    EXPECT_EQ(data.at("language").at("info"), "Groups _START_ to _END_ of _TOTAL_");
    // The table's data, the table library and the page's script, and no
    // name ends one of them early.
    EXPECT_EQ(page.count("//h:script"), 4u);
    EXPECT_EQ(page.count("//h:b"), 0u);
    EXPECT_EQ(html.find("</script><b>"), std::string::npos);
}

// The table holds the first `top` groups within the limits and says what it
// leaves out; the chart draws every year, the small ones hollow.
TEST(GroupReport, TheTableKeepsToTopAndLimitsAndSaysWhatItLeavesOut) {
    const test_support::SpokenLanguage slovak(Language::sk);
    const std::vector<MatchRecord> matches = matches_of_three_years();
    const XmlDocument page = XmlDocument::parse_xml(report_of(matches, Grouping::year, 1, {2}));
    ASSERT_TRUE(page.ok()) << page.error;
    EXPECT_EQ(column_values(page, 1), std::vector<nlohmann::json>{"2013"});
    EXPECT_EQ(page.values("//h:p[@class='note']"),
              std::vector<std::string>{"Skryte skupiny s menej ako 2 zapasmi: 2 (--min-matches)"});
    EXPECT_EQ(page.values("//s:circle/@data-year"),
              (std::vector<std::string>{"2012", "2013", "2014"}));
    EXPECT_EQ(page.values("//s:circle[@class='chart-point few']/@data-year"),
              (std::vector<std::string>{"2012", "2014"}));
    EXPECT_EQ(page.values("/h:html/@lang"), std::vector<std::string>{"sk"});
    const XmlDocument first = XmlDocument::parse_xml(report_of(matches, Grouping::year, 1, {1}));
    EXPECT_EQ(first.values("//h:p[@class='note']"),
              std::vector<std::string>{"... a dalsich 2 (vsetky: --top 0)"});
    EXPECT_EQ(first.count("//s:circle[@class='chart-point']"), 3u);
}

}  // namespace
}  // namespace napinavost::ranking
