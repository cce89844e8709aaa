// napinavost-rank as a user meets it: its options, files, outputs and exit
// statuses.
#include <gtest/gtest.h>
#include <iconv.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "rank_tool_fixture.hpp"
#include "ranking/reading/csv.hpp"

namespace napinavost::test_support {
namespace {

// Two spellings of the same help request, "--help --lang X" and "--lang=X -h", must print the same
// text. The help goes to standard output with status 0 and nothing on standard error. Line lengths
// are counted in bytes, so a line of 80 accented letters in UTF-8 would already fail.
TEST_F(RankTool, HelpAndVersionFitAScreenAndExitWithZero) {
    for (const char* language : {"sk", "en"}) {
        SCOPED_TRACE(language);
        const RunResult help = rank({"--help", "--lang", language});
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.errors, "");
        std::istringstream lines(help.output);
        int count = 0;
        // The count goes up after each line getline gives back, so a last line without a newline
        // still counts toward the limit of 30.
        for (std::string line; std::getline(lines, line); ++count) {
            EXPECT_LE(line.size(), 80u) << line;
        }
        EXPECT_LE(count, 30);
        // Each option only has to appear somewhere in the help as a substring; where it stands and
        // what follows it are not checked.
        for (const char* option :
             {"--results", "--team",        "--head-to-head", "--competition", "--from",
              "--to",      "--year",        "--min-goals",    "--exact-only",  "--by",
              "--per",     "--min-matches", "--top",          "--csv",         "--json",
              "--svg",     "--html",        "--lang",         "--verbose",     "--version"}) {
            EXPECT_NE(help.output.find(option), std::string::npos) << option;
        }
        EXPECT_EQ(rank({"--lang=" + std::string(language), "-h"}).output, help.output);
    }
    // Without --lang the tool follows the locale. The global SlovakLocale environment sets LC_ALL
    // to sk_SK.UTF-8, so the Slovak usage line is the one expected here.
    const RunResult help = rank({"--help"});
    EXPECT_TRUE(help.output.starts_with("Pouzitie: napinavost-rank [volby] SUBOR...\n"));
    EXPECT_TRUE(rank({"--help", "--lang", "en"})
                    .output.starts_with("Usage: napinavost-rank [options] FILE...\n"));
    // The version output is compared as a whole: one line, then the newline, and nothing else.
    const RunResult version = rank({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "napinavost-rank 1.0\n");
}

// Every wrong call must exit with 2 and write nothing to standard output. Standard error must
// begin with "napinavost-rank: " and the message, and end with the Slovak usage line. The expected
// messages are prefixes, so a message may carry more text between them and the usage line.
TEST_F(RankTool, UsageErrorsExitWithTwoAndAShortUsageLine) {
    const std::string file = fixture_path("world-cup.json");
    // One wrong call: its arguments, and the start of the message expected after the program's
    // name.
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // The whole table of wrong calls is read in process (ranking/options_test.cpp);
    // these show that each kind of message reaches the user with its usage line.
    const std::vector<Case> cases = {
        {{}, "chyba SUBOR so zapasmi"},
        {{"--bogus", file}, "neznama volba: --bogus"},
        {{"--tpo", "5", file}, "neznama volba: --tpo; mysleli ste --top?"},
        {{"--top", "many", file}, "--top: cakam cele cislo 0 alebo vacsie, nie many"},
        {{"--year", "2024", "--from", "2023", file}, "--year a --from sa nedaju zadat spolu"},
        {{"--csv", path("x.csv"), "--html", path("sub/../x.csv"), file},
         "--csv a --html mieria na ten isty subor " + path("sub/../x.csv")},
        {{"-", "--results", "-"}, "standardny vstup (-) sa da citat len raz"},
        {{file, "--top"}, "--top: chyba N"},
        {{file, "--json", file}, "--json by prepisal vstupny subor " + file},
    };
    // The cases cover a call with no file, an unknown option, one close to a known option, a bad
    // number, two options that exclude each other, and two exports that name one file through
    // "sub/../". They also cover standard input named twice, an option left without its value at
    // the end, and an export that would overwrite an input.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // No standard input is given, so "-" in the standard-input case reads an empty stream.
        // Only the usage check runs, before anything is read.
        const RunResult run = rank(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.output, "");
        // The message is the first thing on standard error. The ends_with check keeps the usage
        // line as the last line.
        EXPECT_TRUE(run.errors.starts_with("napinavost-rank: " + c.message)) << run.errors;
        EXPECT_TRUE(run.errors.ends_with("\nPouzitie: napinavost-rank [volby] SUBOR...\n"))
            << run.errors;
    }
    // In English, --lang speaks before any other option is read.
    const RunResult english = rank({"--top", "many", "--lang", "en", file});
    // --top comes before --lang here, yet the message is English. The check compares all of
    // standard error, so no Slovak text may come before it.
    EXPECT_EQ(english.status, 2);
    EXPECT_EQ(english.errors,
              "napinavost-rank: --top: expected a whole number 0 or greater, not many\n"
              "Usage: napinavost-rank [options] FILE...\n");
}

TEST_F(RankTool, FileErrorsExitWithOneAndNameTheFileAndPosition) {
    // The goalscorers.csv header has eight columns, so a row with fewer fields is reported against
    // this count.
    const std::string header = "date,home_team,away_team,team,scorer,minute,own_goal,penalty\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{path("missing.json")}, path("missing.json") + ": neda sa otvorit ("},
        {{path("")}, path("") + ": neda sa citat ("},
        {{write("broken.json", "{\"matches\": [\n  {\"date\": ]\n}")},
         path("broken.json") + ":2:12: chybny JSON: "},
        {{write("fields.csv", header + "2000-01-01,A,B,A,X,1,FALSE,FALSE\n2000-01-01,A,B\n")},
         path("fields.csv") + ":3: riadok ma 3 poli, hlavicka 8"},
        {{write("quote.csv", header + "2000-01-01,A,B,A,\"X,1,FALSE,FALSE\n")},
         path("quote.csv") + ":2: neukoncene uvodzovky"},
        {{write("notes.txt", "just some notes\n")},
         path("notes.txt") + ": nie je zapasovy JSON openfootball ani goalscorers.csv"},
        {{write("empty.csv", "")},
         path("empty.csv") + ": nie je zapasovy JSON openfootball ani goalscorers.csv"},
        {{fixture_path("results.csv")},
         fixture_path("results.csv") + ": toto je results.csv, zadajte ho volbou --results"},
        {{fixture_path("goalscorers.csv"), "--results", fixture_path("goalscorers.csv")},
         fixture_path("goalscorers.csv") + ":1: v hlavicke chyba stlpec home_score"},
        {{"-"}, "standardny vstup:1:5: chybny JSON: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The remaining cases check which format a file is taken for. An empty file and free text
        // are refused alike. results.csv given as a match file points the user to --results, and
        // goalscorers.csv given as --results lacks the home_score column.
        const RunResult run = rank(c.arguments, "[1, }");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, "");
        EXPECT_TRUE(run.errors.starts_with("napinavost-rank: " + c.message)) << run.errors;
    }
}

// The summary goes to standard error even on success, and its counts add up. 15 rated plus 16
// skipped plus 1 merged duplicate make the 32 matches. The skipped reasons, 2+2+2+2+5+1+2, make
// the 16.
TEST_F(RankTool, PrintsTheTableAndASummaryOfEveryMatch) {
    const RunResult run = rank(all_fixtures);
    EXPECT_EQ(run.status, 0);
    // The table's header line opens standard output, with nothing printed before it.
    EXPECT_TRUE(run.output.starts_with("Por.  Datum       Zapas")) << run.output;
    // Among the matches of index 0.5 the most suspenseful come first, not the most goals.
    EXPECT_NE(run.output.find("\n   1  1961-01-01  Shared - Minute"), std::string::npos)
        << run.output;
    // Rank 5 is checked by its exact column layout: the rank right-aligned in four places, then
    // two spaces and the date.
    EXPECT_NE(run.output.find("\n   5  2012-10-16  Germany - Sweden"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.errors,
              "napinavost-rank: zapasy: 32, hodnotene: 15, necitatelne minuty golov: 1, "
              "zlucene duplicity: 1, "
              "vynechane: 16 (bez skore: 2, bez poradia golov: 2, goly nesedia so skore: 2, "
              "gol bez casu: 2, chybne udaje zapasu: 5, gol timu mimo zapasu: 1, "
              "nejednoznacny zapas: 2), model: strength\n");
}

TEST_F(RankTool, VerboseNamesEachSkippedMatchWhereItStands) {
    const RunResult run = rank({"-v", fixture_path("euro.json"), fixture_path("goalscorers.csv"),
                                "--results", fixture_path("results.csv")});
    EXPECT_EQ(run.status, 0);
    const std::string euro = fixture_path("euro.json");
    const std::string results = fixture_path("results.csv");
    const std::string goals = fixture_path("goalscorers.csv");
    for (const std::string& line : {
             euro + ", zapas 3 (2024-06-19 Bad - Minute): gol bez casu",
             euro + ", zapas 4 (2024-06-20 Nameless - ?): chybne udaje zapasu "
                    "(team2: objekt bez nazvu)",
             results + ":5 (2000-01-02 No - Rows): bez poradia golov",
             results + ":6 (2000-01-03 Twice - Listed, goly " + goals + ":23): nejednoznacny zapas",
             results + ":7 (2000-01-03 Twice - Listed): nejednoznacny zapas",
             results + ":8 (2000-01-04 Wrong - Count, goly " + goals +
                 ":24): goly nesedia so skore",
             results + ":9 (2030-06-01 Future - Match): bez skore",
             goals + ":21 (1963-01-01 Stranger - Goal): gol timu mimo zapasu",
         }) {
        // The expected text is wrapped in the "vynechany " prefix and a trailing newline, so each
        // reason must fill its line exactly and no detail may follow it.
        EXPECT_NE(run.errors.find("napinavost-rank: vynechany " + line + "\n"), std::string::npos)
            << line << "\n"
            << run.errors;
    }
}

// The exports read back with a CSV reader and a JSON parser, field by field.
TEST_F(RankTool, ExportsReadBackWithEveryField) {
    // Both exports are written in one run, so they must describe the same 15 matches in the same
    // order.
    const std::string csv_path = path("ranked.csv");
    const std::string json_path = path("ranked.json");
    auto arguments = all_fixtures;
    arguments.insert(arguments.end(), {"--csv", csv_path, "--json", json_path});
    const RunResult run = rank(arguments);
    ASSERT_EQ(run.status, 0) << run.errors;
    // entries() sorts the folder's names. Only the two exports may stand there, and no temporary
    // file may remain beside them.
    EXPECT_EQ(entries(), (std::vector<std::string>{"ranked.csv", "ranked.json"}));

    // The JSON counts must agree with the console summary: 15 rated, one merged duplicate, and the
    // skipped reasons under their English keys. sources_disagree is present with 0 although the
    // console summary does not list it.
    const nlohmann::json json = nlohmann::json::parse(read_file(json_path));
    EXPECT_EQ(json["rated"], 15);
    EXPECT_EQ(json["skipped"], nlohmann::json::parse(R"({"no_score": 2, "no_goal_order": 2,
                  "goals_do_not_match_score": 2, "goal_without_time": 2, "invalid_match": 5,
                  "team_not_in_match": 1, "ambiguous_match": 2, "sources_disagree": 0})"));
    EXPECT_EQ(json["duplicates"], 1);
    const auto& matches = json["matches"];
    ASSERT_EQ(matches.size(), 15u);

    const std::string csv = read_file(csv_path);
    // The first row read is the header, whose 29 names fix the column numbers used in the loop
    // below.
    ranking::CsvReader reader = ranking::csv_reader(csv);
    ASSERT_EQ(ranking::next_row(reader), ranking::CsvStep::row);
    EXPECT_EQ(std::vector<std::string>(reader.fields.begin(), reader.fields.end()),
              (std::vector<std::string>{
                  "rank",     "date",     "team1",   "team2",       "score1",       "score2",
                  "index",    "goals",    "order",   "competition", "lead_changes", "suspense",
                  "surprise", "comeback", "minutes", "stage",       "extra_time",   "shootout",
                  "scorers",  "neutral",  "elo1",    "elo2",        "rate1",        "rate2",
                  "p_team1",  "p_draw",   "p_team2", "upset",       "model"}));
    // The CSV export ends its lines with LF alone, on every platform the test runs on.
    EXPECT_EQ(csv.find('\r'), std::string::npos);
    // Facts the data may not tell are empty in CSV and null in JSON.
    const auto csv_text = [](const nlohmann::json& value) {
        // An unknown fact is written as an empty CSV field, so a JSON null maps to the empty
        // string. Any other value is read as a string.
        return value.is_null() ? std::string() : value.get<std::string>();
    };
    // JSON's true and false are CSV's yes and no.
    const auto yes_no = [](const nlohmann::json& value) {
        // A JSON boolean maps to "yes" or "no". A null maps to an empty field, the same as in
        // csv_text.
        return value.is_null() ? std::string() : value.get<bool>() ? "yes" : "no";
    };
    // The list of minutes as CSV writes it: empty where one is unknown.
    const auto minutes = [](const nlohmann::json& list) {
        // The minutes join with commas, and a string minute such as "45+1" is kept as written. For
        // example, [35, "45+1"] gives "35,45+1". A single null empties the whole field, so [null,
        // 70] gives "".
        std::string text;
        for (const auto& minute : list) {
            if (minute.is_null()) return std::string();
            if (!text.empty()) text += ',';
            text += minute.is_string() ? minute.get<std::string>() : minute.dump();
        }
        return text;
    };

    // Ranks must never fall from one match to the next, but equal values may share a rank.
    int previous_rank = 0;
    for (const auto& match : matches) {
        ASSERT_EQ(ranking::next_row(reader), ranking::CsvStep::row);
        const auto& f = reader.fields;
        ASSERT_EQ(f.size(), 29u);
        // Each check pairs a CSV column with the JSON field of the same name, in the header's
        // order.
        EXPECT_EQ(f[0], std::to_string(match["rank"].get<int>()));
        EXPECT_EQ(f[1], match["date"]);
        EXPECT_EQ(f[2], match["team1"]);
        EXPECT_EQ(f[3], match["team2"]);
        EXPECT_EQ(f[4], std::to_string(match["score1"].get<int>()));
        EXPECT_EQ(f[5], std::to_string(match["score2"].get<int>()));
        // The index goes through stod and EXPECT_DOUBLE_EQ, which allows a few units of rounding.
        // The measures below are compared exactly, so both exports must print the same digits for
        // them.
        EXPECT_DOUBLE_EQ(std::stod(std::string(f[6])), match["index"].get<double>());
        EXPECT_EQ(f[7], match["goals"]);
        EXPECT_EQ(f[8], match["order"]);
        EXPECT_EQ(f[9], match["competition"]);
        EXPECT_EQ(f[10], std::to_string(match["lead_changes"].get<int>()));
        // Suspense, surprise and comeback are null together with an empty CSV field. The match
        // with an unknown goal minute is one such case.
        for (const auto& [field, name] :
             {std::pair{11, "suspense"}, {12, "surprise"}, {13, "comeback"}}) {
            if (match[name].is_null()) {
                EXPECT_EQ(f[field], "");
            } else {
                EXPECT_EQ(std::stod(std::string(f[field])), match[name].get<double>());
            }
        }
        // Each minute is an integer, a null, or a string with a '+' for added time. There is one
        // minute for each goal code.
        ASSERT_TRUE(match["minutes"].is_array()) << match;
        for (const auto& minute : match["minutes"]) {
            EXPECT_TRUE(minute.is_number_integer() || minute.is_null() ||
                        minute.get<std::string>().find('+') != std::string::npos)
                << minute;
        }
        // The goals string holds one code per goal, so its length matches the length of the
        // minutes list.
        EXPECT_EQ(match["minutes"].size(), match["goals"].get<std::string>().size());
        EXPECT_EQ(f[14], minutes(match["minutes"]));
        // A stage is never the empty string: it is either missing, as null, or has text.
        EXPECT_TRUE(match["stage"].is_null() || !match["stage"].get<std::string>().empty());
        EXPECT_EQ(f[15], csv_text(match["stage"]));
        EXPECT_EQ(f[16], yes_no(match["extra_time"]));
        EXPECT_EQ(f[17], csv_text(match["shootout"]));
        // The scorers go into one CSV field, separated by "; ". A null scorer stands as an empty
        // name between the separators.
        std::string scorers;
        for (const auto& scorer : match["scorers"]) {
            scorers += (scorers.empty() ? "" : "; ") + csv_text(scorer);
        }
        EXPECT_EQ(f[18], scorers);
        EXPECT_EQ(f[19], yes_no(match["neutral"]));
        // The results rate every match: its teams' ratings, rates and kick-off chances.
        const char* strength_fields[] = {"elo1",    "elo2",   "rate1",   "rate2",
                                         "p_team1", "p_draw", "p_team2", "upset"};
        // The eight strength fields sit in columns 20 to 27, in this list's order. Every rated
        // match must have each one as a number, because the results data rates every match.
        for (std::size_t i = 0; i < std::size(strength_fields); ++i) {
            const auto& value = match[strength_fields[i]];
            ASSERT_TRUE(value.is_number()) << strength_fields[i] << match;
            EXPECT_EQ(std::stod(std::string(f[20 + i])), value.get<double>());
        }
        // The three outcome chances must add up to 1. The 1e-5 tolerance allows for the rounding
        // of each printed chance.
        EXPECT_NEAR(match["p_team1"].get<double>() + match["p_draw"].get<double>() +
                        match["p_team2"].get<double>(),
                    1.0, 1e-5);
        EXPECT_EQ(f[28], "strength");
        EXPECT_EQ(match["model"], "strength");
        const std::string goals = match["goals"];
        // The goal codes must match the score. For example, a 3:3 match needs six codes.
        EXPECT_EQ(goals.size(),
                  match["score1"].get<std::size_t>() + match["score2"].get<std::size_t>());
        EXPECT_GE(match["rank"].get<int>(), previous_rank);
        previous_rank = match["rank"];
    }
    // After the 15 matches the reader must report the end, so the CSV has no extra row.
    EXPECT_EQ(ranking::next_row(reader), ranking::CsvStep::end);

    // The index stands in the JSON text exactly as the console program writes it.
    const std::string json_text = read_file(json_path);
    // The JSON text is checked as bytes: key order, ", " and ": " spacing, and the index printed
    // as 0.388889. That is the same text the console program prints for those six goals.
    EXPECT_NE(json_text.find("\"team1\": \"Argentina\", \"team2\": \"France\", \"score1\": 3, "
                             "\"score2\": 3, \"index\": 0.388889, \"goals\": \"001101\", "
                             "\"order\": \"exact\", \"competition\": \"World Cup Fixture\""),
              std::string::npos);
    // A goalless match has index 0, printed without a decimal point, and an empty goals string.
    EXPECT_NE(json_text.find("\"index\": 0, \"goals\": \"\""), std::string::npos);

    // What each match was: its round after its group, extra time, the
    // shoot-out, the scorers with their marks, and the neutral ground that a
    // merged results row told.
    const auto find = [&](const std::string& team1) {
        // The first match with this home team is the one checked. Every team1 in the table below
        // appears only once among the rated matches.
        for (const auto& match : matches) {
            if (match["team1"] == team1) return match;
        }
        ADD_FAILURE() << team1;
        return nlohmann::json();
    };
    // Each entry lists only the fields that get checked. Fields left out, such as scorers for
    // England, are not compared.
    const struct {
        std::string team1;
        const char* facts;
    } told[] = {
        {"Argentina",
         R"j({"stage": "Final", "extra_time": true, "shootout": "4:2", "neutral": null,
             "scorers": ["Lionel Messi (pen.)", "Angel Di Maria", "Kylian Mbappe (pen.)",
                         "Kylian Mbappe", "Lionel Messi", "Kylian Mbappe (pen.)"]})j"},
        {"England",
         R"j({"stage": "Group B, Matchday 2", "extra_time": false, "shootout": null,
             "minutes": [35, 43, "45+1", 62, 65, 71, 90, "90+13"],
             "neutral": null})j"},
        {"Canada",
         R"j({"stage": "Matchday 15", "extra_time": false, "neutral": true,
             "scorers": ["Hakim Ziyech", "Youssef En-Nesyri", "Nayef Aguerd (o.g.)"]})j"},
        {"Germany", R"j({"stage": null, "extra_time": null, "neutral": false})j"},
        {"Goalless", R"j({"stage": null, "extra_time": null, "neutral": false, "scorers": []})j"},
    };
    for (const auto& [team1, facts] : told) {
        const auto match = find(team1);
        const auto expected = nlohmann::json::parse(facts);
        // items() walks the expected object's keys, so a null in the text demands a null in the
        // export.
        for (const auto& [field, value] : expected.items()) {
            EXPECT_EQ(match[field], value) << team1 << " " << field;
        }
    }
    // In this CSV row the empty field between "0," and ",exact" is the goals string of the
    // goalless draw.
    EXPECT_NE(csv.find("2000-01-01,Goalless,Draw,0,0,0,,exact,Friendly,0,"), std::string::npos);
    // The 1:1 match with both goals in one minute has index 0.5, codes "01", and the order
    // "uncertain".
    EXPECT_NE(csv.find(",Same,Minute,1,1,0.5,01,uncertain,World Cup Fixture,0,"),
              std::string::npos);
}

