// The openfootball reader on small fixtures written for these tests.
#include "ranking/reading/openfootball.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ranking/files.hpp"
#include "ranking/rating/chances.hpp"
#include "ranking/text.hpp"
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

// A value nested deep where a field belongs, or a long one, makes the match
// invalid with a short message that names the field and the value's kind.
TEST(OpenfootballReader, DeepOrLongValuesInAFieldGiveShortFaults) {
    const std::string deep(deepest_nesting - 6, '[');
    const std::string closed(deepest_nesting - 6, ']');
    const std::string long_text(2'000'000, 'x');
    const std::string text =
        "{\"matches\": [\n"
        "{\"date\": \"2020-01-01\", \"team1\": \"A\", \"team2\": \"B\", \"score\": {\"ft\": " +
        deep + closed +
        "}},\n"
        "{\"date\": \"2020-01-01\", \"team1\": \"C\", \"team2\": \"D\", \"score\": {\"ft\": "
        "[1, 0]}, \"goals1\": [{\"minute\": 5, \"offset\": {\"a\": " +
        deep + closed + "}}]},\n" +
        "{\"date\": \"2020-01-01\", \"team1\": \"E\", \"team2\": \"F\", \"score\": {\"et\": \"" +
        long_text + "\"}}]}";
    const test_support::SpokenLanguage english(Language::en);
    const auto matches = read_json(text);
    ASSERT_EQ(matches.size(), 3u);
    const std::string cut = "\xE2\x80\xA6";
    EXPECT_EQ(fault_text(matches[0].fault), "score.ft: list " + deep.substr(0, 39) + cut);
    EXPECT_EQ(fault_text(matches[1].fault),
              "goals1.offset: object {\"a\":" + deep.substr(0, 34) + cut);
    EXPECT_EQ(fault_text(matches[2].fault), "score.et: text \"" + long_text.substr(0, 38) + cut);
}

