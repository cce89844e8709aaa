/*
 * Checks how group_matches gathers a Ranking's matches into per-team, per-year or per-competition
 * Groups, and how order_groups, group_table, write_group_csv and write_group_json present them.
 * Each test ranks a match list with rank_matches and then groups that same list, with the same
 * filters, because a Group's top is a position in ranking.rated and each rated match points back
 * into the match list by position. Under the default index key, groups stand by the mean of the
 * key, highest first. Tables and exports can hide groups that have too few matches or too little
 * known goal order. Text output is compared while a test_support::SpokenLanguage for English or
 * Slovak is held in scope.
 */
#include "ranking/rating/groups.hpp"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ranking/rating/ranking.hpp"
#include "ranking/reading/csv.hpp"
#include "ranking/writing/exports.hpp"
#include "ranking/writing/table.hpp"
#include "ranking_fixtures.hpp"
#include "ranking_matches.hpp"

namespace napinavost::ranking {
namespace {

using test_support::match;

// Matches where Germany played on both sides, a goalless one without a competition.
std::vector<MatchRecord> grouped_matches() {
    // A code lists the goals in order, '0' for team1 and '1' for team2. So "00001111" is Germany's
    // 4:0 lead ending 4:4, "00111011" is a 3:5 in which Sweden led 2:0 before Germany went ahead,
    // and "11111110" is Brazil 1:7 Germany.
    std::vector<MatchRecord> matches = {
        match("2012-10-16", "Germany", "Sweden", "00001111"),
        match("2013-10-15", "Sweden", "Germany", "00111011"),
        match("2014-07-08", "Brazil", "Germany", "11111110"),
        match("2014-07-09", "Netherlands", "Argentina", ""),
    };
    // The goalless Netherlands - Argentina match keeps no competition, so it forms a group of its
    // own when grouped by competition.
    matches[0].competition = matches[1].competition = "FIFA World Cup qualification";
    matches[2].competition = "FIFA World Cup";
    return matches;
}

// Five teams take part, so there are five team groups, and each match counts in the groups of both
// its teams.
TEST(Groups, ATeamsGroupHoldsEveryMatchItPlayedOnEitherSide) {
    const std::vector<MatchRecord> matches = grouped_matches();
    const Ranking ranking = rank_matches(matches, {});
    const Groups groups = group_matches(ranking, matches, Grouping::team, {});
    std::map<std::string, const Group*> by_name;
    for (const Group& group : groups.groups) by_name[group.name] = &group;
    ASSERT_EQ(by_name.size(), 5u);
    const Group& germany = *by_name["Germany"];
    EXPECT_EQ(germany.matches, 3u);
    EXPECT_EQ(by_name["Sweden"]->matches, 2u);
    // Only the match in Sweden had a lead change, and 4:4 is the best of Germany's by the index.
    EXPECT_DOUBLE_EQ(germany.lead_change_share(), 1.0 / 3);
    EXPECT_DOUBLE_EQ(by_name["Sweden"]->lead_change_share(), 0.5);
    // top holds a position in ranking.rated, not in the match list, so it is looked up there first
    // and then followed to the record.
    ASSERT_TRUE(germany.top);
    EXPECT_EQ(matches[ranking.rated[*germany.top].match].date, "2012-10-16");
    // The means are those of the rated matches, and they order the groups.
    double sum = 0;
    // The sum takes the index of every rated match Germany played on either side; all three of
    // them are rated, so the divisor is 3.
    for (const RatedMatch& rated : ranking.rated) {
        const MatchRecord& match = matches[rated.match];
        if (match.team1 == "Germany" || match.team2 == "Germany") sum += rated.index;
    }
    EXPECT_DOUBLE_EQ(germany.mean_index(), sum / 3);
    // Under the default index key, mean_key holds the same value as mean_index.
    EXPECT_EQ(germany.mean_key(), germany.mean_index());
    // Every group here has a key mean to dereference, since every match is rated by the index; the
    // means must not rise from one group to the next.
    for (std::size_t i = 1; i < groups.groups.size(); ++i) {
        EXPECT_GE(*groups.groups[i - 1].mean_key(), *groups.groups[i].mean_key());
    }

    // With teams named, only theirs are groups.
    Filters filters;
    // Lower case is enough, because team names are matched without regard to case.
    filters.teams = {"germany"};
    const Ranking of_germany = rank_matches(matches, filters);
    // Passing the filters to group_matches as well keeps Sweden and Brazil out, though both appear
    // in Germany's matches.
    const Groups named = group_matches(of_germany, matches, Grouping::team, filters);
    ASSERT_EQ(named.groups.size(), 1u);
    EXPECT_EQ(named.groups[0].matches, 3u);
}

TEST(Groups, ATeamOrCompetitionIsOneGroupHoweverItsCaseAndSpacesAreWritten) {
    // The three records spell the team, and below the competition, differently only by letter case
    // and surrounding spaces.
    std::vector<MatchRecord> matches = {
        match("2012-10-16", "Germany", "Sweden", "01"),
        match("2013-10-15", "GERMANY ", "Brazil", "10"),
        match("2014-07-08", " germany", "Italy", "0"),
    };
    matches[0].competition = "Friendly";
    matches[1].competition = "FRIENDLY";
    matches[2].competition = " friendly ";
    const Ranking ranking = rank_matches(matches, {});
    for (const Grouping per : {Grouping::team, Grouping::competition}) {
        const Groups groups = group_matches(ranking, matches, per, {});
        ASSERT_FALSE(groups.groups.empty());
        const auto biggest =
            std::max_element(groups.groups.begin(), groups.groups.end(),
                             [](const Group& a, const Group& b) { return a.matches < b.matches; });
        EXPECT_EQ(biggest->matches, 3u);
        // The expected names are the spellings found in the first record.
        EXPECT_EQ(biggest->name, per == Grouping::team ? "Germany" : "Friendly");
    }
}

TEST(Groups, YearsAndCompetitionsAndAKeyNoMatchHas) {
    const std::vector<MatchRecord> matches = grouped_matches();
    const Ranking ranking = rank_matches(matches, {});
    const auto names_and_counts = [](const Groups& groups) {
        std::map<std::string, std::size_t> counts;
        for (const Group& group : groups.groups) counts[group.name] = group.matches;
        return counts;
    };
    // A year group takes the year of the date, so the two July 2014 matches share one group.
    EXPECT_EQ(names_and_counts(group_matches(ranking, matches, Grouping::year, {})),
              (std::map<std::string, std::size_t>{{"2012", 1}, {"2013", 1}, {"2014", 2}}));
    // The two qualifiers form one group and the match without a competition forms another.
    EXPECT_EQ(names_and_counts(group_matches(ranking, matches, Grouping::competition, {})),
              (std::map<std::string, std::size_t>{
                  {"", 1}, {"FIFA World Cup", 1}, {"FIFA World Cup qualification", 2}}));

    // Only the goalless match has all its minutes: by suspense every match
    // still counts, and the key's mean and best are over those that have it.
    const Ranking by_suspense = rank_matches(matches, {}, RankKey::suspense);
    const Groups groups = group_matches(by_suspense, matches, Grouping::year, {});
    ASSERT_EQ(groups.groups.size(), 3u);
    // Only the 2014 group has a key mean, and it stands before the groups without one.
    EXPECT_EQ(groups.groups[0].name, "2014");
    for (const Group& group : groups.groups) {
        SCOPED_TRACE(group.name);
        const bool goalless = group.name == "2014";
        // 2014 holds Brazil - Germany, whose goals lack minutes, and the goalless match; matches
        // counts both, while key_matches and top see only the second.
        EXPECT_EQ(group.matches, goalless ? 2u : 1u);
        EXPECT_EQ(group.key_matches, goalless ? 1u : 0u);
        EXPECT_EQ(group.mean_key().has_value(), goalless);
        EXPECT_EQ(group.top.has_value(), goalless);
    }
}

// A head-to-head per team says who won: each side's results against the
// other, after extra time, a shoot-out a draw whose winner is counted apart.
TEST(Groups, AHeadToHeadPerTeamCountsEachSidesResults) {
    std::vector<MatchRecord> matches = grouped_matches();
    // A 1:1 draw that Germany won 5:4 in the shoot-out counts as a draw, and the shoot-out win is
    // credited apart.
    matches.push_back(match("2018-06-23", "Germany", "Sweden", "01"));
    matches.back().shootout1 = 5;
    matches.back().shootout2 = 4;
    Filters filters;
    // A head-to-head with both teams named keeps only their meetings: the 4:4, Germany's 5:3 win
    // in Sweden and the 1:1.
    filters.teams = {"Germany", "sweden"};
    filters.head_to_head = true;
    const Ranking ranking = rank_matches(matches, filters);
    const Groups groups = group_matches(ranking, matches, Grouping::team, filters);
    // results is set here for the head-to-head and unset below without one; the table adds its
    // result columns only when it is set.
    ASSERT_TRUE(groups.results);
    std::map<std::string, std::vector<std::size_t>> results;
    for (const Group& group : groups.groups) {
        results[group.name] = {group.matches, group.wins, group.draws, group.losses,
                               group.shootouts_won};
    }
    // From those three meetings Germany has 1 win, 2 draws, 0 losses and 1 shoot-out won, and
    // Sweden has 0, 2, 1 and 0.
    EXPECT_EQ(results, (std::map<std::string, std::vector<std::size_t>>{
                           {"Germany", {3, 1, 2, 0, 1}}, {"Sweden", {3, 0, 2, 1, 0}}}));
    const test_support::SpokenLanguage english(Language::en);
    // The arguments after the match list are the most groups to show and the fewest matches a
    // shown group needs.
    const std::string table = group_table(groups, ranking, matches, 20, 1);
    EXPECT_NE(table.find("Won  Drawn  Lost  Shoot-outs won"), std::string::npos) << table;
    // Germany's row reads: three matches, three with the key, full coverage, a mean index of
    // 0.413333, then its wins, draws, losses and shoot-outs won.
    EXPECT_NE(
        table.find("Germany        3       3     100 %                 0.413333    1      2     0"
                   "               1"),
        std::string::npos)
        << table;
    // Without a head-to-head the teams met others, and no such columns stand.
    const Groups all = group_matches(rank_matches(matches, {}), matches, Grouping::team, {});
    EXPECT_FALSE(all.results);
    EXPECT_EQ(group_table(all, rank_matches(matches, {}), matches, 20, 1).find("Won"),
              std::string::npos);
}

// The best match's header names the key the groups are ranked by.
TEST(Groups, TheBestMatchsHeaderNamesTheKey) {
    const std::vector<MatchRecord> matches = grouped_matches();
    const std::pair<RankKey, const char*> headers[] = {
        {RankKey::index, "Most suspenseful match (goal order)"},
        {RankKey::suspense, "Most suspenseful match (in play)"},
        {RankKey::surprise, "Most surprising match"},
        {RankKey::comeback, "Biggest comeback"},
        {RankKey::upset, "Biggest upset"},
    };
    // This fails to compile when a key is added to key_rows without a header added here.
    static_assert(std::size(headers) == std::size(key_rows));
    const test_support::SpokenLanguage english(Language::en);
    for (const auto& [key, header] : headers) {
        const Ranking ranking = rank_matches(matches, {}, key);
        const Groups groups = group_matches(ranking, matches, Grouping::year, {});
        const std::string table = group_table(groups, ranking, matches, 20, 1);
        // The best match's header is the last column of the table's first line.
        const std::string first_line = table.substr(0, table.find('\n'));
        EXPECT_TRUE(first_line.ends_with(header)) << first_line;
    }
}

// Years may stand in their order, and any group by its name, instead of by the key.
TEST(Groups, GroupsStandByKeyOrByName) {
    std::vector<MatchRecord> matches = grouped_matches();
    // A 0:1 win for Germany in Ghana adds an earlier year, so that order by name and order by key
    // differ.
    matches.push_back(match("2010-06-23", "Ghana", "Germany", "1"));
    const Ranking ranking = rank_matches(matches, {});
    const auto names = [](const Groups& groups) {
        std::vector<std::string> listed;
        for (const Group& group : groups.groups) listed.push_back(group.name);
        return listed;
    };
    Groups years = group_matches(ranking, matches, Grouping::year, {});
    const std::vector<std::string> by_key = names(years);
    // Ordering by key again keeps the order group_matches already made.
    order_groups(years, GroupOrder::key);
    EXPECT_EQ(names(years), by_key);
    // 2010 does not lead by the key, so putting it first when sorting by name shows a real change.
    EXPECT_NE(by_key.front(), "2010");
    order_groups(years, GroupOrder::group);
    // Year names sort as text, which for four-digit years is the same as date order.
    EXPECT_EQ(names(years), (std::vector<std::string>{"2010", "2012", "2013", "2014"}));
    EXPECT_EQ(group_order_name(GroupOrder::key), "key");
    EXPECT_EQ(group_order_name(GroupOrder::group), "group");
}

TEST(Groups, TableHidesSmallGroupsAndExportsWriteTheRowsInBothLanguages) {
    const std::vector<MatchRecord> matches = grouped_matches();
    const Ranking ranking = rank_matches(matches, {});
    const Groups groups = group_matches(ranking, matches, Grouping::team, {});
    // rated[0] is the 4:4, the best match by the index; its printed index is what the CSV gives as
    // top_value.
    const std::string index_of_4_4 = std::string(ranking.rated[0].text().view());
    {
        const test_support::SpokenLanguage english(Language::en);
        // Twenty groups at most, each with two matches or more: only Germany and Sweden qualify.
        const std::string table = group_table(groups, ranking, matches, 20, 2);
        EXPECT_TRUE(table.starts_with(
            "Rank  Team     Matches  Key on  Coverage  Mean index (goal order)  With lead change  "
            "Most suspenseful match (goal order)\n"))
            << table;
        EXPECT_NE(table.find("\n   2  Germany        3"), std::string::npos) << table;
        // Germany's share of 1/3 prints as 33 %, followed by its best match, the 4:4 of 2012;
        // Sweden's 1/2 prints as 50 %.
        EXPECT_NE(table.find("33 %  2012-10-16  Germany - Sweden  4:4  0.5\n"), std::string::npos)
            << table;
        EXPECT_NE(table.find("50 %"), std::string::npos) << table;
        // The three hidden groups are Brazil, the Netherlands and Argentina, each with one match.
        EXPECT_TRUE(
            table.ends_with("Groups not shown, with fewer than 2 matches: 3 (--min-matches)\n"))
            << table;
        // Where every group is too small, the table says how many it hides.
        EXPECT_EQ(group_table(groups, ranking, matches, 20, 9),
                  "No group.\nGroups not shown, with fewer than 9 matches: 5 (--min-matches)\n");
        // A limit of one group leaves four of the five unlisted.
        const std::string first = group_table(groups, ranking, matches, 1, 1);
        EXPECT_NE(first.find("... and 4 more (all: --top 0)\n"), std::string::npos) << first;
    }
    {
        const test_support::SpokenLanguage slovak(Language::sk);
        const std::string table = group_table(groups, ranking, matches, 20, 2);
        // The Slovak labels are written without diacritics.
        EXPECT_TRUE(table.starts_with(
            "Por.  Tim      Zapasy  Kluc z  Pokrytie  Priemerny index (poradie golov)  "
            "So zmenou vedenia  Najnapinavejsi zapas (poradie golov)\n"))
            << table;
        EXPECT_TRUE(table.ends_with("Skryte skupiny s menej ako 2 zapasmi: 3 (--min-matches)\n"))
            << table;
    }

    std::string csv;
    // The minimum is two here, as in the table, so the CSV holds a header and two rows.
    write_group_csv(groups, ranking, matches, 2, [&](std::string_view piece) { csv += piece; });
    CsvReader reader = csv_reader(csv);
    ASSERT_EQ(next_row(reader), CsvStep::row);
    EXPECT_EQ(
        std::vector<std::string>(reader.fields.begin(), reader.fields.end()),
        (std::vector<std::string>{"group", "matches", "mean_index", "key", "mean_key",
                                  "key_matches", "lead_change_share", "top_rank", "top_date",
                                  "top_team1", "top_team2", "top_score1", "top_score2", "top_value",
                                  "scoring_matches", "goal_order_known", "coverage"}));
    std::map<std::string, std::vector<std::string>> rows;
    while (next_row(reader) == CsvStep::row) {
        rows[std::string(reader.fields[0])] = {reader.fields.begin(), reader.fields.end()};
    }
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows["Germany"][1], "3");
    // Column 3 names the key; under the index key, column 4, the key's mean, repeats column 2, the
    // mean index.
    EXPECT_EQ(rows["Germany"][3], "index");
    EXPECT_EQ(rows["Germany"][2], rows["Germany"][4]);
    EXPECT_EQ(rows["Germany"][6], "0.333333");
    // Columns 7 to 13 describe the top match: its rank, date, teams, score, and key value as the
    // ranking prints it.
    EXPECT_EQ(
        std::vector<std::string>(rows["Germany"].begin() + 7, rows["Germany"].begin() + 14),
        (std::vector<std::string>{"1", "2012-10-16", "Germany", "Sweden", "4", "4", index_of_4_4}));
    // The last three columns are the matches with goals, those whose goal order is known, and
    // their ratio: 3, 3 and 1 for Germany.
    EXPECT_EQ(std::vector<std::string>(rows["Germany"].begin() + 14, rows["Germany"].end()),
              (std::vector<std::string>{"3", "3", "1"}));

