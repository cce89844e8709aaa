#include "ranking/writing/exports.hpp"

#include <gtest/gtest.h>

#include <algorithm>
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

// Names from the data that a spreadsheet would run as a formula reach the CSV
// as text behind a ', and control characters quoted; the numbers the export
// writes itself, and the JSON export, stay as they are.
TEST(Exports, CsvKeepsNamesFromRunningAsFormulas) {
    std::vector<MatchRecord> matches = {match("2012-10-16", "=1+1", "-Sweden", "0101")};
    matches[0].competition = "@Cup\x01";
    matches[0].goals[0].scorer = "+Klose";
    const Ranking ranking = rank_matches(matches, {});
    const std::string csv = csv_export(ranking, matches);
    EXPECT_NE(csv.find("\n1,2012-10-16,\"'=1+1\",\"'-Sweden\",2,2,"), std::string::npos) << csv;
    CsvReader reader = csv_reader(csv);
    ASSERT_EQ(next_row(reader), CsvStep::row);
    const std::vector<std::string> header(reader.fields.begin(), reader.fields.end());
    ASSERT_EQ(next_row(reader), CsvStep::row);
    const auto field = [&](std::string_view name) {
        return std::string(reader.fields.at(static_cast<std::size_t>(
            std::find(header.begin(), header.end(), name) - header.begin())));
    };
    EXPECT_EQ(field("competition"), "'@Cup\x01");
    EXPECT_EQ(field("scorers"), "'+Klose; ?; ?; ?");
    EXPECT_EQ(field("index"), std::string(ranking.rated[0].text().view()));
    const auto json = nlohmann::json::parse(json_export(ranking, matches));
    EXPECT_EQ(json["matches"][0]["team1"], "=1+1");
    EXPECT_EQ(json["matches"][0]["team2"], "-Sweden");
}

// The course is one row per ranked match and minute, 0 to the match's end, in
// rank order: the chances the pictures draw, summing to one, and at the end
// the result itself; a match without its minutes has no rows.
TEST(Exports, TheCourseHasARowPerMinuteOfEachRankedMatch) {
    std::vector<MatchRecord> matches = {match("2012-10-16", "Germany", "Sweden", "01"),
                                        match("2013-10-15", "Brazil", "Chile", "1")};
    matches[0].goals[0].minute = 10;
    matches[0].goals[1].minute = 95;  // a goal after the 90th: extra time, 120 minutes
    const Ranking ranking = rank_matches(matches, {});
    const std::string text = course_export(ranking, matches);
    CsvReader reader = csv_reader(text);
    ASSERT_EQ(next_row(reader), CsvStep::row);
    EXPECT_EQ(std::vector<std::string>(reader.fields.begin(), reader.fields.end()),
              (std::vector<std::string>{"rank", "date", "team1", "team2", "score1", "score2",
                                        "minute", "team1_wins", "draw", "team2_wins"}));
    const auto course = chance_course(matches[0]);
    ASSERT_TRUE(course);
    ASSERT_EQ(course->size(), 121u);
    std::size_t rows = 0;
    while (next_row(reader) == CsvStep::row) {
        ASSERT_EQ(reader.fields.size(), 10u);
        EXPECT_EQ(reader.fields[2], "Germany");
        EXPECT_EQ(reader.fields[6], std::to_string(rows));
        const Chances& chances = (*course)[rows];
        double sum = 0;
        for (const auto& [field, chance] :
             {std::pair{7, chances.team1}, {8, chances.draw}, {9, chances.team2}}) {
            const double written = std::stod(std::string(reader.fields[field]));
            EXPECT_NEAR(written, chance, 1e-5);
            sum += written;
        }
        EXPECT_NEAR(sum, 1, 1e-4);
        ++rows;
    }
    EXPECT_EQ(rows, 121u);
    // At the end the result is certain: a draw.
    EXPECT_EQ(course->back().draw, 1);
}

