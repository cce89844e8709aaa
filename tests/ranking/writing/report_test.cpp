// The report, read back with a real XML parser.
#include "ranking/writing/report.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ranking/text.hpp"
#include "ranking/writing/drawn_matches.hpp"
#include "ranking/writing/picture_files.hpp"
#include "ranking_fixtures.hpp"
#include "report_data.hpp"
#include "xml_document.hpp"

namespace napinavost::ranking {
namespace {

using test_support::hostile;
using test_support::match_of;
using test_support::table_data;
using test_support::XmlDocument;

// A column's place in the rows, by its name.
std::size_t column_of(const nlohmann::json& data, const std::string& name) {
    const nlohmann::json& columns = data.at("columns");
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].at("name") == name) return i;
    }
    ADD_FAILURE() << "no column " << name;
    return 0;
}

// A cell's value through its column's list of values, where it has one.
nlohmann::json cell_value(const nlohmann::json& data, std::size_t row, const std::string& name) {
    const std::size_t column = column_of(data, name);
    const nlohmann::json& cell = data.at("rows").at(row).at(column);
    const nlohmann::json& values = data.at("columns").at(column);
    // A column without a "values" list stores its cells as they are.
    if (!values.contains("values")) return cell;
    // A single number is a place in the column's "values" list: a cell of 2 reads as that list's
    // third entry.
    if (!cell.is_array()) return values.at("values").at(cell.get<std::size_t>());
    // An array of places maps each one through the list, keeping their order, so [0, 1] gives the
    // list's first two entries.
    nlohmann::json named = nlohmann::json::array();
    for (const auto& place : cell)
        named.push_back(values.at("values").at(place.get<std::size_t>()));
    return named;
}

// Every row carries its small picture; the first hundred link to their full
// pictures below the table, the rest link nowhere.
TEST(Report, DrawsFullPicturesForTheFirstHundredMatchesOnly) {
    // The Slovak language is set because the note about the missing pictures is looked for in
    // Slovak wording.
    const test_support::SpokenLanguage slovak(Language::sk);
    // The three counts fall below, at and above the hundred-picture limit.
    for (const std::size_t count : {std::size_t{3}, std::size_t{100}, std::size_t{103}}) {
        SCOPED_TRACE(count);
        std::vector<MatchRecord> matches;
        for (std::size_t i = 0; i < count; ++i) {
            // i % 5 goals for team1 and then i % 3 for team2 give the matches different scores.
            // For example, i = 7 gives "00" + "1", a 2:1 win.
            matches.push_back(match_of(std::string(i % 5, '0') + std::string(i % 3, '1')));
        }
        const Ranking ranking = rank_matches(matches, {});
        const XmlDocument page =
            XmlDocument::parse_xml(report_html(ranking, matches, {{}, {}, 0, {}}));
        ASSERT_TRUE(page.ok()) << page.error;
        const nlohmann::json data = table_data(page);
        ASSERT_TRUE(data.is_object());
        // For 103 matches this gives 100; for 3 it gives 3.
        const std::size_t pictured = std::min(count, std::size_t{100});
        ASSERT_EQ(data.at("rows").size(), count);
        EXPECT_EQ(page.count("//h:figure/s:svg"), pictured);
        const auto anchors = page.values("//h:figure/@id");
        ASSERT_EQ(anchors.size(), pictured);
        for (std::size_t i = 0; i < count; ++i) {
            const nlohmann::json match = cell_value(data, i, "match");
            // Every row keeps its three-entry course cell, whether or not it has a full picture.
            EXPECT_EQ(cell_value(data, i, "course").size(), 3u);
            if (i < pictured) {
                ASSERT_EQ(match.size(), 2u);
                // The figures stand in the table's order, so the i-th anchor belongs to the i-th
                // row.
                EXPECT_EQ(match[1], "#" + anchors[i]);
            } else {
                // Past the first hundred the cell holds only the name, with no link.
                EXPECT_EQ(match.size(), 1u);
            }
        }
        // The page says why the rest have no picture.
        EXPECT_EQ(page.count("//h:p[contains(., 'prvych 100 zapasoch')]"), count > 100 ? 1u : 0u);
    }
}

