// The reader of the international results data set on small fixtures written for these tests.
#include "ranking/reading/international.hpp"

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

// Goal rows are read first, with the fixture's byte order mark taken off; the results rows then go
// into the same vector, and neither reader may report an error.
std::vector<MatchRecord> read_international(bool with_results) {
    std::vector<MatchRecord> matches;
    const std::string goals = fixture("goalscorers.csv");
    EXPECT_EQ(
        read_goalscorers(without_byte_order_mark(goals), "goalscorers.csv", kept_text(), matches),
        std::nullopt);
    if (with_results) {
        EXPECT_EQ(read_results(fixture("results.csv"), "results.csv", kept_text(), matches),
                  std::nullopt);
    }
    return matches;
}

// Each expected match lists its teams, its skip reason if any, and its goal codes in order (0 for
// a team1 goal, 1 for a team2 goal, as goal_codes writes them), then two goal counts; a trailing
// true marks the cases the comments explain, where the minutes leave the order of goals in doubt.
// Stranger - Goal is skipped because one of its goals names a team outside the match.
TEST(InternationalReader, GoalRowsAlone) {
    expect_matches(read_international(false),
                   {
                       {"Germany", "Sweden", {}, "00001111", 4, 4},
                       {"Canada", "Morocco", {}, "110", 1, 2},
                       {"Colombia", "Ecuador", {}, "01", 1, 1},
                       {"Unknown", "Minute", {}, "01", 1, 1, true},   // NA minute
                       {"Shared", "Minute", {}, "01", 1, 1, true},    // both teams at 30
                       {"Falling", "Minutes", {}, "10", 1, 1, true},  // 50 then 20
                       {"Stranger", "Goal", team_not_in_match, "", 0, 0},
                       {"Twice", "Listed", {}, "0", 1, 0},
                       {"Wrong", "Count", {}, "00", 2, 0},
                   });
}

// The matches of the results rows come first in file order, each with the reason it is skipped if
// it is. Future - Match has no score, Wrong - Count has goals that disagree with its score, and
// the pair listed twice is ambiguous. Goal-only matches follow them.
TEST(InternationalReader, WithResultsEveryResultsRowIsAMatch) {
    const auto matches = read_international(true);
    expect_matches(matches, {
                                {"Germany", "Sweden", {}, "00001111", 4, 4},
                                {"Canada", "Morocco", {}, "110", 1, 2},
                                {"Goalless", "Draw", {}, "", 0, 0},
                                {"No", "Rows", no_goal_order, "", 0, 0},
                                {"Twice", "Listed", ambiguous_match, "", 0, 0},
                                {"Twice", "Listed", ambiguous_match, "", 0, 0},
                                {"Wrong", "Count", goals_do_not_match_score, "", 0, 0},
                                {"Future", "Match", no_score, "", 0, 0},
                                // goal rows that no results row names are rated from the rows alone
                                {"Colombia", "Ecuador", {}, "01", 1, 1},
                                {"Unknown", "Minute", {}, "01", 1, 1, true},
                                {"Shared", "Minute", {}, "01", 1, 1, true},
                                {"Falling", "Minutes", {}, "10", 1, 1, true},
                                {"Stranger", "Goal", team_not_in_match, "", 0, 0},
                            });
    // Both results rows of the pair listed twice stay as separate matches, not one.
    int twice = 0;
    for (const auto& match : matches) twice += match.team1 == "Twice";
    EXPECT_EQ(twice, 2);
    const MatchRecord* germany = find_match(matches, "Germany", "Sweden");
    ASSERT_NE(germany, nullptr);
    EXPECT_EQ(germany->competition, "FIFA World Cup qualification");
    EXPECT_EQ(place_text(germany->place), "results.csv:2");
}