// The JSON export speaks JSON's own types: truth as true, false or null,
// minutes as a list like the scorers, an unknown round as null.
TEST(Exports, JsonTellsTruthMinutesAndTheRoundInItsOwnTypes) {
    std::vector<MatchRecord> matches = {match("2012-10-16", "Germany", "Sweden", "010"),
                                        match("2013-10-15", "Brazil", "Chile", "1")};
    matches[0].goals[0].minute = 10;
    matches[0].goals[1].minute = 45;
    matches[0].goals[1].added = 2;
    matches[0].goals[2].minute = 90;
    matches[0].neutral = Told::yes;
    matches[0].extra_time = Told::no;
    matches[0].stage = "Final";
    const Ranking ranking = rank_matches(matches, {});
    const auto json = nlohmann::json::parse(json_export(ranking, matches));
    const auto& germany = json["matches"][json["matches"][0]["team1"] == "Germany" ? 0 : 1];
    const auto& brazil = json["matches"][json["matches"][0]["team1"] == "Germany" ? 1 : 0];
    EXPECT_EQ(germany["minutes"], nlohmann::json::parse(R"j([10, "45+2", 90])j"));
    EXPECT_EQ(germany["neutral"], true);
    EXPECT_EQ(germany["extra_time"], false);
    EXPECT_EQ(germany["stage"], "Final");
    EXPECT_EQ(brazil["minutes"], nlohmann::json::parse("[null]"));
    EXPECT_TRUE(brazil["neutral"].is_null());
    EXPECT_TRUE(brazil["extra_time"].is_null());
    EXPECT_TRUE(brazil["stage"].is_null());
    EXPECT_EQ(json["unreadable_minutes"], 0);
    // CSV keeps its words, and empty for what is untold.
    const std::string csv = csv_export(ranking, matches);
    EXPECT_NE(csv.find(",\"10,45+2,90\",Final,no,,,yes,"), std::string::npos) << csv;
}

// The exports' fields are the column table's: the CSV header names them in
// order, each JSON match has them in the same order, and every key has a
// field of its name that holds the key's value, empty or null where the
// match lacks it.
TEST(Exports, FieldsComeFromTheColumnTableAndEachKeyWritesItsValue) {
    std::vector<MatchRecord> matches = {match("2012-10-16", "Germany", "Sweden", "0101"),
                                        match("2013-10-15", "Brazil", "Chile", "1")};
    for (std::size_t g = 0; g < matches[0].goals.size(); ++g) {
        matches[0].goals[g].minute = static_cast<std::uint16_t>(10 + 25 * g);
    }
    const Ranking ranking = rank_matches(matches, {});
    ASSERT_EQ(ranking.rated.size(), 2u);
    const std::vector<std::string_view> fields = match_export_fields();
    for (const RankKey key : rank_keys) {
        EXPECT_NE(std::find(fields.begin(), fields.end(), key_name(key)), fields.end())
            << key_name(key);
    }

    const std::string csv = csv_export(ranking, matches);
    CsvReader reader = csv_reader(csv);
    ASSERT_EQ(next_row(reader), CsvStep::row);
    EXPECT_EQ(std::vector<std::string_view>(reader.fields.begin(), reader.fields.end()), fields);
    const auto json = nlohmann::ordered_json::parse(json_export(ranking, matches));
    for (std::size_t row = 0; row < ranking.rated.size(); ++row) {
        const RatedMatch& rated = ranking.rated[row];
        SCOPED_TRACE(std::string(matches[rated.match].team1));
        ASSERT_EQ(next_row(reader), CsvStep::row);
        const auto& object = json["matches"][row];
        std::vector<std::string_view> names;
        for (const auto& [name, value] : object.items()) names.push_back(name);
        EXPECT_EQ(names, fields);
        for (const RankKey key : rank_keys) {
            const auto value = key_value(rated, key);
            const std::string text = value ? std::string(index_text(*value).view()) : "";
            const std::size_t column = static_cast<std::size_t>(
                std::find(fields.begin(), fields.end(), key_name(key)) - fields.begin());
            EXPECT_EQ(reader.fields.at(column), text) << key_name(key);
            EXPECT_EQ(object[std::string(key_name(key))],
                      value ? nlohmann::ordered_json::parse(text) : nlohmann::ordered_json())
                << key_name(key);
        }
    }
    EXPECT_TRUE(ranking.rated[0].measures.known != ranking.rated[1].measures.known);
}

// A measure is written correctly rounded from its double: kept as a float,
// this surprise would print 0.869767.
TEST(Exports, MeasuresAreRoundedFromTheDouble) {
    constexpr double surprise = 0.8697675084;
    ASSERT_EQ(index_text(static_cast<float>(surprise)).view(), "0.869767");
    std::vector<MatchRecord> matches = {match("2012-10-16", "Germany", "Sweden", "01")};
    matches[0].goals[0].minute = 10;
    matches[0].goals[1].minute = 80;
    Ranking ranking = rank_matches(matches, {}, RankKey::surprise);
    ASSERT_EQ(ranking.rated.size(), 1u);
    ranking.rated[0].measures.surprise = surprise;
    ranking.rated[0].key = surprise;
    const auto json = nlohmann::ordered_json::parse(json_export(ranking, matches));
    EXPECT_EQ(json["matches"][0]["surprise"].dump(), "0.869768");
    const std::string csv = csv_export(ranking, matches);
    EXPECT_NE(csv.find(",0.869768,"), std::string::npos) << csv;
    EXPECT_EQ(csv.find("0.869767"), std::string::npos) << csv;
}

}  // namespace
}  // namespace napinavost::ranking
