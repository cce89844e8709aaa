// Reading several inputs into one record per match: goal rows joined with
// results, one-sided scores, and matches read more than once.
#include "ranking/reading/load.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ranking/rating/ranking.hpp"
#include "ranking/rating/suggestions.hpp"
#include "ranking/writing/table.hpp"
#include "ranking_fixtures.hpp"

namespace napinavost::ranking {
namespace {

using test_support::fixture;
using test_support::fixture_path;
using enum SkipReason;

const std::string goals_header = "date,home_team,away_team,team,scorer,minute,own_goal,penalty\n";
const std::string results_header =
    "date,home_team,away_team,home_score,away_score,tournament,city,country,neutral\n";

// Files written for one test, in a folder of its own.
class Load : public testing::Test {
  protected:
    // The faults' words are checked in Slovak.
    const test_support::SpokenLanguage slovak{Language::sk};

    Input file(const std::string& name, const std::string& text,
               InputKind kind = InputKind::matches) {
        return {folder.write(name, text), kind};
    }

    // Loads the inputs; the records hold views of their names and text, kept here.
    std::vector<MatchRecord> load(std::vector<Input> given) {
        inputs = std::move(given);
        std::vector<MatchRecord> matches;
        const auto error = load_matches(inputs, text, matches);
        // The message after << is built only when the check fails, so error is dereferenced only
        // when it holds a value; the records are still returned and the test goes on.
        EXPECT_EQ(error, std::nullopt) << *error;
        return matches;
    }

    // gtest builds a new fixture for each test, so each test writes its files into a folder of its
    // own and file names may repeat across tests.
    test_support::TestFolder folder{"napinavost-load-test-"};
    std::vector<Input> inputs;
    // Every load_matches call in a test gets this same store, including the calls made directly
    // rather than through load.
    TextStore text;
};

// Skipped wins over merged. In the expected strings below, goal_codes gives one digit per goal in
// time order, 0 for team1 and 1 for team2. For example, Canada - Morocco with goals at 4 and 23
// for Morocco and 40 for Canada gives "110".
std::string codes_of(const MatchRecord& match) {
    return match.skipped ? "skipped" : match.merged ? "merged" : goal_codes(match);
}

TEST_F(Load, OneSidedScoresAreRatedWithoutGoalLists) {
    // One JSON record per case: scores for one side only (5:0 and 0:2), 0:0, both sides scoring,
    // empty goal lists given outright, and a score too large to spell out as goals.
    const Input json = file("wc.json", R"({"matches": [
        {"date": "1954-06-16", "team1": "Brazil", "team2": "Mexico", "score": {"ft": [5, 0]}},
        {"date": "1954-06-17", "team1": "Austria", "team2": "Scotland", "score": {"ft": [0, 2]}},
        {"date": "1954-06-18", "team1": "Goalless", "team2": "Draw", "score": {"ft": [0, 0]}},
        {"date": "1954-06-19", "team1": "Both", "team2": "Scored", "score": {"ft": [2, 1]}},
        {"date": "1954-06-20", "team1": "Empty", "team2": "Lists", "score": {"ft": [1, 0]},
         "goals1": [], "goals2": []},
        {"date": "1954-06-21", "team1": "No", "team2": "Football", "score": {"ft": [2000000000, 0]}}
        ]})");
    // The goals file has no rows, so these two results rows stand as records of their own after
    // the six JSON ones.
    const Input results =
        file("results.csv",
             results_header +
                 "1930-07-13,France,Mexico,4,0,FIFA World Cup,Montevideo,Uruguay,TRUE\n"
                 "1930-07-14,Both,Teams,1,1,Friendly,Town,Nowhere,FALSE\n",
             InputKind::results);
    // A file with the goals header and no rows is still taken as a goal-scorer file. It adds no
    // records.
    const Input goals = file("goalscorers.csv", goals_header);
    // Records follow the input order: six from the JSON, none from the goals file, then two from
    // the results file, eight in all.
    const auto matches = load({json, goals, results});
    ASSERT_EQ(matches.size(), 8u);
    // With one side scoring, the order of goals is known without a list: 5:0 gives five zeros and
    // 0:2 gives two ones. When both sides score and there is no list, the record is skipped.
    const std::vector<std::string> expected = {"00000",   "11",      "",     "skipped",
                                               "skipped", "skipped", "0000", "skipped"};
    for (std::size_t i = 0; i < matches.size(); ++i) {
        SCOPED_TRACE(matches[i].team1);
        EXPECT_EQ(codes_of(matches[i]), expected[i]);
        EXPECT_FALSE(matches[i].uncertain);
        // None of these goals had a listed minute, so each one carries unknown_minute.
        for (const Goal& goal : matches[i].goals) EXPECT_EQ(goal.minute, unknown_minute);
    }
    // In 2:1 without goal lists, the order of the three goals cannot be known.
    EXPECT_EQ(matches[3].skipped, no_goal_order);
    // Lists that are given but empty say no goals, and that contradicts the 1:0 score.
    EXPECT_EQ(matches[4].skipped, goals_do_not_match_score);
    // No score of football: its goals would fill the memory.
    EXPECT_EQ(matches[5].skipped, invalid_match);
    // The fault text quotes the score and the limit of 200 goals that a score without lists may
    // have.
    EXPECT_EQ(fault_text(matches[5].fault), "score: 2000000000:0 bez zoznamu golov, viac ako 200");
    // The results row Both - Teams 1:1 has no goal rows to order its two goals, so it is skipped
    // like the JSON 2:1.
    EXPECT_EQ(matches[7].skipped, no_goal_order);
    // A results row takes its competition from the tournament column.
    EXPECT_EQ(matches[6].competition, "FIFA World Cup");
    EXPECT_EQ(match_index(matches[0]), 0.0f);
}

