// The report, read back with a real XML parser.
#include "ranking/writing/report.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ranking/text.hpp"
#include "ranking/writing/drawn_matches.hpp"
#include "ranking_fixtures.hpp"
#include "xml_document.hpp"

namespace napinavost::ranking {
namespace {

using test_support::hostile;
using test_support::match_of;
using test_support::XmlDocument;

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
    EXPECT_EQ(page.values("//h:p[@class='summary']")[0],
              "Zapasy: 4, hodnotene: 4, vynechane: 0, model: equal.");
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
         {"Por.", "Datum", "Zapas", "Sutaz a kolo", "Skore", "Index (poradie golov)",
          "Napatie (v hre)", "Prekvapenie", "Obrat", "Sok", "Zmeny vedenia", "Cesta skore"},
         "Napinavost zapasov"},
        {Language::en,
         "en",
         {"Rank", "Date", "Match", "Competition and round", "Score", "Index (goal order)",
          "Suspense (in play)", "Surprise", "Comeback", "Upset", "Lead changes", "Score path"},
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
                                                "number", "number", "number", "number", "number"}));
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
}  // namespace napinavost::ranking
