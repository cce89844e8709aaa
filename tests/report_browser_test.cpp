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
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "child_process.hpp"
#include "ranking/reading/csv.hpp"
#include "ranking_fixtures.hpp"
#include "report_data.hpp"
#include "xml_document.hpp"

namespace napinavost::test_support {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string chromium = NAPINAVOST_CHROMIUM;

// The hull's fill in the pictures' style.
constexpr unsigned char hull_red = 0xf4, hull_green = 0xc0, hull_blue = 0x4e;

std::string read_text(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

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

    // The DOM that a copy of the page leaves once a script of the test's,
    // put before its end, has run.
    XmlDocument dom_after(const std::string& page, const std::string& script,
                          const std::string& copy_name) const {
        std::string html = read_text(page);
        const std::size_t end = html.rfind("</body>");
        EXPECT_NE(end, std::string::npos);
        html.insert(std::min(end, html.size()), script);
        const std::string copy = (folder / copy_name).string();
        std::ofstream(copy, std::ios::binary) << html;
        const RunResult run = browse({"--virtual-time-budget=5000", "--dump-dom"}, copy);
        EXPECT_EQ(run.status, 0) << run.errors;
        return XmlDocument::parse_html(run.output);
    }

    fs::path folder;
    std::string report;
};

// The table as the table library builds it: the classes it adds stay beside the page's own.
const std::string ranking_table = "//table[contains(concat(' ', @class, ' '), ' ranking ')]";

TEST_F(ReportInBrowser, BuildsOneRowAndOnePicturePerMatchOfTheTable) {
    const RunResult run = browse({"--dump-dom"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const XmlDocument dom = XmlDocument::parse_html(run.output);
    ASSERT_TRUE(dom.ok());
    EXPECT_EQ(dom.count(ranking_table + "/tbody/tr"), 10u);
    EXPECT_EQ(dom.count(ranking_table + "/tbody/tr/td/svg"), 10u);
    EXPECT_EQ(dom.count(ranking_table + "/tbody/tr/td/svg/path"), 20u);
    EXPECT_EQ(dom.count("//figure/svg[@class='match']"), 10u);
    EXPECT_EQ(dom.count("//figure/svg[@class='match']//polygon[@class='hull']"), 10u);
    EXPECT_EQ(dom.values("//h1").at(0), "Napinavost zapasov");
    // Every header but the pictures' sorts; the hidden column of scorers is not shown.
    EXPECT_EQ(dom.count(ranking_table + "/thead/tr/th"), 12u);
    EXPECT_EQ(dom.count(ranking_table + "/thead/tr/th[@class='sorting_disabled']"), 1u);
    EXPECT_EQ(dom.count(ranking_table + "/thead/tr/th[starts-with(@class, 'sorting')]"), 12u);
    // The table library speaks the run's language.
    EXPECT_EQ(dom.values("//div[@class='dataTables_info']"),
              std::vector<std::string>{"Zapasy 1 az 10 z 10"});
    EXPECT_EQ(dom.values("//div[@class='dataTables_filter']/label").at(0), "Hladat:");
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
        "thead th\"));\n"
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
    const XmlDocument dom = dom_after(report, clicker, "clicked.html");
    ASSERT_TRUE(dom.ok());
    ASSERT_EQ(dom.count("//table[@class='copy']"), steps.size() + 1);

    // The page as written, and as the browser shows it before any click: the
    // rows in the order the page carries them.
    const XmlDocument served = XmlDocument::parse_xml(read_text(report));
    ASSERT_TRUE(served.ok()) << served.error;
    const nlohmann::json data = table_data(served);
    ASSERT_TRUE(data.is_object());
    const auto copy = [](std::size_t n) {
        return "(//table[@class='copy'])[" + std::to_string(n) + "]";
    };
    const std::vector<Row> own = rows_of(dom, copy(1) + "/tbody");
    ASSERT_EQ(own.size(), 10u);
    ASSERT_EQ(data.at("rows").size(), 10u);
    for (std::size_t i = 0; i < own.size(); ++i) {
        const nlohmann::json& row = data.at("rows").at(i);
        EXPECT_EQ(own[i].at(0), std::to_string(row.at(0).get<int>()));
        EXPECT_EQ(own[i].at(1), row.at(1).get<std::string>());
        EXPECT_TRUE(own[i].at(2).starts_with(row.at(2).at(0).get<std::string>())) << own[i].at(2);
    }
    EXPECT_EQ(dom.values(copy(1) + "/@data-marks"), std::vector<std::string>{"Por. ascending"});

    const auto headers = served.values("//h:table[@class='ranking']/h:thead/h:tr/h:th");
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE(std::to_string(i + 1) + ". " + step.header);
        const auto header = std::find(headers.begin(), headers.end(), step.header);
        ASSERT_NE(header, headers.end());
        const std::size_t column = static_cast<std::size_t>(header - headers.begin());
        const nlohmann::json& described = data.at("columns").at(column);
        const std::string kind =
            described.at("shown") == "score" ? "score" : described.at("sort").get<std::string>();
        const std::vector<Row> shown = rows_of(dom, copy(i + 2) + "/tbody");
        EXPECT_EQ(shown, sorted_rows(own, column, kind, step.ascending));
        EXPECT_EQ(dom.values(copy(i + 2) + "/@data-marks"),
                  std::vector<std::string>{step.header +
                                           (step.ascending ? " ascending" : " descending")});
    }
}

// The years of the groups' CSV export, in order.
std::vector<std::string> exported_years(const std::string& least) {
    const RunResult run = run_program(
        {NAPINAVOST_RANK_EXECUTABLE, fixture_path("world-cup.json"), fixture_path("euro.json"),
         fixture_path("goalscorers.csv"), "--results", fixture_path("results.csv"), "--per", "year",
         "--min-matches", least, "--min-coverage", "0", "--csv", "-"},
        "", 60s);
    EXPECT_EQ(run.status, 0) << run.errors;
    ranking::CsvReader reader = ranking::csv_reader(run.output);
    std::vector<std::string> years;
    if (ranking::next_row(reader) != ranking::CsvStep::row) return years;
    while (ranking::next_row(reader) == ranking::CsvStep::row) years.emplace_back(reader.fields[0]);
    std::sort(years.begin(), years.end());
    return years;
}

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
    return parts;
}

// The groups' report as a reader meets it: the chart paints a point for each
// year that the CSV export of the same groups has, filled for the years that
// the export keeps with --min-matches and hollow for the others; the search
// box shows only the rows that hold its text, and a header sorts numbers as
// numbers.
TEST_F(ReportInBrowser, TheGroupChartHasAPointForEachYearOfTheExport) {
    const std::string page = (folder / "years.html").string();
    const RunResult written = run_program(
        {NAPINAVOST_RANK_EXECUTABLE, fixture_path("world-cup.json"), fixture_path("euro.json"),
         fixture_path("goalscorers.csv"), "--results", fixture_path("results.csv"), "--per", "year",
         "--min-matches", "2", "--min-coverage", "0", "--top", "0", "--lang", "en", "--html", page},
        "", 60s);
    ASSERT_EQ(written.status, 0) << written.errors;
    const std::string query = "same";
    const std::string reader =
        "<script>(function () {\n"
        "  var seen = document.createElement(\"div\");\n"
        "  seen.id = \"seen\";\n"
        "  function painted(selector) {\n"
        "    return Array.prototype.slice.call(document.querySelectorAll(selector))\n"
        "      .filter(function (c) { var box = c.getBoundingClientRect();\n"
        "        return box.width > 0 && box.height > 0; })\n"
        "      .map(function (c) { return c.getAttribute(\"data-year\"); }).join(\",\");\n"
        "  }\n"
        "  function shown() {\n"
        "    return Array.prototype.slice.call(document.querySelectorAll(\"table.ranking tbody "
        "tr\"))\n"
        "      .filter(function (r) { return r.getClientRects().length > 0; })\n"
        "      .map(function (r) { return r.cells[1].textContent; }).join(\",\");\n"
        "  }\n"
        "  seen.setAttribute(\"data-points\", painted(\"circle.chart-point\"));\n"
        "  seen.setAttribute(\"data-filled\", painted(\"circle.chart-point:not(.few)\"));\n"
        "  var box = document.querySelector(\".dataTables_filter input\");\n"
        "  seen.setAttribute(\"data-search\", box && box.getClientRects().length > 0 ? \"shown\" : "
        "\"hidden\");\n"
        "  box.value = \"" +
        query +
        "\";\n"
        "  box.dispatchEvent(new Event(\"input\", {bubbles: true}));\n"
        "  seen.setAttribute(\"data-found\", shown());\n"
        "  box.value = \"\";\n"
        "  box.dispatchEvent(new Event(\"input\", {bubbles: true}));\n"
        "  Array.prototype.slice.call(document.querySelectorAll(\"table.ranking th\"))\n"
        "    .find(function (h) { return h.textContent.trim() === \"Matches\"; }).click();\n"
        "  seen.setAttribute(\"data-sorted\", shown());\n"
        "  document.body.appendChild(seen);\n"
        "})();</script>\n";
    const XmlDocument dom = dom_after(page, reader, "read.html");
    ASSERT_TRUE(dom.ok());
    const auto seen = [&](const std::string& name) {
        const std::vector<std::string> values = dom.values("//div[@id='seen']/@data-" + name);
        return values.empty() ? std::vector<std::string>{"(not seen)"} : split(values[0]);
    };
    const std::vector<std::string> all_years = exported_years("1");
    ASSERT_GT(all_years.size(), 2u);
    EXPECT_EQ(seen("points"), all_years);
    const std::vector<std::string> large_years = exported_years("2");
    ASSERT_FALSE(large_years.empty());
    EXPECT_LT(large_years.size(), all_years.size());
    EXPECT_EQ(seen("filled"), large_years);
    EXPECT_EQ(seen("search"), std::vector<std::string>{"shown"});

    // What the search and the sort should show, from the page as written.
    const XmlDocument served = XmlDocument::parse_xml(read_text(page));
    ASSERT_TRUE(served.ok()) << served.error;
    const nlohmann::json data = table_data(served);
    ASSERT_TRUE(data.is_object());
    std::vector<Row> own;
    for (const nlohmann::json& cells : data.at("rows")) {
        Row& row = own.emplace_back();
        for (const nlohmann::json& cell : cells) row.push_back(cell.is_null() ? "" : cell);
    }
    ASSERT_EQ(own.size(), large_years.size());
    std::vector<std::string> found;
    for (const Row& row : own) {
        std::string text;
        for (const std::string& cell : row) text += cell;
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (text.find(query) != std::string::npos) found.push_back(row.at(1));
    }
    ASSERT_FALSE(found.empty());
    ASSERT_LT(found.size(), own.size());
    EXPECT_EQ(seen("found"), found);
    std::vector<std::string> by_matches;
    for (const Row& row : sorted_rows(own, 2, "number", false)) by_matches.push_back(row.at(1));
    EXPECT_EQ(seen("sorted"), by_matches);
}

// More matches than a page shows, with a hostile name among them, the report
// and the pictures in folders of their own whose names need escaping in a link.
class LongReportInBrowser : public ReportInBrowser {
  protected:
    static constexpr std::size_t matches = 40;

