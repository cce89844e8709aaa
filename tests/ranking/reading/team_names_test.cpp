// The table of team names: the one built into the program, a user's rows in
// front of it, and names looked up on a date.
#include "ranking/reading/team_names.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ranking_fixtures.hpp"

namespace napinavost::ranking {
namespace {

// Every name the published World Cup files write otherwise than the results
// stands for the results' name on the dates it was played under.
TEST(TeamNames, TheBuiltInTableResolvesTheWorldCupNames) {
    const TeamNames& names = built_in_team_names();
    struct Case {
        std::string_view team;
        std::string_view date;
        std::string_view stands_for;
    };
    const std::vector<Case> cases = {
        {"USA", "2022-11-21", "United States"},
        {" usa ", "2022-11-21", "United States"},
        {"West Germany", "1990-07-08", "Germany"},
        {"Soviet Union", "1990-06-09", "Russia"},
        {"Côte d'Ivoire", "2006-06-10", "Ivory Coast"},
        {"Cote d'Ivoire", "2014-06-14", "Ivory Coast"},
        {"Ireland", "1990-06-11", "Republic of Ireland"},
        {"Serbia and Montenegro", "2006-06-11", "Serbia"},
        {"Bosnia & Herzegovina", "2026-06-12", "Bosnia and Herzegovina"},
        {"Bosnia-Herzegovina", "2014-06-15", "Bosnia and Herzegovina"},
        {"Dutch East Indies", "1938-06-05", "Indonesia"},
        {"Germany", "1990-07-08", "Germany"},
        {"Nowhere", "1990-07-08", "Nowhere"},
        // A former name stands for the team only within its dates.
        {"Zaire", "1974-06-14", "DR Congo"},
        {"Zaïre", "1997-05-17", "DR Congo"},
        {"Zaire", "1997-05-18", "Zaire"},
        {"Zaire", "1971-10-26", "Zaire"},
        {"Dahomey", "1975-11-30", "Benin"},
        {"Dahomey", "1975-12-01", "Dahomey"},
        {"Burma", "1966-12-09", "Myanmar"},
        {"Ceylon", "1972-05-23", "Ceylon"},
        {"West Germany", "1991-01-01", "West Germany"},
        // Without a date every row counts, as for the names a filter gives.
        {"Zaire", "", "DR Congo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.team) + " " + std::string(c.date));
        EXPECT_EQ(team_name(names, c.team, c.date), c.stands_for);
    }
}

// A user's rows come before the built-in ones, so that they win; a wrong row
// is told by the file and its line.
TEST(TeamNames, AUsersRowsComeFirstAndAWrongRowNamesItsLine) {
    test_support::TestFolder folder{"napinavost-team-names-test-"};
    const std::string good = folder.write(
        "aliases.csv",
        "name,stands_for,from,to\nUSA,America,,\n\"Old, Town\",New Town,1900-01-01,1950-12-31\n");
    TeamNames names;
    ASSERT_EQ(read_team_names(good, names), std::nullopt);
    EXPECT_EQ(team_name(names, "usa", "2000-01-01"), "America");
    EXPECT_EQ(team_name(names, "Old, Town", "1950-12-31"), "New Town");
    EXPECT_EQ(team_name(names, "Old, Town", "1951-01-01"), "Old, Town");
    EXPECT_EQ(team_name(names, "West Germany", "1954-07-04"), "Germany");

    const test_support::SpokenLanguage english(Language::en);
    const std::vector<std::pair<std::string, std::string>> wrong = {
        {"name,stands_for\nA\n", ":2: a row of team names"},
        {"A,B\n,C\n", ":2: a row of team names"},
        {"name,stands_for,from,to\nA,B,1990-02-30,\n", ":2: a row of team names"},
        {"A,B,2000-01-01,1999-12-31\n", ":1: a row of team names"},
        {"A,B,,,extra\n", ":1: a row of team names"},
        {"A,\"B\n", ":1: unterminated quotes"},
    };
    for (const auto& [text, message] : wrong) {
        SCOPED_TRACE(text);
        const std::string path = folder.write("wrong.csv", text);
        TeamNames ignored;
        const auto error = read_team_names(path, ignored);
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->starts_with(path + message)) << *error;
    }
    TeamNames missing;
    const auto error = read_team_names((folder.path / "none.csv").string(), missing);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("none.csv"), std::string::npos) << *error;
}

}  // namespace
}  // namespace napinavost::ranking