// CSV quoting keeps a scorer's doubled quotes and inner comma; the place is the goalscorers line
// the match starts on.
TEST(InternationalReader, KeepsScorersFlagsAndMinutesOfEachRow) {
    const auto matches = read_international(false);
    const MatchRecord* colombia = find_match(matches, "Colombia", "Ecuador");
    ASSERT_NE(colombia, nullptr);
    ASSERT_EQ(colombia->goals.size(), 2u);
    EXPECT_EQ(colombia->goals[0].scorer, "Delio \"Maravilla\" Gamboa");
    EXPECT_EQ(colombia->goals[1].scorer, "Scorer, With Comma");
    EXPECT_TRUE(colombia->goals[1].penalty);
    EXPECT_EQ(minute_text(colombia->goals[1]), "55");
    EXPECT_EQ(place_text(colombia->place), "goalscorers.csv:13");
    const MatchRecord* canada = find_match(matches, "Canada", "Morocco");
    ASSERT_NE(canada, nullptr);
    EXPECT_TRUE(canada->goals[2].own_goal);
    const MatchRecord* unknown = find_match(matches, "Unknown", "Minute");
    ASSERT_NE(unknown, nullptr);
    // An NA minute becomes unknown_minute rather than a number.
    EXPECT_EQ(unknown->goals[0].minute, unknown_minute);
}

using test_support::BadFile;

class InternationalErrors : public testing::TestWithParam<BadFile> {};

TEST_P(InternationalErrors, NameTheFileAndLine) {
    test_support::expect_refused(GetParam(), true, [](const std::string& text, auto& matches) {
        return read_goalscorers(text, "g.csv", kept_text(), matches);
    });
}

// The eight columns a goalscorers file needs; a missing one refuses the file.
const std::string header = "date,home_team,away_team,team,scorer,minute,own_goal,penalty\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, InternationalErrors,
    testing::ValuesIn(std::vector<BadFile>{
        {"missing column", "date,home_team,away_team,team,scorer,own_goal,penalty\n",
         "g.csv:1: v hlavicke chyba stlpec minute", "g.csv:1: the header lacks the column minute"},
        {"empty file", "", "g.csv:1: prazdny subor, chyba hlavicka",
         "g.csv:1: empty file, no header"},
        {"row with too few fields", header + "2000-01-01,A,B,A,X,1,FALSE,FALSE\n2000-01-01,A,B\n",
         "g.csv:3: riadok ma 3 poli, hlavicka 8", "g.csv:3: the row has 3 fields, the header 8"},
        {"row with too many fields", header + "2000-01-01,A,B,A,X,1,FALSE,FALSE,extra\n",
         "g.csv:2: riadok ma 9 poli, hlavicka 8", "g.csv:2: the row has 9 fields, the header 8"},
        {"unterminated quote", header + "2000-01-01,A,B,A,\"X,1,FALSE,FALSE\n",
         "g.csv:2: neukoncene uvodzovky", "g.csv:2: unterminated quotes"},
    }));

// Bad field values refuse nothing: each match is still kept, skipped as invalid_match, with the
// field and what it held as its fault. 2020-02-31 is no day, but 2020-02-29 is; that row's fault
// is G against g, judged the same team. The fault texts come out in Slovak here.
TEST(InternationalReader, InvalidMatchDataNamesTheFieldAndWhatItHeld) {
    const test_support::SpokenLanguage slovak(Language::sk);
    std::vector<MatchRecord> matches;
    ASSERT_EQ(read_goalscorers(header + "2000-01-01,A,B,A,X,1,maybe,FALSE\n"
                                        "01/02/2000,C,D,C,Y,1,FALSE,FALSE\n"
                                        "2020-02-31,E,F,E,Z,1,FALSE,FALSE\n"
                                        "2020-02-29,G,g,G,Z,1,FALSE,FALSE\n"
                                        "2021-03-01,,H,H,Z,1,FALSE,FALSE\n"
                                        "2021-03-02,I,J,I,Z,1,FALSE,FALSE\n",
                               "g.csv", kept_text(), matches),
              std::nullopt);
    const std::string faults[] = {"own_goal: maybe",  "date: 01/02/2000",
                                  "date: 2020-02-31", "team2: rovnaky tim ako team1",
                                  "team1: chyba",     ""};
    ASSERT_EQ(matches.size(), std::size(faults));
    for (std::size_t i = 0; i < matches.size(); ++i) {
        SCOPED_TRACE(matches[i].date);
        EXPECT_EQ(fault_text(matches[i].fault), faults[i]);
        if (faults[i].empty()) {
            EXPECT_EQ(matches[i].skipped, std::nullopt);
        } else {
            EXPECT_EQ(matches[i].skipped, invalid_match);
        }
    }
}

