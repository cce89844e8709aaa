// The pictures and the report, read back with a real XML parser.
#include "ranking/writing/pictures.hpp"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ranking/rating/chances.hpp"
#include "ranking/text.hpp"
#include "ranking/writing/report.hpp"
#include "ranking_fixtures.hpp"
#include "reference_hull.hpp"
#include "xml_document.hpp"

namespace napinavost {

void PrintTo(const ScorePoint& point, std::ostream* out) {
    *out << point.first << "," << point.second;
}

namespace ranking {
namespace {

using test_support::XmlDocument;

const std::string hostile = "<script>&\"'";

MatchRecord match_of(const std::string& codes, std::string team1 = "Home",
                     std::string team2 = "Away") {
    MatchRecord match;
    match.date = "2012-10-16";
    match.team1 = test_support::kept_text().name(team1);
    match.team2 = test_support::kept_text().name(team2);
    match.competition = "Test Cup";
    for (std::size_t i = 0; i < codes.size(); ++i) {
        Goal goal;
        goal.second_team = codes[i] == '1';
        goal.minute = static_cast<std::uint16_t>(i + 1);
        goal.scorer = test_support::kept_text().name("Scorer " + std::to_string(i));
        match.goals.push_back(goal);
        (goal.second_team ? match.score2 : match.score1) += 1;
    }
    return match;
}

RatedMatch rated_of(const MatchRecord& match) {
    RatedMatch rated;
    rated.index = match_index(match);
    rated.rank = 1;
    return rated;
}

std::string picture_of(const MatchRecord& match) {
    return match_picture(match, rated_of(match), match_shape(match), true);
}

std::vector<ScorePoint> points_of(const std::string& text) {
    std::vector<ScorePoint> points;
    std::istringstream in(text);
    ScorePoint point;
    char comma = 0;
    while (in >> point.first >> comma >> point.second) points.push_back(point);
    return points;
}

std::vector<ScorePoint> drawn(const XmlDocument& svg, const std::string& element) {
    const auto values = svg.values("//s:" + element + "/@points");
    EXPECT_EQ(values.size(), 1u) << element;
    return values.empty() ? std::vector<ScorePoint>{} : points_of(values[0]);
}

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
    std::mt19937_64 random(9);
    for (int trial = 0; trial < 150; ++trial) {
        const int goals = std::uniform_int_distribution<int>(0, 4000)(random);
        const double keep = std::uniform_real_distribution<double>(0.0, 0.995)(random);
        std::string codes;
        for (int i = 0; i < goals; ++i) {
            const bool same = !codes.empty() && std::bernoulli_distribution(keep)(random);
            codes += same ? codes.back() : (random() & 1 ? '1' : '0');
        }
        const MatchRecord match = match_of(codes);
        const MatchShape shape = match_shape(match);
        const XmlDocument svg = XmlDocument::parse_xml(picture_of(match));
        ASSERT_TRUE(svg.ok()) << svg.error;
        const auto hull = drawn(svg, "polygon[@class='hull']");
        ASSERT_EQ(hull, shape.hull) << "trial " << trial;
        ASSERT_EQ(hull, test_support::reference_hull(test_support::path_vertices(runs_of(codes))))
            << "trial " << trial;
        ASSERT_EQ(drawn(svg, "polyline[@class='path']"),
                  test_support::path_vertices(runs_of(codes)));
    }
}

// However many goals, the labels and the grid stay a handful of elements.
TEST(Pictures, LabelsAndGridStayFewForThousandsOfGoals) {
    for (const std::string& codes :
         {std::string("0"), std::string(3000, '0') + std::string(2500, '1')}) {
        const XmlDocument svg = XmlDocument::parse_xml(picture_of(match_of(codes)));
        ASSERT_TRUE(svg.ok()) << svg.error;
        // The score path's labels, and the course's ticks, title and legend.
        EXPECT_LE(svg.count("//s:text[not(starts-with(@class, 'goal-label'))]"), 30u + 15u);
        EXPECT_LE(svg.count("//s:text[starts-with(@class, 'goal-label')]"), 24u);
        EXPECT_EQ(svg.count("//s:path[@class='grid']"), 1u);
        const std::string grid = svg.values("//s:path[@class='grid']/@d").at(0);
        EXPECT_LE(std::count(grid.begin(), grid.end(), 'M'), 120);
    }
}

// The course's three polylines read back as the model's chances, minute by
// minute, inside a group that carries them to pixels.
TEST(Pictures, TheChancesCourseReadsBackAsTheModelsChances) {
    const test_support::SpokenLanguage slovak(Language::sk);
    MatchRecord match = match_of("0110010");
    const int minutes[] = {8, 90, 94, 98, 104, 110, 111};
    for (std::size_t i = 0; i < match.goals.size(); ++i) {
        match.goals[i].minute = static_cast<std::uint16_t>(minutes[i]);
    }
    match.goals[1].added = 2;
    const XmlDocument svg = XmlDocument::parse_xml(picture_of(match));
    ASSERT_TRUE(svg.ok()) << svg.error;
    const auto course = chance_course(match);
    ASSERT_TRUE(course);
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
    const test_support::SpokenLanguage english(Language::en);
    const XmlDocument in_english = XmlDocument::parse_xml(picture_of(match));
    EXPECT_EQ(in_english.count("//s:text[. = 'No course of the chances: the goal minutes are not "
                               "known.']"),
              1u);
}

TEST(Pictures, TooltipsTellMinuteScorerAndMarks) {
    MatchRecord match = match_of("01");
    match.goals[0].minute = 45;
    match.goals[0].added = 1;
    match.goals[0].scorer = "Raheem Sterling";
    match.goals[0].penalty = true;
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
         "2012-10-16, Test Cup, Index napinavosti: 0.5"},
        {Language::en,
         {"45+1' Raheem Sterling, penalty (1:0)", "?' Nayef Aguerd, own goal (1:1)"},
         "2012-10-16, Test Cup, Suspense index: 0.5"},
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
TEST(Pictures, SubtitleNamesTheCompetitionAndTheRound) {
    const test_support::SpokenLanguage slovak(Language::sk);
    struct Case {
        std::string competition;
        std::string stage;
        std::string subtitle;
    };
    const std::string long_stage = "Group B, " + std::string(150, 'x');
    const Case cases[] = {
        {"Test Cup", "", "2012-10-16, Test Cup, Index napinavosti: 0.5"},
        {"Test Cup", "Group B, Matchday 2",
         "2012-10-16, Test Cup, Group B, Matchday 2, Index napinavosti: 0.5"},
        {"", "Final", "2012-10-16, Final, Index napinavosti: 0.5"},
        {"", "", "2012-10-16, Index napinavosti: 0.5"},
        {"Test Cup", long_stage,
         "2012-10-16, Test Cup, " + long_stage + ", Index napinavosti: 0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subtitle);
        MatchRecord match = match_of("01");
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

TEST(Pictures, TextFromTheDataComesOutAsThoseCharacters) {
    MatchRecord match = match_of("10", hostile,
                                 "Bad\xff"
                                 "Bytes\x01");
    match.goals[0].scorer = hostile;
    const std::string text = picture_of(match);
    EXPECT_EQ(text.find("<script>"), std::string::npos);
    const XmlDocument svg = XmlDocument::parse_xml(text);
    ASSERT_TRUE(svg.ok()) << svg.error;
    EXPECT_EQ(svg.values("/s:svg/s:text[@class='title']"),
              std::vector<std::string>{hostile + " - Bad\xEF\xBF\xBD"
                                                 "Bytes\xEF\xBF\xBD  1:1"});
    EXPECT_EQ(svg.values("//s:line[@class='goal']/s:title")[0], "1' " + hostile + " (0:1)");
}

TEST(Pictures, FileNamesKeepLettersAndDigitsAndJoinEverythingElse) {
    struct Case {
        std::size_t position;
        std::string team1;
        std::string team2;
        std::string name;
    };
    const Case cases[] = {
        {1, "Germany", "Sweden", "001-2012-10-16-germany-sweden.svg"},
        {42, "Côte d'Ivoire", "São Tomé", "042-2012-10-16-c-te-d-ivoire-s-o-tom.svg"},
        {1000, "A  &  B", "C", "1000-2012-10-16-a-b-c.svg"},
        {7, "日本", "Korea Republic", "007-2012-10-16-korea-republic.svg"},
        {8, "../..", "x/y", "008-2012-10-16-x-y.svg"},
        // A long name is cut, well within what file systems allow.
        {9, std::string(300, 'a'), "b", "009-2012-10-16-" + std::string(105, 'a') + ".svg"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picture_file_name(c.position, match_of("", c.team1, c.team2)), c.name);
    }
}

// The thumbnail's two paths, "M0 0 3-1 3-3 0-1z": the second team's goals
// are negative y.
std::vector<ScorePoint> thumbnail_points(std::string d) {
    std::vector<ScorePoint> points;
    if (!d.starts_with('M')) return points;
    if (d.ends_with('z')) d.pop_back();
    std::vector<long> numbers;
    for (std::size_t i = 1; i < d.size();) {
        std::size_t used = 0;
        numbers.push_back(std::stol(d.substr(i), &used));
        i += used;
        while (i < d.size() && d[i] == ' ') ++i;
    }
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
        points.push_back(
            {static_cast<std::int32_t>(numbers[i]), static_cast<std::int32_t>(-numbers[i + 1])});
    }
    if (numbers.size() % 2 != 0) points.clear();
    return points;
}

TEST(Report, ThumbnailsDrawTheHullAndThePathWithoutAttributesOfStyle) {
    const std::vector<std::string> codes = {"", "000", "1", "0011", "001101", "1111100"};
    std::vector<MatchRecord> matches;
    for (const std::string& c : codes) matches.push_back(match_of(c));
    const Ranking ranking = rank_matches(matches, {});
    const XmlDocument page = XmlDocument::parse_xml(report_html(ranking, matches, {{}, {}, 0}));
    ASSERT_TRUE(page.ok()) << page.error;
    ASSERT_EQ(page.count("//h:tbody/h:tr"), codes.size());
    for (std::size_t row = 1; row <= codes.size(); ++row) {
        const std::string svg = "//h:tbody/h:tr[" + std::to_string(row) + "]/h:td/s:svg";
        const MatchRecord& match = matches[ranking.rated[row - 1].match];
        SCOPED_TRACE(goal_codes(match));
        const MatchShape shape = match_shape(match);
        const auto d = page.values(svg + "/s:path/@d");
        ASSERT_EQ(d.size(), 2u);
        EXPECT_TRUE(d[0].ends_with('z')) << d[0];
        EXPECT_EQ(thumbnail_points(d[0]), shape.hull);
        EXPECT_EQ(thumbnail_points(d[1]), shape.path);
        // A square over the final score, y pointing down.
        const int side = std::max({match.score1, match.score2, 1});
        EXPECT_EQ(page.values(svg + "/@viewBox"),
                  std::vector<std::string>{"0 -" + std::to_string(side) + " " +
                                           std::to_string(side) + " " + std::to_string(side)});
    }
    // The style sheet draws every cell and thumbnail: no cell carries an
    // attribute, no thumbnail more than its view box, no path more than its points.
    EXPECT_EQ(page.count("//h:tbody//h:td/@*"), 0u);
    EXPECT_EQ(page.count("//h:tbody//s:svg/@*[name() != 'viewBox']"), 0u);
    EXPECT_EQ(page.count("//h:tbody//s:path/@*[name() != 'd']"), 0u);
}

// Rows past the first hundred have their small picture but no full one, and
// link nowhere; every link finds its picture.
TEST(Report, DrawsFullPicturesForTheFirstHundredMatchesOnly) {
    const test_support::SpokenLanguage slovak(Language::sk);
    for (const std::size_t count : {std::size_t{3}, std::size_t{100}, std::size_t{103}}) {
        SCOPED_TRACE(count);
        std::vector<MatchRecord> matches;
        for (std::size_t i = 0; i < count; ++i) {
            matches.push_back(match_of(std::string(i % 5, '0') + std::string(i % 3, '1')));
        }
        const Ranking ranking = rank_matches(matches, {});
        const XmlDocument page = XmlDocument::parse_xml(report_html(ranking, matches, {{}, {}, 0}));
        ASSERT_TRUE(page.ok()) << page.error;
        const std::size_t pictured = std::min(count, std::size_t{100});
        EXPECT_EQ(page.count("//h:tbody/h:tr"), count);
        EXPECT_EQ(page.count("//h:tbody/h:tr/h:td/s:svg"), count);
        EXPECT_EQ(page.count("//h:figure/s:svg"), pictured);
        const auto links = page.values("//h:tbody/h:tr/h:td/h:a/@href");
        const auto anchors = page.values("//h:figure/@id");
        ASSERT_EQ(links.size(), pictured);
        ASSERT_EQ(anchors.size(), pictured);
        for (std::size_t i = 0; i < pictured; ++i) {
            EXPECT_EQ(page.count("//h:tbody/h:tr[" + std::to_string(i + 1) + "]//h:a"), 1u);
            EXPECT_EQ(links[i], "#" + anchors[i]);
        }
        EXPECT_EQ(page.count("//h:tbody/h:tr[position() > 100]//h:a"), 0u);
        // The page says why the rest have no picture.
        EXPECT_EQ(page.count("//h:p[contains(., 'prvych 100 zapasoch')]"), count > 100 ? 1u : 0u);
    }
}

TEST(Report, ParsesAndLinksEveryRowToItsPicture) {
    const test_support::SpokenLanguage slovak(Language::sk);
    std::vector<MatchRecord> matches = {
        match_of("1100010", hostile, "Rusko"),
        match_of("01", "Germany", "Sweden"),
        match_of("0000", "Seven", "Nil"),
        match_of("", "Goalless", "Draw"),
    };
    matches[0].goals[0].scorer = hostile;
    const Ranking ranking = rank_matches(matches, {});
    const std::string html = report_html(ranking, matches, {{"a.json", hostile}, {}, 3});
    const XmlDocument page = XmlDocument::parse_xml(html);
    ASSERT_TRUE(page.ok()) << page.error;
    EXPECT_EQ(page.count("//h:table[@class='ranking']/h:tbody/h:tr"), 3u);
    EXPECT_EQ(page.count("//h:tbody/h:tr/h:td/s:svg"), 3u);
    EXPECT_EQ(page.count("//h:figure/s:svg[@class='match']"), 3u);
    // The course's bands are drawn; its numbers are left to the exports.
    EXPECT_EQ(page.count("//h:figure//s:polygon[@class='band team1']"), 3u);
    EXPECT_EQ(page.count("//h:figure//s:polyline[starts-with(@class, 'chance')]"), 0u);
    const auto links = page.values("//h:tbody/h:tr/h:td/h:a/@href");
    const auto anchors = page.values("//h:figure/@id");
    ASSERT_EQ(links.size(), 3u);
    for (std::size_t i = 0; i < links.size(); ++i) EXPECT_EQ(links[i], "#" + anchors[i]);
    EXPECT_EQ(page.values("//h:tbody/h:tr[2]/h:td/h:a")[0], hostile + " - Rusko");
    EXPECT_EQ(page.values("//h:figure[2]//s:line[@class='goal']/s:title")[0],
              "1' " + hostile + " (0:1)");
    EXPECT_NE(page.values("//h:p[@class='scope']")[0].find(hostile), std::string::npos);
    EXPECT_EQ(page.values("//h:p[@class='summary']")[0], "Zapasy: 4, hodnotene: 4, vynechane: 0.");
    // The one script is the page's own.
    EXPECT_EQ(page.count("//h:script"), 1u);
    // Nothing from outside: every link stays in the page, nothing is loaded.
    EXPECT_EQ(page.count("//@src"), 0u);
    EXPECT_EQ(page.count("//h:link"), 0u);
    for (const auto& link : page.values("//@href")) EXPECT_TRUE(link.starts_with("#")) << link;
}

// Each header tells the script how to sort its column, the rank's order is
// marked as the page's own, and the style sets the key's column in bold
// whatever the key.
// An uncertain order is marked in its row and said once, under the table.
TEST(Report, MarksUncertainOrdersAndSaysWhatTheMarkMeansOnce) {
    std::vector<MatchRecord> matches = {match_of("01"), match_of("001"), match_of("0111")};
    const test_support::SpokenLanguage english(Language::en);
    const auto page_of = [&] {
        const Ranking ranking = rank_matches(matches, {});
        return XmlDocument::parse_xml(report_html(ranking, matches, {}));
    };
    const XmlDocument certain = page_of();
    ASSERT_TRUE(certain.ok()) << certain.error;
    EXPECT_EQ(certain.count("//h:tbody//h:i"), 0u);
    EXPECT_EQ(certain.count("//h:p[@class='note']"), 0u);
    matches[0].uncertain = matches[2].uncertain = true;
    const XmlDocument page = page_of();
    ASSERT_TRUE(page.ok()) << page.error;
    EXPECT_EQ(page.values("//h:tbody//h:i"), (std::vector<std::string>{"?", "?"}));
    EXPECT_EQ(page.values("//h:p[@class='note']"),
              std::vector<std::string>{"? the order of some goals is uncertain"});
}

TEST(Report, HeadersTellHowTheirColumnsSortAndWhichIsTheKeyInBothLanguages) {
    const std::vector<MatchRecord> matches = {match_of("01"), match_of("001")};
    struct Wording {
        Language language;
        std::string lang;
        std::vector<std::string> headers;
        std::string heading;
    };
    const Wording wordings[] = {
        {Language::sk,
         "sk",
         {"Por.", "Datum", "Zapas", "Sutaz a kolo", "Skore", "Index", "Napatie", "Prekvapenie",
          "Obrat", "Zmeny vedenia", "Priebeh"},
         "Napinavost zapasov"},
        {Language::en,
         "en",
         {"Rank", "Date", "Match", "Competition and round", "Score", "Index", "Suspense",
          "Surprise", "Comeback", "Lead changes", "Course"},
         "Match suspense"},
    };
    for (const auto& [language, lang, headers, heading] : wordings)
        for (const RankKey key : rank_keys) {
            const test_support::SpokenLanguage spoken(language);
            SCOPED_TRACE(lang + " " + std::string(key_name(key)));
            const Ranking ranking = rank_matches(matches, {}, key);
            const XmlDocument page = XmlDocument::parse_xml(report_html(ranking, matches, {}));
            ASSERT_TRUE(page.ok()) << page.error;
            EXPECT_EQ(page.values("/h:html/@lang"), std::vector<std::string>{lang});
            EXPECT_EQ(page.values("//h:h1"), std::vector<std::string>{heading});
            const std::string head = "//h:thead/h:tr/h:th";
            EXPECT_EQ(page.values(head), headers);
            EXPECT_EQ(page.values(head + "/@data-type"),
                      (std::vector<std::string>{"rank", "text", "text", "text", "score", "number",
                                                "number", "number", "number", "number"}));
            EXPECT_EQ(page.count(head + "[last()]/@data-type"), 0u);
            EXPECT_EQ(page.values(head + "[@aria-sort]"), std::vector<std::string>{headers[0]});
            EXPECT_EQ(page.values(head + "/@aria-sort"), std::vector<std::string>{"ascending"});
            const std::string style = page.values("//h:style").at(0);
            const std::size_t bold = style.find("){font-weight:700");
            ASSERT_NE(bold, std::string::npos);
            const std::size_t number = style.rfind('(', bold) + 1;
            const std::string column = style.substr(number, bold - number);
            EXPECT_EQ(page.values(head + "[" + column + "]"),
                      std::vector<std::string>{std::string(key_label(key))});
        }
}

// The competition with its round under it, a dash where the data names
// neither, and both in the picture's caption.
TEST(Report, ShowsEachMatchsCompetitionAndRound) {
    const test_support::SpokenLanguage slovak(Language::sk);
    struct Case {
        std::string competition;
        std::string stage;
        std::string cell;  // the cell's text, the round after a space
        std::vector<std::string> round;
        std::string caption;
    };
    const std::vector<Case> cases = {
        {"Euro",
         "Group B, Matchday 2",
         "Euro Group B, Matchday 2",
         {"Group B, Matchday 2"},
         "1. Home - Away, Euro, Group B, Matchday 2"},
        {"Friendly", "", "Friendly", {}, "1. Home - Away, Friendly"},
        {"", "Final", " Final", {"Final"}, "1. Home - Away, Final"},
        {"", "", "\u2013", {}, "1. Home - Away"},
        {hostile,
         hostile,
         hostile + " " + hostile,
         {hostile},
         "1. Home - Away, " + hostile + ", " + hostile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        std::vector<MatchRecord> matches = {match_of("01")};
        matches[0].competition = test_support::kept_text().name(c.competition);
        matches[0].stage = test_support::kept_text().name(c.stage);
        const Ranking ranking = rank_matches(matches, {});
        const XmlDocument page = XmlDocument::parse_xml(report_html(ranking, matches, {}));
        ASSERT_TRUE(page.ok()) << page.error;
        const auto headers = page.values("//h:thead/h:tr/h:th");
        const auto column = std::find(headers.begin(), headers.end(), "Sutaz a kolo");
        ASSERT_NE(column, headers.end());
        const std::string cell =
            "//h:tbody/h:tr/h:td[" + std::to_string(column - headers.begin() + 1) + "]";
        EXPECT_EQ(page.values(cell), std::vector<std::string>{c.cell});
        EXPECT_EQ(page.values(cell + "/h:small"), c.round);
        EXPECT_EQ(page.values("//h:figcaption"), std::vector<std::string>{c.caption});
    }
}

}  // namespace
}  // namespace ranking
}  // namespace napinavost