// Only the match at hand stands as a JSON value: a competition's or a round's
// name that follows its matches still names them, and the records keep the
// order and numbers of "matches" before "rounds".
TEST(OpenfootballReader, NamesThatFollowTheMatchesStillNameThem) {
    const auto matches = read_json(
        "{\"rounds\": [{\"matches\": [{\"team1\": \"A\", \"team2\": \"B\"}, {\"team1\": \"C\", "
        "\"team2\": \"D\", \"round\": \"Final\", \"group\": \"G\"}, {\"group\": \"H\"}], "
        "\"name\": \"Matchday 1\"}],"
        " \"matches\": [{\"team1\": \"E\", \"team2\": \"F\"}, 7], \"name\": \"Cup\"}");
    ASSERT_EQ(matches.size(), 5u);
    const std::vector<std::pair<std::string_view, std::uint32_t>> expected = {
        {"", 1}, {"", 2}, {"Matchday 1", 3}, {"G, Final", 4}, {"H, Matchday 1", 5}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(matches[i].stage, expected[i].first);
        EXPECT_EQ(matches[i].place.match, expected[i].second);
        EXPECT_EQ(matches[i].competition, "Cup");
    }
    EXPECT_EQ(matches[0].team1, "E");
    EXPECT_EQ(matches[2].team1, "A");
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
        {"rounds is not a list", "{\"matches\": [], \"rounds\": 1}",
         "bad.json: \"rounds\" nie je zoznam", "bad.json: \"rounds\" is not a list"},
        // Column 31 opens the fifth level, the score's first list; 252 more go past the limit.
        {"nested too deep in a field",
         "{\"matches\": [{\"score\": {\"ft\": " + std::string(100'000, '[') + "\n]}]}",
         "bad.json:1:" + std::to_string(31 + deepest_nesting - 4) +
             ": chybny JSON: vnorenie hlbsie ako 256",
         "bad.json:1:" + std::to_string(31 + deepest_nesting - 4) +
             ": invalid JSON: nested more than 256 deep"},
        {"nested too deep outside the matches", "{\"x\": " + std::string(100'000, '['),
         "bad.json:1:" + std::to_string(7 + deepest_nesting - 1) + ": chybny JSON: vnorenie",
         "bad.json:1:" + std::to_string(7 + deepest_nesting - 1) + ": invalid JSON: nested"},
    }));

// A message quotes at most a short, cut text of the input it names.
TEST(OpenfootballReader, ErrorsQuoteTheInputCut) {
    const test_support::SpokenLanguage english(Language::en);
    std::vector<MatchRecord> matches;
    const auto error = read_openfootball("{\"matches\": [\"" + std::string(5'000'000, 'x'),
                                         "bad.json", kept_text(), matches);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->starts_with("bad.json:1:")) << *error;
    EXPECT_TRUE(
        error->ends_with("last read: '\"" + std::string(quoted_width - 2, 'x') + "\xE2\x80\xA6'"))
        << *error;
    EXPECT_LT(error->size(), 200u);
    EXPECT_TRUE(matches.empty());
    // Where the library says what it expected after the input it read.
    const auto key_error = read_openfootball("{\"matches\": [{\"" + std::string(5'000'000, '('),
                                             "bad.json", kept_text(), matches);
    ASSERT_TRUE(key_error);
    EXPECT_TRUE(key_error->ends_with(std::string(quoted_width - 2, '(') +
                                     "\xE2\x80\xA6'; expected string literal"))
        << *key_error;
}

// What a reader of records sees of one: kept in short, an invalid record
// must read as the record it would have been.
std::string seen(const MatchRecord& m) {
    return place_text(m.place) + "|" + std::string(m.date) + "|" + std::string(m.team1) + "|" +
           std::string(m.team2) + "|" + std::string(m.competition) + "|" + std::string(m.stage) +
           "|" + (m.skipped ? std::string(reason_key(*m.skipped)) : "rated") + "|" +
           fault_text(m.fault) + "|" + goal_codes(m);
}

// Invalid records of every kind, between others, in the list of matches and in
// rounds, some of them read again under a key given twice.
const std::string invalid_among_others[] = {
    R"({"matches": [{}, 1, {}, {"team1": "A", "team2": "B", "date": "2020-01-01",
        "score": {"ft": [1, 0]}, "goals1": [{"minute": 5}]}, [], {}, {"team1": 7},
        {"team1": 7, "round": "R"}, {"date": "x", "goals1": [{"minute": "x"}]}], "name": "Cup"})",
    R"({"rounds": [{"matches": [{}, {"group": "G"}, {"round": "Own"}, {"team1": "C", "team2": "D",
        "date": "2020-01-02"}, {}], "name": "Day 1"}, {"name": "Day 2", "matches": [{}, null]},
        {"matches": [{}]}], "matches": [{}, {}], "name": "Cup"})",
    R"({"matches": [{}, {}, 3], "matches": [true, {}], "rounds": [{"matches": [{}],
        "matches": [null, {"group": "H"}], "name": "N"}]})",
};

TEST(OpenfootballReader, InvalidRecordsKeptInShortReadAsTheRecordsTheyStandFor) {
    const test_support::SpokenLanguage english{Language::en};
    for (const std::string& text : invalid_among_others) {
        SCOPED_TRACE(text);
        std::vector<MatchRecord> whole;
        ASSERT_EQ(read_openfootball(text, "test.json", kept_text(), whole), std::nullopt);
        std::vector<MatchRecord> matches;
        InvalidRecords invalid;
        ASSERT_EQ(read_openfootball(text, "test.json", kept_text(), matches, &invalid),
                  std::nullopt);
        EXPECT_FALSE(invalid.records.empty());
        EXPECT_LT(matches.size(), whole.size());
        const std::vector<MatchRecord> all = all_records(matches, invalid);
        ASSERT_EQ(all.size(), whole.size());
        for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(seen(all[i]), seen(whole[i])) << i;
    }
    // A file refused keeps none of its records, in short or not.
    std::vector<MatchRecord> matches;
    InvalidRecords invalid;
    ASSERT_NE(read_openfootball(R"({"matches": [{}, 1, {}], "rounds": 5})", "bad.json", kept_text(),
                                matches, &invalid),
              std::nullopt);
    EXPECT_TRUE(matches.empty());
    EXPECT_TRUE(invalid.records.empty());
    EXPECT_TRUE(invalid.kinds.empty());
}

