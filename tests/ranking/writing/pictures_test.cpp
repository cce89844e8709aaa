// The pictures, read back with a real XML parser.
#include "ranking/writing/pictures.hpp"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ranking/rating/chances.hpp"
#include "ranking/text.hpp"
#include "ranking/writing/drawn_matches.hpp"
#include "ranking_fixtures.hpp"
#include "reference_hull.hpp"
#include "xml_document.hpp"

namespace napinavost::ranking {
namespace {

using test_support::hostile;
using test_support::match_of;
using test_support::XmlDocument;

// Rates a lone match with its own index and rank 1, so a picture can be drawn without ranking a
// list of matches first.
RatedMatch rated_of(const MatchRecord& match) {
    RatedMatch rated;
    rated.index = match_index(match);
    rated.rank = 1;
    return rated;
}

// Draws with the shape from match_shape and no ratings; the strength test calls match_picture
// itself to pass a ranked match instead.
std::string picture_of(const MatchRecord& match) {
    return match_picture(match, rated_of(match), match_shape(match), true);
}

// Reads "x,y x,y ..." pairs; the char swallows each comma, and the loop stops at the first pair
// that fails to read, so empty or malformed text gives fewer points rather than an error.
std::vector<ScorePoint> points_of(const std::string& text) {
    std::vector<ScorePoint> points;
    std::istringstream in(text);
    ScorePoint point;
    char comma = 0;
    while (in >> point.first >> comma >> point.second) points.push_back(point);
    return points;
}

// Expects exactly one such element; when there is none it returns no points after the failed
// expectation, so the caller's comparison fails instead of indexing past the end.
std::vector<ScorePoint> drawn(const XmlDocument& svg, const std::string& element) {
    const auto values = svg.values("//s:" + element + "/@points");
    EXPECT_EQ(values.size(), 1u) << element;
    return values.empty() ? std::vector<ScorePoint>{} : points_of(values[0]);
}

// Collapses the goal codes into runs of (is '1', length), e.g. "001101" gives (false,2) (true,2)
// (false,1) (true,1); any code other than '1' counts as false.
test_support::Runs runs_of(const std::string& codes) {
    test_support::Runs runs;
    for (char c : codes) {
        if (!runs.empty() && runs.back().first == (c == '1')) {
            ++runs.back().second;
        } else {
            runs.push_back({c == '1', 1});
        }
    }
    return runs;
}

// Each case pairs goal codes with the hull and the score path expected in score coordinates, where
// a '0' steps the first coordinate and a '1' the second, as "0011" going 0:0, 2:0, 2:2 shows.
TEST(Pictures, DrawTheLibrarysHullAndThePathsTurnsInScoreCoordinates) {
    struct Case {
        std::string codes;
        std::vector<ScorePoint> hull;
        std::vector<ScorePoint> path;
    };
    const std::vector<Case> cases = {
        {"", {{0, 0}}, {{0, 0}}},
        {"000", {{0, 0}, {3, 0}}, {{0, 0}, {3, 0}}},
        {"1", {{0, 0}, {0, 1}}, {{0, 0}, {0, 1}}},
        {"0011", {{0, 0}, {2, 0}, {2, 2}}, {{0, 0}, {2, 0}, {2, 2}}},
        // 2:2 lies on the straight side from 0:0 to 3:3.
        {"001101", {{0, 0}, {2, 0}, {3, 2}, {3, 3}}, {{0, 0}, {2, 0}, {2, 2}, {3, 2}, {3, 3}}},
    };
    // Every match draws one goal line per goal and a single diagonal, including the empty match
    // whose hull and path are the lone point 0:0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes);
        const MatchRecord match = match_of(c.codes);
        const XmlDocument svg = XmlDocument::parse_xml(picture_of(match));
        ASSERT_TRUE(svg.ok()) << svg.error;
        EXPECT_EQ(drawn(svg, "polygon[@class='hull']"), c.hull);
        EXPECT_EQ(drawn(svg, "polyline[@class='path']"), c.path);
        EXPECT_EQ(svg.count("//s:line[@class='goal']"), c.codes.size());
        EXPECT_EQ(svg.count("//s:line[@class='diagonal']"), 1u);
    }
}

// Random matches up to thousands of goals, long runs of one team included:
// the hull drawn is the library's and that of an independent hull.
TEST(Pictures, HullEqualsAnIndependentHullOnRandomMatches) {
    // A fixed seed makes every run draw the same 150 matches, so a failing trial can be repeated
    // by its number.
    std::mt19937_64 random(9);
    for (int trial = 0; trial < 150; ++trial) {
        const int goals = std::uniform_int_distribution<int>(0, 4000)(random);
        // Up to 0.995, the chance that a goal repeats the previous team's code, which gives runs
        // of hundreds of goals by one team.
        const double keep = std::uniform_real_distribution<double>(0.0, 0.995)(random);
        std::string codes;
        for (int i = 0; i < goals; ++i) {
            // The first goal, and each goal that does not repeat, takes either code with a fair
            // coin.
            const bool same = !codes.empty() && std::bernoulli_distribution(keep)(random);
            codes += same ? codes.back() : (random() & 1 ? '1' : '0');
        }
        const MatchRecord match = match_of(codes);
        const MatchShape shape = match_shape(match);
        const XmlDocument svg = XmlDocument::parse_xml(picture_of(match));
        ASSERT_TRUE(svg.ok()) << svg.error;
        const auto hull = drawn(svg, "polygon[@class='hull']");
        // ASSERT ends the test at the first bad trial, so one mismatch does not flood the output
        // with 150 failures.
        ASSERT_EQ(hull, shape.hull) << "trial " << trial;
        // The reference hull is built from the path's vertices, which come from the runs, so it
        // does not share code with match_shape.
        ASSERT_EQ(hull, test_support::reference_hull(test_support::path_vertices(runs_of(codes))))
            << "trial " << trial;
        ASSERT_EQ(drawn(svg, "polyline[@class='path']"),
                  test_support::path_vertices(runs_of(codes)));
    }
}

// However many goals, the labels and the grid stay a handful of elements.
TEST(Pictures, LabelsAndGridStayFewForThousandsOfGoals) {
    // A single goal and 5500 goals in two long runs, so any label or grid line drawn per goal
    // would show up as far more elements than the bounds allow.
    for (const std::string& codes :
         {std::string("0"), std::string(3000, '0') + std::string(2500, '1')}) {
        const XmlDocument svg = XmlDocument::parse_xml(picture_of(match_of(codes)));
        ASSERT_TRUE(svg.ok()) << svg.error;
        // The score path's labels, and the course's ticks, title and legend.
        EXPECT_LE(svg.count("//s:text[not(starts-with(@class, 'goal-label'))]"), 30u + 15u);
        // At most 24 goal labels, however many goals the match has.
        EXPECT_LE(svg.count("//s:text[starts-with(@class, 'goal-label')]"), 24u);
        EXPECT_EQ(svg.count("//s:path[@class='grid']"), 1u);
        const std::string grid = svg.values("//s:path[@class='grid']/@d").at(0);
        // The grid is one path, and its count of moves bounds the grid lines to 120.
        EXPECT_LE(std::count(grid.begin(), grid.end(), 'M'), 120);
    }
}

// The course's three polylines read back as the model's chances, minute by
// minute, inside a group that carries them to pixels.
TEST(Pictures, TheChancesCourseReadsBackAsTheModelsChances) {
    // Slovak is spoken so that the note about a missing course is looked for in Slovak, both where
    // it must be absent and where it must appear.
    const test_support::SpokenLanguage slovak(Language::sk);
    MatchRecord match = match_of("0110010");
    // One minute for each of the seven goals of "0110010", several of them past 90, so the course
    // must cover the added time.
    const int minutes[] = {8, 90, 94, 98, 104, 110, 111};
    for (std::size_t i = 0; i < match.goals.size(); ++i) {
        match.goals[i].minute = static_cast<std::uint16_t>(minutes[i]);
    }
    // The goal at 90 gets two added minutes, which its label must show as "90+2'".
    match.goals[1].added = 2;
    const XmlDocument svg = XmlDocument::parse_xml(picture_of(match));
    ASSERT_TRUE(svg.ok()) << svg.error;
    const auto course = chance_course(match);
    ASSERT_TRUE(course);
    // The course has 121 entries, and each polyline must carry exactly that many points.
    ASSERT_EQ(course->size(), 121u);
    std::vector<std::vector<double>> read(3);
    const char* outcomes[] = {"team1", "draw", "team2"};
    for (std::size_t o = 0; o < 3; ++o) {
        const auto points = svg.values(std::string("//s:g[@transform]/s:polyline[@class='chance ") +
                                       outcomes[o] + "']/@points");
        ASSERT_EQ(points.size(), 1u) << outcomes[o];
        std::istringstream in(points[0]);
        double t = 0, p = 0;
        char comma = 0;
        while (in >> t >> comma >> p) {
            // The x coordinate of each point is its index in the course, so the points run 0, 1,
            // 2, ... with no gap.
            EXPECT_EQ(t, static_cast<double>(read[o].size()));
            read[o].push_back(p);
        }
        ASSERT_EQ(read[o].size(), course->size()) << outcomes[o];
    }
    for (std::size_t t = 0; t < course->size(); ++t) {
        // Seven significant digits.
        EXPECT_NEAR(read[0][t], (*course)[t].team1, 1e-6 * (*course)[t].team1);
        EXPECT_NEAR(read[1][t], (*course)[t].draw, 1e-6 * (*course)[t].draw);
        EXPECT_NEAR(read[2][t], (*course)[t].team2, 1e-6 * (*course)[t].team2);
    }
    // Every goal is marked at its minute and named with it in the picture.
    EXPECT_EQ(svg.count("//s:line[starts-with(@class, 'goal-mark')]"), 7u);
    const auto labels = svg.values("//s:text[starts-with(@class, 'goal-label')]");
    ASSERT_EQ(labels.size(), 7u);
    EXPECT_EQ(labels[1], "90+2' Scorer 1");
    EXPECT_EQ(svg.count("//s:text[contains(., 'Priebeh sanci chyba')]"), 0u);

    // Without every minute there is no course, and the picture says why.
    match.goals[3].minute = unknown_minute;
    const XmlDocument without = XmlDocument::parse_xml(picture_of(match));
    ASSERT_TRUE(without.ok()) << without.error;
    EXPECT_EQ(without.count("//s:polyline[starts-with(@class, 'chance')]"), 0u);
    EXPECT_EQ(without.count("//s:text[contains(., 'Priebeh sanci chyba')]"), 1u);
    // With English spoken, the same picture must carry the note's English wording, once.
    const test_support::SpokenLanguage english(Language::en);
    const XmlDocument in_english = XmlDocument::parse_xml(picture_of(match));
    EXPECT_EQ(in_english.count("//s:text[. = 'No course of the chances: the goal minutes are not "
                               "known.']"),
              1u);
}

TEST(Pictures, TooltipsTellMinuteScorerAndMarks) {
    // "01" scores first for the home side, then for the away side, so the tooltips show 1:0 and
    // 1:1.
    MatchRecord match = match_of("01");
    match.goals[0].minute = 45;
    match.goals[0].added = 1;
    match.goals[0].scorer = "Raheem Sterling";
    match.goals[0].penalty = true;
    // An unknown minute is written as "?'", and the own-goal mark follows the scorer's name just
    // as the penalty mark does.
    match.goals[1].minute = unknown_minute;
    match.goals[1].scorer = "Nayef Aguerd";
    match.goals[1].own_goal = true;
    struct Case {
        Language language;
        std::vector<std::string> tooltips;
        std::string subtitle;
    };
    const Case cases[] = {
        {Language::sk,
         {"45+1' Raheem Sterling, z penalty (1:0)", "?' Nayef Aguerd, vlastny gol (1:1)"},
         "2012-10-16, Test Cup, Index napinavosti (poradie golov): 0.5"},
        {Language::en,
         {"45+1' Raheem Sterling, penalty (1:0)", "?' Nayef Aguerd, own goal (1:1)"},
         "2012-10-16, Test Cup, Index (goal order): 0.5"},
    };
    for (const Case& c : cases) {
        const test_support::SpokenLanguage spoken(c.language);
        const XmlDocument svg = XmlDocument::parse_xml(picture_of(match));
        ASSERT_TRUE(svg.ok()) << svg.error;
        EXPECT_EQ(svg.values("//s:line[@class='goal']/s:title"), c.tooltips);
        EXPECT_EQ(svg.values("/s:svg/s:text[@class='title']"),
                  std::vector<std::string>{"Home - Away  1:1"});
        EXPECT_EQ(svg.values("/s:svg/s:text[@class='subtitle']"),
                  std::vector<std::string>{c.subtitle});
    }
}

// The subtitle names the competition and the round where the data gives
// them, and the picture is wide enough for it.
// With ratings, the course starts from the strength model's kick-off chances,
// and a line under the subtitle gives the ratings and those chances.
TEST(Pictures, StrengthGivesTheRatingsAndTheKickOffChances) {
    const test_support::SpokenLanguage english(Language::en);
    MatchRecord match = match_of("011");
    const int minutes[] = {10, 48, 53};
    for (std::size_t i = 0; i < match.goals.size(); ++i) {
        match.goals[i].minute = static_cast<std::uint16_t>(minutes[i]);
    }
    std::vector<MatchRecord> matches = {match};
    // The ratings are rounded in the subtitle line, giving "Elo 2197 : 1751".
    const std::vector<std::optional<Ratings>> ratings = {Ratings{2196.934642, 1751.229442, 0}};
    const Ranking ranking = rank_matches(matches, {}, RankKey::index, {Model::strength, ratings});
    ASSERT_EQ(ranking.rated.size(), 1u);
    const RatedMatch& rated = ranking.rated[0];
    const XmlDocument svg =
        XmlDocument::parse_xml(match_picture(match, rated, match_shape(match), true));
    ASSERT_TRUE(svg.ok()) << svg.error;
    const Chances& kickoff = rated.measures.kickoff;
    // About 0.042 for the away side, which the line gives as 4 %.
    EXPECT_NEAR(kickoff.team2, 0.042, 5e-4);
    const auto lines = svg.values("/s:svg/s:text[@class='subtitle']");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "Elo 2197 : 1751, kick-off chances 85 % / 10 % / 4 %");
    const auto points = svg.values("//s:g[@transform]/s:polyline[@class='chance team1']/@points");
    ASSERT_EQ(points.size(), 1u);
    std::istringstream in(points[0]);
    double t = 0, p = 0;
    char comma = 0;
    // The first point of the home side's polyline is its kick-off chance, so the course starts
    // from the strength model rather than from the model used without ratings.
    ASSERT_TRUE(in >> t >> comma >> p);
    EXPECT_NEAR(p, kickoff.team1, 1e-6);
    // Without ratings there is no such line.
    EXPECT_EQ(
        XmlDocument::parse_xml(picture_of(match)).values("/s:svg/s:text[@class='subtitle']").size(),
        1u);
}

