// The openfootball reader on small fixtures written for these tests.
#include "ranking/reading/openfootball.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ranking/files.hpp"
#include "ranking/rating/chances.hpp"
#include "ranking_fixtures.hpp"

namespace napinavost::ranking {
namespace {

using test_support::expect_matches;
using test_support::find_match;
using test_support::fixture;
using test_support::kept_text;
using enum SkipReason;

std::vector<MatchRecord> read_json(const std::string& text) {
    std::vector<MatchRecord> matches;
    const auto error = read_openfootball(text, "test.json", kept_text(), matches);
    EXPECT_FALSE(error) << *error;
    return matches;
}

TEST(OpenfootballReader, MatchesLayoutWithEveryKindOfMatch) {
    const auto matches = read_json(fixture("world-cup.json"));
    expect_matches(
        matches, {
                     {"England", "Iran", {}, "00001001", 6, 2},    // sorted, 45+1 before 62
                     {"Canada", "Morocco", {}, "110", 1, 2},       // own goal counted for Canada
                     {"Argentina", "France", {}, "001101", 3, 3},  // after extra time, no shoot-out
                     {"Morocco", "Croatia", {}, "", 0, 0},         // goalless, no lists
                     {"Denmark", "Tunisia", {}, "", 0, 0},         // goalless, empty lists
                     {"Lists", "Missing", no_goal_order, "", 0, 0},
                     {"Cancelled", "Match", no_score, "", 0, 0},
                     {"Wrong", "List", goals_do_not_match_score, "", 0, 0},
                     {"No", "Minute", goal_without_time, "", 0, 0},
                     {"", "Number", invalid_match, "", 0, 0},  // team1 is a number
                     {"Score", "Text", invalid_match, "", 0, 0},
                     {"Minute", "Boolean", invalid_match, "", 0, 0},
                     {"Without", "Date", invalid_match, "", 0, 0},  // invalid wins over no score
                     {"Same", "Minute", {}, "01", 1, 1, true},
                     {"Same", "Team", {}, "00", 2, 0, false},
                 });
    for (const auto& match : matches) EXPECT_EQ(match.competition, "World Cup Fixture");
}

TEST(OpenfootballReader, GoalDetailsFollowTheSortedOrder) {
    const auto matches = read_json(fixture("world-cup.json"));
    const MatchRecord* england = find_match(matches, "England", "Iran");
    ASSERT_NE(england, nullptr);
    std::vector<std::string> minutes;
    for (const auto& goal : england->goals) minutes.push_back(minute_text(goal));
    EXPECT_EQ(minutes,
              (std::vector<std::string>{"35", "43", "45+1", "62", "65", "71", "90", "90+13"}));
    EXPECT_EQ(england->goals.back().scorer, "Mehdi Taremi");
    EXPECT_TRUE(england->goals.back().penalty);
    const MatchRecord* canada = find_match(matches, "Canada", "Morocco");
    ASSERT_NE(canada, nullptr);
    EXPECT_TRUE(canada->goals.back().own_goal);
    EXPECT_EQ(canada->goals.front().scorer, "Hakim Ziyech");
}

TEST(OpenfootballReader, RoundsLayoutWithTeamObjectsAndTextMinutes) {
    const auto matches = read_json(fixture("euro.json"));
    expect_matches(matches, {
                                {"Germany", "Scotland", {}, "000010", 5, 1},
                                {"Late", "Extra", {}, "101", 1, 2},  // 90, 90+4, 120+1
                                {"Bad", "Minute", goal_without_time, "", 0, 0},
                                {"Nameless", "", invalid_match, "", 0, 0},
                            });
    EXPECT_EQ(matches.front().competition, "Euro Fixture");
    EXPECT_EQ(minute_text(matches.front().goals[2]), "45+1");
    // Extra time shows in the score, and the match then lasts 120 minutes.
    EXPECT_EQ(matches[0].extra_time, Told::no);
    EXPECT_EQ(match_minutes(matches[0]), 90);
    EXPECT_EQ(matches[1].extra_time, Told::yes);
    EXPECT_EQ(match_minutes(matches[1]), 120);
}

// A minute no match has, or text that is none, leaves the goal without a
// time, and is counted and kept to be told; "90+5" is read as ever.
TEST(OpenfootballReader, UnreadableMinutesAreCountedAndKept) {
    struct Case {
        const char* minute;  // as JSON writes it
        const char* told;    // empty where it is read
    };
    const Case cases[] = {
        {"\"soon\"", "goals1.minute: soon"},
        {"200", "goals1.minute: 200"},
        {"0", "goals1.minute: 0"},
        {"\"-5\"", "goals1.minute: -5"},
        {"\"90+5\"", ""},
        {"130", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minute);
        const auto matches = read_json(
            std::string("{\"matches\": [{\"date\": \"2020-01-01\", \"team1\": \"A\", ") +
            "\"team2\": \"B\", \"score\": {\"ft\": [1, 0]}, \"goals1\": [{\"minute\": " + c.minute +
            "}]}]}");
        ASSERT_EQ(matches.size(), 1u);
        const bool unreadable = *c.told != 0;
        EXPECT_EQ(matches[0].unreadable_minutes, unreadable ? 1u : 0u);
        EXPECT_EQ(fault_text(matches[0].unreadable_minute), c.told);
        EXPECT_EQ(matches[0].skipped,
                  unreadable ? std::optional(SkipReason::goal_without_time) : std::nullopt);
    }
}

TEST(OpenfootballReader, AcceptsByteOrderMarkAndCarriageReturns) {
    const std::string text =
        "\xEF\xBB\xBF{\"matches\": [{\"date\": \"2020-01-01\",\r\n \"team1\": \"A\", \"team2\": "
        "\"B\",\r\n \"score\": {\"ft\": [1, 0]}, \"goals1\": [{\"minute\": 5}]}]}\r\n";
    const auto matches = read_json(std::string(without_byte_order_mark(text)));
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_FALSE(matches[0].skipped);
    EXPECT_EQ(matches[0].competition, "");
}

using test_support::BadFile;

class OpenfootballErrors : public testing::TestWithParam<BadFile> {};

TEST_P(OpenfootballErrors, NameTheFileAndWhere) {
    test_support::expect_refused(GetParam(), false, [](const std::string& text, auto& matches) {
        return read_openfootball(text, "bad.json", kept_text(), matches);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenfootballErrors,
    testing::ValuesIn(std::vector<BadFile>{
        {"syntax error on a later line", "{\"matches\": [\n  {\"date\": x}\n]}",
         "bad.json:2:12: chybny JSON: ", "bad.json:2:12: invalid JSON: "},
        {"unterminated document", "{\"matches\": [",
         "bad.json:1:14: chybny JSON: ", "bad.json:1:14: invalid JSON: "},
        {"top level is a list", "[]", "bad.json: nie je subor zapasov openfootball",
         "bad.json: not an openfootball match file"},
        {"number too large for any type", "{\"matches\": [\n  1, 1e999]}",
         "bad.json:2:6: chybny JSON: number overflow",
         "bad.json:2:6: invalid JSON: number overflow"},
        {"object without matches or rounds", "{\"name\": \"x\"}",
         "bad.json: nie je subor zapasov openfootball", "bad.json: not an openfootball match file"},
        {"matches is not a list", "{\"matches\": {}}", "bad.json: \"matches\" nie je zoznam",
         "bad.json: \"matches\" is not a list"},
        {"round without matches", "{\"rounds\": [{\"matches\": []}, {\"name\": \"x\"}]}",
         "bad.json: kolo 2 nema zoznam \"matches\"", "bad.json: round 2 has no \"matches\" list"},
    }));

}  // namespace
}  // namespace napinavost::ranking