    void SetUp() override {
        ReportInBrowser::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::ofstream results(folder / "results.csv", std::ios::binary);
        std::ofstream goals(folder / "goalscorers.csv", std::ios::binary);
        results << "date,home_team,away_team,home_score,away_score,tournament,city,country,"
                   "neutral\n";
        goals << "date,home_team,away_team,team,scorer,minute,own_goal,penalty\n";
        for (std::size_t i = 0; i < matches; ++i) {
            const std::string number = (i < 9 ? "0" : "") + std::to_string(i + 1);
            const std::size_t day = i % 28 + 1;
            const std::string date = "2001-0" + std::to_string(i / 28 + 1) +
                                     (day < 10 ? "-0" : "-") + std::to_string(day);
            const std::string home = i == 0 ? hostile_team : "Home" + number;
            const std::string away = "Away" + number;
            const int home_goals = static_cast<int>(i % 4), away_goals = static_cast<int>(i % 3);
            results << date << ",\"" << home << "\"," << away << "," << home_goals << ","
                    << away_goals << ",Cup " << (i % 5) << ",City,Land,FALSE\n";
            // Goals that alternate where they can, some minutes unknown.
            int left[2] = {home_goals, away_goals};
            for (int goal = 0, side = static_cast<int>(i % 2); left[0] + left[1] > 0; ++goal) {
                if (left[side] == 0) side = 1 - side;
                --left[side];
                const std::string minute =
                    i % 7 == 3 && goal == 0 ? "NA" : std::to_string(10 + 15 * goal);
                goals << date << ",\"" << home << "\"," << away << ",\""
                      << (side == 0 ? home : away) << "\",Scorer" << number << "x" << goal << ","
                      << minute << ",FALSE,FALSE\n";
                side = 1 - side;
            }
        }
        results.close();
        goals.close();
        fs::create_directories(folder / "html pages");
        long_report = (folder / "html pages" / "all matches.html").string();
        const RunResult run = run_program(
            {NAPINAVOST_RANK_EXECUTABLE, (folder / "goalscorers.csv").string(), "--results",
             (folder / "results.csv").string(), "--top", "0", "--lang", "en", "--svg",
             (folder / "my pictures #1").string(), "--html", long_report},
            "", 60s);
        ASSERT_EQ(run.status, 0) << run.errors;
        const XmlDocument served = XmlDocument::parse_xml(read_text(long_report));
        ASSERT_TRUE(served.ok()) << served.error;
        data = table_data(served);
        ASSERT_TRUE(data.is_object());
        ASSERT_EQ(data.at("rows").size(), matches);
    }

