/*
 * Checks the terminal text output: the ranking table, the per-group tables and the one-line
 * summary, in Slovak and in English. Columns are padded by characters rather than bytes, and long
 * names are cut to a fixed length ending in a mark. Names with control bytes are shown with a
 * replacement instead of being obeyed. Uncertain rows get a trailing "?" explained once under the
 * table. A top limit cuts the rows and says how many were left out.
 */
#include "ranking/writing/table.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ranking/rating/groups.hpp"
#include "ranking/rating/ranking.hpp"
#include "ranking_fixtures.hpp"
#include "ranking_matches.hpp"

namespace napinavost::ranking {
namespace {

using test_support::match;

// The two matches have accented names and a long competition, so both character alignment and
// cutting are exercised.
TEST(RankingTable, AlignsColumnsByCharactersAndCutsLongCompetitionsInBothLanguages) {
    std::vector<MatchRecord> matches = {
        match("2012-10-16", "Germany", "Sweden", "00001111"),
        match("2020-01-01", "Österreich", "Česko", "011"),
    };
    matches[0].competition = "FIFA World Cup qualification";
    // This competition is cut to 28 characters, 27 kept plus the mark: "Mistrovství Evropy ve
    // fotba" and the mark.
    matches[1].competition = "Mistrovství Evropy ve fotbale – kvalifikace";
    matches[1].uncertain = true;
    const Ranking ranking = rank_matches(matches, {});
    struct Case {
        Language language;
        std::size_t top;
        std::string table;
    };
    // With top 1, the match column narrows to "Germany - Sweden", because widths are measured over
    // the shown rows only.
    const Case cases[] = {
        {Language::sk, 20,
         "Por.  Datum       Zapas               Skore  Index (poradie golov)  Sutaz\n"
         "   1  2012-10-16  Germany - Sweden    4:4    0.5                    FIFA World Cup "
         "qualification\n"
         "   2  2020-01-01  Österreich - Česko  1:2    0.25                   Mistrovství Evropy "
         "ve fotba…  ?\n"
         "? poradie niektorych golov nie je iste\n"},
        {Language::en, 20,
         "Rank  Date        Match               Score  Index (goal order)  Competition\n"
         "   1  2012-10-16  Germany - Sweden    4:4    0.5                 FIFA World Cup "
         "qualification\n"
         "   2  2020-01-01  Österreich - Česko  1:2    0.25                Mistrovství Evropy ve "
         "fotba…  ?\n"
         "? the order of some goals is uncertain\n"},
        {Language::sk, 1,
         "Por.  Datum       Zapas             Skore  Index (poradie golov)  Sutaz\n"
         "   1  2012-10-16  Germany - Sweden  4:4    0.5                    FIFA World Cup "
         "qualification\n"
         "... a dalsich 1 (vsetky: --top 0)\n"},
        {Language::en, 1,
         "Rank  Date        Match             Score  Index (goal order)  Competition\n"
         "   1  2012-10-16  Germany - Sweden  4:4    0.5                 FIFA World Cup "
         "qualification\n"
         "... and 1 more (all: --top 0)\n"},
    };
    for (const Case& c : cases) {
        const test_support::SpokenLanguage spoken(c.language);
        EXPECT_EQ(ranking_table(ranking, matches, c.top), c.table);
    }
    const test_support::SpokenLanguage english(Language::en);
    // An empty ranking prints only a one-line message.
    EXPECT_EQ(ranking_table(rank_matches({}, {}), {}, 20), "No rated match.\n");
    // Without any competition there is no such column.
    matches[0].competition = matches[1].competition = "";
    EXPECT_TRUE(
        ranking_table(ranking, matches, 1)
            .starts_with("Rank  Date        Match             Score  Index (goal order)\n"));
}

// The terminal table keeps its rows as they were when a match went to a
// shoot-out: the report and the picture say who won it; a name from the data
// is shown, not obeyed.
TEST(RankingTable, KeepsItsRowsWhenAMatchWentToAShootOut) {
    // One of the names carries an escape byte, which must reach the terminal replaced rather than
    // acted on.
    std::vector<MatchRecord> matches = {
        match("2022-12-18", "Argentina", "France", "001101"),
        match("2014-07-09", "Netherlands", "Arg\x1b[2Jentina", ""),
        match("2012-10-16", "Germany", "Sweden", "0"),
    };
    matches[0].shootout1 = 4;
    matches[0].shootout2 = 2;
    matches[1].shootout1 = 2;
    matches[1].shootout2 = 4;
    matches[1].uncertain = true;
    const Ranking ranking = rank_matches(matches, {});
    const test_support::SpokenLanguage slovak(Language::sk);
    // Top 0 shows every row. The shoot-out results add nothing to the rows, and the uncertain
    // goalless match still gets its "?".
    EXPECT_EQ(ranking_table(ranking, matches, 0),
              "Por.  Datum       Zapas                        Skore  Index (poradie golov)\n"
              "   1  2022-12-18  Argentina - France           3:3    0.388889\n"
              "   2  2014-07-09  Netherlands - Arg\xEF\xBF\xBD[2Jentina  0:0    0" +
                  std::string(22, ' ') +
                  "?\n"
                  "   3  2012-10-16  Germany - Sweden             1:0    0\n"
                  "? poradie niektorych golov nie je iste\n");
}

// One huge name among many matches: each team is cut to 32 characters and a
// group to 60, so every row keeps its own length and the tables grow with the
// matches alone, never with the name times the matches.
TEST(RankingTable, LongNamesAreCutSoTheTablesGrowWithTheMatchesAlone) {
    const std::string huge(200'000, 'A');
    // 31 kept characters plus the mark make 32.
    const std::string cut_team = std::string(31, 'A') + "\xE2\x80\xA6";
    const std::string cut_group = std::string(59, 'A') + "\xE2\x80\xA6";
    constexpr std::size_t count = 2'000;
    // The second team starts with "B" and an escape byte, so its cut keeps B, the replacement and
    // 29 characters before the mark.
    std::vector<MatchRecord> matches = {match("2020-01-01", huge, "B\x1b" + huge, "0101")};
    matches[0].competition = huge;
    for (std::size_t i = 0; i < count; ++i) {
        matches.push_back(match("2020-01-02", "Team " + std::to_string(i), "Other", "01"));
    }
    const Ranking ranking = rank_matches(matches, {});
    const test_support::SpokenLanguage english(Language::en);
    const std::string table = ranking_table(ranking, matches, 0);
    const std::string replaced = "\xEF\xBF\xBD";
    EXPECT_NE(table.find("  " + cut_team + " - B" + replaced + std::string(29, 'A') +
                         "\xE2\x80\xA6  2:2  "),
              std::string::npos);
    // The huge competition ends its row cut to 27 characters plus the mark.
    EXPECT_NE(table.find(std::string(27, 'A') + "\xE2\x80\xA6\n"), std::string::npos);
    // A row is at most its rank, date, two cut teams, score, index and a cut
    // competition, with the spaces between them.
    constexpr std::size_t longest_row = 200;
    // 2,001 rows fit under (2,000 + 4) × 200 = 400,800 bytes. The one uncut row alone would hold
    // over 600,000 bytes of names.
    EXPECT_LT(table.size(), (count + 4) * longest_row);

    // Both groupings must cut the huge name to the group limit of 59 characters plus the mark.
    for (const Grouping per : {Grouping::team, Grouping::competition}) {
        const Groups groups = group_matches(ranking, matches, per, {});
        const std::string group_rows = group_table(groups, ranking, matches, 0, 1);
        EXPECT_NE(group_rows.find("  " + cut_group + "  "), std::string::npos);
        EXPECT_LT(group_rows.size(), (count + 6) * 2 * longest_row);
    }
}

// Three reasons are set, but only two have a count. The skipped total of 3 is their sum, and unset
// reasons must not be named.
TEST(RankingSummary, NamesEachReasonThatOccursInBothLanguages) {
    Summary summary;
    summary.read = 10;
    summary.outside_filters = 3;
    summary.rated = 4;
    // The skipped counts are indexed by the reason's enum value.
    summary.skipped[static_cast<std::size_t>(SkipReason::no_score)] = 1;
    summary.skipped[static_cast<std::size_t>(SkipReason::ambiguous_match)] = 2;
    summary.model = Model::strength;
    summary.without_rating = 2;
    const std::pair<Language, std::string> cases[] = {
        {Language::sk,
         "napinavost-rank: zapasy: 10, mimo filtra: 3, hodnotene: 4, vynechane: 3 "
         "(bez skore: 1, nejednoznacny zapas: 2), model: strength (bez hodnotenia sily: 2)\n"},
        {Language::en,
         "napinavost-rank: matches: 10, outside the filters: 3, rated: 4, skipped: 3 "
         "(no score: 1, ambiguous match: 2), model: strength (without rating: 2)\n"},
    };
    // The same summary must read the same in each language, only worded differently.
    for (const auto& [language, line] : cases) {
        const test_support::SpokenLanguage spoken(language);
        EXPECT_EQ(summary_line(summary), line);
    }
}

}  // namespace
}  // namespace napinavost::ranking
