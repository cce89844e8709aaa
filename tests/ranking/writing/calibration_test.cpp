// The calibration's rows for programs and its page, from a calibration made by hand.
#include "ranking/writing/calibration.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "ranking/reading/csv.hpp"
#include "ranking_fixtures.hpp"
#include "xml_document.hpp"

namespace napinavost::ranking {
namespace {

// Every minute in calibration_minutes gets the same three scores, and only minute 0 has its third
// field set; the JSON later expects nine score rows in all.
Calibration made_by_hand() {
    Calibration calibration;
    calibration.matches = 30;
    for (const int minute : calibration_minutes) {
        MinuteScores row{minute, {}, minute == 0};
        row.scores = {Score{0.5, 0.8}, Score{0.65, 1.07}, Score{0.63, 1.04}};
        calibration.minutes.push_back(row);
    }
    // Each bin first covers its tenth of 0 to 1 with no matches; bins 2 and 7 then get 10 and 20
    // matches, so exactly two bins are not empty.
    for (std::size_t b = 0; b < calibration_bins; ++b) {
        calibration.bins[b] = {b / 10.0, (b + 1) / 10.0, 0, 0, 0};
    }
    calibration.bins[2] = {0.2, 0.3, 10, 0.25, 0.3};
    calibration.bins[7] = {0.7, 0.8, 20, 0.75, 0.7};
    return calibration;
}

// The sink appends every piece the writer gives, so the whole output can be parsed at once.
std::string whole(void (*write)(const Calibration&, const TextSink&), const Calibration& c) {
    std::string text;
    write(c, [&](std::string_view piece) { text += piece; });
    return text;
}

TEST(CalibrationOutput, CsvAndJsonHoldEveryScoreAndBin) {
    const Calibration calibration = made_by_hand();
    const std::string csv = whole(write_calibration_csv, calibration);
    CsvReader reader = csv_reader(csv);
    // The first row is the header, ten fields wide like every row after it.
    ASSERT_EQ(next_row(reader), CsvStep::row);
    ASSERT_EQ(reader.fields.size(), 10u);
    std::size_t scores = 0, bins = 0;
    while (next_row(reader) == CsvStep::row) {
        ASSERT_EQ(reader.fields.size(), 10u) << csv;
        scores += reader.fields[0] == "score";
        bins += reader.fields[0] == "reliability";
    }
    // Two models at four minutes, and the frequencies at kick-off.
    EXPECT_EQ(scores, 9u);
    EXPECT_EQ(bins, 10u);
    // The kick-off frequencies row shows the third Score, 0.63 and 1.04, with its four bin columns
    // left empty.
    EXPECT_NE(csv.find("score,0,frequencies,30,0.63,1.04,,,,\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("reliability,,strength,20,,,0.7,0.8,0.75,0.7\n"), std::string::npos);
    // An empty bin still writes its bounds, 0 and 0.1, but no predicted or observed value; the
    // JSON gives that value as null.
    EXPECT_NE(csv.find("reliability,,strength,0,,,0,0.1,,\n"), std::string::npos);

    const auto json = nlohmann::json::parse(whole(write_calibration_json, calibration));
    EXPECT_EQ(json["matches"], 30);
    ASSERT_EQ(json["scores"].size(), 9u);
    EXPECT_EQ(json["scores"][8]["minute"], 85);
    EXPECT_EQ(json["scores"][8]["forecast"], "equal");
    EXPECT_EQ(json["reliability"][7]["observed"], 0.7);
    EXPECT_TRUE(json["reliability"][0]["predicted"].is_null());
}

TEST(CalibrationOutput, ThePageDrawsABinPointAndHoldsBothTables) {
    const test_support::SpokenLanguage english(Language::en);
    const std::vector<MatchRecord> matches;
    // With no matches and no filters, the scope line names only the file results.csv.
    const std::string page = calibration_html(made_by_hand(), rank_matches(matches, {}), matches,
                                              {{"results.csv"}, {}, 20, {}});
    // Well-formed XML, as the reports are.
    const auto xml = test_support::XmlDocument::parse_xml(page);
    ASSERT_TRUE(xml.ok()) << xml.error;
    EXPECT_EQ(xml.values("//h:p[@class='scope']"),
              std::vector<std::string>{"Files: results.csv. No filters."});
    const auto dom = test_support::XmlDocument::parse_html(page);
    ASSERT_TRUE(dom.ok());
    EXPECT_EQ(dom.count("//svg//circle"), 2u);
    EXPECT_EQ(dom.count("//svg//line[@class='diagonal']"), 1u);
    EXPECT_EQ(dom.count("//table"), 2u);
    // The first table has a row per minute, four, and the second a row per bin, ten.
    EXPECT_EQ(dom.count("//table[1]/tbody/tr"), 4u);
    EXPECT_EQ(dom.count("//table[2]/tbody/tr"), 10u);
    // The larger bin draws the larger point.
    const auto radii = dom.values("//svg//circle/@r");
    ASSERT_EQ(radii.size(), 2u);
    // Bin 2 holds 10 matches and bin 7 holds 20, so the test expects the first radius to be the
    // smaller.
    EXPECT_LT(std::stod(radii[0]), std::stod(radii[1]));
}

}  // namespace
}  // namespace napinavost::ranking