    // The long report in the browser after a script of the test has run at
    // the end of its body.
    XmlDocument after(const std::string& script) const {
        std::string html = read_text(long_report);
        const std::size_t end = html.rfind("</body>");
        if (end == std::string::npos) return XmlDocument::parse_html("");
        html.insert(end, "<script>(function () {\n" + script + "\n})();</script>\n");
        const std::string page = (folder / "html pages" / "scripted.html").string();
        std::ofstream(page, std::ios::binary) << html;
        const RunResult run = browse({"--virtual-time-budget=5000", "--dump-dom"}, page);
        EXPECT_EQ(run.status, 0) << run.errors;
        return XmlDocument::parse_html(run.output);
    }

    // The match names of the rows shown, in their order.
    static std::vector<std::string> names_shown(const XmlDocument& dom) {
        return dom.values(ranking_table + "/tbody/tr/td[3]");
    }

    // A row's match as its cell reads, with the mark of an uncertain order.
    std::string match_name(std::size_t row) const {
        const nlohmann::json& match = data.at("rows").at(row).at(2);
        return match.at(0).get<std::string>() + (match.size() == 3 && match[2] == 1 ? " ?" : "");
    }

    inline static const std::string hostile_team = "</script><b>Bold</b> & <!--";
    std::string long_report;
    nlohmann::json data;
};

// Typing in the search box finds a team whose match stands on a later page,
// and only the matches that name it.
TEST_F(LongReportInBrowser, SearchFindsATeamOnAnotherPage) {
    // The last row's second team, typed in lower case.
    const std::size_t row = matches - 1;
    const std::string team = match_name(row).substr(match_name(row).find("Away"), 6);
    std::string typed = team;
    for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const XmlDocument dom = after(
        "var input = document.querySelector('.dataTables_filter input');\n"
        "var before = document.createElement('p');\n"
        "before.id = 'before';\n"
        "before.textContent = document.querySelector('table.ranking tbody').textContent;\n"
        "document.body.appendChild(before);\n"
        "input.value = '" +
        typed +
        "';\n"
        "input.dispatchEvent(new Event('input', {bubbles: true}));\n");
    ASSERT_TRUE(dom.ok());
    EXPECT_EQ(dom.values("//p[@id='before']").at(0).find(team), std::string::npos);
    EXPECT_EQ(names_shown(dom), std::vector<std::string>{match_name(row)});
}

// A name with markup in it is shown as the text it is, and found as that text.
TEST_F(LongReportInBrowser, ShowsAndFindsAHostileNameAsText) {
    const XmlDocument dom = after(
        "var input = document.querySelector('.dataTables_filter input');\n"
        "input.value = '<b>bold</b> & <!--';\n"
        "input.dispatchEvent(new Event('input', {bubbles: true}));\n");
    ASSERT_TRUE(dom.ok());
    const std::vector<std::string> names = names_shown(dom);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], hostile_team + " - Away01");
    EXPECT_EQ(dom.count(ranking_table + "//b"), 0u);
}