// With the pictures written, every row links to its own file, and no
// figure stands below the table for it.
TEST(Report, LinksEveryRowToItsPictureFileWhenThePicturesAreWritten) {
    // 103 matches, more than the hundred drawn inline, so a row past the limit must also link
    // here.
    std::vector<MatchRecord> matches;
    for (std::size_t i = 0; i < 103; ++i) matches.push_back(match_of(std::string(i % 4, '1')));
    const Ranking ranking = rank_matches(matches, {});
    // The folder holds an escape sequence, and the link must keep it exactly as given.
    const std::string folder = "../my%20pictures/";
    const XmlDocument page =
        XmlDocument::parse_xml(report_html(ranking, matches, {{}, {}, 0, folder}));
    ASSERT_TRUE(page.ok()) << page.error;
    const nlohmann::json data = table_data(page);
    ASSERT_EQ(data.at("rows").size(), matches.size());
    for (std::size_t i = 0; i < matches.size(); ++i) {
        const nlohmann::json match = cell_value(data, i, "match");
        ASSERT_EQ(match.size(), 2u);
        // Rows run in rank order, so row i is named by rank i + 1 and by the match the ranking put
        // there.
        EXPECT_EQ(match[1], folder + picture_file_name(i + 1, matches[ranking.rated[i].match]));
    }
}

// Names that could end a script or open a comment must come through escaped, both in the markup
// and in the embedded JSON, and still read back whole.
TEST(Report, ParsesAndLinksEveryRowToItsPicture) {
    const test_support::SpokenLanguage slovak(Language::sk);
    std::vector<MatchRecord> matches = {
        match_of("1100010", hostile, "Rusko"),
        match_of("01", "Germany", "Sweden"),
        match_of("0000", "Seven", "Nil"),
        match_of("", "Goalless", "Draw"),
    };
    // This text combines a script end, a comment opener and a multi-byte sequence. If left raw,
    // any of them would break the embedded data.
    const std::string closing = "</script><!-- ]]> \xE2\x80\xA8";
    // The first and third goals share a scorer, so the list of scorers must show it only once.
    matches[0].goals[0].scorer = hostile;
    matches[0].goals[1].scorer = closing;
    matches[0].goals[2].scorer = hostile;
    // The competition is kept in the run-long text store, because the record only holds a view of
    // it.
    matches[0].competition = test_support::kept_text().name(closing);
    const Ranking ranking = rank_matches(matches, {});
    // The options carry the hostile text into the scope paragraph and set the third member to 3.
    // The table then shows three rows of the four rated matches.
    const std::string html = report_html(ranking, matches, {{"a.json", hostile}, {}, 3, {}});
    const XmlDocument page = XmlDocument::parse_xml(html);
    ASSERT_TRUE(page.ok()) << page.error;
    // Nothing from the data ends a script or opens a comment in it.
    EXPECT_EQ(html.find(closing), std::string::npos);
    EXPECT_EQ(html.find(hostile), std::string::npos);
    const nlohmann::json data = table_data(page);
    ASSERT_TRUE(data.is_object());
    // There are three rows, not four, because of the 3 given in the options.
    EXPECT_EQ(data.at("rows").size(), 3u);
    EXPECT_EQ(page.count("//h:figure/s:svg[@class='match']"), 3u);
    // The course's bands are drawn; its numbers are left to the exports.
    EXPECT_EQ(page.count("//h:figure//s:polygon[@class='band team1']"), 3u);
    // No chance lines are drawn inside the figures.
    EXPECT_EQ(page.count("//h:figure//s:polyline[starts-with(@class, 'chance')]"), 0u);
    const auto anchors = page.values("//h:figure/@id");
    ASSERT_EQ(anchors.size(), 3u);
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        // Each row's second match entry is the anchor of the figure in the same place.
        EXPECT_EQ(cell_value(data, i, "match").at(1), "#" + anchors[i]);
    }
    // The data's names come back whole from the JSON.
    EXPECT_EQ(cell_value(data, 1, "match").at(0), hostile + " - Rusko");
    // Each scorer once, in the order of their first goals.
    EXPECT_EQ(cell_value(data, 1, "scorers"),
              (nlohmann::json{hostile, closing, "Scorer 3", "Scorer 4", "Scorer 5", "Scorer 6"}));
    // The empty stage stays as an empty string rather than disappearing from the pair.
    EXPECT_EQ(cell_value(data, 1, "competition"), (nlohmann::json{closing, ""}));
    // The second figure belongs to the second row. The codes "1100010" start with a team2 goal, so
    // the first goal's title ends "(0:1)".
    EXPECT_EQ(page.values("//h:figure[2]//s:line[@class='goal']/s:title")[0],
              "1' " + hostile + " (0:1)");
    EXPECT_NE(page.values("//h:p[@class='scope']")[0].find(hostile), std::string::npos);
    // All four matches are counted here even though the table shows three of them.
    EXPECT_EQ(page.values("//h:p[@class='summary']")[0],
              "Zapasy: 4, hodnotene: 4, vynechane: 0, model: equal.");
    // The data, the two libraries and the page's own script.
    EXPECT_EQ(page.count("//h:script"), 4u);
    // The first script holds the table's data as JSON, not as code.
    EXPECT_EQ(page.values("//h:script[1]/@type"), std::vector<std::string>{"application/json"});
    // Nothing from outside: every link stays in the page, nothing is loaded.
    EXPECT_EQ(page.count("//@src"), 0u);
    EXPECT_EQ(page.count("//h:link"), 0u);
    for (const auto& link : page.values("//@href")) EXPECT_TRUE(link.starts_with("#")) << link;
}