TEST_F(Load, TheSameFileTwiceIsReadOnce) {
    // fixture_path points at a shared fixture file, not at a copy in this test's folder, so both
    // inputs below name the very same path.
    const std::string world_cup = fixture_path("world-cup.json");
    // Only the summary counts of this first ranking are read later, after load has replaced the
    // inputs.
    const auto once = rank_matches(load({{world_cup}}), {});
    const auto matches = load({{world_cup}, {world_cup}});
    const Ranking twice = rank_matches(matches, {});
    // Each record rated once stands for one match in the first copy, and its twin in the second
    // copy is merged into it.
    EXPECT_EQ(twice.summary.rated, once.summary.rated);
    EXPECT_EQ(twice.summary.duplicates, once.summary.rated);
    // Skipped records are not merged, so each skipped match counts once for each copy.
    EXPECT_EQ(twice.summary.skipped_total(), 2 * once.summary.skipped_total());
    // Every record read ends as exactly one of rated, merged or skipped.
    EXPECT_EQ(twice.summary.read,
              twice.summary.rated + twice.summary.duplicates + twice.summary.skipped_total());
    // The first one read stands; each merged one names it.
    for (const std::size_t i : twice.merged) {
        // The first half of the records is the first copy, so each merged record lies in the
        // second half and points back into the first.
        EXPECT_GE(i, matches.size() / 2);
        EXPECT_LT(matches[i].same_as, matches.size() / 2);
    }
    for (const RatedMatch& rated : twice.rated) EXPECT_LT(rated.match, matches.size() / 2);
}