// Ranked by suspense, the table gets that measure's column. The match whose goal minutes are
// incomplete is left out and counted, because it has no suspense value to rank by.
TEST_F(RankTool, RanksByTheChosenMeasureAndLeavesOutMatchesWithoutMinutes) {
    auto arguments = all_fixtures;
    arguments.insert(arguments.end(), {"--by", "suspense"});
    const RunResult table = rank(arguments);
    ASSERT_EQ(table.status, 0) << table.errors;
    EXPECT_TRUE(table.output.starts_with("Por.  Datum       Zapas")) << table.output;
    EXPECT_NE(table.output.find("Index (poradie golov)  Napatie (v hre)  Sutaz\n"),
              std::string::npos)
        << table.output;
    // The count of matches without minutes appears in the summary only when the chosen key needs
    // minutes. Ranked by the index it is 0.
    EXPECT_NE(table.errors.find(", bez minut golov: 1, "), std::string::npos) << table.errors;
    EXPECT_TRUE(table.errors.ends_with(", poradie podla: suspense, model: strength\n"))
        << table.errors;

    // The same arguments plus "--json -" send the export to standard output in place of the table,
    // so the output parses as one JSON document.
    arguments.insert(arguments.end(), {"--json", "-"});
    const auto by_suspense = nlohmann::json::parse(rank(arguments).output);
    EXPECT_EQ(by_suspense["key"], "suspense");
    EXPECT_EQ(by_suspense["without_minutes"], 1);
    // The starting bound only has to be above any suspense value. Each match after it must come no
    // higher than the one before.
    double previous = 1e9;
    for (const auto& match : by_suspense["matches"]) {
        ASSERT_TRUE(match["suspense"].is_number()) << match;
        EXPECT_LE(match["suspense"].get<double>(), previous);
        previous = match["suspense"];
    }

    // By the index the match with an unknown minute is ranked, without the measures.
    const auto by_index = nlohmann::json::parse(rank([] {
                                                    auto all = all_fixtures;
                                                    all.insert(all.end(), {"--json", "-"});
                                                    return all;
                                                }())
                                                    .output);
    EXPECT_EQ(by_index["without_minutes"], 0);
    bool found = false;
    for (const auto& match : by_index["matches"]) {
        // The "Unknown" match is the one with a missing goal minute.
        if (match["team1"] != "Unknown") continue;
        found = true;
        EXPECT_TRUE(match["suspense"].is_null());
        EXPECT_TRUE(match["comeback"].is_null());
        // The minutes list keeps its null in place, so its length still equals the number of
        // goals.
        EXPECT_EQ(match["minutes"], nlohmann::json::parse("[null, 70]"));
        EXPECT_EQ(match["lead_changes"], 0);
    }
    EXPECT_TRUE(found);
}

