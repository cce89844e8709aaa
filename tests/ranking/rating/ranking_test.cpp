/*
 * Checks rank_matches, which applies Filters to the match records, works out each match's index
 * and measures, and sorts the rated matches into ranking.rated by the chosen RankKey, highest
 * first. Matches share a rank only when they tie on the key, the index and the measures; date and
 * team names only order them within that rank. Matches the key cannot rate go to
 * ranking.without_key, skipped records go to ranking.skipped, and ranking.summary accounts for
 * every record read. The last test covers each key's row: its name, its labels and the value
 * key_value picks for it.
 */
#include "ranking/rating/ranking.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ranking_fixtures.hpp"
#include "ranking_matches.hpp"

namespace napinavost::ranking {
namespace {

using test_support::match;

// Builds a record with no goals against "Other", marked with the given reason, so rank_matches
// counts it as skipped unless the filters leave it out first.
MatchRecord skipped(std::string date, std::string team1, SkipReason reason) {
    MatchRecord m = match(std::move(date), std::move(team1), "Other", "");
    m.skipped = reason;
    return m;
}

// One line of a ranking reduced to what the tests compare: the first team, the rank, and the index
// as printed.
struct Placed {
    std::string_view team1;
    int rank;
    std::string index;

    friend bool operator==(const Placed&, const Placed&) = default;
};

// GoogleTest finds PrintTo by argument-dependent lookup and uses it to show a Placed in failure
// messages.
void PrintTo(const Placed& p, std::ostream* out) {
    *out << p.team1 << " #" << p.rank << " " << p.index;
}

// Rows follow the order of ranking.rated, and each is looked up in the match list by its position.
std::vector<Placed> placed(const Ranking& ranking, const std::vector<MatchRecord>& matches) {
    std::vector<Placed> result;
    for (const auto& rated : ranking.rated) {
        result.push_back(
            {matches[rated.match].team1, rated.rank, std::string(rated.text().view())});
    }
    return result;
}

// A match whose goals fell at the given minutes; 0 for a minute the data lacks.
MatchRecord timed(std::string date, std::string team1, const std::string& codes,
                  const std::vector<int>& minutes) {
    MatchRecord m = match(std::move(date), std::move(team1), "x", codes);
    // Minutes are given to the goals in order, so the list must not be longer than the goals the
    // codes make; a 0 becomes unknown_minute.
    for (std::size_t i = 0; i < minutes.size(); ++i) {
        m.goals[i].minute =
            minutes[i] == 0 ? unknown_minute : static_cast<std::uint16_t>(minutes[i]);
    }
    return m;
}

// Equal indexes are told apart by the measures, matches with goal minutes
// first; then by date and teams. Only matches equal in all of them share a rank.
TEST(Ranking, HigherIndexFirstThenWhatTiesHideThenDateAndTeams) {
    // Every two-goal draw, whichever side scored first, and "0011" are expected at 0.5, the
    // comeback at 0.3125, and one-sided or goalless matches at 0.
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
    // The three at 0.5 share rank 1, so the comeback takes rank 4. The goalless match has all its
    // minutes and stands alone at 5. The matches with goals but no minutes tie on every measure
    // and share rank 6, ordered by team bytes, so "B" comes before "b".
    EXPECT_EQ(placed(ranking, matches), (std::vector<Placed>{
                                            {"two goals early", 1, "0.5"},
                                            {"four goals", 1, "0.5"},
                                            {"two goals late", 1, "0.5"},
                                            {"comeback", 4, "0.3125"},
                                            {"none", 5, "0"},
                                            {"B", 6, "0"},
                                            {"b", 6, "0"},
                                            {"b", 6, "0"},
                                            {"one", 6, "0"},
                                            {"\xC3\x84", 6, "0"},
                                        }));
    // The two "b" matches are told apart by the second team, "a" coming before "x".
    EXPECT_EQ(matches[ranking.rated[6].match].team2, "a");
}

// Two 1:1 draws share the index 0.5: the one level for longer, with more at
// stake, goes first though it is the later one, and neither shares its rank;
// a draw without goal minutes comes after both.
TEST(Ranking, ATieOfTheKeyIsBrokenByTheSuspense) {
    const std::vector<MatchRecord> matches = {
        timed("2002-01-01", "early equaliser", "01", {10, 15}),
        timed("2001-01-01", "late equaliser", "01", {10, 88}),
        timed("2000-01-01", "no minutes", "01", {0, 0}),
    };
    const Ranking ranking = rank_matches(matches, {});
    ASSERT_EQ(ranking.rated.size(), 3u);
    std::vector<std::string_view> order;
    for (const RatedMatch& rated : ranking.rated) {
        // All three share the key 0.5, so only suspense orders them: the early equaliser is level
        // from the 15th minute, the late one only from the 88th, and the third match has no
        // minutes.
        EXPECT_EQ(rated.key, 0.5f);
        order.push_back(matches[rated.match].team1);
    }
    EXPECT_EQ(order,
              (std::vector<std::string_view>{"early equaliser", "late equaliser", "no minutes"}));
    EXPECT_GT(ranking.rated[0].measures.suspense, ranking.rated[1].measures.suspense);
    EXPECT_EQ(ranking.rated[0].rank, 1);
    EXPECT_EQ(ranking.rated[1].rank, 2);
    EXPECT_EQ(ranking.rated[2].rank, 3);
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
        // The index and the upset need no minutes: the goal order and the kick-off.
        const bool by_measure = key != RankKey::index && key != RankKey::upset;
        // Under the other keys the record with an unknown minute cannot be measured, so it is
        // counted in without_minutes and left out of rated, which leaves 5 of 6.
        EXPECT_EQ(ranking.summary.without_minutes, by_measure ? 1u : 0u);
        EXPECT_EQ(ranking.summary.rated, by_measure ? 5u : 6u);
        EXPECT_EQ(ranking.summary.key, key);
        std::vector<std::string_view> order;
        for (std::size_t i = 0; i < ranking.rated.size(); ++i) {
            const RatedMatch& rated = ranking.rated[i];
            order.push_back(matches[rated.match].team1);
            // Each rated match's key must equal the value key_value picks for that key.
            EXPECT_EQ(rated.key, *key_value(rated, key));
            if (i == 0) continue;
            const RatedMatch& before = ranking.rated[i - 1];
            EXPECT_LE(rated.key, before.key);
            const bool tied = rated.key == before.key && rated.index == before.index &&
                              rated.measures.suspense == before.measures.suspense &&
                              rated.measures.surprise == before.measures.surprise;
            // A match shares the previous rank only on a full tie; otherwise its rank is its
            // position plus one, so three tied at the top give 1, 1, 1, 4.
            EXPECT_EQ(rated.rank, tied ? before.rank : static_cast<int>(i) + 1);
        }
        // The same goals at the same minutes tie on every key; the earlier date goes first.
        const auto winner = std::find(order.begin(), order.end(), "late winner");
        ASSERT_NE(winner, order.end());
        // "late winner again" is listed first but dated a day later, so it comes second.
        EXPECT_EQ(*(winner + 1), "late winner again");
        EXPECT_EQ(ranking.rated[winner - order.begin()].rank,
                  ranking.rated[winner - order.begin() + 1].rank);
        // The record with an unknown minute is rated only under keys that need no minutes.
        EXPECT_EQ(std::find(order.begin(), order.end(), "unknown minute") != order.end(),
                  !by_measure);
    }
    // The comeback reaches the cap: its winners trailed by two with half an hour to go.
    const Ranking by_comeback = rank_matches(matches, {}, RankKey::comeback);
    // With codes "11000" at minutes 10, 20, 60, 70 and 80, the second team led 2:0 after 20
    // minutes, and the first team scored three times from the 60th onward.
    EXPECT_EQ(matches[by_comeback.rated[0].match].team1, "comeback");
    EXPECT_EQ(by_comeback.rated[0].key, 100.0f);
}

// Enough matches that their measures are shared among threads: each match
// keeps its own, in either model, and the lists keep the order read.
TEST(Ranking, MeasuresWorkedOutTogetherAreEachMatchsOwn) {
    std::vector<MatchRecord> matches;
    std::vector<std::optional<Ratings>> ratings;
    for (int i = 0; i < 3000; ++i) {
        std::string codes, team = "team " + std::to_string(i);
        std::vector<int> minutes;
        // Match i has i % 6 goals, each given to a side by (i + g) % 3, at minutes spread over 1
        // to 90.
        for (int g = 0; g < i % 6; ++g) {
            codes += (i + g) % 3 == 0 ? '1' : '0';
            minutes.push_back(1 + (i * 37 + g * 23) % 90);
        }
        // Sorting makes the minutes rise through the match, as the goal order requires.
        std::sort(minutes.begin(), minutes.end());
        // Every seventh match lacks a minute.
        if (i % 7 == 0 && !minutes.empty()) minutes[0] = 0;
        matches.push_back(timed("2001-01-01", team, codes, minutes));
        // The values vary with i so that neighbouring matches get different ratings; the third
        // value is -1, 0 or 1.
        ratings.push_back(Ratings{1500.0 + (i % 41) * 25, 1600.0 - (i % 13) * 30, i % 3 - 1});
    }
    for (const Model model : models) {
        SCOPED_TRACE(std::string(model_name(model)));
        // The fourth argument pairs a model with one Ratings per match, given in the order of the
        // match list.
        const Ranking ranking = rank_matches(matches, {}, RankKey::suspense, {model, ratings});
        // There are no filters and no skipped records, so the two lists together hold every match.
        ASSERT_EQ(ranking.rated.size() + ranking.without_key.size(), matches.size());
        for (const std::vector<RatedMatch>* list : {&ranking.rated, &ranking.without_key}) {
            for (const RatedMatch& rated : *list) {
                // match_measures on a single record, with the rates the ranking used, is the
                // reference that each match's measures must equal.
                const Measures alone = match_measures(matches[rated.match], rated.rates());
                ASSERT_EQ(rated.measures.suspense, alone.suspense) << rated.match;
                ASSERT_EQ(rated.measures.surprise, alone.surprise) << rated.match;
                ASSERT_EQ(rated.measures.upset, alone.upset) << rated.match;
            }
        }
        // without_key keeps read order, so match positions strictly rise along it.
        for (std::size_t i = 1; i < ranking.without_key.size(); ++i) {
            EXPECT_LT(ranking.without_key[i - 1].match, ranking.without_key[i].match);
        }
        // The first rated match gets equal_rates under Model::equal and under no other model.
        EXPECT_EQ(ranking.rated.front().rates() == equal_rates, model == Model::equal);
    }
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
    // exact_only leaves out this uncertain Friendly, and no other record.
    matches[4].uncertain = true;

    struct Case {
        const char* name;
        Filters filters;
        std::vector<std::string> rated;  // their dates, in date order
        // Counts records that the filters leave out; a skipped record outside the filters is
        // counted here, not as skipped.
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
        filters.competitions = {std::move(text)};
        return filters;
    };
    const auto competitions = [](std::vector<std::string> any, std::vector<std::string> none) {
        Filters filters;
        filters.competitions = std::move(any);
        filters.not_competitions = std::move(none);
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
    // Team names ignore case, and a head-to-head needs both teams among those named. Competition
    // text is a trimmed, case-ignoring substring; a leading "=" asks for the whole name, also
    // trimmed and case-ignoring. Skipped records without a competition pass a not_competitions
    // filter. min_goals and exact_only leave all three skipped records counted as skipped.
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
        {"spaces around the text ignored",
         competition(" world cup "),
         {"2012-10-16", "2013-10-15", "2014-07-08", "2014-07-09"},
         3,
         1},
        {"the whole name, not the qualifiers",
         competition("= fifa WORLD cup "),
         {"2014-07-08", "2014-07-09"},
         5,
         1},
        {"a whole name no match has", competition("=World Cup"), {}, 8, 0},
        {"any of several",
         competitions({"=Friendly", "qualification"}, {}),
         {"2012-10-16", "2013-10-15", "2024-02-29"},
         5,
         0},
        {"leaving a competition out",
         competitions({}, {"Qualification"}),
         {"2014-07-08", "2014-07-09", "2024-02-29"},
         2,
         3},
        {"chosen and left out together",
         competitions({"world cup"}, {"qualification "}),
         {"2014-07-08", "2014-07-09"},
         5,
         1},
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
        // Whatever the filters, every record read is either outside the filters, rated or skipped.
        EXPECT_EQ(s.read, s.outside_filters + s.rated + s.skipped_total());
        EXPECT_EQ(ranking.skipped.size(), s.skipped_total());
    }
}

// Each key's row: a name of its own that the command line finds it by, a
// label and a group's mean label in both languages, and a value that is its
// own measure, lacking without the goal minutes except for the index.
TEST(RankKeys, EachRowNamesLabelsAndPicksItsOwnMeasure) {
    // Each measure gets its own value, so the one key_value picks can be seen.
    RatedMatch rated;
    rated.index = 0.25f;
    rated.measures.suspense = 1.5f;
    rated.measures.surprise = 2.5f;
    rated.measures.comeback = 3.5f;
    rated.measures.upset = 4.5;
    rated.measures.known = true;
    // The measure each name stands for, the index aside.
    const std::map<std::string_view, double Measures::*> measure_named = {
        {"suspense", &Measures::suspense},
        {"surprise", &Measures::surprise},
        {"comeback", &Measures::comeback},
    };
    std::set<std::string_view> names;
    std::map<Language, std::set<std::string>> labels;
    std::map<Language, std::set<std::string>> mean_labels;
    std::map<Language, std::set<std::string>> top_labels;
    for (const RankKey key : rank_keys) {
        const std::string_view name = key_name(key);
        SCOPED_TRACE(std::string(name));
        // Each name must be new, and key_named must turn it back into its key.
        EXPECT_TRUE(names.insert(name).second);
        EXPECT_EQ(key_named(name), key);
        for (const Language language : {Language::en, Language::sk}) {
            const test_support::SpokenLanguage spoken(language);
            EXPECT_FALSE(key_label(key).empty());
            // In each language a key's label, mean label and top label must all differ from those
            // of every other key.
            EXPECT_TRUE(labels[language].emplace(key_label(key)).second);
            EXPECT_TRUE(mean_labels[language].emplace(phrase(key_row(key).mean_label)).second);
            EXPECT_TRUE(top_labels[language].emplace(phrase(key_row(key).top_label)).second);
        }
        RatedMatch unknown = rated;
        unknown.measures.known = false;
        // The index has a value even when measures.known is false.
        if (key == RankKey::index) {
            EXPECT_EQ(key_value(rated, key), 0.25f);
            EXPECT_EQ(key_value(unknown, key), 0.25f);
            continue;
        }
        // The kick-off chances need no goal minutes.
        if (key == RankKey::upset) {
            EXPECT_EQ(key_value(rated, key), 4.5);
            EXPECT_EQ(key_value(unknown, key), 4.5);
            continue;
        }
        // Every other key must appear in measure_named: its value is that measure, and there is
        // none when the minutes are unknown.
        ASSERT_TRUE(measure_named.contains(name)) << "a key without a case here";
        EXPECT_EQ(key_value(rated, key), rated.measures.*measure_named.at(name));
        EXPECT_EQ(key_value(unknown, key), std::nullopt);
    }
    // Typed as people type them: ASCII case ignored, and nothing else.
    EXPECT_EQ(key_named("Index"), RankKey::index);
    EXPECT_EQ(key_named("SURPRISE"), RankKey::surprise);
    EXPECT_EQ(key_named("ComeBack"), RankKey::comeback);
    // A trailing space, a shortened name or an empty name matches no key.
    EXPECT_EQ(key_named("surprise "), std::nullopt);
    EXPECT_EQ(key_named("surpris"), std::nullopt);
    EXPECT_EQ(key_named(""), std::nullopt);
    EXPECT_EQ(key_named("Upset"), RankKey::upset);
    // key_list joins all five names with commas and puts the given separator before the last.
    EXPECT_EQ(key_list(" or "), "index, suspense, surprise, comeback or upset");
}

}  // namespace
}  // namespace napinavost::ranking
