// The two readers of match data on small fixtures written for these tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ranking/files.hpp"
#include "ranking/rating/chances.hpp"
#include "ranking/rating/ranking.hpp"
#include "ranking/reading/international.hpp"
#include "ranking/reading/openfootball.hpp"
#include "ranking_fixtures.hpp"

namespace napinavost::ranking {
namespace {

using test_support::ExpectedMatch;
using test_support::find_match;
using test_support::fixture;
using test_support::kept_text;
using enum SkipReason;

// The streamed *error is only evaluated when the check fails, that is when the reader did return a
// message, so a clean read never dereferences an empty optional. The matches read are returned
// either way.
std::vector<MatchRecord> read_json(const std::string& text) {
    std::vector<MatchRecord> matches;
    const auto error = read_openfootball(text, "test.json", kept_text(), matches);
    EXPECT_FALSE(error) << *error;
    return matches;
}

// Goal rows are read first into the vector, with the byte order mark stripped from the goalscorers
// fixture. Results rows are then read into the same vector only when asked for. The two cases show
// what each file adds: rows alone give a score counted from the goals, while results rows decide
// it.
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

// Each expected match is looked up by its team pair, and the total is compared once. A pair
// expected twice finds the same record both times, so duplicates need a count of their own. In the
// codes string, each goal is one character in sorted order, 0 for team1 and 1 for team2. For
// example, Canada 1 Morocco 2 gives "110".
void expect_matches(const std::vector<MatchRecord>& matches,
                    const std::vector<ExpectedMatch>& expected) {
    EXPECT_EQ(matches.size(), expected.size());
    for (const ExpectedMatch& want : expected) {
        SCOPED_TRACE(want.team1 + " - " + want.team2);
        const MatchRecord* match = find_match(matches, want.team1, want.team2);
        // ASSERT stops only this loop pass's lambda-free body, that is the whole function, so a
        // missing pair ends the remaining checks.
        ASSERT_NE(match, nullptr);
        EXPECT_EQ(match->skipped, want.skipped);
        // A skipped record's reason is all that is compared; its score, goals and uncertainty are
        // not.
        if (want.skipped) continue;
        EXPECT_EQ(goal_codes(*match), want.codes);
        EXPECT_EQ(match->score1, want.score1);
        EXPECT_EQ(match->score2, want.score2);
        EXPECT_EQ(match->uncertain, want.uncertain);
    }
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
    // Skipped records carry the file's competition name too, not only the rated ones.
    for (const auto& match : matches) EXPECT_EQ(match.competition, "World Cup Fixture");
}

TEST(OpenfootballReader, GoalDetailsFollowTheSortedOrder) {
    const auto matches = read_json(fixture("world-cup.json"));
    const MatchRecord* england = find_match(matches, "England", "Iran");
    ASSERT_NE(england, nullptr);
    std::vector<std::string> minutes;
    // The minutes are read after sorting, so added time follows its half. For example, 45+1 sits
    // between 43 and 62, and 90+13 comes last.
    for (const auto& goal : england->goals) minutes.push_back(minute_text(goal));
    EXPECT_EQ(minutes,
              (std::vector<std::string>{"35", "43", "45+1", "62", "65", "71", "90", "90+13"}));
    // The goal details move with the sort: the last goal, at 90+13, keeps its scorer and penalty
    // flag.
    EXPECT_EQ(england->goals.back().scorer, "Mehdi Taremi");
    EXPECT_TRUE(england->goals.back().penalty);
    const MatchRecord* canada = find_match(matches, "Canada", "Morocco");
    ASSERT_NE(canada, nullptr);
    // Canada's own goal is the last in time, while the first goal belongs to the other side.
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
    // A minute given as text, as in the rounds layout, is read into the same added-time form as a
    // number.
    EXPECT_EQ(minute_text(matches.front().goals[2]), "45+1");
    // Extra time shows in the score, and the match then lasts 120 minutes.
    EXPECT_EQ(matches[0].extra_time, Told::no);
    EXPECT_EQ(match_minutes(matches[0]), 90);
    EXPECT_EQ(matches[1].extra_time, Told::yes);
    EXPECT_EQ(match_minutes(matches[1]), 120);
}

TEST(OpenfootballReader, AcceptsByteOrderMarkAndCarriageReturns) {
    const std::string text =
        "\xEF\xBB\xBF{\"matches\": [{\"date\": \"2020-01-01\",\r\n \"team1\": \"A\", \"team2\": "
        "\"B\",\r\n \"score\": {\"ft\": [1, 0]}, \"goals1\": [{\"minute\": 5}]}]}\r\n";
    // The mark is stripped before the reader sees the text, and the CRLF pairs pass as JSON
    // whitespace. A file with no name leaves competition empty.
    const auto matches = read_json(std::string(without_byte_order_mark(text)));
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_FALSE(matches[0].skipped);
    EXPECT_EQ(matches[0].competition, "");
}

// Only name is printed by PrintTo, so it labels each parameterised case. The two messages are the
// expected starts in each language.
struct BadJson {
    std::string name;
    std::string text;
    std::string slovak;
    std::string english;
};

void PrintTo(const BadJson& c, std::ostream* out) { *out << c.name; }

class OpenfootballErrors : public testing::TestWithParam<BadJson> {};

TEST_P(OpenfootballErrors, NameTheFileAndWhere) {
    // Each case runs once per language, and the message is checked against that language's text.
    for (const auto& [language, message] :
         {std::pair{Language::sk, GetParam().slovak}, {Language::en, GetParam().english}}) {
        // The language stays set only for one pass of the loop.
        const test_support::SpokenLanguage spoken(language);
        std::vector<MatchRecord> matches;
        const auto error = read_openfootball(GetParam().text, "bad.json", kept_text(), matches);
        ASSERT_TRUE(error);
        // A prefix is compared because the JSON library's own wording follows "invalid JSON: ".
        // Columns count from 1. For example, in "  {\"date\": x}" the x sits at column 12. In
        // "{\"matches\": [" the 13 characters end the input, so the fault is at column 14.
        EXPECT_TRUE(error->starts_with(message)) << *error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenfootballErrors,
    testing::ValuesIn(std::vector<BadJson>{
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

// Without results rows, each score is counted from the goal rows. Rows whose minutes cannot be put
// in order, whether NA, shared or falling, still rate but are marked uncertain.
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

// With results, a results row names each match and its score must agree with the goal rows. The
// Twice Listed pair appears in two results rows, and both become ambiguous. A pair with no goal
// rows but a nonzero score has no goal order, and one without a score is skipped.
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
    // Counted directly, since find_match returns a single record for the pair.
    int twice = 0;
    for (const auto& match : matches) twice += match.team1 == "Twice";
    EXPECT_EQ(twice, 2);
    const MatchRecord* germany = find_match(matches, "Germany", "Sweden");
    ASSERT_NE(germany, nullptr);
    EXPECT_EQ(germany->competition, "FIFA World Cup qualification");
    EXPECT_EQ(place_text(germany->place), "results.csv:2");
}

TEST(InternationalReader, KeepsScorersFlagsAndMinutesOfEachRow) {
    const auto matches = read_international(false);
    const MatchRecord* colombia = find_match(matches, "Colombia", "Ecuador");
    ASSERT_NE(colombia, nullptr);
    ASSERT_EQ(colombia->goals.size(), 2u);
    // CSV quoting keeps doubled quotes and commas inside a field.
    EXPECT_EQ(colombia->goals[0].scorer, "Delio \"Maravilla\" Gamboa");
    EXPECT_EQ(colombia->goals[1].scorer, "Scorer, With Comma");
    EXPECT_TRUE(colombia->goals[1].penalty);
    EXPECT_EQ(minute_text(colombia->goals[1]), "55");
    // The place names the goal file and its line, since no results row was read.
    EXPECT_EQ(place_text(colombia->place), "goalscorers.csv:13");
    const MatchRecord* canada = find_match(matches, "Canada", "Morocco");
    ASSERT_NE(canada, nullptr);
    EXPECT_TRUE(canada->goals[2].own_goal);
    const MatchRecord* unknown = find_match(matches, "Unknown", "Minute");
    ASSERT_NE(unknown, nullptr);
    // An NA minute is kept as unknown_minute rather than dropping the goal.
    EXPECT_EQ(unknown->goals[0].minute, unknown_minute);
}

struct BadCsv {
    std::string name;
    std::string text;
    std::string slovak;
    std::string english;
};

void PrintTo(const BadCsv& c, std::ostream* out) { *out << c.name; }

class InternationalErrors : public testing::TestWithParam<BadCsv> {};

// The CSV messages are compared whole, because no library text follows them as it does for JSON.
TEST_P(InternationalErrors, NameTheFileAndLine) {
    for (const auto& [language, message] :
         {std::pair{Language::sk, GetParam().slovak}, {Language::en, GetParam().english}}) {
        const test_support::SpokenLanguage spoken(language);
        std::vector<MatchRecord> matches;
        const auto error = read_goalscorers(GetParam().text, "g.csv", kept_text(), matches);
        ASSERT_TRUE(error);
        EXPECT_EQ(*error, message);
    }
}

// The eight columns every row below must match in count.
const std::string header = "date,home_team,away_team,team,scorer,minute,own_goal,penalty\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, InternationalErrors,
    testing::ValuesIn(std::vector<BadCsv>{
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

// Bad field values do not refuse the file. Each row becomes its own record in order, skipped as
// invalid_match, with a fault of the form "field: value". For example, 2020-02-31 is no real date.
// 2020-02-29 is a valid leap day, but G and g are taken as one team, so that row is faulted on
// team2. The empty team1 is faulted as missing, and only the last row is clean.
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
        EXPECT_EQ(matches[i].fault, faults[i]);
        if (faults[i].empty()) {
            EXPECT_EQ(matches[i].skipped, std::nullopt);
        } else {
            EXPECT_EQ(matches[i].skipped, invalid_match);
        }
    }
}

// Rows of one match must be adjacent. A-B rows, then a C-D row, then A-B again make A-B ambiguous.
// The two consecutive E-F rows merge into one match scored 2-0.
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