// The calibration takes the table's place, and its exports hold its rows.
TEST_F(RankTool, CalibrationReplacesTheMatches) {
    // --calibration replaces the match list in the JSON export with calibration rows.
    auto arguments = all_fixtures;
    arguments.insert(arguments.end(), {"--calibration", "--json", "-"});
    const RunResult run = rank(arguments);
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto json = nlohmann::json::parse(run.output);
    // The scores list must have exactly 4 × 2 + 1, that is nine, entries.
    EXPECT_EQ(json["scores"].size(), 4u * 2 + 1);
    // There are ten reliability bins. Their match counts must add up to the "matches" number, so
    // every match falls into exactly one bin.
    ASSERT_EQ(json["reliability"].size(), 10u);
    std::size_t binned = 0;
    for (const auto& bin : json["reliability"]) binned += bin["matches"].get<std::size_t>();
    EXPECT_EQ(binned, json["matches"].get<std::size_t>());
    EXPECT_GT(binned, 0u);
    // Every Brier score must lie between 0 and 2.
    for (const auto& score : json["scores"]) {
        EXPECT_GE(score["brier"].get<double>(), 0.0);
        EXPECT_LE(score["brier"].get<double>(), 2.0);
    }
    // The euro fixture alone has no results data. Its rows use the "equal" model, the same one its
    // CSV export names in the last column, and the table shows that model's Brier line.
    const RunResult table = rank({fixture_path("euro.json"), "--calibration"});
    EXPECT_EQ(table.status, 0);
    EXPECT_NE(table.output.find("Brier equal"), std::string::npos) << table.output;
    // Calibration with --per is refused as a usage error, exit status 2.
    EXPECT_EQ(rank({fixture_path("euro.json"), "--calibration", "--per", "team"}).status, 2);
}

// With "--csv -" the CSV goes to standard output in place of the table.
TEST_F(RankTool, ExportToStandardOutputReplacesTheTable) {
    const RunResult csv = rank({fixture_path("euro.json"), "--csv", "-"});
    EXPECT_EQ(csv.status, 0);
    // The whole export is compared. Minutes that contain commas are quoted, Elo ratings and the
    // neutral flag are empty, and both teams have the same rate 1.35 under the "equal" model. Rank
    // 1 has index 0.25 and rank 2 has index 0.1.
    EXPECT_EQ(csv.output,
              "rank,date,team1,team2,score1,score2,index,goals,order,competition,lead_changes,"
              "suspense,surprise,comeback,minutes,stage,extra_time,shootout,scorers,neutral,"
              "elo1,elo2,rate1,rate2,p_team1,p_draw,p_team2,upset,model\n"
              "1,2024-06-15,Late,Extra,1,2,0.25,101,exact,Euro Fixture,0,10.7643,2.30339,68.1754,"
              "\"90,90+4,120+1\",Matchday 1,yes,,Level; Early; Late One,,,,1.35,1.35,0.390327,"
              "0.219346,0.390327,2.56196,equal\n"
              "2,2024-06-14,Germany,Scotland,5,1,0.1,000010,exact,Euro Fixture,0,2.21482,0.827648,"
              "2.7571,\"10,19,45+1,68,87,90+3\",Matchday 1,no,,Florian Wirtz; Jamal Musiala; "
              "Kai Havertz (pen.); Niclas Fuellkrug; Antonio Ruediger (o.g.); Emre Can,,,,1.35,"
              "1.35,0.37091,0.25818,0.37091,2.69607,equal\n");
    // --top 1 does not cut the JSON export: both euro matches are still in it.
    const RunResult json = rank({fixture_path("euro.json"), "--json", "-", "--top", "1"});
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(nlohmann::json::parse(json.output)["matches"].size(), 2u);
}