// The libraries' copyright notices stand in the page with them.
TEST(Report, CarriesTheTableLibrariesWithTheirNotices) {
    // With default options, the page must still embed both libraries together with their notice
    // comments.
    const std::vector<MatchRecord> matches = {match_of("01")};
    const std::string html = report_html(rank_matches(matches, {}), matches, {});
    EXPECT_NE(html.find("/*! jQuery v"), std::string::npos);
    EXPECT_NE(html.find("/*! DataTables 1."), std::string::npos);
    EXPECT_NE(html.find("datatables.net/license"), std::string::npos);
}

// An uncertain order is marked in its row and said once, under the table.
TEST(Report, MarksUncertainOrdersAndSaysWhatTheMarkMeansOnce) {
    std::vector<MatchRecord> matches = {match_of("01"), match_of("001"), match_of("0111")};
    const test_support::SpokenLanguage english(Language::en);
    // The lambda ranks again on every call, so changes to the matches' uncertain flags show up in
    // the next page.
    const auto page_of = [&] {
        const Ranking ranking = rank_matches(matches, {});
        return XmlDocument::parse_xml(report_html(ranking, matches, {}));
    };
    // The marks in the rows, by each row's match.
    const auto marked = [](const XmlDocument& page) {
        const nlohmann::json data = table_data(page);
        std::vector<bool> marks;
        for (std::size_t i = 0; i < data.at("rows").size(); ++i) {
            const nlohmann::json match = cell_value(data, i, "match");
            // A mark is a third match entry equal to 1. Shorter cells are unmarked.
            marks.push_back(match.size() >= 3 && match[2] == 1);
        }
        return marks;
    };
    const XmlDocument certain = page_of();
    ASSERT_TRUE(certain.ok()) << certain.error;
    EXPECT_EQ(marked(certain), (std::vector<bool>{false, false, false}));
    // When no match is uncertain, no note is printed at all.
    EXPECT_EQ(certain.count("//h:p[@class='note']"), 0u);
    matches[0].uncertain = matches[2].uncertain = true;
    const XmlDocument page = page_of();
    ASSERT_TRUE(page.ok()) << page.error;
    // The rows follow the rank order, so the expected marks are read through ranking.rated, not in
    // input order.
    const Ranking ranking = rank_matches(matches, {});
    std::vector<bool> expected;
    for (const RatedMatch& rated : ranking.rated)
        expected.push_back(matches[rated.match].uncertain);
    EXPECT_EQ(marked(page), expected);
    // Exactly the two flagged matches are marked.
    EXPECT_EQ(std::count(expected.begin(), expected.end(), true), 2);
    // The note appears once, in English, however many rows carry the mark.
    EXPECT_EQ(page.values("//h:p[@class='note']"),
              std::vector<std::string>{"? the order of some goals is uncertain"});
}

// A shoot-out is said with its match's name, in the language set; the
// script shows it small under the name, escaped.
TEST(Report, SaysWhoWonAShootOutWithTheMatch) {
    std::vector<MatchRecord> matches = {match_of("0011", hostile, "Away"), match_of("01")};
    // Team1 wins the shoot-out 4:2, so the sentence names the hostile team1 as the winner.
    matches[0].shootout1 = 4;
    matches[0].shootout2 = 2;
    const test_support::SpokenLanguage slovak(Language::sk);
    const Ranking ranking = rank_matches(matches, {});
    const XmlDocument page = XmlDocument::parse_xml(report_html(ranking, matches, {}));
    ASSERT_TRUE(page.ok()) << page.error;
    const nlohmann::json data = table_data(page);
    std::vector<nlohmann::json> said;
    for (std::size_t i = 0; i < data.at("rows").size(); ++i) {
        const nlohmann::json match = cell_value(data, i, "match");
        // The shoot-out sentence is the match cell's fourth entry. A row without it is compared as
        // null.
        said.push_back(match.size() == 4 ? match[3] : nlohmann::json());
    }
    std::vector<nlohmann::json> expected;
    for (const RatedMatch& rated : ranking.rated) {
        // Only the row holding match 0 should carry the sentence. Every other row expects null.
        expected.push_back(rated.match == 0
                               ? nlohmann::json(hostile + " vyhrala na pokutove kopy 4:2")
                               : nlohmann::json());
    }
    EXPECT_EQ(said, expected);
}