TEST_F(Load, JsonAndCsvThatAgreeAreOneMatchAndThoseThatDisagreeAreSkippedOnBoth) {
    // The first match agrees in both files, including the own goal: it counts for Canada, listed
    // in goals1 here and under team Canada with own_goal TRUE in the CSV. For the second match the
    // CSV has only the goal at 26 against a 0:2 score.
    const Input json = file("wc.json", R"({"name": "World Cup", "matches": [
        {"date": "2022-12-01", "team1": "Canada", "team2": "Morocco", "score": {"ft": [1, 2]},
         "goals1": [{"name": "Aguerd", "minute": 40, "owngoal": true}],
         "goals2": [{"name": "Ziyech", "minute": 4}, {"name": "En-Nesyri", "minute": 23}]},
        {"date": "2022-12-02", "team1": "Ghana", "team2": "Uruguay", "score": {"ft": [0, 2]},
         "goals2": [{"name": "De Arrascaeta", "minute": 26}, {"name": "De Arrascaeta", "minute": 32}]}
        ]})");
    // The three Canada - Morocco rows become one record and the single Ghana - Uruguay row
    // another, so with the two JSON matches there are four records.
    const Input goals =
        file("goalscorers.csv", goals_header +
                                    "2022-12-01,Canada,Morocco,Morocco,Z,4,FALSE,FALSE\n"
                                    "2022-12-01,Canada,Morocco,Morocco,E,23,FALSE,FALSE\n"
                                    "2022-12-01,Canada,Morocco,Canada,A,40,TRUE,FALSE\n"
                                    "2022-12-02,Ghana,Uruguay,Uruguay,D,26,FALSE,FALSE\n");
    const auto matches = load({json, goals});
    ASSERT_EQ(matches.size(), 4u);
    EXPECT_EQ(codes_of(matches[0]), "110");
    // The CSV record of Canada - Morocco is merged into the JSON record read before it.
    EXPECT_EQ(codes_of(matches[2]), "merged");
    EXPECT_EQ(matches[2].same_as, 0u);
    EXPECT_EQ(matches[1].skipped, sources_disagree);
    EXPECT_EQ(matches[3].skipped, sources_disagree);

    const Ranking ranking = rank_matches(matches, {});
    EXPECT_EQ(ranking.summary.rated, 1u);
    EXPECT_EQ(ranking.summary.duplicates, 1u);
    EXPECT_EQ(ranking.summary.skipped[static_cast<std::size_t>(sources_disagree)], 2u);
    const std::string lines = skipped_lines(ranking, matches);
    const std::string json_name = inputs[0].path, goals_name = inputs[1].path;
    EXPECT_NE(lines.find("vynechany " + json_name +
                         ", zapas 2 (2022-12-02 Ghana - Uruguay): zdroje sa nezhoduju (aj " +
                         goals_name + ":5)\n"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("vynechany " + goals_name +
                         ":5 (2022-12-02 Ghana - Uruguay): zdroje sa nezhoduju (aj " + json_name +
                         ", zapas 2)\n"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("zluceny " + goals_name +
                         ":2 (2022-12-01 Canada - Morocco): rovnaky zapas ako " + json_name +
                         ", zapas 1\n"),
              std::string::npos)
        << lines;
}

// Each source names the competition its own way; a filter on it takes the
// match whichever source stands, once.
TEST_F(Load, AMatchReadTwiceIsFilteredAsOneWhicheverFileComesFirst) {
    const Input json = file("wc.json", R"({"name": "World Cup 2022", "matches": [
        {"date": "2022-12-02", "team1": "Ghana", "team2": "Uruguay", "score": {"ft": [0, 2]},
         "goals2": [{"name": "De Arrascaeta", "minute": 26}, {"name": "De Arrascaeta", "minute": 32}]}
        ]})");
    // The JSON names the competition "World Cup 2022" and the results row names it "FIFA World
    // Cup". One match, two names.
    const Input results = file("results.csv",
                               results_header +
                                   "2022-12-02,Ghana,Uruguay,0,2,FIFA World Cup,"
                                   "Al Wakrah,Qatar,TRUE\n",
                               InputKind::results);
    const Input goals = file("goalscorers.csv", goals_header);
    // In the first order the JSON record stands and the results one is merged. In the second order
    // it is the other way round.
    for (const auto& order :
         {std::vector<Input>{json, goals, results}, std::vector<Input>{goals, results, json}}) {
        const auto matches = load(order);
        // The empty goals file adds nothing: one record from the JSON and one from the results
        // file.
        ASSERT_EQ(matches.size(), 2u);
        // "fifa" appears only in the results row's name, and in another case. "world cup 2022"
        // appears only in the JSON name, and "World Cup" in both. Each must still take the match
        // once, with the other record counted as a duplicate and not as outside the filter.
        for (const char* competition : {"fifa", "world cup 2022", "World Cup"}) {
            SCOPED_TRACE(competition);
            Filters filters;
            filters.competitions = {competition};
            const Ranking ranking = rank_matches(matches, filters);
            EXPECT_EQ(ranking.summary.rated, 1u);
            EXPECT_EQ(ranking.summary.duplicates, 1u);
            EXPECT_EQ(ranking.summary.outside_filters, 0u);
        }
        Filters elsewhere;
        elsewhere.competitions = {"Euro"};
        // A filter neither name meets leaves both records outside it.
        EXPECT_EQ(rank_matches(matches, elsewhere).summary.outside_filters, 2u);
    }
}