// Each failed export exits with 1. Afterwards the folder holds only what the test put there: no
// partial export and no temporary file.
TEST_F(RankTool, FailedExportLeavesNoFileAndExitsWithOne) {
    // A directory as the target cannot be written as a file.
    fs::create_directory(folder / "a-folder");
    const std::string kept = write("kept.csv", "old content\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // The cases cover a directory as the target, a missing parent directory, /dev/full where every
    // write fails, and an input error that must stop the run before any export.
    const std::string euro = fixture_path("euro.json");
    const std::vector<Case> cases = {
        {{euro, "--csv", path("a-folder")}, path("a-folder") + ": neda sa zapisat ("},
        {{euro, "--json", path("no-such-folder/out.json")},
         path("no-such-folder/out.json") + ": neda sa zapisat ("},
        {{euro, "--csv", "/dev/full"}, "/dev/full: zapis zlyhal ("},
        // A run that fails on its input writes no export at all.
        {{euro, write("broken.json", "{"), "--csv", kept},
         path("broken.json") + ":1:2: chybny JSON: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const RunResult run = rank(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.errors.starts_with("napinavost-rank: " + c.message)) << run.errors;
    }
    // Nothing is left from the four failed runs, and kept.csv, named as the target of the run
    // whose input broke, still holds its old text.
    EXPECT_EQ(entries(), (std::vector<std::string>{"a-folder", "broken.json", "kept.csv"}));
    EXPECT_TRUE(fs::is_empty(folder / "a-folder"));
    EXPECT_EQ(read_file(kept), "old content\n");
}

// The existing target's old text is longer than nothing the new export could leave unnoticed at
// its start. The new export must begin the file, and no second file may appear beside it.
TEST_F(RankTool, ExportReplacesAnEarlierOne) {
    const std::string target = write("out.csv", "old content that is longer than the new one\n");
    const RunResult run = rank({fixture_path("euro.json"), "--csv", target});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(read_file(target).starts_with("rank,date,"));
    EXPECT_EQ(entries(), (std::vector<std::string>{"out.csv"}));
}

// A named pipe is written into, not replaced by a file.
TEST_F(RankTool, ExportWritesIntoANamedPipe) {
    // Under Wine there is no POSIX FIFO to write into, so the test is skipped.
    if (under_wine) {
        GTEST_SKIP() << "Windows has no named pipes among its files, and Wine refuses to open "
                        "the host's for writing";
    }
    const std::string pipe = path("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO for writing blocks until a reader opens it. The reader thread therefore
    // starts before the tool runs, and it reads until the tool closes its end.
    std::thread reader([&] { received = read_file(pipe); });
    const RunResult piped = rank({fixture_path("euro.json"), "--csv", pipe});
    reader.join();
    EXPECT_EQ(piped.status, 0) << piped.errors;
    EXPECT_TRUE(received.starts_with("rank,date,")) << received;
    // The name must still be a FIFO afterwards, so the tool wrote through it rather than putting a
    // new file in its place.
    EXPECT_TRUE(fs::is_fifo(pipe));
}

// Under Wine neither POSIX modes nor symbolic links behave as on the host, so the test is skipped.
TEST_F(RankTool, ExportKeepsTheTargetsPermissionsAndLinks) {
    if (under_wine) {
        GTEST_SKIP() << "Windows keeps no POSIX permission bits, and Wine shows the host's "
                        "symbolic links as the files they point to, so a link is replaced";
    }
    const std::string locked = write("locked.csv", "old\n");
    // The target is left read-only for its owner. The export must still succeed and must leave
    // exactly these mode bits.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read);
    const std::string real = write("real.json", "old\n");
    fs::create_directory(folder / "links");
    // The link is relative and points from links/ up to real.json, so the export through the link
    // has to land in real.json.
    fs::create_symlink("../real.json", folder / "links" / "link.json");
    const RunResult run =
        rank({fixture_path("euro.json"), "--csv", locked, "--json", path("links/link.json")});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(read_file(locked).starts_with("rank,date,"));
    EXPECT_EQ(fs::status(locked).permissions(), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_TRUE(fs::is_symlink(folder / "links" / "link.json"));
    // The link keeps its own text, and the JSON ends up in the file it points to.
    EXPECT_EQ(fs::read_symlink(folder / "links" / "link.json"), "../real.json");
    EXPECT_TRUE(read_file(real).starts_with("{")) << read_file(real);
    // Only the top level is listed, so this checks that no temporary or new file appeared there.
    EXPECT_EQ(entries(), (std::vector<std::string>{"links", "locked.csv", "real.json"}));
    // The link and its file are one file.
    const RunResult both =
        rank({fixture_path("euro.json"), "--csv", real, "--json", path("links/link.json")});
    // --csv real.json and --json through the link name the same file. The tool sees this before
    // writing and exits with 2.
    EXPECT_EQ(both.status, 2);
    EXPECT_TRUE(both.errors.starts_with("napinavost-rank: --csv a --json mieria na ten isty"))
        << both.errors;
}

// Whether the text decodes as UTF-8, by the C library's own decoder.
bool decodes_as_utf8(const std::string& text) {
    // iconv converts UTF-8 to UTF-32LE. The text decodes only if the whole input converts without
    // error.
    iconv_t decoder = iconv_open("UTF-32LE", "UTF-8");
    // iconv_open returns (iconv_t)-1 when it cannot set up the conversion. That is taken as "does
    // not decode".
    if (decoder == reinterpret_cast<iconv_t>(-1)) return false;
    // iconv takes non-const char pointers and moves them, so it works on a copy of the text.
    std::string input = text;
    // Each input byte yields at most one code point of four bytes. Four bytes per input byte, plus
    // four, is therefore room enough that the output never runs out.
    std::vector<char> output(text.size() * 4 + 4);
    char* in = input.data();
    char* out = output.data();
    std::size_t in_left = input.size(), out_left = output.size();
    const std::size_t result = iconv(decoder, &in, &in_left, &out, &out_left);
    iconv_close(decoder);
    // A truncated sequence at the end also fails, through the -1 result, and leftover input fails
    // through in_left.
    return result != static_cast<std::size_t>(-1) && in_left == 0;
}

// The JSON input carries the same 0xff byte, and the run is refused with status 1. The CSV input
// is accepted, and every export must turn the byte into valid UTF-8.
TEST_F(RankTool, NamesThatAreNotUtf8KeepEveryExportValid) {
    const std::string file = write(
        "names.json",
        "{\"matches\": [{\"date\": \"2020-01-01\", \"team1\": \"Bad\xff\", \"team2\": \"<&>\\\"\","
        " \"score\": {\"ft\": [1, 0]}, \"goals1\": [{\"minute\": 3}]}]}");
    // The JSON reader refuses bytes that are not UTF-8, so the CSV reader carries them.
    const std::string csv = write("names.csv",
                                  "date,home_team,away_team,team,scorer,minute,own_goal,penalty\n"
                                  "2020-01-01,Bad\xff,\"Quote\"\"d\",Bad\xff,X,3,FALSE,FALSE\n");
    EXPECT_EQ(rank({file}).status, 1);
    const RunResult run = rank({csv, "--json", "-"});
    ASSERT_EQ(run.status, 0);
    const auto json = nlohmann::json::parse(run.output);
    // The 0xff byte comes back as the Unicode replacement character. The doubled quote in the CSV
    // field comes back as one quote.
    EXPECT_EQ(json["matches"][0]["team1"], "Bad\xEF\xBF\xBD");
    EXPECT_EQ(json["matches"][0]["team2"], "Quote\"d");
    const RunResult exported = rank({csv, "--csv", "-"});
    // The helper must reject the raw byte; otherwise the check on the exported text below would
    // prove nothing.
    EXPECT_FALSE(decodes_as_utf8("Bad\xff"));
    EXPECT_TRUE(decodes_as_utf8(exported.output)) << exported.output;
    // In the CSV export the name with a quote is quoted again, with its quote doubled as CSV
    // requires.
    EXPECT_NE(exported.output.find("2020-01-01,Bad\xEF\xBF\xBD,\"Quote\"\"d\""), std::string::npos);
}

// --svg makes the folder with all its missing parents. Each picture is named by a three-digit
// rank, the date and the team names in lower case joined by hyphens.
TEST_F(RankTool, PicturesForTheTableAndAReport) {
    const std::string pictures = path("deep/er/pictures");
    const RunResult run = rank({fixture_path("world-cup.json"), "--top", "3", "--svg", pictures,
                                "--html", pictures + "/report.html"});
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(pictures)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    // The report may stand in the folder the pictures make.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "001-2022-12-02-same-minute.svg", "002-2022-12-18-argentina-france.svg",
                         "003-2022-12-01-canada-morocco.svg", "report.html"}));
    // The report is written next to the pictures. The table still goes to standard output, because
    // no export went to "-".
    EXPECT_TRUE(read_file(pictures + "/report.html").starts_with("<!DOCTYPE html>"));
    EXPECT_TRUE(run.output.starts_with("Por.  Datum"));

    // With "--html -" the report takes standard output, and the table is not printed.
    const RunResult report = rank({fixture_path("euro.json"), "--html", "-"});
    EXPECT_EQ(report.status, 0);
    EXPECT_TRUE(report.output.starts_with("<!DOCTYPE html>"));
    EXPECT_EQ(report.output.find("Por.  Datum"), std::string::npos);

    // A regular file as a parent of the pictures' folder makes the folder impossible to create,
    // and the run exits with 1.
    const std::string file = write("a-file", "x");
    const RunResult blocked = rank({fixture_path("euro.json"), "--svg", file + "/pictures"});
    EXPECT_EQ(blocked.status, 1);
    EXPECT_TRUE(blocked.errors.starts_with("napinavost-rank: " + file +
                                           "/pictures: priecinok sa neda vytvorit ("))
        << blocked.errors;
}

// The second run must remove the three pictures of the first run and keep every file of the
// user's. Names that only resemble a picture's stay: "Same" in capitals, a two-digit rank, and a
// rank followed by no date.
TEST_F(RankTool, ASecondPictureRunLeavesOnlyItsOwnPicturesBesideTheUsersFiles) {
    const std::string pictures = path("pictures");
    ASSERT_EQ(rank({fixture_path("world-cup.json"), "--top", "3", "--svg", pictures}).status, 0);
    const std::vector<std::string> own = {"notes.txt", "001-my-drawing.svg", "12-2020-01-01.svg",
                                          "001-2022-12-02-Same.svg"};
    for (const std::string& name : own) std::ofstream(fs::path(pictures) / name) << "mine";
    const RunResult run = rank({fixture_path("euro.json"), "--top", "1", "--svg", pictures});
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(pictures)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    // After the second run, with euro and --top 1, its single picture stands beside the user's
    // four files.
    EXPECT_EQ(names,
              (std::vector<std::string>{"001-2022-12-02-Same.svg", "001-2024-06-15-late-extra.svg",
                                        "001-my-drawing.svg", "12-2020-01-01.svg", "notes.txt"}));
}

// Control characters in the data must not reach the terminal. The console output and the messages
// replace them, while the CSV and JSON exports keep the original bytes.
TEST_F(RankTool, NamesFromTheDataAreShownNeverObeyed) {
    const std::string goals =
        write("escape.csv",
              "date,home_team,away_team,team,scorer,minute,own_goal,penalty\n"
              "2020-01-01,\"\x1b[2J\x1b[31mRed\",Plain\xc2\x9b,Plain\xc2\x9b,X,3,FALSE,FALSE\n"
              "2020-01-02,Same,SAME,Same,X,3,FALSE,maybe\x07\n");
    const RunResult run = rank({"-v", goals});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string replaced = "\xEF\xBF\xBD";
    // Each escape character becomes `replaced`, while the rest of the sequence stays as printable
    // text. The two-byte sequence in the away team's name becomes a single `replaced`.
    EXPECT_NE(run.output.find(replaced + "[2J" + replaced + "[31mRed - Plain" + replaced),
              std::string::npos)
        << run.output;
    // Both standard output and standard error are checked, because -v sends the second row's
    // reason to standard error.
    for (const std::string& text : {run.output, run.errors}) {
        EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
        EXPECT_EQ(text.find('\x07'), std::string::npos) << text;
        EXPECT_EQ(text.find("\xc2\x9b"), std::string::npos) << text;
    }
    // "Same" and "SAME" count as one team, so the second match is refused as invalid. The message
    // names team2, and the bell in its penalty field must not appear in it.
    EXPECT_NE(run.errors.find("(2020-01-02 Same - SAME): chybne udaje zapasu (team2: rovnaky tim "
                              "ako team1)"),
              std::string::npos)
        << run.errors;
    // Messages show the names they give back alike: the closest teams to one
    // asked for, a team asked for in vain, a file that is not there.
    const std::vector<std::vector<std::string>> calls = {
        {"--team", "Redd", goals},
        {"--team", "\x1b]0;title\x07", goals},
        {"no\x1b[2Jsuch.csv"},
    };
    // Each message must show at least one `replaced` and no raw escape or bell. The name shown may
    // be a suggestion, a team asked for, or a file name.
    for (const auto& call : calls) {
        const RunResult message = rank(call);
        EXPECT_NE(message.errors.find(replaced), std::string::npos) << message.errors;
        EXPECT_EQ(message.errors.find('\x1b'), std::string::npos) << message.errors;
        EXPECT_EQ(message.errors.find('\x07'), std::string::npos) << message.errors;
    }
    // "Redd" is closest to the escaped "Red" name, which the message shows with its replacements.
    EXPECT_TRUE(
        rank(calls[0]).errors.starts_with("napinavost-rank: ziadny zapas timu \"Redd\"; "
                                          "najblizsie: " +
                                          replaced + "[2J" + replaced + "[31mRed\n"));
    // The exports keep the names as their formats allow.
    const RunResult csv = rank({goals, "--csv", "-"});
    // The CSV export carries the escape bytes unchanged.
    EXPECT_NE(csv.output.find("\x1b[2J\x1b[31mRed"), std::string::npos);
    const RunResult json = rank({goals, "--json", "-"});
    // JSON forbids raw control characters inside strings, so the parse only succeeds if they were
    // written escaped. Parsed, they give back the original bytes.
    EXPECT_EQ(nlohmann::json::parse(json.output)["matches"][0]["team1"], "\x1b[2J\x1b[31mRed");
}

// Names of files and folders as people write them, in letters outside ASCII
// and beyond the 16 bits of Windows' own characters.
// Goal rows of `count` matches of two goals each, the teams named after `prefix`.
std::string goal_rows(const std::string& prefix, std::size_t count) {
    // Each match is 1:1: the home team scores in minute 10 and the away team in minute 80, all on
    // 2000-01-01. For example, goal_rows("T", 1) adds "2000-01-01,T home 0,T away 0,T home
    // 0,A,10,FALSE,FALSE" and the matching row for "T away 0".
    std::string text = "date,home_team,away_team,team,scorer,minute,own_goal,penalty\n";
    for (std::size_t i = 0; i < count; ++i) {
        const std::string home = prefix + " home " + std::to_string(i);
        const std::string away = prefix + " away " + std::to_string(i);
        const std::string match = "2000-01-01," + home + "," + away + ",";
        text += match + home + ",A,10,FALSE,FALSE\n" + match + away + ",B,80,FALSE,FALSE\n";
    }
    return text;
}

// The tool's temporary files are recognised by their ".napinavost-" prefix.
bool holds_a_temporary_file(const fs::path& folder) {
    // The error_code forms of the iterator never throw. A folder that is missing, or vanishes
    // during the scan, simply ends the loop with false.
    std::error_code code;
    for (fs::directory_iterator entry(folder, code), end; !code && entry != end;
         entry.increment(code)) {
        if (entry->path().filename().string().starts_with(".napinavost-")) return true;
    }
    return false;
}

// Runs the command to its end, its outputs drained: the status waitpid gives.
// With `watched`, `signal` is sent as soon as a temporary file stands there;
// nothing where the run ended before.
std::optional<int> run_interrupted(const Command& command, const fs::path& watched = {},
                                   int signal = 0) {
    // Standard input is closed at once, so the tool sees end of input.
    ChildProcess child = start_child(command);
    close_fd(child.input);
    // Two threads drain standard output and standard error. A full pipe therefore never blocks the
    // child while this thread polls.
    std::thread output([&] { read_rest(child.output, 60s); });
    std::thread errors([&] { read_rest(child.errors, 60s); });
    int status = 0;
    bool sent = false;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // The loop polls without sleeping. It stops when the child has exited, when a signal was sent,
    // or when the deadline passes.
    while (!watched.empty() && !sent && std::chrono::steady_clock::now() < deadline) {
        // If this waitpid reaps the child, the status is already filled in and must not be waited
        // for again.
        if (waitpid(child.pid, &status, WNOHANG) == child.pid) break;
        if (holds_a_temporary_file(watched)) sent = kill(child.pid, signal) == 0;
    }
    // Without a folder to watch, the call simply runs the command to its end and gives its status.
    if (watched.empty() || sent) waitpid(child.pid, &status, 0);
    output.join();
    errors.join();
    close_fd(child.output);
    close_fd(child.errors);
    // A run that ended on its own just before the signal came is not interrupted.
    if (!watched.empty() && (!sent || !WIFSIGNALED(status))) return std::nullopt;
    return status;
}

// An empty optional, a normal exit, or a different signal all count as false.
bool ended_by(const std::optional<int>& status, int signal) {
    return status && WIFSIGNALED(*status) && WTERMSIG(*status) == signal;
}

// SIGINT and SIGTERM while an export is written, or SIGXFSZ when it grows past
// the size the system allows, leave the old file and nothing beside it.
TEST_F(RankTool, AnInterruptedExportLeavesTheOldFileAndNoTemporaryOne) {
    if (under_wine) GTEST_SKIP() << "the interruptions are POSIX signals";
    // 40,000 matches make 80,000 goal rows. The export takes long enough that the poller can see
    // its temporary file.
    const std::string input = write("goals.csv", goal_rows("Team", 40'000));
    // The same call with the export sent to standard output gives the complete new file's expected
    // text.
    const std::string whole = rank({input, "--csv", "-", "--top", "1"}).output;
    ASSERT_TRUE(whole.starts_with("rank,date,"));
    const std::string kept = path("out.csv");
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        std::optional<int> status;
        // Up to 20 attempts are made, each starting from a fresh "old\n" target. An attempt in
        // which the tool finished before its temporary file was seen gives nullopt and is
        // repeated.
        for (int attempt = 0; attempt < 20 && !status; ++attempt) {
            write("out.csv", "old\n");
            status =
                run_interrupted({rank_program, input, "--csv", kept, "--top", "1"}, folder, signal);
        }
        ASSERT_TRUE(status) << "the export ended each time before it was seen being written";
        EXPECT_TRUE(ended_by(status, signal)) << *status;
        // Only the input and the target may remain. An interrupted run must not leave its
        // temporary file behind.
        EXPECT_EQ(entries(), (std::vector<std::string>{"goals.csv", "out.csv"}));
        // The signal may come just after the new file took the old one's place.
        const std::string left = read_file(kept);
        // The file holds either the old text or the complete new export. A partly written file
        // fails the check.
        EXPECT_TRUE(left == "old\n" || left == whole) << left.size();
    }
    write("out.csv", "old\n");
    // sh -c runs the script with $0 set to rank_program and $@ to the rest. exec replaces the
    // shell with the tool, which keeps the file-size limit. Growing the export past that limit
    // raises SIGXFSZ, whose default action ends the process.
    const std::optional<int> limited =
        run_interrupted({"/bin/sh", "-c", "ulimit -f 16 && exec \"$0\" \"$@\"", rank_program, input,
                         "--json", kept, "--top", "1"});
    EXPECT_TRUE(ended_by(limited, SIGXFSZ)) << *limited;
    EXPECT_EQ(entries(), (std::vector<std::string>{"goals.csv", "out.csv"}));
    // The size limit hit the temporary file, so the old target is untouched.
    EXPECT_EQ(read_file(kept), "old\n");
}

// An interrupted picture run leaves every picture whole, each of the old set
// or the new, and no temporary file: the old set goes once the new one is in
// place.
TEST_F(RankTool, AnInterruptedPictureRunLeavesEveryPictureWhole) {
    if (under_wine) GTEST_SKIP() << "the interruptions are POSIX signals";
    const fs::path pictures = folder / "pictures";
    // The two sets differ in size: 200 old pictures and 2,000 new ones.
    const std::string old_input = write("old.csv", goal_rows("Old", 200));
    const std::string new_input = write("new.csv", goal_rows("New", 2'000));
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        std::optional<int> status;
        for (int attempt = 0; attempt < 20 && !status; ++attempt) {
            // Each attempt first writes the complete old set. --top 0 limits nothing, since 200
            // old pictures are counted below.
            ASSERT_EQ(rank({old_input, "--top", "0", "--svg", pictures.string()}).status, 0);
            status =
                run_interrupted({rank_program, new_input, "--top", "0", "--svg", pictures.string()},
                                pictures, signal);
        }
        ASSERT_TRUE(status) << "the pictures were each time written before they were seen";
        EXPECT_TRUE(ended_by(status, signal)) << *status;
        std::size_t old_ones = 0;
        std::size_t new_ones = 0;
        for (const auto& entry : fs::directory_iterator(pictures)) {
            const std::string name = entry.path().filename().string();
            SCOPED_TRACE(name);
            EXPECT_TRUE(name.ends_with(".svg"));
            // Every picture is checked to be whole: an .svg name and content ending with "</svg>".
            EXPECT_TRUE(read_file(entry.path().string()).ends_with("</svg>"));
            // The team names, such as "Old home 3", appear in the picture names in lower case with
            // hyphens, hence "-old-home-".
            old_ones += name.find("-old-home-") != std::string::npos;
            new_ones += name.find("-new-home-") != std::string::npos;
        }
        // Whatever else stands there, either the whole old set or the whole new set must be
        // present.
        EXPECT_TRUE(old_ones == 200 || new_ones == 2'000) << old_ones << " old, " << new_ones;
        // The folder is removed so that the next signal starts from a new old set.
        fs::remove_all(pictures);
    }
}

// A link that another user plants at a picture's name while pictures are
// written is replaced, never written through.
TEST_F(RankTool, PicturesAreNeverWrittenThroughALinkPlantedMeanwhile) {
    // Wine shows links as their files, so the test is skipped.
    if (under_wine) GTEST_SKIP() << "Wine shows the host's symbolic links as their files";
    const fs::path pictures = folder / "pictures";
    const std::string input = write("goals.csv", goal_rows("Team", 20));
    const std::string victim = write("victim.txt", "not a picture\n");
    // A first run writes the 20 pictures whose names the planter thread targets.
    ASSERT_EQ(rank({input, "--top", "0", "--svg", pictures.string()}).status, 0);
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(pictures)) names.push_back(entry.path());
    ASSERT_EQ(names.size(), 20u);
    std::atomic<bool> running{true};
    // The planter keeps trying to create a link to the victim file at each picture's name. The
    // error_code form stays silent where the name already exists.
    std::thread planter([&] {
        while (running) {
            for (const fs::path& name : names) {
                std::error_code code;
                fs::create_symlink(victim, name, code);
            }
        }
    });
    // The 20 runs race with the planter, and their statuses are not checked. Only the victim's
    // content and the leftover files count.
    for (int run = 0; run < 20; ++run) rank({input, "--top", "0", "--svg", pictures.string()});
    running = false;
    planter.join();
    // The victim keeps its text, so no picture was written through a link.
    EXPECT_EQ(read_file(victim), "not a picture\n");
    EXPECT_FALSE(holds_a_temporary_file(pictures));
}

TEST_F(RankTool, ReadsAndWritesFilesNamedOutsideAscii) {
    // The name mixes letters outside ASCII with a character above U+FFFF.
    const std::string input = path("Fu\u00dfball 2024 \U0001F3C6.json");
    fs::copy_file(fixture_path("euro.json"), input);
    const std::string csv = path("V\u00fdsledky \u010d.1.csv");
    const std::string pictures = path("Obr\u00e1zky");
    const RunResult run = rank({input, "--csv", csv, "--svg", pictures, "--top", "1"});
    ASSERT_EQ(run.status, 0) << run.errors;
    // The export through the unusual file names must equal the same data exported to standard
    // output.
    EXPECT_EQ(read_file(csv), rank({fixture_path("euro.json"), "--csv", "-"}).output);
    EXPECT_EQ(entries(), (std::vector<std::string>{"Fu\u00dfball 2024 \U0001F3C6.json",
                                                   "Obr\u00e1zky", "V\u00fdsledky \u010d.1.csv"}));
    EXPECT_TRUE(fs::exists(fs::path(pictures) / "001-2024-06-15-late-extra.svg"));
    // A name the tool cannot open comes back in its message as it was given.
    const std::string missing = path("Ch\u00fdba.json");
    // A file that cannot be opened is named in the message with the same bytes it was given.
    EXPECT_TRUE(
        rank({missing}).errors.starts_with("napinavost-rank: " + missing + ": neda sa otvorit ("));
}

TEST_F(RankTool, OptionsEndAtTwoDashesAndTakeValuesAfterAnEqualsSign) {
    const std::string dashed = path("-dashed.json");
    fs::copy_file(fixture_path("euro.json"), dashed);
    // "--top=1" takes its value after the equals sign. After "--", the name beginning with a dash
    // is read as a file, not an option.
    const RunResult run = rank({"--top=1", "--", dashed}, "");
    EXPECT_EQ(run.status, 0) << run.errors;
    // --top 1 keeps only the rank-1 match, so the rank-2 match must be missing.
    EXPECT_NE(run.output.find("Late - Extra"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Germany - Scotland"), std::string::npos) << run.output;
}

// Every rated match of the fixtures, typed into the console program as its
// count and goal codes, gives the index that the ranking tool exported.
TEST_F(RankTool, EveryRatedMatchHasTheIndexTheConsoleProgramPrints) {
    // Every rated match is checked against the console program, not just a sample.
    const RunResult run = rank([] {
        auto arguments = all_fixtures;
        arguments.insert(arguments.end(), {"--json", "-"});
        return arguments;
    }());
    ASSERT_EQ(run.status, 0);
    const auto matches = nlohmann::json::parse(run.output)["matches"];
    ASSERT_EQ(matches.size(), 15u);
    for (const auto& match : matches) {
        const std::string codes = match["goals"];
        SCOPED_TRACE(codes);
        // The console program reads the goal count and then the codes, separated by spaces. For
        // example, goals "01" become "2\n0 1 \n".
        std::string input = std::to_string(codes.size()) + "\n";
        for (char code : codes) input += std::string(1, code) + " ";
        // The extra newline after the codes completes the last number, so the program can answer.
        const RunResult console = run_program({NAPINAVOST_EXECUTABLE}, input + "\n", 60s);
        const std::string label = "Index napinavosti: ";
        const std::size_t start = console.output.find(label);
        ASSERT_NE(start, std::string::npos) << console.output;
        // The number ends its line, with LF or Windows' CR LF, or the pause's text follows it.
        const std::size_t end =
            console.output.find_first_not_of("0123456789.e+-", start + label.size());
        const std::string printed =
            console.output.substr(start + label.size(), end - start - label.size());
        // The number's text must equal the JSON value dumped back, so both programs print the same
        // digits.
        EXPECT_EQ(printed, match["index"].dump());
    }
}

// Germany on both sides against Sweden, a leap day, competitions whose names
// hold one another's, and a team whose name holds another's.
class AnalystView : public RankTool {
  protected:
    void SetUp() override {
        RankTool::SetUp();
        // GTEST_SKIP in the base SetUp only returns from that function. The derived SetUp must
        // check IsSkipped itself before writing its files.
        if (IsSkipped()) return;
        // Four matches are described by goal rows. The 1970 match has goals at minute 104, and its
        // two goals there come from different teams. The 2023 match includes an own goal, listed
        // under Sweden.
        goals = write("goals.csv",
                      "date,home_team,away_team,team,scorer,minute,own_goal,penalty\n"
                      "2024-02-29,Germany,Sweden,Germany,A,10,FALSE,FALSE\n"
                      "2024-02-29,Germany,Sweden,Sweden,B,20,FALSE,FALSE\n"
                      "2024-02-29,Germany,Sweden,Germany,C,80,FALSE,TRUE\n"
                      "2023-06-01,Sweden,Germany,Sweden,D,5,FALSE,FALSE\n"
                      "2023-06-01,Sweden,Germany,Germany,E,6,FALSE,FALSE\n"
                      "2023-06-01,Sweden,Germany,Germany,F,7,FALSE,FALSE\n"
                      "2023-06-01,Sweden,Germany,Sweden,G,88,FALSE,FALSE\n"
                      "2023-06-01,Sweden,Germany,Sweden,H,89,TRUE,FALSE\n"
                      "2014-07-08,Brazil,Germany,Germany,I,11,FALSE,FALSE\n"
                      "2014-07-08,Brazil,Germany,Germany,J,23,FALSE,FALSE\n"
                      "2014-07-08,Brazil,Germany,Brazil,K,90,FALSE,FALSE\n"
                      "1970-06-17,Italy,West Germany,Italy,L,8,FALSE,FALSE\n"
                      "1970-06-17,Italy,West Germany,West Germany,M,90,FALSE,FALSE\n"
                      "1970-06-17,Italy,West Germany,Italy,N,104,FALSE,FALSE\n"
                      "1970-06-17,Italy,West Germany,West Germany,O,104,FALSE,FALSE\n");
        // Six results rows. The last two, against Israel and Liechtenstein, have no goal rows in
        // goals.csv.
        results = write("results.csv",
                        "date,home_team,away_team,home_score,away_score,tournament,city,country,"
                        "neutral\n"
                        "2024-02-29,Germany,Sweden,2,1,Friendly,Berlin,Germany,FALSE\n"
                        "2023-06-01,Sweden,Germany,3,2,UEFA Euro qualification,Solna,Sweden,"
                        "FALSE\n"
                        "2014-07-08,Brazil,Germany,1,2,FIFA World Cup,Belo Horizonte,Brazil,"
                        "FALSE\n"
                        "1970-06-17,Italy,West Germany,2,2,FIFA World Cup,Mexico City,Mexico,"
                        "TRUE\n"
                        "2022-03-29,Germany,Israel,2,0,Friendly,Sinsheim,Germany,FALSE\n"
                        "2021-11-11,Germany,Liechtenstein,9,0,FIFA World Cup qualification,"
                        "Wolfsburg,Germany,FALSE\n");
    }

    // Each row of the CSV export of a call, after its header, as `line` makes it of its fields.
    template <typename Line>
    std::vector<std::string> exported(std::vector<std::string> arguments, Line line) {
        // The shared files and "--csv -" go after the caller's arguments, so each case lists only
        // its options.
        arguments.insert(arguments.end(), {goals, "--results", results, "--csv", "-"});
        const RunResult run = rank(arguments);
        EXPECT_EQ(run.status, 0) << run.errors;
        ranking::CsvReader reader = ranking::csv_reader(run.output);
        std::vector<std::string> lines;
        // Without even a header row there is nothing to read, and the list stays empty.
        if (ranking::next_row(reader) != ranking::CsvStep::row) return lines;
        while (ranking::next_row(reader) == ranking::CsvStep::row) {
            lines.push_back(line(reader.fields));
        }
        return lines;
    }

    // The matches a call rates, as "date team1-team2", sorted.
    std::vector<std::string> rated(std::vector<std::string> arguments) {
        // Columns 1 to 3 of the export are date, team1 and team2. Sorting makes the comparison
        // independent of the ranking.
        std::vector<std::string> matches =
            exported(std::move(arguments), [](const std::vector<std::string_view>& fields) {
                return std::string(fields[1]) + " " + std::string(fields[2]) + "-" +
                       std::string(fields[3]);
            });
        std::sort(matches.begin(), matches.end());
        return matches;
    }

    std::string goals;
    std::string results;
};

// Team names are matched without regard to case or surrounding spaces. --head-to-head keeps only
// matches between the named teams, and none between Brazil and Italy. A competition is found by a
// case-insensitive part of its name, or exactly after "=". --min-goals 5 keeps the 9:0 and the 3:2
// match but drops the 2:1, the 1:2 and the 2:2 matches.
TEST_F(AnalystView, FiltersSelectTeamsCompetitionsDatesGoalsAndOrder) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> matches;
    };
    const std::vector<Case> cases = {
        {{"--team", "Germany", "--team", " sweden ", "--head-to-head"},
         {"2023-06-01 Sweden-Germany", "2024-02-29 Germany-Sweden"}},
        {{"--team", "Brazil", "--team", "Italy"},
         {"1970-06-17 Italy-West Germany", "2014-07-08 Brazil-Germany"}},
        {{"--team", "Brazil", "--team", "Italy", "--head-to-head"}, {}},
        {{"--competition", "world cup"},
         {"1970-06-17 Italy-West Germany", "2014-07-08 Brazil-Germany",
          "2021-11-11 Germany-Liechtenstein"}},
        {{"--competition", "QUALIFICATION"},
         {"2021-11-11 Germany-Liechtenstein", "2023-06-01 Sweden-Germany"}},
        {{"--year", "2024"}, {"2024-02-29 Germany-Sweden"}},
        {{"--from", "2024-02", "--to", "2024-02"}, {"2024-02-29 Germany-Sweden"}},
        {{"--from", "2022", "--to", "2023-06"},
         {"2022-03-29 Germany-Israel", "2023-06-01 Sweden-Germany"}},
        {{"--min-goals", "5"}, {"2021-11-11 Germany-Liechtenstein", "2023-06-01 Sweden-Germany"}},
        // West Germany is Germany: the name finds every match of the team,
        // and the match keeps the name its record writes.
        {{"--team", "West Germany", "--exact-only"},
         {"2014-07-08 Brazil-Germany", "2021-11-11 Germany-Liechtenstein",
          "2022-03-29 Germany-Israel", "2023-06-01 Sweden-Germany", "2024-02-29 Germany-Sweden"}},
        {{"--team", "West Germany"},
         {"1970-06-17 Italy-West Germany", "2014-07-08 Brazil-Germany",
          "2021-11-11 Germany-Liechtenstein", "2022-03-29 Germany-Israel",
          "2023-06-01 Sweden-Germany", "2024-02-29 Germany-Sweden"}},
        // The finals without the qualifiers, and a trailing space that drops nothing.
        {{"--competition", "=fifa world cup"},
         {"1970-06-17 Italy-West Germany", "2014-07-08 Brazil-Germany"}},
        {{"--competition", "world cup "},
         {"1970-06-17 Italy-West Germany", "2014-07-08 Brazil-Germany",
          "2021-11-11 Germany-Liechtenstein"}},
        {{"--competition", "world cup", "--not-competition", "qualification"},
         {"1970-06-17 Italy-West Germany", "2014-07-08 Brazil-Germany"}},
        {{"--competition", "=Friendly", "--competition", "euro"},
         {"2022-03-29 Germany-Israel", "2023-06-01 Sweden-Germany", "2024-02-29 Germany-Sweden"}},
        {{"--by", "Surprise", "--year", "2024"}, {"2024-02-29 Germany-Sweden"}},
    };
    // The arguments, joined with spaces, name the case in a failure's trace.
    for (const Case& c : cases) {
        std::string call;
        for (const std::string& argument : c.arguments) call += argument + " ";
        SCOPED_TRACE(call);
        EXPECT_EQ(rated(c.arguments), c.matches);
    }
}

// A user's team names add to the table's: a name of theirs finds its team,
// and a wrong row stops the run, naming the file and the line.
TEST_F(AnalystView, AliasesAddTeamNamesAndAWrongRowNamesItsLine) {
    // An alias file has the columns name and stands_for. The alias is found regardless of case,
    // like a team's own name.
    const std::string aliases = write("aliases.csv", "name,stands_for\nDie Mannschaft,Germany\n");
    EXPECT_EQ(rated({"--aliases", aliases, "--team", "die mannschaft", "--year", "2024"}),
              (std::vector<std::string>{"2024-02-29 Germany-Sweden"}));
    const std::string wrong = write("wrong.csv", "name,stands_for\nDie Mannschaft\n");
    const RunResult run = rank({"--lang", "en", "--aliases", wrong, goals});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(run.errors.starts_with("napinavost-rank: " + wrong + ":2: a row of team names"))
        << run.errors;
}

TEST_F(AnalystView, AMisspeltTeamIsAnsweredWithTheClosestNames) {
    // Germny finds nothing, but Brazil does, so the run succeeds. The warning names the closest
    // team, and the table still shows Brazil's match.
    const RunResult slovak =
        rank({"--team", "Germny", "--team", "Brazil", goals, "--results", results});
    EXPECT_EQ(slovak.status, 0);
    EXPECT_TRUE(slovak.errors.starts_with(
        "napinavost-rank: ziadny zapas timu \"Germny\"; najblizsie: Germany\n"))
        << slovak.errors;
    EXPECT_NE(slovak.output.find("Brazil - Germany"), std::string::npos) << slovak.output;

    // Neither team has a match, and Xyzzy is close to no name at all, so the run ends with status
    // 1 and "No rated match." on standard output.
    const RunResult english = rank({"--lang", "en", "--team", "germny", "--team", "Xyzzy", goals});
    EXPECT_TRUE(english.errors.starts_with(
        "napinavost-rank: no match of a team named \"germny\"; closest: Germany\n"
        "napinavost-rank: no match of a team named \"Xyzzy\", nor of a similar name\n"))
        << english.errors;
    EXPECT_EQ(english.output, "No rated match.\n");
    // Nothing at all matched a team asked for: a script notices by the status.
    EXPECT_EQ(english.status, 1);
    // A team not found beside one that is leaves the run done.
    EXPECT_EQ(slovak.status, 0);
}

// A head-to-head per team says who won, each side's row its own results.
TEST_F(AnalystView, AHeadToHeadPerTeamSaysWhoWon) {
    // Germany and Sweden met twice, each winning at home. --min-matches 1 keeps both teams
    // visible.
    const RunResult run =
        rank({"--lang", "en", "--team", "Germany", "--team", "Sweden", "--head-to-head", "--per",
              "team", "--min-matches", "1", goals, "--results", results});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.output.find("Won  Drawn  Lost  Shoot-outs won"), std::string::npos) << run.output;
    // Germany won at home, Sweden at home.
    std::istringstream lines(run.output);
    std::size_t teams = 0;
    for (std::string line; std::getline(lines, line);) {
        // Only the two teams' rows name either team. Each must read 1 won, 0 drawn, 1 lost and 0
        // shoot-outs won.
        if (line.find("Germany") == std::string::npos && line.find("Sweden") == std::string::npos)
            continue;
        ++teams;
        EXPECT_NE(line.find("    1      0     1               0"), std::string::npos) << line;
    }
    EXPECT_EQ(teams, 2u);
}

// Years in their order when asked; by the key otherwise.
TEST_F(AnalystView, GroupsInTheOrderAskedFor) {
    // With --per year, column 0 of each exported row is the year, so the list gives the groups'
    // order.
    const auto years = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), {"--per", "year"});
        return exported(std::move(arguments), [](const std::vector<std::string_view>& fields) {
            return std::string(fields[0]);
        });
    };
    const std::vector<std::string> in_order = {"1970", "2014", "2021", "2022", "2023", "2024"};
    // "--order group" sorts by the year itself. The default order is by the ranking key, which
    // differs here, and "--order key" gives that same default.
    EXPECT_EQ(years({"--order", "group"}), in_order);
    EXPECT_NE(years({}), in_order);
    EXPECT_EQ(years({"--order", "key"}), years({}));
}