// A minute that is no whole number from 1 to 130 is counted and kept to be
// told; the match stays rated by its rows' order, its minutes not known.
TEST(InternationalReader, UnreadableMinutesAreCountedAndKeptNotLost) {
    struct Case {
        const char* minute;
        bool unreadable;
    };
    // Only whole numbers from 1 to 130 are readable; NA and an empty field count as unknown, not
    // unreadable, and the minute that follows the first goal in the fixture is 10.
    const Case cases[] = {
        {"4S", true},  {"90'", true}, {"-5", true}, {"45.5", true}, {"200", true},  {"0", true},
        {"131", true}, {"NA", false}, {"", false},  {"11", false},  {"130", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minute);
        std::vector<MatchRecord> matches;
        ASSERT_EQ(read_goalscorers(header +
                                       "2000-01-01,A,B,A,X,10,FALSE,FALSE\n"
                                       "2000-01-01,A,B,B,Y," +
                                       c.minute + ",FALSE,FALSE\n",
                                   "g.csv", kept_text(), matches),
                  std::nullopt);
        ASSERT_EQ(matches.size(), 1u);
        const MatchRecord& match = matches[0];
        EXPECT_EQ(match.skipped, std::nullopt);
        EXPECT_EQ(goal_codes(match), "01");
        EXPECT_EQ(match.unreadable_minutes, c.unreadable ? 1u : 0u);
        EXPECT_EQ(fault_text(match.unreadable_minute),
                  c.unreadable ? "minute: " + std::string(c.minute) : "");
        // Order is known only for a minute that is readable and given, so just "11" and "130" give
        // known measures.
        const bool readable = !c.unreadable && c.minute != std::string("NA") && *c.minute;
        EXPECT_EQ(match_measures(match).known, readable);
        // Any unknown or unreadable minute leaves the match uncertain, though it is still rated by
        // the order of its rows.
        EXPECT_EQ(match.uncertain, !readable);
    }
    // Every unreadable minute of a match is counted, the first one kept.
    std::vector<MatchRecord> matches;
    // Two unreadable minutes in one match: 4S and 200.
    ASSERT_EQ(read_goalscorers(header + "2000-01-01,A,B,A,X,4S,FALSE,FALSE\n"
                                        "2000-01-01,A,B,A,X,200,FALSE,FALSE\n",
                               "g.csv", kept_text(), matches),
              std::nullopt);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].unreadable_minutes, 2u);
    // Only the first unreadable minute is kept to be told.
    EXPECT_EQ(fault_text(matches[0].unreadable_minute), "minute: 4S");
}

// A-B returns after a C-D row, so A-B becomes ambiguous, while the two adjacent E-F rows stay one
// match with two goals.
TEST(InternationalReader, RowsThatComeBackToAMatchMakeItAmbiguous) {
    std::vector<MatchRecord> matches;
    ASSERT_EQ(read_goalscorers(header + "2000-01-01,A,B,A,X,10,FALSE,FALSE\n"
                                        "2000-01-01,A,B,B,Y,20,FALSE,FALSE\n"
                                        "2000-01-02,C,D,C,Z,5,FALSE,FALSE\n"
                                        "2000-01-01,A,B,A,X,10,FALSE,FALSE\n"
                                        "2000-01-03,E,F,E,Z,5,FALSE,FALSE\n"
                                        "2000-01-03,E,F,E,Z,7,FALSE,FALSE\n",
                               "g.csv", kept_text(), matches),
              std::nullopt);
    expect_matches(matches, {
                                {"A", "B", ambiguous_match, "", 0, 0},
                                {"C", "D", {}, "0", 1, 0},
                                {"E", "F", {}, "00", 2, 0},
                            });
}

}  // namespace
}  // namespace napinavost::ranking