// The next page shows the next 25 rows in the page's order, and says so.
TEST_F(LongReportInBrowser, TheNextPageShowsTheNextRows) {
    const XmlDocument dom = after("document.querySelector('.paginate_button.next').click();");
    ASSERT_TRUE(dom.ok());
    std::vector<std::string> expected;
    for (std::size_t row = 25; row < matches; ++row) expected.push_back(match_name(row));
    EXPECT_EQ(names_shown(dom), expected);
    EXPECT_EQ(dom.values("//div[@class='dataTables_info']"),
              std::vector<std::string>{"Matches 26 to 40 of 40"});
}

// Every match's name on the first page links to its picture file, by a path
// from the report's folder that the browser resolves to that file.
TEST_F(LongReportInBrowser, EveryLinkLeadsToItsPictureFile) {
    const XmlDocument dom = after(
        "var links = Array.prototype.map.call(\n"
        "    document.querySelectorAll('table.ranking tbody a'), function (a) { return a.href; "
        "});\n"
        "document.body.setAttribute('data-links', links.join('\\n'));\n");
    ASSERT_TRUE(dom.ok());
    const std::string links = dom.values("/html/body/@data-links").at(0);
    std::istringstream lines(links);
    std::size_t count = 0;
    for (std::string link; std::getline(lines, link); ++count) {
        ASSERT_TRUE(link.starts_with("file://")) << link;
        std::string path;
        for (std::size_t i = 7; i < link.size(); ++i) {
            if (link[i] == '%' && i + 2 < link.size()) {
                path += static_cast<char>(std::stoi(link.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                path += link[i];
            }
        }
        EXPECT_TRUE(fs::is_regular_file(path)) << link;
        EXPECT_EQ(fs::path(path).parent_path(), folder / "my pictures #1") << link;
        EXPECT_TRUE(fs::path(path).filename().string().starts_with((count < 9 ? "00" : "0") +
                                                                   std::to_string(count + 1) + "-"))
            << link;
    }
    EXPECT_EQ(count, 25u);
}

}  // namespace
}  // namespace napinavost::test_support