// Goal minutes that cannot be read are counted, and -v says which and where.
TEST_F(AnalystView, UnreadableMinutesAreToldNotDropped) {
    // The minutes "4S" and "200" cannot be read. Their match is still rated and shown, and the
    // count of unreadable minutes is 2.
    const std::string odd = write("odd.csv",
                                  "date,home_team,away_team,team,scorer,minute,own_goal,penalty\n"
                                  "2024-03-01,Chile,Peru,Chile,A,4S,FALSE,FALSE\n"
                                  "2024-03-01,Chile,Peru,Peru,B,200,FALSE,FALSE\n"
                                  "2024-03-02,Peru,Chile,Peru,C,10,FALSE,FALSE\n");
    const RunResult quiet = rank({"--lang", "en", odd});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_NE(quiet.errors.find(", goal minutes unreadable: 2,"), std::string::npos)
        << quiet.errors;
    EXPECT_NE(quiet.output.find("Chile - Peru"), std::string::npos) << quiet.output;
    const RunResult verbose = rank({"--lang", "en", "-v", odd});
    // -v names the first unreadable minute of the match with its line, and says how many more the
    // match has.
    EXPECT_NE(verbose.errors.find("napinavost-rank: goal minute unreadable " + odd +
                                  ":2 (2024-03-01 Chile - Peru): minute: 4S (and 1 more)\n"),
              std::string::npos)
        << verbose.errors;
}

