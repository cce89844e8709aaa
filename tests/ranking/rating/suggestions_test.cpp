// The teams the filters name that no match carries, answered with the
// closest names the matches do carry.
#include "ranking/rating/suggestions.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ranking/reading/load.hpp"
#include "ranking_fixtures.hpp"

namespace napinavost::ranking {
namespace {

using test_support::SpokenLanguage;

std::vector<MatchRecord> matches_of(
    const std::vector<std::pair<std::string_view, std::string_view>>& teams) {
    std::vector<MatchRecord> matches;
    for (const auto& [team1, team2] : teams) {
        MatchRecord match;
        match.team1 = team1;
        match.team2 = team2;
        matches.push_back(match);
    }
    return matches;
}

// Names from the data are compared trimmed and listed once, a skipped
// match's empty team is no name, and the case of ASCII letters is ignored;
// without a table of team names, each name is a team of its own.
TEST(UnknownTeams, AreAnsweredWithTheClosestNamesTheMatchesCarry) {
    const std::vector<MatchRecord> matches = matches_of(
        {{" Germany ", "Sweden"}, {"West Germany", "Germany"}, {"Sweden", ""}, {"Ghana", "Italy"}});
    struct Case {
        std::vector<std::string> teams;
        std::vector<std::string> english;
        std::vector<std::string> slovak;
    };
    const std::vector<Case> cases = {
        {{}, {}, {}},
        {{"germany", "SWEDEN", "Italy"}, {}, {}},
        {{"Germny"},
         {"no match of a team named \"Germny\"; closest: Germany, West Germany"},
         {"ziadny zapas timu \"Germny\"; najblizsie: Germany, West Germany"}},
        {{"Sweden", "Xyzzy", "swedn"},
         {"no match of a team named \"Xyzzy\", nor of a similar name",
          "no match of a team named \"swedn\"; closest: Sweden"},
         {"ziadny zapas timu \"Xyzzy\" ani podobneho mena",
          "ziadny zapas timu \"swedn\"; najblizsie: Sweden"}},
    };
    for (const Case& c : cases) {
        Filters filters;
        filters.teams = c.teams;
        SCOPED_TRACE(testing::PrintToString(c.teams));
        for (const auto& [language, lines] :
             {std::pair{Language::en, c.english}, {Language::sk, c.slovak}}) {
            const SpokenLanguage spoken(language);
            EXPECT_EQ(unknown_team_lines(matches, filters, TeamNames{}), lines);
        }
    }
}

// The table's names find their teams and are suggested as them; accents are
// folded, so that a name typed without them comes close.
TEST(UnknownTeams, UseTheTableOfTeamNamesAndFoldAccents) {
    std::vector<MatchRecord> matches = matches_of(
        {{"United States", "Germany"}, {"West Germany", "Ivory Coast"}, {"Curaçao", "Benin"}});
    name_teams(matches, built_in_team_names());
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"USA", ""},
        {"usa ", ""},
        {"Côte d'Ivoire", ""},
        {"Cote d'Ivoire", ""},
        {"Dahomey", ""},
        {"Germny", "no match of a team named \"Germny\"; closest: Germany"},
        {"Curacao", "no match of a team named \"Curacao\"; closest: Curaçao"},
        {"Cote dIvoire", "no match of a team named \"Cote dIvoire\"; closest: Ivory Coast"},
        {"Ivory Cost", "no match of a team named \"Ivory Cost\"; closest: Ivory Coast"},
    };
    const SpokenLanguage spoken(Language::en);
    for (const auto& [wanted, line] : cases) {
        SCOPED_TRACE(wanted);
        Filters filters;
        filters.teams = {wanted};
        const std::vector<std::string> lines = unknown_team_lines(matches, filters);
        EXPECT_EQ(lines, line.empty() ? std::vector<std::string>{} : std::vector{line});
    }
}

}  // namespace
}  // namespace napinavost::ranking