TEST_F(Load, AGoalScorerFileAppendedToItselfMakesItsMatchesAmbiguous) {
    const std::string goals = fixture("goalscorers.csv");
    // Takes every row after the header line, so the doubled file has one header and each goal row
    // twice.
    const std::string rows = goals.substr(goals.find('\n') + 1);
    const auto matches = load({file("doubled.csv", goals + rows)});
    const Ranking ranking = rank_matches(matches, {});
    // With every goal row doubled, no match in the fixture can be rated.
    EXPECT_EQ(ranking.summary.rated, 0u);
    for (const MatchRecord& match : matches) {
        SCOPED_TRACE(match.team1);
        // The first fault by precedence still wins where a match had one already.
        EXPECT_TRUE(match.skipped == ambiguous_match || match.skipped == invalid_match)
            << reason_key(*match.skipped);
    }
    // find_match looks the record up by its two team names.
    const MatchRecord* germany = test_support::find_match(matches, "Germany", "Sweden");
    ASSERT_NE(germany, nullptr);
    EXPECT_EQ(germany->skipped, ambiguous_match);
}

TEST_F(Load, ImpossibleDatesAndATeamAgainstItselfAreInvalidMatchData) {
    // Six dates test month lengths and leap years. 2020-02-29 passes because 2020 is divisible by
    // 4. 2000-02-29 passes because 2000 is divisible by 400. 1900-02-29 fails because 1900 is
    // divisible by 100 but not by 400. 2021-02-29 fails, and so do 2020-04-31 and 2020-02-31.
    const auto matches = load({file("wc.json", R"({"matches": [
        {"date": "2020-02-31", "team1": "A", "team2": "B", "score": {"ft": [0, 0]}},
        {"date": "2020-02-29", "team1": "C", "team2": "D", "score": {"ft": [0, 0]}},
        {"date": "2021-02-29", "team1": "E", "team2": "F", "score": {"ft": [0, 0]}},
        {"date": "2000-02-29", "team1": "G", "team2": "H", "score": {"ft": [0, 0]}},
        {"date": "1900-02-29", "team1": "I", "team2": "J", "score": {"ft": [0, 0]}},
        {"date": "2020-04-31", "team1": "K", "team2": "L", "score": {"ft": [0, 0]}},
        {"date": "2020-01-01", "team1": "Same", "team2": "same", "score": {"ft": [0, 0]}},
        {"date": "2020-01-02", "team1": "M", "team2": 7, "score": {"ft": [0, 0]}},
        {"date": 20200103, "team1": "N", "team2": "O", "score": {"ft": [0, 0]}},
        {"date": "2020-01-04", "team1": "P", "team2": "Q", "score": {"ft": [0, 0], "p": [4]}},
        {"date": "2020-01-05", "team1": "R", "team2": "S", "score": {"ft": [0, 0], "p": [40000, 1]}},
        {"date": "2020-01-06", "team1": "T", "team2": "U", "score": {"ft": [0, 0], "p": [5, 4]}}]})")});
    // An empty fault is a match that is read and not skipped. The "Same"/"same" pair is refused
    // although the names differ in case.
    const std::vector<std::string> faults = {"date: 2020-02-31",
                                             "",
                                             "date: 2021-02-29",
                                             "",
                                             "date: 1900-02-29",
                                             "date: 2020-04-31",
                                             "team2: rovnaky tim ako team1",
                                             "team2: cislo",
                                             "date: cislo",
                                             "",
                                             "",
                                             ""};
    ASSERT_EQ(matches.size(), faults.size());
    for (std::size_t i = 0; i < matches.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fault_text(matches[i].fault), faults[i]);
        EXPECT_EQ(matches[i].skipped.has_value(), !faults[i].empty());
    }
    // A shoot-out that is no pair of scores is left untold; the match is rated.
    EXPECT_EQ(matches[9].shootout1, -1);
    // The 40000:1 shoot-out is also left untold, not refused, so the match is still rated.
    EXPECT_EQ(matches[10].shootout1, -1);
    EXPECT_EQ(matches.back().shootout1, 5);
    EXPECT_EQ(matches.back().shootout2, 4);
}