// The course of the chances, minute by minute, for every ranked match.
TEST_F(AnalystView, TheCourseGoesToAFileOrStandardOutput) {
    // --course writes one CSV row per match and minute, and column 6 holds the minute. Rows are
    // counted per date and home team.
    const RunResult run = rank({"--course", "-", goals, "--results", results});
    ASSERT_EQ(run.status, 0) << run.errors;
    ranking::CsvReader reader = ranking::csv_reader(run.output);
    ASSERT_EQ(ranking::next_row(reader), ranking::CsvStep::row);
    EXPECT_EQ(reader.fields[6], "minute");
    std::map<std::string, std::size_t> minutes;
    while (ranking::next_row(reader) == ranking::CsvStep::row) {
        ++minutes[std::string(reader.fields[1]) + " " + std::string(reader.fields[2])];
    }
    // 91 rows a match of 90 minutes, 121 after extra time; the goalless
    // matches from the results have no minutes of their goals to miss.
    EXPECT_EQ(minutes["2024-02-29 Germany"], 91u);
    // The 1970 match runs to 121 rows because its goals at minute 104 mean extra time.
    EXPECT_EQ(minutes["1970-06-17 Italy"], 121u);
    const std::string file = path("course.csv");
    // The course written to a file must be byte for byte what "--course -" printed.
    EXPECT_EQ(rank({"--course", file, goals, "--results", results}).status, 0);
    EXPECT_EQ(read_file(file), run.output);
}

