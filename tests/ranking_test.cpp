/*
 * Tests for match ranking. rank_matches orders plain MatchRecord values that the helpers here
 * build, and the tests check the rated order, shared ranks, filters and the summary's counts. They
 * then check the text table and summary line that render a Ranking. Each rated entry points back
 * into the input vector by index, so every check reads team names through matches[rated.match].
 */
#include "ranking/ranking.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ranking/exports.hpp"
#include "ranking/table.hpp"
#include "ranking_fixtures.hpp"

namespace napinavost::ranking {
namespace {

// Builds a match from goal codes in scoring order: '1' is a goal of the second team and any other
// character is a goal of the first, so "0011" gives 2:2 and an empty string gives a goalless
// match.
MatchRecord match(std::string date, std::string team1, std::string team2,
                  const std::string& codes) {
    MatchRecord m;
    m.date = test_support::kept_text().keep(date);
    m.team1 = test_support::kept_text().name(team1);
    m.team2 = test_support::kept_text().name(team2);
    // Each goal also raises its team's score, so the score always agrees with the goal list.
    for (char code : codes) {
        Goal goal;
        goal.second_team = code == '1';
        m.goals.push_back(goal);
        (goal.second_team ? m.score2 : m.score1) += 1;
    }
    return m;
}

// A goalless match against "Other" that the ranking should count under the given skip reason
// rather than rate.
MatchRecord skipped(std::string date, std::string team1, SkipReason reason) {
    MatchRecord m = match(std::move(date), std::move(team1), "Other", "");
    m.skipped = reason;
    return m;
}

// The parts of a rated match the first test compares; defaulted equality and PrintTo let EXPECT_EQ
// compare whole vectors and print a readable difference.
struct Placed {
    std::string_view team1;
    int rank;
    std::string index;