TEST_F(Load, InputsReadInTheOrderGivenAndErrorsNameTheFile) {
    const Input results = file("results.csv", results_header, InputKind::results);
    std::vector<MatchRecord> matches;
    // A file in neither known format stops the whole load with an error that starts with its path.
    const std::vector<Input> wrong = {file("notes.txt", "notes\n")};
    EXPECT_EQ(load_matches(wrong, text, matches),
              wrong[0].path + ": nie je zapasovy JSON openfootball ani goalscorers.csv");
    // The results file is given here as a match file. Its header is recognised, and the error
    // points the user to the --results option.
    const std::vector<Input> swapped = {{results.path, InputKind::matches}};
    EXPECT_EQ(load_matches(swapped, text, matches),
              results.path + ": toto je results.csv, zadajte ho volbou --results");
}

// Each match file is read by the format its content shows, whatever its name.
TEST_F(Load, MatchFilesAreToldApartByTheirContent) {
    // error is compared as a prefix after the file's path. matches is checked only when no error
    // is expected.
    struct Case {
        std::string name;
        std::string text;
        std::string error;  // after the file's name; empty for none
        std::size_t matches = 0;
    };
    const std::string match = R"({"date": "2022-12-18", "team1": "A", "team2": "B",
        "score": {"ft": [1, 0]}, "goals1": [{"minute": 5}]})";
    // The file name never decides the format: a .txt file with JSON loads, and a .json file with
    // the goals header is read as goal rows.
    const std::vector<Case> cases = {
        {"matches.txt", "{\"matches\": [" + match + "]}", "", 1},
        {"rounds.txt", "{\"rounds\": [{\"name\": \"Final\", \"matches\": [" + match + "]}]}", "",
         1},
        {"spaced.txt", " \r\n{ \"name\": \"x\",\n  \"matches\"\t:\n[" + match + "]}", "", 1},
        {"goals.json", goals_header + "2000-01-01,A,B,A,X,1,FALSE,FALSE\n", "", 1},
        {"other.json", R"({"name": "Teams", "teams": ["matches", "rounds"]})",
         ": nie je subor zapasov openfootball (objekt s \"matches\" alebo \"rounds\")"},
        {"list.json", "[1, 2]", ": nie je subor zapasov openfootball"},
        {"broken.json", "{\"name\": ", ":1:10: chybny JSON: "},
        {"results.txt", results_header + "2000-01-01,A,B,1,0,Friendly,Town,Land,FALSE\n",
         ": toto je results.csv, zadajte ho volbou --results"},
        {"teams.csv", "date,home_team\n2000-01-01,A\n",
         ": nie je zapasovy JSON openfootball ani goalscorers.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Input> given = {file(c.name, c.text)};
        std::vector<MatchRecord> matches;
        const auto error = load_matches(given, text, matches);
        if (c.error.empty()) {
            EXPECT_EQ(error, std::nullopt) << *error;
            EXPECT_EQ(matches.size(), c.matches);
        } else {
            ASSERT_TRUE(error);
            EXPECT_TRUE(error->starts_with(given[0].path + c.error)) << *error;
        }
    }
}

