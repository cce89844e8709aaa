#include "ranking/writing/exports.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ranking/rating/ranking.hpp"
#include "ranking/reading/csv.hpp"
#include "ranking_fixtures.hpp"
#include "ranking_matches.hpp"

namespace napinavost::ranking {
namespace {

using test_support::match;

// A goal the data gives no name for is "?" in both exports, its marks kept;
// a match without any name has no scorers at all.
TEST(Exports, ScorersGoalByGoalWithTheirMarks) {
    std::vector<MatchRecord> matches = {match("2012-10-16", "Germany", "Sweden", "010"),
                                        match("2013-10-15", "Brazil", "Chile", "11")};
    matches[0].goals[0].scorer = "Miroslav Klose";
    matches[0].goals[1].penalty = true;
    matches[0].goals[2].scorer = "Per Mertesacker";
    matches[0].goals[2].own_goal = true;
    const Ranking ranking = rank_matches(matches, {});
    ASSERT_EQ(matches[ranking.rated[0].match].team1, "Germany");
    const std::string csv = csv_export(ranking, matches);
    CsvReader reader = csv_reader(csv);
    std::vector<std::string> scorers;
    while (next_row(reader) == CsvStep::row) scorers.emplace_back(reader.fields[18]);
    EXPECT_EQ(scorers, (std::vector<std::string>{
                           "scorers", "Miroslav Klose; ? (pen.); Per Mertesacker (o.g.)", ""}));
    const auto json = nlohmann::json::parse(json_export(ranking, matches));
    EXPECT_EQ(
        json["matches"][0]["scorers"],
        nlohmann::json::parse(R"j(["Miroslav Klose", "? (pen.)", "Per Mertesacker (o.g.)"])j"));
    EXPECT_EQ(json["matches"][1]["scorers"], nlohmann::json::array());
}

}  // namespace
}  // namespace napinavost::ranking