    friend bool operator==(const Placed&, const Placed&) = default;
};

void PrintTo(const Placed& p, std::ostream* out) {
    *out << p.team1 << " #" << p.rank << " " << p.index;
}

// Turns the rated matches into Placed values in ranking order, looking up each first team by its
// index into matches and taking the index as its printed text.
std::vector<Placed> placed(const Ranking& ranking, const std::vector<MatchRecord>& matches) {
    std::vector<Placed> result;
    for (const auto& rated : ranking.rated) {
        result.push_back(
            {matches[rated.match].team1, rated.rank, std::string(rated.text().view())});
    }
    return result;
}

// Rank numbers skip past ties: three matches at 0.5 share rank 1, so the comeback is 4th, and the
// seven at 0 share rank 5. Among equal indexes, more goals go first (the 2-goal matches, then
// "one", then "none"), then the earlier date, then team names bytewise, so "B" precedes "b" and
// "b" precedes the two-byte "Ä".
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
    // The two "b" matches tie on the first team; the one against "a" comes first, so the second
    // team breaks that tie.
    EXPECT_EQ(matches[ranking.rated[5].match].team2, "a");
}

// A match whose goals fell at the given minutes; 0 for a minute the data lacks.
MatchRecord timed(std::string date, std::string team1, const std::string& codes,
                  const std::vector<int>& minutes) {
    MatchRecord m = match(std::move(date), std::move(team1), "x", codes);
    // Only the first minutes.size() goals get a minute here, so minutes must not be longer than
    // codes.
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
        // Only the index needs no minutes; every other key drops the "unknown minute" match, while
        // "goalless", with no goals at all, is still rated.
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
            // Competition ranking: a tie keeps the previous rank, otherwise the rank is the
            // 1-based position, so keys 5, 5, 3 give ranks 1, 1, 3.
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

// Each case gives the filters as {team, from, to}. The team filter matches either side regardless
// of case, but not a longer name ("Germanyy" keeps nothing). The dates bound both ends
// inclusively, so "2014-07-08" to "2014-07-08" keeps only Brazil.
TEST(Ranking, FiltersSelectBeforeRankingAndTheSummaryAccountsForEveryMatch) {
    const std::vector<MatchRecord> matches = {
        match("2012-10-16", "Germany", "Sweden", "00001111"),
        match("2014-07-08", "Brazil", "Germany", "11111110"),
        match("2014-07-09", "Netherlands", "Argentina", ""),
        skipped("2014-07-10", "Germany", SkipReason::no_goal_order),
        skipped("2014-07-11", "Germany", SkipReason::no_goal_order),
        skipped("1930-07-30", "Uruguay", SkipReason::no_score),
        skipped("", "", SkipReason::invalid_match),
    };
    struct Case {
        Filters filters;
        std::vector<std::string> rated;
        std::size_t outside;
        std::size_t no_goal_order;
    };
    const std::vector<Case> cases = {
        {{}, {"Germany", "Brazil", "Netherlands"}, 0, 2},
        {{"gERMANY", "", ""}, {"Germany", "Brazil"}, 3, 2},
        {{"Germanyy", "", ""}, {}, 7, 0},
        {{"", "2014-07-08", ""}, {"Brazil", "Netherlands"}, 3, 2},
        {{"", "", "2014-07-08"}, {"Germany", "Brazil"}, 4, 0},
        {{"", "2014-07-08", "2014-07-08"}, {"Brazil"}, 6, 0},
        {{"germany", "2014-07-09", "2014-07-10"}, {}, 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filters.team + " " + c.filters.from + " " + c.filters.to);
        const Ranking ranking = rank_matches(matches, c.filters);
        std::vector<std::string> rated;
        for (const auto& r : ranking.rated) rated.emplace_back(matches[r.match].team1);
        EXPECT_EQ(rated, c.rated);
        const Summary& s = ranking.summary;
        EXPECT_EQ(s.read, matches.size());
        EXPECT_EQ(s.outside_filters, c.outside);
        // Skipped matches count under their reason only when inside the filters: for germany from
        // 2014-07-09 to 2014-07-10, only the 07-10 match of the two without goal order is counted.
        EXPECT_EQ(s.skipped[static_cast<std::size_t>(SkipReason::no_goal_order)], c.no_goal_order);
        // Every read match lands in exactly one bucket: outside the filters, rated or skipped;
        // with no filters, 7 = 0 + 3 + 4.
        EXPECT_EQ(s.read, s.outside_filters + s.rated + s.skipped_total());
        EXPECT_EQ(ranking.skipped.size(), s.skipped_total());
    }
}

// Columns are padded to the longest cell in characters, so "Österreich - Česko" lines up despite
// its multibyte letters. The match column narrows to "Germany - Sweden" when only that row is
// shown.
TEST(RankingTable, AlignsColumnsByCharactersAndMarksUncertainOrders) {
    std::vector<MatchRecord> matches = {
        match("2012-10-16", "Germany", "Sweden", "00001111"),
        match("2020-01-01", "Österreich", "Česko", "011"),
    };
    // An uncertain goal order puts a "?" after the index and adds the note line below the table.
    matches[1].uncertain = true;
    const Ranking ranking = rank_matches(matches, {});
    EXPECT_EQ(ranking_table(ranking, matches, 20),
              "Por.  Datum       Zapas               Skore  Index\n"
              "   1  2012-10-16  Germany - Sweden    4:4    0.5\n"
              "   2  2020-01-01  Österreich - Česko  1:2    0.25   ?\n"
              "? poradie niektorych golov nie je iste\n");
    // The third argument caps the rows; with 1 of 2 shown, a closing line tells how many were left
    // out and how to show them all.
    EXPECT_EQ(ranking_table(ranking, matches, 1),
              "Por.  Datum       Zapas             Skore  Index\n"
              "   1  2012-10-16  Germany - Sweden  4:4    0.5\n"
              "... a dalsich 1 (vsetky: --top 0)\n");
    // An empty ranking gives one message line and no header.
    EXPECT_EQ(ranking_table(rank_matches({}, {}), {}, 20), "Ziadny hodnoteny zapas.\n");
}

TEST(RankingSummary, NamesEachReasonThatOccurs) {
    Summary summary;
    summary.read = 10;
    summary.outside_filters = 3;
    summary.rated = 4;
    summary.skipped[static_cast<std::size_t>(SkipReason::no_score)] = 1;
    summary.skipped[static_cast<std::size_t>(SkipReason::ambiguous_match)] = 2;
    // Only reasons with a nonzero count are named, and the skipped total is their sum, 1 + 2 = 3.
    EXPECT_EQ(summary_line(summary),
              "napinavost-rank: zapasy: 10, mimo filtra: 3, hodnotene: 4, vynechane: 3 "
              "(bez skore: 1, nejednoznacny zapas: 2)\n");
}

}  // namespace
}  // namespace napinavost::ranking
