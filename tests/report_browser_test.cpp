// The report as a reader meets it: rendered by headless Chromium, the DOM it
// builds and the pixels it paints.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "child_process.hpp"
#include "ranking_fixtures.hpp"
#include "xml_document.hpp"

namespace napinavost::test_support {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string chromium = NAPINAVOST_CHROMIUM;

// The hull's fill in the pictures' style.
constexpr unsigned char hull_red = 0xf4, hull_green = 0xc0, hull_blue = 0x4e;

class ReportInBrowser : public testing::Test {
  protected:
    void SetUp() override {
        // A missing browser is a missing install step under CI, and a skip by hand.
        if (chromium.empty()) {
            const char* const ci = std::getenv("CI");
            ASSERT_FALSE(ci != nullptr && std::string_view(ci) == "true")
                << "chromium is not installed: scripts/setup tests installs it (CI=true: a "
                   "missing tool fails)";
            GTEST_SKIP() << "chromium is not installed: scripts/setup tests installs it";
        }
        ASSERT_EQ(access(chromium.c_str(), X_OK), 0) << chromium << " cannot be run";
        folder = fs::temp_directory_path() / ("napinavost-browser-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        report = (folder / "report.html").string();
        const RunResult run = run_program(
            {NAPINAVOST_RANK_EXECUTABLE, fixture_path("world-cup.json"), fixture_path("euro.json"),
             fixture_path("goalscorers.csv"), "--results", fixture_path("results.csv"), "--top",
             "10", "--lang", "sk", "--html", report},
            "", 60s);
        ASSERT_EQ(run.status, 0) << run.errors;
    }
    void TearDown() override { fs::remove_all(folder); }

    // Chromium, headless and cut off from the network, on the report or a copy of it.
    RunResult browse(std::vector<std::string> arguments, std::string page = "") const {
        Command command = {chromium,
                           "--headless",
                           "--no-sandbox",
                           "--disable-gpu",
                           "--disable-quic",
                           "--no-first-run",
                           "--disable-background-networking",
                           "--disable-component-update",
                           "--disable-sync",
                           "--hide-scrollbars",
                           "--force-color-profile=srgb",
                           "--user-data-dir=" + (folder / "profile").string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        command.push_back("file://" + (page.empty() ? report : page));
        return run_program(command, "", 120s);
    }

    fs::path folder;
    std::string report;
};

TEST_F(ReportInBrowser, BuildsOneRowAndOnePicturePerMatchOfTheTable) {
    const RunResult run = browse({"--dump-dom"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const XmlDocument dom = XmlDocument::parse_html(run.output);
    ASSERT_TRUE(dom.ok());
    EXPECT_EQ(dom.count("//table[@class='ranking']/tbody/tr"), 10u);
    EXPECT_EQ(dom.count("//table[@class='ranking']/tbody/tr/td/svg"), 10u);
    EXPECT_EQ(dom.count("//figure/svg[@class='match']"), 10u);
    EXPECT_EQ(dom.count("//figure/svg[@class='match']//polygon[@class='hull']"), 10u);
    EXPECT_EQ(dom.values("//h1").at(0), "Napinavost zapasov");
    // Every header but the pictures' is a button that sorts.
    EXPECT_EQ(dom.count("//table[@class='ranking']/thead/tr/th/button"), 11u);
}

// Pixels of exactly the hull's fill: the hull is painted, and opaque.
TEST_F(ReportInBrowser, PaintsTheHullInItsFillColour) {
    const std::string shot = (folder / "report.png").string();
    const RunResult run = browse({"--window-size=1100,1600", "--screenshot=" + shot});
    ASSERT_EQ(run.status, 0) << run.errors;

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, shot.c_str()), 0) << image.message;
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr), 0)
        << image.message;
    std::size_t hull_pixels = 0;
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3) {
        hull_pixels +=
            pixels[i] == hull_red && pixels[i + 1] == hull_green && pixels[i + 2] == hull_blue;
    }
    EXPECT_EQ(image.width, 1100u);
    EXPECT_GT(hull_pixels, 5000u);
}

std::string read_text(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A row of the table as its cells read.
using Row = std::vector<std::string>;

// The rows of a body, in the XHTML namespace as written or in none as Chromium dumps it.
std::vector<Row> rows_of(const XmlDocument& page, const std::string& body) {
    const std::string row = body + "/*[local-name() = 'tr']";
    std::vector<Row> rows;
    for (std::size_t i = 1; i <= page.count(row); ++i) {
        rows.push_back(page.values(row + "[" + std::to_string(i) + "]/*[local-name() = 'td']"));
    }
    return rows;
}

// What the sort compares in a column: numbers, or texts with ASCII case
// ignored, which sorts the fixture's ASCII texts as a collator does; nothing
// for an empty cell or a dash.
struct Key {
    std::optional<double> number;
    std::optional<std::string> text;
    bool empty() const { return !number && !text; }
};

Key key_of(const std::string& kind, const std::string& cell) {
    if (cell.empty() || cell == "\u2013") return {};
    if (kind == "text") {
        std::string lower = cell;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return {std::nullopt, lower};
    }
    if (kind == "score") {
        const std::size_t colon = cell.find(':');
        return {std::stod(cell.substr(0, colon)) + std::stod(cell.substr(colon + 1)), std::nullopt};
    }
    return {std::stod(cell), std::nullopt};
}

// The rows in the order a click should give: by the column's key, empty
// cells last either way, equal keys in the page's own order.
std::vector<Row> sorted_rows(std::vector<Row> rows, std::size_t column, const std::string& kind,
                             bool ascending) {
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        const Key x = key_of(kind, a.at(column)), y = key_of(kind, b.at(column));
        if (x.empty() || y.empty()) return !x.empty() && y.empty();
        return ascending ? (x.number < y.number || x.text < y.text)
                         : (y.number < x.number || y.text < x.text);
    });
    return rows;
}