    std::string json;
    // The JSON is written with a minimum of one, so all five groups appear; "rated" counts the
    // four rated matches.
    write_group_json(groups, ranking, matches, 1, [&](std::string_view piece) { json += piece; });
    const auto document = nlohmann::json::parse(json);
    EXPECT_EQ(document["per"], "team");
    EXPECT_EQ(document["min_matches"], 1);
    EXPECT_EQ(document["rated"], 4);
    ASSERT_EQ(document["groups"].size(), 5u);
    std::size_t swedens = 0;
    for (const auto& group : document["groups"]) {
        if (group["group"] != "Sweden") continue;
        ++swedens;
        EXPECT_EQ(group["matches"], 2);
        EXPECT_EQ(group["lead_change_share"], 0.5);
        // Sweden's best match is the 4:4, which also ranks first overall.
        EXPECT_EQ(group["top"]["date"], "2012-10-16");
        EXPECT_EQ(group["top"]["rank"], 1);
        EXPECT_EQ(group["scoring_matches"], 2);
        EXPECT_EQ(group["goal_order_known"], 2);
        EXPECT_EQ(group["coverage"], 1);
    }
    EXPECT_EQ(swedens, 1u);
}

// A team rated on its one-sided and goalless matches while its draws with
// goals lack their goal order rests on a part of them: the table hides it
// below the coverage asked for, and says so; a group only skipped matches
// would make is none.
TEST(Groups, CoverageCountsTheMatchesWithGoalsWhoseOrderIsKnown) {
    std::vector<MatchRecord> matches = {
        match("1950-01-01", "Zanzibar", "Pemba", "0"),
        match("1950-02-01", "Zanzibar", "Pemba", ""),
        match("1950-03-01", "Zanzibar", "Pemba", "01"),
        match("1950-04-01", "Zanzibar", "Mafia", "0"),
        match("1950-05-01", "Pemba", "Zanzibar", "0"),
        match("1950-06-01", "Unguja", "Pemba", "01"),
        match("1950-07-01", "Zanzibar", "Pemba", "01"),
    };
    // Two draws with goals and no goal order, and a match without a score.
    for (const std::size_t i : {2u, 5u}) {
        // Both cleared records are 1:1 draws: they count among the matches with goals but have no
        // known order, and they are not rated.
        matches[i].goals.clear();
        matches[i].skipped = SkipReason::no_goal_order;
    }
    // The record without a score counts in no group total, not even in scoring_matches.
    matches[6].score1 = matches[6].score2 = 0;
    matches[6].goals.clear();
    matches[6].skipped = SkipReason::no_score;
    const Ranking ranking = rank_matches(matches, {});
    const Groups groups = group_matches(ranking, matches, Grouping::team, {});
    std::map<std::string, const Group*> by_name;
    for (const Group& group : groups.groups) by_name[group.name] = &group;
    ASSERT_EQ(by_name.size(), 3u) << "Unguja has only a skipped match";
    // Zanzibar's four matches are its rated ones: the 1:0 and the 0:0 against Pemba, the 1:0
    // against Mafia, and Pemba's 1:0 over it.
    EXPECT_EQ(by_name["Zanzibar"]->matches, 4u);
    // Its matches with goals are the three rated ones with goals plus the skipped 1:1, making 4,
    // of which 3 have their order known: a coverage of 3/4.
    EXPECT_EQ(by_name["Zanzibar"]->scoring_matches, 4u);
    EXPECT_EQ(by_name["Zanzibar"]->goal_order_known, 3u);
    EXPECT_DOUBLE_EQ(by_name["Zanzibar"]->coverage(), 0.75);
    // Pemba's two skipped draws, against Zanzibar and against Unguja, both count, giving 4 matches
    // with goals and 2 with known order: a coverage of 50 %.
    EXPECT_EQ(by_name["Pemba"]->scoring_matches, 4u);
    EXPECT_EQ(by_name["Pemba"]->goal_order_known, 2u);
    // Mafia's single 0:1 has its order known, so its coverage is 1.
    EXPECT_EQ(by_name["Mafia"]->coverage(), 1.0);

    const test_support::SpokenLanguage english(Language::en);
    // The braces set the fewest matches to 1 and the lowest coverage to 75 %; Zanzibar's 75 %
    // meets it, while Pemba's 50 % does not.
    const std::string table = group_table(groups, ranking, matches, 20, {1, 75});
    EXPECT_NE(table.find("\n   1  Zanzibar        4       4      75 %"), std::string::npos)
        << table;
    EXPECT_EQ(table.find("  Pemba "), std::string::npos) << table;
    EXPECT_TRUE(
        table.ends_with("Groups not shown, with the goal order known for less than 75 % of "
                        "their matches with goals: 1 (--min-coverage)\n"))
        << table;
    // At 90 % Zanzibar is hidden as well, and Mafia heads the table.
    const std::string strict = group_table(groups, ranking, matches, 20, {1, 90});
    EXPECT_EQ(strict.find("\n   1  Zanzibar "), std::string::npos) << strict;
    EXPECT_NE(strict.find("\n   1  Mafia "), std::string::npos) << strict;

    std::string csv;
    // The CSV applies the same two limits, so it leaves Zanzibar out too.
    write_group_csv(groups, ranking, matches, {1, 90},
                    [&](std::string_view piece) { csv += piece; });
    EXPECT_EQ(csv.find("\nZanzibar,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\nMafia,1,"), std::string::npos) << csv;
}

}  // namespace
}  // namespace napinavost::ranking