// The load keeps what is wrong, not its words: one load is told in either language.
TEST_F(Load, FaultsAreToldInTheLanguageOfTheOutput) {
    // Each match has one fault: a number for a team, an object without a name, a goal given as a
    // bare number, and 300 goals without lists, beyond the limit of 200.
    const auto matches = load({file("wc.json", R"({"matches": [
        {"date": "2020-01-02", "team1": "M", "team2": 7, "score": {"ft": [0, 0]}},
        {"date": "2020-01-03", "team1": "N", "team2": {"code": "O"}, "score": {"ft": [0, 0]}},
        {"date": "2020-01-04", "team1": "P", "team2": "Q", "score": {"ft": [1, 0]}, "goals1": [3]},
        {"date": "2020-01-05", "team1": "R", "team2": "S", "score": {"ft": [300, 0]}}]})")});
    const Ranking ranking = rank_matches(matches, {});
    const auto lines = [&](const std::string& skipped, const std::string& place,
                           const std::string& reason, const std::vector<std::string>& faults) {
        // A team that could not be read is shown as "?".
        const std::string teams[] = {"M - ?", "N - ?", "P - Q", "R - S"};
        std::string text;
        for (std::size_t i = 0; i < faults.size(); ++i) {
            // Each line places match i+1 on the date 2020-01-0(i+2), so i = 0 gives match 1 on
            // 2020-01-02, M - ?.
            text += "napinavost-rank: " + skipped + " " + inputs[0].path + place +
                    std::to_string(i + 1) + " (2020-01-0" + std::to_string(i + 2) + " " + teams[i] +
                    "): " + reason + " (" + faults[i] + ")\n";
        }
        return text;
    };
    {
        // The English language holds only inside this block. After its brace, the fixture's Slovak
        // applies again to the same ranking.
        const test_support::SpokenLanguage english(Language::en);
        EXPECT_EQ(skipped_lines(ranking, matches),
                  lines("skipped", ", match ", "invalid match data",
                        {"team2: number", "team2: object without a name", "goals1: item number",
                         "score: 300:0 without goal lists, more than 200"}));
    }
    EXPECT_EQ(skipped_lines(ranking, matches),
              lines("vynechany", ", zapas ", "chybne udaje zapasu",
                    {"team2: cislo", "team2: objekt bez nazvu", "goals1: polozka cislo",
                     "score: 300:0 bez zoznamu golov, viac ako 200"}));
}

}  // namespace
}  // namespace napinavost::ranking