// A file of invalid matches of a few bytes each keeps a few bytes for each,
// however their kinds take turns: not a record of its own each.
TEST(OpenfootballReader, ManyShortInvalidMatchesTakeAFewBytesEach) {
    const std::string piece = R"({},1,[],"x",null,true,{"round":"R"},)";
    for (const bool in_rounds : {false, true}) {
        SCOPED_TRACE(in_rounds);
        std::string text = in_rounds ? R"({"rounds":[{"name":"D","matches":[)" : R"({"matches":[)";
        constexpr int repeats = 20'000;
        for (int i = 0; i < repeats; ++i) text += piece;
        text += in_rounds ? "{}]}]}" : "{}]}";
        std::vector<MatchRecord> matches;
        InvalidRecords invalid;
        ASSERT_EQ(read_openfootball(text, "many.json", kept_text(), matches, &invalid),
                  std::nullopt);
        EXPECT_TRUE(matches.empty());
        ASSERT_EQ(invalid.records.size(), 7u * repeats + 1);
        EXPECT_LE(invalid.kinds.size(), 12u);
        EXPECT_EQ(invalid.records.back().number, 7u * repeats + 1);
        // The bytes filled, an array's room to grow aside.
        const std::size_t kept = invalid.records.size() * sizeof(InvalidRecord) +
                                 invalid.kinds.size() * sizeof(std::uint64_t) +
                                 invalid.packed.size();
        EXPECT_LT(kept, 3 * text.size());
    }
}

// Distinct short invalid matches each keep a few bytes: only the fields they
// set, packed; and they read back as the records they stand for, a round's
// name after its matches and the file's competition included.
TEST(OpenfootballReader, ManyDistinctInvalidMatchesTakeAFewBytesEach) {
    const test_support::SpokenLanguage english{Language::en};
    using Piece = std::string (*)(int);
    const Piece pieces[] = {
        [](int i) { return R"({"date":")" + std::to_string(i) + R"("})"; },
        [](int i) { return R"({"team1":"T)" + std::to_string(i) + R"(","score":{"ft":[1]}})"; },
        [](int i) {
            return R"({"date":"2020-13-01","team1":"A","team2":"B)" + std::to_string(i) +
                   R"(","round":"R"})";
        },
        [](int i) { return R"({"team2":"X","group":"G)" + std::to_string(i) + R"("})"; },
    };
    for (const bool in_rounds : {false, true}) {
        for (const Piece piece : pieces) {
            std::string text = in_rounds ? R"({"rounds":[{"matches":[)" : R"({"matches":[)";
            constexpr int count = 20'000;
            for (int i = 0; i < count; ++i) text += (i ? "," : "") + piece(i);
            text += in_rounds ? R"(],"name":"Day 1"}],"name":"Cup"})" : R"(],"name":"Cup"})";
            SCOPED_TRACE(text.substr(0, 80));
            std::vector<MatchRecord> whole;
            ASSERT_EQ(read_openfootball(text, "many.json", kept_text(), whole), std::nullopt);
            std::vector<MatchRecord> matches;
            InvalidRecords invalid;
            ASSERT_EQ(read_openfootball(text, "many.json", kept_text(), matches, &invalid),
                      std::nullopt);
            EXPECT_TRUE(matches.empty());
            ASSERT_EQ(invalid.records.size(), std::size_t{count});
            EXPECT_EQ(invalid.kinds.size(), std::size_t{count});
            // The bytes filled, an array's room to grow aside: a whole record
            // each would take ten times the file.
            const std::size_t kept = invalid.records.size() * sizeof(InvalidRecord) +
                                     invalid.kinds.size() * sizeof(std::uint64_t) +
                                     invalid.packed.size();
            EXPECT_LT(kept, 4 * text.size());
            const std::vector<MatchRecord> all = all_records(matches, invalid);
            ASSERT_EQ(all.size(), whole.size());
            for (std::size_t i = 0; i < all.size(); i += 997) {
                EXPECT_EQ(seen(all[i]), seen(whole[i])) << i;
            }
            EXPECT_EQ(seen(all.back()), seen(whole.back()));
        }
    }
}

}  // namespace
}  // namespace napinavost::ranking