// Each column tells the script how to sort it and which way first, the
// rank's order is marked as the page's own, and the style sets the key's
// column in bold whatever the key.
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
    // Every rank key is tried in both languages, so the key's bold column must follow the key, not
    // the language.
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
            const nlohmann::json data = table_data(page);
            ASSERT_TRUE(data.is_object());
            std::vector<std::string> labels, sorts, firsts;
            for (const auto& column : data.at("columns")) {
                // Hidden columns are skipped so that the labels line up with the visible header
                // cells.
                if (column.at("shown") == "hidden") continue;
                labels.push_back(column.at("label"));
                sorts.push_back(column.at("sort"));
                firsts.push_back(column.at("first"));
            }
            EXPECT_EQ(labels, headers);
            // The score path column, the last one, has no sort type.
            EXPECT_EQ(sorts, (std::vector<std::string>{"number", "text", "text", "text", "number",
                                                       "number", "number", "number", "number",
                                                       "number", "number", ""}));
            // Numbers from the highest first, as the ranking goes; texts and ranks from the first.
            EXPECT_EQ(firsts,
                      (std::vector<std::string>{"asc", "asc", "asc", "asc", "desc", "desc", "desc",
                                                "desc", "desc", "desc", "desc", "asc"}));
            // Only the rank header carries aria-sort, and it stays ascending whatever the key.
            EXPECT_EQ(page.values(head + "[@aria-sort]"), std::vector<std::string>{headers[0]});
            EXPECT_EQ(page.values(head + "/@aria-sort"), std::vector<std::string>{"ascending"});
            const std::string style = page.values("//h:style").at(0);
            // This reads back the text between the last '(' before the bold rule and the ')'. A
            // rule ending "(6){font-weight:700" yields 6, and header 6 must then read the key's
            // label.
            const std::size_t bold = style.find("){font-weight:700");
            ASSERT_NE(bold, std::string::npos);
            const std::size_t number = style.rfind('(', bold) + 1;
            const std::string column = style.substr(number, bold - number);
            EXPECT_EQ(page.values(head + "[" + column + "]"),
                      std::vector<std::string>{std::string(key_label(key))});
        }
}

// The competition and its round for the table, and both in the picture's caption.
TEST(Report, ShowsEachMatchsCompetitionAndRound) {
    const test_support::SpokenLanguage slovak(Language::sk);
    struct Case {
        std::string competition;
        std::string stage;
        std::string caption;
    };
    // Empty parts drop out of the caption together with their comma. The "1." is the match's rank.
    const std::vector<Case> cases = {
        {"Euro", "Group B, Matchday 2", "1. Home - Away, Euro, Group B, Matchday 2"},
        {"Friendly", "", "1. Home - Away, Friendly"},
        {"", "Final", "1. Home - Away, Final"},
        {"", "", "1. Home - Away"},
        {hostile, hostile, "1. Home - Away, " + hostile + ", " + hostile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        std::vector<MatchRecord> matches = {match_of("01")};
        // Both names live in the run-long store, because the record holds views of them.
        matches[0].competition = test_support::kept_text().name(c.competition);
        matches[0].stage = test_support::kept_text().name(c.stage);
        const Ranking ranking = rank_matches(matches, {});
        const XmlDocument page = XmlDocument::parse_xml(report_html(ranking, matches, {}));
        ASSERT_TRUE(page.ok()) << page.error;
        const nlohmann::json data = table_data(page);
        ASSERT_TRUE(data.is_object());
        EXPECT_EQ(data.at("columns").at(column_of(data, "competition")).at("label"),
                  "Sutaz a kolo");
        // The cell is always the pair [competition, stage], even when either one is empty.
        EXPECT_EQ(cell_value(data, 0, "competition"), (nlohmann::json{c.competition, c.stage}));
        EXPECT_EQ(page.values("//h:figcaption"), std::vector<std::string>{c.caption});
    }
}

}  // namespace
}  // namespace napinavost::ranking