// Clicks on headers one after another in the browser, with a copy of the
// table's rows and of the headers' sort marks after each: the rows follow
// the column clicked, the other way at the next click, and the page's own
// order stays until a click.
TEST_F(ReportInBrowser, ClickingAHeaderSortsTheRowsByItsColumn) {
    struct Step {
        std::string header;
        bool ascending;
    };
    // The rank's order is the page's own, so that the first click on it turns it round.
    const std::vector<Step> steps = {
        {"Por.", false},
        {"Por.", true},
        {"Datum", true},
        {"Datum", false},
        {"Napatie (v hre)", false},
        {"Napatie (v hre)", true},
        {"Sutaz a kolo", true},
        {"Sutaz a kolo", false},
        {"Skore", false},
        {"Zapas", true},
        {"Zapas", false},
    };
    std::string clicks;
    for (const Step& step : steps) clicks += "\"" + step.header + "\",";
    const std::string clicker =
        "<script>(function () {\n"
        "  var heads = Array.prototype.slice.call(document.querySelectorAll(\"table.ranking "
        "th\"));\n"
        "  function copy() {\n"
        "    var table = document.createElement(\"table\");\n"
        "    table.className = \"copy\";\n"
        "    table.setAttribute(\"data-marks\", heads.filter(function (h) {\n"
        "      return h.hasAttribute(\"aria-sort\"); }).map(function (h) {\n"
        "      return h.textContent.trim() + \" \" + h.getAttribute(\"aria-sort\"); "
        "}).join(\"|\"));\n"
        "    table.appendChild(document.querySelector(\"table.ranking tbody\").cloneNode(true));\n"
        "    document.body.appendChild(table);\n"
        "  }\n"
        "  copy();\n"
        "  [" +
        clicks +
        "].forEach(function (label) {\n"
        "    heads.find(function (h) { return h.textContent.trim() === label; }).click();\n"
        "    copy();\n"
        "  });\n"
        "})();</script>\n";
    std::string html = read_text(report);
    const std::size_t end = html.rfind("</body>");
    ASSERT_NE(end, std::string::npos);
    html.insert(end, clicker);
    const std::string clicked = (folder / "clicked.html").string();
    std::ofstream(clicked, std::ios::binary) << html;

    const RunResult run = browse({"--virtual-time-budget=5000", "--dump-dom"}, clicked);
    ASSERT_EQ(run.status, 0) << run.errors;
    const XmlDocument dom = XmlDocument::parse_html(run.output);
    ASSERT_TRUE(dom.ok());
    ASSERT_EQ(dom.count("//table[@class='copy']"), steps.size() + 1);

    // The page as written, and as the browser shows it before any click.
    const XmlDocument served = XmlDocument::parse_xml(read_text(report));
    ASSERT_TRUE(served.ok()) << served.error;
    const std::vector<Row> own = rows_of(served, "//h:table[@class='ranking']/h:tbody");
    ASSERT_EQ(own.size(), 10u);
    const auto copy = [](std::size_t n) {
        return "(//table[@class='copy'])[" + std::to_string(n) + "]";
    };
    EXPECT_EQ(rows_of(dom, copy(1) + "/tbody"), own);
    EXPECT_EQ(dom.values(copy(1) + "/@data-marks"), std::vector<std::string>{"Por. ascending"});

    const auto headers = served.values("//h:table[@class='ranking']/h:thead/h:tr/h:th");
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE(std::to_string(i + 1) + ". " + step.header);
        const auto header = std::find(headers.begin(), headers.end(), step.header);
        ASSERT_NE(header, headers.end());
        const std::size_t column = static_cast<std::size_t>(header - headers.begin());
        const std::string kind =
            served.values("//h:th[" + std::to_string(column + 1) + "]/@data-type").at(0);
        const std::vector<Row> shown = rows_of(dom, copy(i + 2) + "/tbody");
        EXPECT_EQ(shown, sorted_rows(own, column, kind, step.ascending));
        EXPECT_EQ(dom.values(copy(i + 2) + "/@data-marks"),
                  std::vector<std::string>{step.header +
                                           (step.ascending ? " ascending" : " descending")});
    }
}

}  // namespace
}  // namespace napinavost::test_support