namespace napinavost::ranking {
namespace {

// One match written from both sides in two files, under other names: the
// record read first stands with its sides, the other is compared turned
// round; where they disagree, both are skipped. A former name is the team
// only within its dates.
TEST_F(Load, AMatchIsFoundWhicheverSideAndNameItIsWrittenFrom) {
    // The first match is written the other way round in both CSV files. The second uses West
    // Germany where the table says Germany. The Zaire matches fall in 1974 and 1998, and only the
    // first is within the dates of that former name. The last has one USA goal at minute 40,
    // against 10 in the goals file.
    const Input json = file("wc.json", R"({"matches": [
        {"date": "1950-07-16", "team1": "Uruguay", "team2": "Brazil", "score": {"ft": [2, 1]},
         "goals1": [{"name": "Schiaffino", "minute": 66}, {"name": "Ghiggia", "minute": 79}],
         "goals2": [{"name": "Friaça", "minute": 47}]},
        {"date": "1990-07-08", "team1": "West Germany", "team2": "Argentina", "score": {"ft": [1, 0]},
         "goals1": [{"name": "Brehme", "minute": 85, "penalty": true}], "goals2": []},
        {"date": "1974-06-14", "team1": "Zaire", "team2": "Scotland", "score": {"ft": [0, 2]}},
        {"date": "1998-06-14", "team1": "Zaire", "team2": "Scotland", "score": {"ft": [0, 2]}},
        {"date": "2006-06-10", "team1": "USA", "team2": "Côte d'Ivoire", "score": {"ft": [1, 2]},
         "goals1": [{"name": "A", "minute": 40}], "goals2": [{"name": "B", "minute": 20}, {"name": "C", "minute": 30}]}
    ]})");
    const Input results =
        file("results.csv",
             results_header +
                 "1950-07-16,Brazil,Uruguay,1,2,FIFA World Cup,Rio,Brazil,FALSE\n"
                 "1990-07-08,Argentina,Germany,0,1,FIFA World Cup,Rome,Italy,TRUE\n"
                 "1974-06-14,Scotland,DR Congo,2,0,FIFA World Cup,Dortmund,Germany,TRUE\n"
                 "1998-06-14,Scotland,DR Congo,2,0,Friendly,Glasgow,Scotland,FALSE\n"
                 "2006-06-10,Ivory Coast,United States,2,1,Friendly,Abidjan,Ivory Coast,FALSE\n",
             InputKind::results);
    // The results rows for 1950 and 2006 have goal rows here, and they join those rows into one
    // record each. Only the other three results rows become records of their own, as the list
    // below shows.
    const Input goals =
        file("goalscorers.csv",
             goals_header +
                 "1950-07-16,Brazil,Uruguay,Brazil,Friaça,47,FALSE,FALSE\n"
                 "1950-07-16,Brazil,Uruguay,Uruguay,Schiaffino,66,FALSE,FALSE\n"
                 "1950-07-16,Brazil,Uruguay,Uruguay,Ghiggia,79,FALSE,FALSE\n"
                 "2006-06-10,Ivory Coast,United States,United States,A,10,FALSE,FALSE\n"
                 "2006-06-10,Ivory Coast,United States,Ivory Coast,B,20,FALSE,FALSE\n"
                 "2006-06-10,Ivory Coast,United States,Ivory Coast,C,30,FALSE,FALSE\n");
    const std::vector<MatchRecord> matches = load({json, goals, results});
    std::vector<std::string> seen;
    for (const MatchRecord& match : matches) {
        seen.push_back(std::string(match.date) + " " + match_name(match) + " " + codes_of(match));
    }
    // The 1998 JSON record and the 1998 results row do not meet, because Zaire is no name for that
    // team in 1998. Both stand, each counting Scotland's two goals from its own side: "11" and
    // "00".
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "1950-07-16 Uruguay - Brazil 100",
                        "1990-07-08 West Germany - Argentina 0",
                        "1974-06-14 Zaire - Scotland 11",
                        "1998-06-14 Zaire - Scotland 11",
                        "2006-06-10 USA - Côte d'Ivoire skipped",
                        "1950-07-16 Brazil - Uruguay merged",
                        "2006-06-10 Ivory Coast - United States skipped",
                        "1990-07-08 Argentina - Germany merged",
                        "1974-06-14 Scotland - DR Congo merged",
                        "1998-06-14 Scotland - DR Congo 00",
                    }));
    // The standing record names the team as the table does; the merged one
    // took the round and the ground from it.
    EXPECT_EQ(matches[1].name1, "Germany");
    EXPECT_EQ(matches[1].neutral, Told::yes);
    EXPECT_EQ(matches[5].same_as, 0u);

    const Ranking ranking = rank_matches(matches, {});
    // Three merges, all turned round: 1950, 1990 and 1974. Two were found under another name, 1990
    // and 1974. The two 2006 records disagree on the minute of the US goal.
    EXPECT_EQ(ranking.summary.duplicates, 3u);
    EXPECT_EQ(ranking.summary.turned_round, 3u);
    EXPECT_EQ(ranking.summary.other_names, 2u);
    EXPECT_EQ(ranking.summary.skipped[static_cast<std::size_t>(sources_disagree)], 2u);
    const test_support::SpokenLanguage english(Language::en);
    EXPECT_NE(summary_text(ranking.summary)
                  .find("merged duplicates: 3 (turned round: 3, under other names: 2)"),
              std::string::npos)
        << summary_text(ranking.summary);
    // -v names both places of a merged match and of a disagreeing one.
    const std::string lines = skipped_lines(ranking, matches);
    // The English place of a goal-file record begins with "goals" and the file's path.
    EXPECT_NE(lines.find("(1950-07-16 Brazil - Uruguay, goals " + goals.path), std::string::npos)
        << lines;
    EXPECT_NE(lines.find("the same match as " + json.path + ", match 1"), std::string::npos)
        << lines;
    EXPECT_NE(
        lines.find("(2006-06-10 USA - Côte d'Ivoire): sources disagree (also " + results.path),
        std::string::npos)
        << lines;
}

// A user's names are used by the load like the table's own.
TEST_F(Load, AUsersTeamNamesJoinMatchesTheTableDoesNot) {
    // Neither side of the results row matches the JSON match until the user's file says Old Town
    // and New Town are one team.
    const Input json = file("wc.json", R"({"matches": [
        {"date": "2001-01-01", "team1": "Old Town", "team2": "Rivals", "score": {"ft": [1, 0]},
         "goals1": [{"name": "A", "minute": 10}], "goals2": []}]})");
    const Input results =
        file("results.csv", results_header + "2001-01-01,Rivals,New Town,0,1,Friendly,X,Y,FALSE\n",
             InputKind::results);
    const std::vector<Input> inputs_given = {json, results};
    TeamNames names = built_in_team_names();
    // add_team_names reads CSV text, one pair per row, and adds it to the built-in table, and the
    // file name it is given is used in any error.
    ASSERT_EQ(add_team_names("Old Town,New Town\n", "aliases.csv", names), std::nullopt);
    std::vector<MatchRecord> with_names;
    ASSERT_EQ(load_matches(inputs_given, text, with_names, names), std::nullopt);
    // With the alias, the results row (0:1 for New Town) is merged, turned round, into the JSON
    // 1:0. Without it, the row stands as a match of its own, scored "1".
    EXPECT_EQ(codes_of(with_names[0]), "0");
    EXPECT_EQ(codes_of(with_names[1]), "merged");
    std::vector<MatchRecord> without;
    ASSERT_EQ(load_matches(inputs_given, text, without), std::nullopt);
    EXPECT_EQ(codes_of(without[1]), "1");
}