// Germany's 6 matches include the 1970 one as West Germany, counted as the same team.
// --min-matches 2 keeps Sweden, with its two matches, in the table.
TEST_F(AnalystView, GroupsPerTeamYearAndCompetition) {
    // Germany played six times, on both sides, once as West Germany; the others fewer.
    const RunResult table =
        rank({"--per", "team", "--min-matches", "2", goals, "--results", results});
    ASSERT_EQ(table.status, 0) << table.errors;
    EXPECT_TRUE(
        table.output.starts_with("Por.  Tim      Zapasy  Kluc z  Pokrytie  "
                                 "Priemerny index (poradie golov)  So zmenou vedenia"))
        << table.output;
    EXPECT_NE(table.output.find("Germany       6       6     100 %"), std::string::npos)
        << table.output;
    EXPECT_NE(table.output.find("Sweden        2"), std::string::npos) << table.output;
    EXPECT_NE(table.output.find("Skryte skupiny s menej ako 2 zapasmi: "), std::string::npos)
        << table.output;
    // The table hides groups under five matches unless told otherwise; the exports hide none.
    const RunResult by_default = rank({"--per", "team", goals, "--results", results});
    EXPECT_NE(by_default.output.find("\n   1  Germany       6"), std::string::npos)
        << by_default.output;
    EXPECT_EQ(by_default.output.find("\n   2  "), std::string::npos) << by_default.output;

    // The year export holds all six years, even those with one match, which the table would hide.
    const RunResult csv = rank({"--per", "year", "--csv", "-", goals, "--results", results});
    ASSERT_EQ(csv.status, 0) << csv.errors;
    ranking::CsvReader reader = ranking::csv_reader(csv.output);
    ASSERT_EQ(ranking::next_row(reader), ranking::CsvStep::row);
    std::vector<std::string> years;
    while (ranking::next_row(reader) == ranking::CsvStep::row) years.emplace_back(reader.fields[0]);
    std::sort(years.begin(), years.end());
    EXPECT_EQ(years, (std::vector<std::string>{"1970", "2014", "2021", "2022", "2023", "2024"}));

    // An explicit --min-matches 2 also applies to the JSON export. Of the four competitions, only
    // the World Cup and the friendlies have two matches each.
    const RunResult json = rank({"--per", "competition", "--by", "surprise", "--min-matches", "2",
                                 "--json", "-", goals, "--results", results});
    ASSERT_EQ(json.status, 0) << json.errors;
    const auto document = nlohmann::json::parse(json.output);
    EXPECT_EQ(document["per"], "competition");
    EXPECT_EQ(document["key"], "surprise");
    ASSERT_EQ(document["groups"].size(), 2u);
    for (const auto& group : document["groups"]) {
        EXPECT_TRUE(group["group"] == "FIFA World Cup" || group["group"] == "Friendly") << group;
        EXPECT_EQ(group["matches"], 2);
        EXPECT_TRUE(group["mean_key"].is_number()) << group;
        EXPECT_TRUE(group["top"]["value"].is_number()) << group;
    }
    // The groups are ordered by their mean surprise, the highest first.
    EXPECT_GE(document["groups"][0]["mean_key"].get<double>(),
              document["groups"][1]["mean_key"].get<double>());
}

