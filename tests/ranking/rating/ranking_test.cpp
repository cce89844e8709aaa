#include "ranking/rating/ranking.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ranking/rating/groups.hpp"
#include "ranking/reading/csv.hpp"
#include "ranking/writing/exports.hpp"
#include "ranking/writing/table.hpp"
#include "ranking_fixtures.hpp"

namespace napinavost::ranking {
namespace {

MatchRecord match(std::string date, std::string team1, std::string team2,
                  const std::string& codes) {
    MatchRecord m;
    m.date = test_support::kept_text().keep(date);
    m.team1 = test_support::kept_text().name(team1);
    m.team2 = test_support::kept_text().name(team2);
    for (char code : codes) {
        Goal goal;
        goal.second_team = code == '1';
        m.goals.push_back(goal);
        (goal.second_team ? m.score2 : m.score1) += 1;
    }
    return m;
}

MatchRecord skipped(std::string date, std::string team1, SkipReason reason) {
    MatchRecord m = match(std::move(date), std::move(team1), "Other", "");
    m.skipped = reason;
    return m;
}

struct Placed {
    std::string_view team1;
    int rank;
    std::string index;

    friend bool operator==(const Placed&, const Placed&) = default;
};

void PrintTo(const Placed& p, std::ostream* out) {
    *out << p.team1 << " #" << p.rank << " " << p.index;
}

std::vector<Placed> placed(const Ranking& ranking, const std::vector<MatchRecord>& matches) {
    std::vector<Placed> result;
    for (const auto& rated : ranking.rated) {
        result.push_back(
            {matches[rated.match].team1, rated.rank, std::string(rated.text().view())});
    }
    return result;
}

TEST(Ranking, HigherIndexFirstThenMoreGoalsDateAndTeamsAndEqualIndexesShareARank) {
    const std::vector<MatchRecord> matches = {
        match("2001-01-01", "two goals late", "x", "01"),
        match("2001-01-01", "one", "x", "0"),
        match("2001-01-01", "four goals", "x", "0011"),
        match("2000-01-01", "two goals early", "x", "10"),
        match("2001-01-01", "none", "x", ""),
        match("2001-01-01", "comeback", "x", "1100010"),
        match("2001-01-01", "B", "x", "00"),
        match("2001-01-01", "b", "x", "00"),
        match("2001-01-01", "\xC3\x84", "x", "00"),  // bytewise after every ASCII letter
        match("2001-01-01", "b", "a", "00"),
    };
    const Ranking ranking = rank_matches(matches, {});
    EXPECT_EQ(placed(ranking, matches), (std::vector<Placed>{
                                            {"four goals", 1, "0.5"},
                                            {"two goals early", 1, "0.5"},
                                            {"two goals late", 1, "0.5"},
                                            {"comeback", 4, "0.3125"},
                                            {"B", 5, "0"},
                                            {"b", 5, "0"},
                                            {"b", 5, "0"},
                                            {"\xC3\x84", 5, "0"},
                                            {"one", 5, "0"},
                                            {"none", 5, "0"},
                                        }));
    EXPECT_EQ(matches[ranking.rated[5].match].team2, "a");
}

// A match whose goals fell at the given minutes; 0 for a minute the data lacks.
MatchRecord timed(std::string date, std::string team1, const std::string& codes,
                  const std::vector<int>& minutes) {
    MatchRecord m = match(std::move(date), std::move(team1), "x", codes);
    for (std::size_t i = 0; i < minutes.size(); ++i) {
        m.goals[i].minute =
            minutes[i] == 0 ? unknown_minute : static_cast<std::uint16_t>(minutes[i]);
    }
    return m;
}

TEST(Ranking, ByAMeasureLeavesOutTheMatchesWithoutMinutesAndEqualValuesShareARank) {
    const std::vector<MatchRecord> matches = {
        timed("2001-01-02", "late winner again", "0", {89}),
        timed("2001-01-01", "late winner", "0", {89}),
        timed("2001-01-01", "goalless", "", {}),
        timed("2001-01-01", "unknown minute", "01", {10, 0}),
        timed("2001-01-01", "late equaliser", "01", {10, 88}),
        timed("2001-01-01", "comeback", "11000", {10, 20, 60, 70, 80}),
    };
    for (const RankKey key : rank_keys) {
        SCOPED_TRACE(std::string(key_name(key)));
        const Ranking ranking = rank_matches(matches, {}, key);
        const bool by_measure = key != RankKey::index;
        EXPECT_EQ(ranking.summary.without_minutes, by_measure ? 1u : 0u);
        EXPECT_EQ(ranking.summary.rated, by_measure ? 5u : 6u);
        EXPECT_EQ(ranking.summary.key, key);
        std::vector<std::string_view> order;
        for (std::size_t i = 0; i < ranking.rated.size(); ++i) {
            const RatedMatch& rated = ranking.rated[i];
            order.push_back(matches[rated.match].team1);
            EXPECT_EQ(rated.key, *key_value(rated, key));
            if (i == 0) continue;
            const RatedMatch& before = ranking.rated[i - 1];
            EXPECT_LE(rated.key, before.key);
            EXPECT_EQ(rated.rank, rated.key == before.key ? before.rank : static_cast<int>(i) + 1);
        }
        // The same goals at the same minutes tie on every key; the earlier date goes first.
        const auto winner = std::find(order.begin(), order.end(), "late winner");
        ASSERT_NE(winner, order.end());
        EXPECT_EQ(*(winner + 1), "late winner again");
        EXPECT_EQ(ranking.rated[winner - order.begin()].rank,
                  ranking.rated[winner - order.begin() + 1].rank);
        EXPECT_EQ(std::find(order.begin(), order.end(), "unknown minute") != order.end(),
                  !by_measure);
    }
    // The comeback reaches the cap: its winners trailed by two with half an hour to go.
    const Ranking by_comeback = rank_matches(matches, {}, RankKey::comeback);
    EXPECT_EQ(matches[by_comeback.rated[0].match].team1, "comeback");
    EXPECT_EQ(by_comeback.rated[0].key, 100.0f);
}

TEST(Ranking, FiltersSelectBeforeRankingAndTheSummaryAccountsForEveryMatch) {
    std::vector<MatchRecord> matches = {
        match("2012-10-16", "Germany", "Sweden", "00001111"),
        match("2013-10-15", "Sweden", "Germany", "00111011"),
        match("2014-07-08", "Brazil", "Germany", "11111110"),
        match("2014-07-09", "Netherlands", "Argentina", ""),
        match("2024-02-29", "Germany", "Sweden", "01"),
        skipped("2014-07-10", "Germany", SkipReason::no_goal_order),
        skipped("1930-07-30", "Uruguay", SkipReason::no_score),
        skipped("", "", SkipReason::invalid_match),
    };
    // Competitions whose names hold one another's.
    for (const std::size_t i : {0, 1}) matches[i].competition = "FIFA World Cup qualification";
    for (const std::size_t i : {2, 3, 5}) matches[i].competition = "FIFA World Cup";
    matches[4].competition = "Friendly";
    matches[4].uncertain = true;

    struct Case {
        const char* name;
        Filters filters;
        std::vector<std::string> rated;  // their dates, in date order
        std::size_t outside;
        std::size_t skipped;
    };
    const auto teams = [](std::vector<std::string> names, bool head_to_head = false) {
        Filters filters;
        filters.teams = std::move(names);
        filters.head_to_head = head_to_head;
        return filters;
    };
    const auto competition = [](std::string text) {
        Filters filters;
        filters.competition = std::move(text);
        return filters;
    };
    const auto dates = [](std::string from, std::string to) {
        Filters filters;
        filters.from = std::move(from);
        filters.to = std::move(to);
        return filters;
    };
    Filters eight_goals_or_more;
    eight_goals_or_more.min_goals = 8;
    Filters exact;
    exact.exact_only = true;
    const std::vector<std::string> all = {"2012-10-16", "2013-10-15", "2014-07-08", "2014-07-09",
                                          "2024-02-29"};
    const std::vector<Case> cases = {
        {"no filter", {}, all, 0, 3},
        {"a team, any case",
         teams({"gERMANY"}),
         {"2012-10-16", "2013-10-15", "2014-07-08", "2024-02-29"},
         3,
         1},
        {"either team", teams({"Argentina", "Brazil"}), {"2014-07-08", "2014-07-09"}, 6, 0},
        {"head to head, both sides",
         teams({"Germany", "Sweden"}, true),
         {"2012-10-16", "2013-10-15", "2024-02-29"},
         5,
         0},
        {"head to head of others",
         teams({"Germany", "Brazil", "Uruguay"}, true),
         {"2014-07-08"},
         7,
         0},
        {"a name no match carries", teams({"Germanyy"}), {}, 8, 0},
        {"the competition holds the text",
         competition("world cup"),
         {"2012-10-16", "2013-10-15", "2014-07-08", "2014-07-09"},
         3,
         1},
        {"a longer text narrows it", competition("CUP QUALIF"), {"2012-10-16", "2013-10-15"}, 6, 0},
        {"dates inclusive", dates("2014-07-08", "2014-07-09"), {"2014-07-08", "2014-07-09"}, 6, 0},
        {"a leap year", dates("2024-01-01", "2024-12-31"), {"2024-02-29"}, 7, 0},
        {"goals", eight_goals_or_more, {"2012-10-16", "2013-10-15", "2014-07-08"}, 2, 3},
        {"exact order only", exact, {"2012-10-16", "2013-10-15", "2014-07-08", "2014-07-09"}, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ranking ranking = rank_matches(matches, c.filters);
        std::vector<std::string> rated;
        for (const auto& r : ranking.rated) rated.emplace_back(matches[r.match].date);
        std::sort(rated.begin(), rated.end());
        EXPECT_EQ(rated, c.rated);
        const Summary& s = ranking.summary;
        EXPECT_EQ(s.read, matches.size());
        EXPECT_EQ(s.outside_filters, c.outside);
        EXPECT_EQ(s.skipped_total(), c.skipped);
        EXPECT_EQ(s.read, s.outside_filters + s.rated + s.skipped_total());
        EXPECT_EQ(ranking.skipped.size(), s.skipped_total());
    }
}

TEST(RankingTable, AlignsColumnsByCharactersAndCutsLongCompetitionsInBothLanguages) {
    std::vector<MatchRecord> matches = {
        match("2012-10-16", "Germany", "Sweden", "00001111"),
        match("2020-01-01", "Österreich", "Česko", "011"),
    };
    matches[0].competition = "FIFA World Cup qualification";
    matches[1].competition = "Mistrovství Evropy ve fotbale – kvalifikace";
    matches[1].uncertain = true;
    const Ranking ranking = rank_matches(matches, {});
    struct Case {
        Language language;
        std::size_t top;
        std::string table;
    };
    const Case cases[] = {
        {Language::sk, 20,
         "Por.  Datum       Zapas               Skore  Index  Sutaz\n"
         "   1  2012-10-16  Germany - Sweden    4:4    0.5    FIFA World Cup qualification\n"
         "   2  2020-01-01  Österreich - Česko  1:2    0.25   Mistrovství Evropy ve fotba…  ?\n"
         "? poradie niektorych golov nie je iste\n"},
        {Language::en, 20,
         "Rank  Date        Match               Score  Index  Competition\n"
         "   1  2012-10-16  Germany - Sweden    4:4    0.5    FIFA World Cup qualification\n"
         "   2  2020-01-01  Österreich - Česko  1:2    0.25   Mistrovství Evropy ve fotba…  ?\n"
         "? the order of some goals is uncertain\n"},
        {Language::sk, 1,
         "Por.  Datum       Zapas             Skore  Index  Sutaz\n"
         "   1  2012-10-16  Germany - Sweden  4:4    0.5    FIFA World Cup qualification\n"
         "... a dalsich 1 (vsetky: --top 0)\n"},
        {Language::en, 1,
         "Rank  Date        Match             Score  Index  Competition\n"
         "   1  2012-10-16  Germany - Sweden  4:4    0.5    FIFA World Cup qualification\n"
         "... and 1 more (all: --top 0)\n"},
    };
    for (const Case& c : cases) {
        const test_support::SpokenLanguage spoken(c.language);
        EXPECT_EQ(ranking_table(ranking, matches, c.top), c.table);
    }
    const test_support::SpokenLanguage english(Language::en);
    EXPECT_EQ(ranking_table(rank_matches({}, {}), {}, 20), "No rated match.\n");
    // Without any competition there is no such column.
    matches[0].competition = matches[1].competition = "";
    EXPECT_TRUE(ranking_table(ranking, matches, 1)
                    .starts_with("Rank  Date        Match             Score  Index\n"));
}

TEST(RankingSummary, NamesEachReasonThatOccursInBothLanguages) {
    Summary summary;
    summary.read = 10;
    summary.outside_filters = 3;
    summary.rated = 4;
    summary.skipped[static_cast<std::size_t>(SkipReason::no_score)] = 1;
    summary.skipped[static_cast<std::size_t>(SkipReason::ambiguous_match)] = 2;
    const std::pair<Language, std::string> cases[] = {
        {Language::sk,
         "napinavost-rank: zapasy: 10, mimo filtra: 3, hodnotene: 4, vynechane: 3 "
         "(bez skore: 1, nejednoznacny zapas: 2)\n"},
        {Language::en,
         "napinavost-rank: matches: 10, outside the filters: 3, rated: 4, skipped: 3 "
         "(no score: 1, ambiguous match: 2)\n"},
    };
    for (const auto& [language, line] : cases) {
        const test_support::SpokenLanguage spoken(language);
        EXPECT_EQ(summary_line(summary), line);
    }
}

TEST(Texts, TheLocaleChoosesTheLanguage) {
    struct Case {
        const char* lc_all;
        const char* lc_messages;
        const char* lang;
        Language language;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, Language::en},
        {nullptr, nullptr, "sk_SK.UTF-8", Language::sk},
        {nullptr, nullptr, "C.UTF-8", Language::en},
        {nullptr, "sk_SK", "en_US.UTF-8", Language::sk},
        {"en_GB.UTF-8", "sk_SK", "sk_SK", Language::en},
        {"", "", "sk", Language::sk},
        {"sk_SK.UTF-8", nullptr, "de_DE", Language::sk},
        {"POSIX", nullptr, "sk_SK", Language::en},
        {nullptr, nullptr, "cs_CZ.UTF-8", Language::en},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(language_from_locale(c.lc_all, c.lc_messages, c.lang), c.language)
            << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_messages ? c.lc_messages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

TEST(Texts, BothLanguagesFillTheSamePlacesAndSlovakIsPlainAscii) {
    for (std::size_t id = 0; id < static_cast<std::size_t>(Text::count); ++id) {
        const Text text = static_cast<Text>(id);
        std::string english, slovak;
        {
            const test_support::SpokenLanguage spoken(Language::en);
            english = phrase(text);
        }
        {
            const test_support::SpokenLanguage spoken(Language::sk);
            slovak = phrase(text);
        }
        const auto places = [](const std::string& words) {
            std::size_t count = 0;
            for (std::size_t at = words.find("{}"); at != words.npos; at = words.find("{}", at + 2))
                ++count;
            return count;
        };
        EXPECT_EQ(places(english), places(slovak)) << english << " | " << slovak;
        EXPECT_FALSE(english.empty());
        EXPECT_FALSE(slovak.empty());
        EXPECT_TRUE(std::all_of(slovak.begin(), slovak.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x80;
        })) << slovak;
    }
    const test_support::SpokenLanguage english(Language::en);
    EXPECT_EQ(say(Text::from_after_to, {"2024-02-01", "2024-01-31"}),
              "--from 2024-02-01 is later than --to 2024-01-31");
    // A value that holds "{}" is not filled in again.
    EXPECT_EQ(say(Text::unknown_option, {"--{}"}), "unknown option: --{}");
}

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

// Matches where Germany played on both sides, a goalless one without a competition.
std::vector<MatchRecord> grouped_matches() {
    std::vector<MatchRecord> matches = {
        match("2012-10-16", "Germany", "Sweden", "00001111"),
        match("2013-10-15", "Sweden", "Germany", "00111011"),
        match("2014-07-08", "Brazil", "Germany", "11111110"),
        match("2014-07-09", "Netherlands", "Argentina", ""),
    };
    matches[0].competition = matches[1].competition = "FIFA World Cup qualification";
    matches[2].competition = "FIFA World Cup";
    return matches;
}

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
    ASSERT_TRUE(germany.top);
    EXPECT_EQ(matches[ranking.rated[*germany.top].match].date, "2012-10-16");
    // The means are those of the rated matches, and they order the groups.
    double sum = 0;
    for (const RatedMatch& rated : ranking.rated) {
        const MatchRecord& match = matches[rated.match];
        if (match.team1 == "Germany" || match.team2 == "Germany") sum += rated.index;
    }
    EXPECT_DOUBLE_EQ(germany.mean_index(), sum / 3);
    EXPECT_EQ(germany.mean_key(), germany.mean_index());
    for (std::size_t i = 1; i < groups.groups.size(); ++i) {
        EXPECT_GE(*groups.groups[i - 1].mean_key(), *groups.groups[i].mean_key());
    }

    // With teams named, only theirs are groups.
    Filters filters;
    filters.teams = {"germany"};
    const Ranking of_germany = rank_matches(matches, filters);
    const Groups named = group_matches(of_germany, matches, Grouping::team, filters);
    ASSERT_EQ(named.groups.size(), 1u);
    EXPECT_EQ(named.groups[0].matches, 3u);
}

TEST(Groups, ATeamOrCompetitionIsOneGroupHoweverItsCaseAndSpacesAreWritten) {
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
    EXPECT_EQ(names_and_counts(group_matches(ranking, matches, Grouping::year, {})),
              (std::map<std::string, std::size_t>{{"2012", 1}, {"2013", 1}, {"2014", 2}}));
    EXPECT_EQ(names_and_counts(group_matches(ranking, matches, Grouping::competition, {})),
              (std::map<std::string, std::size_t>{
                  {"", 1}, {"FIFA World Cup", 1}, {"FIFA World Cup qualification", 2}}));

    // Only the goalless match has all its minutes: by suspense every match
    // still counts, and the key's mean and best are over those that have it.
    const Ranking by_suspense = rank_matches(matches, {}, RankKey::suspense);
    const Groups groups = group_matches(by_suspense, matches, Grouping::year, {});
    ASSERT_EQ(groups.groups.size(), 3u);
    EXPECT_EQ(groups.groups[0].name, "2014");
    for (const Group& group : groups.groups) {
        SCOPED_TRACE(group.name);
        const bool goalless = group.name == "2014";
        EXPECT_EQ(group.matches, goalless ? 2u : 1u);
        EXPECT_EQ(group.key_matches, goalless ? 1u : 0u);
        EXPECT_EQ(group.mean_key().has_value(), goalless);
        EXPECT_EQ(group.top.has_value(), goalless);
    }
}

TEST(Groups, TableHidesSmallGroupsAndExportsWriteTheRowsInBothLanguages) {
    const std::vector<MatchRecord> matches = grouped_matches();
    const Ranking ranking = rank_matches(matches, {});
    const Groups groups = group_matches(ranking, matches, Grouping::team, {});
    const std::string index_of_4_4 = std::string(ranking.rated[0].text().view());
    {
        const test_support::SpokenLanguage english(Language::en);
        const std::string table = group_table(groups, ranking, matches, 20, 2);
        EXPECT_TRUE(table.starts_with(
            "Rank  Team     Matches  Mean index  With lead change  Most suspenseful match\n"))
            << table;
        EXPECT_NE(table.find("\n   2  Germany        3"), std::string::npos) << table;
        EXPECT_NE(table.find("33 %  2012-10-16  Germany - Sweden  4:4  0.5\n"), std::string::npos)
            << table;
        EXPECT_NE(table.find("50 %"), std::string::npos) << table;
        EXPECT_TRUE(
            table.ends_with("Groups not shown, with fewer than 2 matches: 3 (--min-matches)\n"))
            << table;
        // Where every group is too small, the table says how many it hides.
        EXPECT_EQ(group_table(groups, ranking, matches, 20, 9),
                  "No group.\nGroups not shown, with fewer than 9 matches: 5 (--min-matches)\n");
        const std::string first = group_table(groups, ranking, matches, 1, 1);
        EXPECT_NE(first.find("... and 4 more (all: --top 0)\n"), std::string::npos) << first;
    }
    {
        const test_support::SpokenLanguage slovak(Language::sk);
        const std::string table = group_table(groups, ranking, matches, 20, 2);
        EXPECT_TRUE(table.starts_with(
            "Por.  Tim      Zapasy  Priemerny index  So zmenou vedenia  Najnapinavejsi zapas\n"))
            << table;
        EXPECT_TRUE(table.ends_with("Skryte skupiny s menej ako 2 zapasmi: 3 (--min-matches)\n"))
            << table;
    }

    std::string csv;
    write_group_csv(groups, ranking, matches, 2, [&](std::string_view piece) { csv += piece; });
    CsvReader reader = csv_reader(csv);
    ASSERT_EQ(next_row(reader), CsvStep::row);
    EXPECT_EQ(std::vector<std::string>(reader.fields.begin(), reader.fields.end()),
              (std::vector<std::string>{"group", "matches", "mean_index", "key", "mean_key",
                                        "key_matches", "lead_change_share", "top_rank", "top_date",
                                        "top_team1", "top_team2", "top_score1", "top_score2",
                                        "top_value"}));
    std::map<std::string, std::vector<std::string>> rows;
    while (next_row(reader) == CsvStep::row) {
        rows[std::string(reader.fields[0])] = {reader.fields.begin(), reader.fields.end()};
    }
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows["Germany"][1], "3");
    EXPECT_EQ(rows["Germany"][3], "index");
    EXPECT_EQ(rows["Germany"][2], rows["Germany"][4]);
    EXPECT_EQ(rows["Germany"][6], "0.333333");
    EXPECT_EQ(
        std::vector<std::string>(rows["Germany"].begin() + 7, rows["Germany"].end()),
        (std::vector<std::string>{"1", "2012-10-16", "Germany", "Sweden", "4", "4", index_of_4_4}));

    std::string json;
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
        EXPECT_EQ(group["top"]["date"], "2012-10-16");
        EXPECT_EQ(group["top"]["rank"], 1);
    }
    EXPECT_EQ(swedens, 1u);
}

}  // namespace
}  // namespace napinavost::ranking