// Invalid records kept in short count, filter and are told as the records
// they stand for: between merged and skipped records, from every input.
TEST_F(Load, InvalidRecordsKeptInShortAreCountedAndToldInPlace) {
    const test_support::SpokenLanguage english{Language::en};
    const std::vector<Input> given = {
        file("a.json", R"({"matches": [{}, {"date": "2022-12-02", "team1": "Ghana",
            "team2": "Uruguay", "score": {"ft": [0, 2]}}, 1, {"team1": "Ghana"},
            {"date": "2022-12-01", "team1": "Canada", "team2": "Morocco", "score": {"ft": [1, 2]},
             "goals1": [{"minute": 40}], "goals2": [{"minute": 4}, {"minute": 23}]}, []],
            "name": "World Cup"})"),
        file("b.json", R"({"rounds": [{"name": "Day", "matches": [{}, {"date": "2022-12-01",
            "team1": "Morocco", "team2": "Canada", "score": {"ft": [2, 1]},
            "goals1": [{"minute": 4}, {"minute": 23}], "goals2": [{"minute": 40}]}, {},
            {"team2": "Ghana", "date": "2022-12-03"}]}]})"),
        {fixture_path("world-cup.json"), InputKind::matches},
        {fixture_path("goalscorers.csv"), InputKind::matches},
        {fixture_path("results.csv"), InputKind::results},
    };
    // Kept in the fixture so that the names the records refer to stay alive, as load does.
    inputs = given;
    std::vector<MatchRecord> whole;
    ASSERT_EQ(load_matches(inputs, text, whole), std::nullopt);
    std::vector<MatchRecord> matches;
    InvalidRecords invalid;
    // The same inputs are loaded again with invalid records held apart. Together with the
    // remaining records they must account for every record of the full load.
    ASSERT_EQ(load_matches(inputs, text, matches, built_in_team_names(), &invalid), std::nullopt);
    EXPECT_GE(invalid.records.size(), 7u);
    ASSERT_EQ(matches.size() + invalid.records.size(), whole.size());

    Filters of_ghana;
    of_ghana.teams = {"Ghana", "Gana"};
    Filters in_december;
    in_december.from = "2022-12-01";
    Filters cup;
    cup.competitions = {"World"};
    // No filter, a team given under two names, a start date, and a competition. Each is checked
    // the same way on the full and the short records.
    for (const Filters& filters : {Filters{}, of_ghana, in_december, cup}) {
        // The short ranking gets the invalid records too, so its counts, skipped lines and
        // unknown-team lines can equal those of the full load.
        const Ranking short_ranking = rank_matches(matches, filters, RankKey::index, {}, invalid);
        const Ranking whole_ranking = rank_matches(whole, filters);
        EXPECT_EQ(summary_line(short_ranking.summary), summary_line(whole_ranking.summary));
        EXPECT_EQ(short_ranking.summary.outside_filters, whole_ranking.summary.outside_filters);
        EXPECT_EQ(skipped_lines(short_ranking, matches, invalid),
                  skipped_lines(whole_ranking, whole));
        EXPECT_EQ(unknown_team_lines(matches, filters, built_in_team_names(), invalid),
                  unknown_team_lines(whole, filters));
    }
    const std::string lines =
        skipped_lines(rank_matches(matches, {}, RankKey::index, {}, invalid), matches, invalid);
    // The third entry of a.json is the bare number 1, so it has no date or teams and is told as "?
    // ? - ?" at its own place.
    EXPECT_NE(lines.find(inputs[0].path + ", match 3 (? ? - ?): invalid match data"),
              std::string::npos)
        << lines;
}

}  // namespace
}  // namespace napinavost::ranking