TEST(Pictures, SubtitleNamesTheCompetitionAndTheRound) {
    const test_support::SpokenLanguage slovak(Language::sk);
    struct Case {
        std::string competition;
        std::string stage;
        std::string subtitle;
    };
    // A stage of 159 characters checks that the picture widens with its subtitle rather than
    // cutting the text.
    const std::string long_stage = "Group B, " + std::string(150, 'x');
    const Case cases[] = {
        {"Test Cup", "", "2012-10-16, Test Cup, Index napinavosti (poradie golov): 0.5"},
        {"Test Cup", "Group B, Matchday 2",
         "2012-10-16, Test Cup, Group B, Matchday 2, Index napinavosti (poradie golov): 0.5"},
        {"", "Final", "2012-10-16, Final, Index napinavosti (poradie golov): 0.5"},
        {"", "", "2012-10-16, Index napinavosti (poradie golov): 0.5"},
        {"Test Cup", long_stage,
         "2012-10-16, Test Cup, " + long_stage + ", Index napinavosti (poradie golov): 0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subtitle);
        MatchRecord match = match_of("01");
        // An empty competition or stage is left out of the subtitle together with its comma, as
        // the last two plain cases show.
        match.competition = test_support::kept_text().name(c.competition);
        match.stage = test_support::kept_text().name(c.stage);
        const XmlDocument svg = XmlDocument::parse_xml(picture_of(match));
        ASSERT_TRUE(svg.ok()) << svg.error;
        EXPECT_EQ(svg.values("/s:svg/s:text[@class='subtitle']"),
                  std::vector<std::string>{c.subtitle});
        // 13 px sans-serif is narrower than 7 px a character.
        EXPECT_GE(std::stod(svg.values("/s:svg/@width").at(0)),
                  16 + 7.0 * static_cast<double>(c.subtitle.size()));
    }
}

// A shoot-out has a line of its own under the subtitle, escaped, with the
// grid moved down below it and the picture wide enough for it; a match
// without one is drawn as before.
TEST(Pictures, AShootOutIsSaidOnALineUnderTheSubtitle) {
    const test_support::SpokenLanguage english(Language::en);
    // The away name is the hostile text plus 60 characters, so the shoot-out line is longer than
    // the subtitle and must widen the picture by itself.
    MatchRecord plain = match_of("0110", "Home", hostile + std::string(60, 'x'));
    MatchRecord decided = plain;
    // The away side scored 5 in the shoot-out to the home side's 3, so the line names the away
    // side as winning 5:3.
    decided.shootout1 = 3;
    decided.shootout2 = 5;
    const XmlDocument before = XmlDocument::parse_xml(picture_of(plain));
    const XmlDocument after = XmlDocument::parse_xml(picture_of(decided));
    ASSERT_TRUE(before.ok()) << before.error;
    ASSERT_TRUE(after.ok()) << after.error;
    const std::string line = hostile + std::string(60, 'x') + " won 5:3 on penalties";
    EXPECT_EQ(before.count("/s:svg/s:text[@class='subtitle']"), 1u);
    EXPECT_EQ(
        after.values("/s:svg/s:text[@class='subtitle']"),
        (std::vector<std::string>{before.values("/s:svg/s:text[@class='subtitle']").at(0), line}));
    EXPECT_GT(std::stod(after.values("/s:svg/s:text[@class='subtitle'][2]/@y").at(0)),
              std::stod(after.values("/s:svg/s:text[@class='subtitle'][1]/@y").at(0)));
    EXPECT_GE(std::stod(after.values("/s:svg/@width").at(0)),
              16 + 7.0 * static_cast<double>(line.size()));
    // Everything below the header moves down by the line, and nothing else changes.
    const auto height = [](const XmlDocument& svg) {
        return std::stod(svg.values("/s:svg/@height").at(0));
    };
    // The extra line adds 18 to the height, and the hull's points, being in score coordinates,
    // stay the same.
    EXPECT_EQ(height(after), height(before) + 18);
    EXPECT_EQ(drawn(after, "polygon[@class='hull']"), drawn(before, "polygon[@class='hull']"));
}

TEST(Pictures, TextFromTheDataComesOutAsThoseCharacters) {
    // A byte that is not valid UTF-8 and a control byte in a team name must each come out as
    // U+FFFD, which is what the bytes EF BF BD encode.
    MatchRecord match = match_of("10", hostile,
                                 "Bad\xff"
                                 "Bytes\x01");
    match.goals[0].scorer = hostile;
    const std::string text = picture_of(match);
    // No raw tag from the data may appear in the text, before any parsing.
    EXPECT_EQ(text.find("<script>"), std::string::npos);
    const XmlDocument svg = XmlDocument::parse_xml(text);
    ASSERT_TRUE(svg.ok()) << svg.error;
    EXPECT_EQ(svg.values("/s:svg/s:text[@class='title']"),
              std::vector<std::string>{hostile + " - Bad\xEF\xBF\xBD"
                                                 "Bytes\xEF\xBF\xBD  1:1"});
    // Codes "10" give the away side the first goal, so the scorer's tooltip ends with the score
    // 0:1.
    EXPECT_EQ(svg.values("//s:line[@class='goal']/s:title")[0], "1' " + hostile + " (0:1)");
}

}  // namespace
}  // namespace napinavost::ranking