// The groups have a report and a chart: the chart goes into the pictures'
// folder beside what stands there, and the report holds it and the table.
TEST_F(AnalystView, GroupsGetAReportAndAChartFile) {
    // A user's file already stands in the charts' folder and must survive the run.
    const std::string charts = path("charts");
    fs::create_directories(charts);
    std::ofstream(fs::path(charts) / "001-2022-12-18-argentina-france.svg") << "mine";
    const RunResult run = rank({"--per", "year", "--html", path("years.html"), "--svg", charts,
                                "--min-matches", "1", goals, "--results", results});
    ASSERT_EQ(run.status, 0) << run.errors;
    // With --per the table lists groups, years here, and the output starts with that header.
    EXPECT_TRUE(run.output.starts_with("Por.  Rok")) << run.output;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(charts)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    // --per year writes one chart, groups-year.svg, and no pictures of single matches.
    EXPECT_EQ(names,
              (std::vector<std::string>{"001-2022-12-18-argentina-france.svg", "groups-year.svg"}));
    const std::string chart = read_file(charts + "/groups-year.svg");
    EXPECT_TRUE(chart.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"groups\""))
        << chart;
    EXPECT_NE(chart.find("<style>"), std::string::npos);
    const std::string report = read_file(path("years.html"));
    EXPECT_TRUE(report.starts_with("<!DOCTYPE html>"));
    // The chart in the report is the file's without its style.
    EXPECT_NE(report.find(chart.substr(chart.find("<rect"))), std::string::npos);
    EXPECT_NE(report.find("<h2>Skupiny</h2>"), std::string::npos);

    // A chart's folder that cannot be made fails the run, and no report follows.
    const std::string file = write("a-file", "x");
    // The charts' folder cannot be made under a regular file, so the run exits with 1 before
    // writing the report.
    const RunResult blocked = rank({"--per", "team", "--svg", file + "/charts", "--html",
                                    path("teams.html"), goals, "--results", results});
    EXPECT_EQ(blocked.status, 1);
    EXPECT_TRUE(blocked.errors.starts_with("napinavost-rank: " + file +
                                           "/charts: priecinok sa neda vytvorit ("))
        << blocked.errors;
    EXPECT_FALSE(fs::exists(path("teams.html")));
}

// env -u removes LC_ALL, LC_MESSAGES and LANG, including the LC_ALL that SlovakLocale set. The
// VAR=VALUE arguments then set exactly the locale under test.
TEST_F(AnalystView, TheLocaleOrLangChoosesEnglishOrSlovak) {
    const std::vector<std::string> call = {rank_program, "-v", goals,
                                           fixture_path("world-cup.json")};
    const auto with_locale = [&](std::vector<std::string> settings,
                                 std::vector<std::string> options = {}) {
        std::vector<std::string> command = {"/usr/bin/env", "-u", "LC_ALL", "-u",
                                            "LC_MESSAGES",  "-u", "LANG"};
        command.insert(command.end(), settings.begin(), settings.end());
        command.insert(command.end(), call.begin(), call.end());
        command.insert(command.end(), options.begin(), options.end());
        return run_program(command, "", 60s);
    };
    // With no locale set, the tool speaks English, in the table as well as in the messages.
    const RunResult nothing_set = with_locale({});
    EXPECT_TRUE(nothing_set.output.starts_with("Rank  Date        Match")) << nothing_set.output;
    EXPECT_NE(nothing_set.errors.find(", match 6 (2022-11-24 Lists - Missing): no goal order\n"),
              std::string::npos)
        << nothing_set.errors;
    EXPECT_NE(nothing_set.errors.find("napinavost-rank: matches: "), std::string::npos);

    // An empty LC_ALL is ignored. LC_MESSAGES=sk_SK.UTF-8 then outweighs LANG=en_US.UTF-8, and the
    // tool speaks Slovak.
    const RunResult messages_slovak =
        with_locale({"LC_ALL=", "LC_MESSAGES=sk_SK.UTF-8", "LANG=en_US.UTF-8"});
    EXPECT_TRUE(messages_slovak.output.starts_with("Por.  Datum       Zapas"));
    EXPECT_NE(
        messages_slovak.errors.find(", zapas 6 (2022-11-24 Lists - Missing): bez poradia golov\n"),
        std::string::npos)
        << messages_slovak.errors;

    // LC_ALL=C.UTF-8 overrides the Slovak LANG. Its output is identical to the run with nothing
    // set.
    const RunResult all_english = with_locale({"LC_ALL=C.UTF-8", "LANG=sk_SK.UTF-8"});
    EXPECT_EQ(all_english.output, nothing_set.output);
    EXPECT_EQ(all_english.errors, nothing_set.errors);

    // --lang speaks over the locale; the exports speak English in both.
    EXPECT_EQ(with_locale({"LANG=en_US.UTF-8"}, {"--lang", "sk"}).output, messages_slovak.output);
    // The CSV export's text is the same under a Slovak and an English locale. Its header stays
    // English.
    const RunResult csv_sk = with_locale({"LANG=sk_SK.UTF-8"}, {"--csv", "-"});
    const RunResult csv_en = with_locale({}, {"--csv", "-"});
    EXPECT_EQ(csv_sk.output, csv_en.output);
    EXPECT_TRUE(csv_en.output.starts_with("rank,date,team1,team2,")) << csv_en.output;
}

}  // namespace
}  // namespace napinavost::test_support
