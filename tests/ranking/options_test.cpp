// The command line read in process: what each option sets, and the message
// for every call that is wrong, in the order the rules are checked.
#include "ranking/options.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ranking_fixtures.hpp"

namespace napinavost::ranking {
namespace {

using test_support::SpokenLanguage;
using test_support::TestFolder;

// The outcome of one parse_options call: the message it returned, if any, and the Options it was
// given to fill.
struct Parsed {
    std::optional<std::string> error;
    Options options;
};

// The argument list is passed as it stands, with no program name put in front. The first string is
// read as an argument, which is why an empty list is answered with the missing-file message. The
// pointers point into `arguments`, which outlives the call.
Parsed parse(const std::vector<std::string>& arguments) {
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
    Parsed parsed;
    // An empty optional means the call was accepted. Otherwise it holds the message of the first
    // rule the call breaks.
    parsed.error = parse_options(pointers, parsed.options);
    return parsed;
}

class OptionsTest : public testing::Test {
  protected:
    // Each file a case names lies under this test's own folder. The names are therefore full
    // paths, and the same-file rules compare real locations.
    std::string path(const std::string& name) const { return (folder.path / name).string(); }

    // Every name built by path() lies under folder.path.
    TestFolder folder{"napinavost-options-test-"};
    // Held for each test's whole run. The messages the first test expects are the Slovak ones.
    const SpokenLanguage slovak{Language::sk};
};

// Each case breaks at least one rule. Its message is matched only as a prefix, so a longer tail
// after it still passes.
TEST_F(OptionsTest, EveryWrongCallIsNamedByTheFirstRuleItBreaks) {
    const std::string file = path("world-cup.json");
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // The dates are widened before they are compared. In "--from 2024-03 --to 2024-02", 2024-03
    // becomes 2024-03-01 and 2024-02 becomes 2024-02-29, because 2024 is a leap year. The message
    // quotes those widened dates. " GERMANY" next to "Germany" still counts as one team, and
    // "sub/../x.csv" counts as x.csv. Where several dates share one long message, only its opening
    // is checked.
    const std::vector<Case> cases = {
        {{}, "chyba SUBOR so zapasmi"},
        {{"--bogus", file}, "neznama volba: --bogus"},
        {{"--top", "many", file}, "--top: cakam cele cislo 0 alebo vacsie, nie many"},
        {{"--top", "-1", file}, "--top: cakam cele cislo 0 alebo vacsie, nie -1"},
        {{"--from", "2020-13-01", file},
         "--from: datum ma tvar RRRR-MM-DD, RRRR-MM alebo RRRR a "
         "musi existovat v kalendari, nie 2020-13-01"},
        {{"--from", "2022-02-30", file},
         "--from: datum ma tvar RRRR-MM-DD, RRRR-MM alebo RRRR a "
         "musi existovat v kalendari, nie 2022-02-30"},
        {{"--to", "2023-02-29", file},
         "--to: datum ma tvar RRRR-MM-DD, RRRR-MM alebo RRRR a "
         "musi existovat v kalendari, nie 2023-02-29"},
        {{"--to", "2023-13", file}, "--to: datum ma tvar"},
        {{"--to", "23", file}, "--to: datum ma tvar"},
        {{"--to", "yesterday", file}, "--to: datum ma tvar"},
        {{"--year", "2024-01", file}, "--year: cakam rok RRRR, nie 2024-01"},
        {{"--year", "2024", "--from", "2023", file}, "--year a --from sa nedaju zadat spolu"},
        {{"--to", "2023-06", "--year", "2024", file}, "--year a --to sa nedaju zadat spolu"},
        {{"--from", "2024-03", "--to", "2024-02", file},
         "--from 2024-03-01 je neskor ako --to 2024-02-29"},
        {{"--head-to-head", "--team", "Germany", file},
         "--head-to-head potrebuje aspon dva timy z --team"},
        {{"--head-to-head", "--team", "Germany", "--team", " GERMANY", file},
         "--head-to-head potrebuje aspon dva timy z --team"},
        {{"--min-matches", "3", file}, "--min-matches pocita zapasy skupiny z --per"},
        {{"--per", "country", file}, "--per: cakam team, competition alebo year, nie country"},
        {{"--min-goals", "two", file}, "--min-goals: cakam cele cislo 0 alebo vacsie, nie two"},
        {{"--min-matches=-5", file}, "--min-matches: cakam cele cislo 0 alebo vacsie, nie -5"},
        {{"--lang", "de", file}, "--lang: cakam en alebo sk, nie de"},
        {{"--from", "2023-01-01", "--to", "2022-01-01", file},
         "--from 2023-01-01 je neskor ako --to 2022-01-01"},
        {{"--csv", "-", "--json", "-", file}, "--csv a --json nemozu ist oba na standardny vystup"},
        {{"--html", "-", "--json", "-", file},
         "--json a --html nemozu ist oba na standardny vystup"},
        {{"--csv", path("x.csv"), "--json", path("x.csv"), file},
         "--csv a --json mieria na ten isty subor " + path("x.csv")},
        {{"--csv", path("x.csv"), "--html", path("sub/../x.csv"), file},
         "--csv a --html mieria na ten isty subor " + path("sub/../x.csv")},
        {{"--svg", "-", file}, "--svg: cakam priecinok, nie -"},
        {{"-", "--results", "-"}, "standardny vstup (-) sa da citat len raz"},
        {{file, "--top"}, "--top: chyba N"},
        {{file, "--team"}, "--team: chyba MENO"},
        {{"--verbose=yes", file}, "--verbose: volba nema hodnotu"},
        {{"--csv", path("a.csv"), "--csv=" + path("b.csv"), file},
         "--csv: volba je zadana viackrat"},
        {{"--results", file}, "chyba SUBOR so zapasmi"},
        {{"--csv=", file}, "--csv: prazdna hodnota, cakam SUBOR"},
        {{"--svg", "", file}, "--svg: prazdna hodnota, cakam PRIECINOK"},
        {{"--team", " \t", file}, "--team: prazdna hodnota, cakam MENO"},
        {{file, "--json", file}, "--json by prepisal vstupny subor " + file},
        {{"--by", "drama", file},
         "--by: cakam index, suspense, surprise, comeback alebo upset, nie drama"},
        {{"--order", "name", "--per", "year", file}, "--order: cakam key alebo group, nie name"},
        {{"--order", "group", file}, "--order urcuje poradie skupin z --per"},
        {{"--per", "team", "--course", path("c.csv"), file},
         "--per dava skupiny, nie zapasy: --course kresli zapasy"},
        {{"--course", "-", "--csv", "-", file},
         "--csv a --course nemozu ist oba na standardny vystup"},
        {{"--course", file, file}, "--course by prepisal vstupny subor " + file},
        {{"--order", "key", "--order", "group", "--per", "year", file},
         "--order: volba je zadana viackrat"},
        // Where a call breaks several rules, the first in their order speaks.
        {{"--year", "2024", "--from", "2025"}, "chyba SUBOR so zapasmi"},
        {{"--year", "2024", "--from", "2025", file}, "--year a --from sa nedaju zadat spolu"},
        {{"--head-to-head", "--min-matches", "2", file},
         "--head-to-head potrebuje aspon dva timy z --team"},
        {{"--per", "team", "--course", path("c.csv"), "--csv", "-", "--json", "-", file},
         "--per dava skupiny, nie zapasy: --course kresli zapasy"},
        {{"--per", "team", "--svg", path("p"), "--csv", "-", "--json", "-", file},
         "--csv a --json nemozu ist oba na standardny vystup"},
        {{"-", "-", "--csv", "-", "--html", "-"},
         "--csv a --html nemozu ist oba na standardny vystup"},
        {{file, file, "--json", file, "--csv", path("a.csv"), "--html", path("a.csv")},
         "--csv a --html mieria na ten isty subor " + path("a.csv")},
    };
    // SCOPED_TRACE puts the expected message on any failure, because the cases have no names of
    // their own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Parsed parsed = parse(c.arguments);
        // ASSERT_TRUE ends the test at the first case that parses cleanly. The dereference below
        // would otherwise read an empty optional.
        ASSERT_TRUE(parsed.error);
        EXPECT_TRUE(parsed.error->starts_with(c.message)) << *parsed.error;
    }
}

// Relative names of files that do not exist yet are compared as the file
// they reach, not as they are written.
TEST_F(OptionsTest, OtherSpellingsOfOneFileAreOneFile) {
    // absolute below is built from the current path while `inside` is alive. The relative names in
    // these cases are read against folder.path, where none of the files exist.
    const test_support::CurrentFolder inside{folder.path};
    // The full name of out.csv in that folder. It is written differently from "out.csv" and
    // "./out.csv", yet it is the same file.
    const std::string absolute = (std::filesystem::current_path() / "out.csv").string();
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // Each message quotes the spelling given to the second of the two options: "./out.csv" first,
    // "out.csv" in the third case. The last case removes the 7 characters of "out.csv" from
    // absolute and adds "m.json", giving the full name of the input. The message then quotes the
    // input as it was given, "./m.json".
    const std::vector<Case> cases = {
        {{"--csv", "out.csv", "--json", "./out.csv", "m.json"},
         "--csv a --json mieria na ten isty subor ./out.csv"},
        {{"--csv", "out.csv", "--html", absolute, "m.json"},
         "--csv a --html mieria na ten isty subor " + absolute},
        {{"--json", "no/../out.csv", "--html", "out.csv", "m.json"},
         "--json a --html mieria na ten isty subor out.csv"},
        {{"m.json", "--csv", "./m.json"}, "--csv by prepisal vstupny subor m.json"},
        {{"./m.json", "--html", absolute.substr(0, absolute.size() - 7) + "m.json"},
         "--html by prepisal vstupny subor ./m.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Parsed parsed = parse(c.arguments);
        ASSERT_TRUE(parsed.error);
        EXPECT_TRUE(parsed.error->starts_with(c.message)) << *parsed.error;
    }
    // Names that share only a stem are different files. A matches file that does not exist yet is
    // not an error at this stage.
    EXPECT_EQ(parse({"--csv", "out.csv", "--json", "./out.json", "m.json"}).error, std::nullopt);
}

// The name given, and the option it comes closest to where one is close: a
// letter missing, one too many, two swapped, or the case of the letters.
TEST_F(OptionsTest, AnUnknownOptionIsAnsweredWithTheClosestOneInEitherLanguage) {
    // Every case adds "--top 1" and this file. The unknown option is then the only fault, so the
    // whole message can be compared exactly.
    const std::string file = path("world-cup.json");
    struct Case {
        std::string given;
        std::string english;
        std::string slovak;
    };
    // "--tpo=5" is suggested --top from the part before '='. A single dash still finds the
    // double-dash option. A name with nothing close, like --bogus or -x, gets no suggestion. In
    // the last two cases the quoted text is held to 39 characters, "--" plus 37 'q' or 39 'e',
    // followed by the same three-byte ending.
    const std::vector<Case> cases = {
        {"--tpo", "unknown option: --tpo; did you mean --top?",
         "neznama volba: --tpo; mysleli ste --top?"},
        {"--tpo=5", "unknown option: --tpo; did you mean --top?",
         "neznama volba: --tpo; mysleli ste --top?"},
        {"--verbos", "unknown option: --verbos; did you mean --verbose?",
         "neznama volba: --verbos; mysleli ste --verbose?"},
        {"--jsonn", "unknown option: --jsonn; did you mean --json?",
         "neznama volba: --jsonn; mysleli ste --json?"},
        {"-verbose", "unknown option: -verbose; did you mean --verbose?",
         "neznama volba: -verbose; mysleli ste --verbose?"},
        {"--YEAR", "unknown option: --YEAR; did you mean --year?",
         "neznama volba: --YEAR; mysleli ste --year?"},
        {"--min-match", "unknown option: --min-match; did you mean --min-matches?",
         "neznama volba: --min-match; mysleli ste --min-matches?"},
        {"--bogus", "unknown option: --bogus", "neznama volba: --bogus"},
        {"-x", "unknown option: -x", "neznama volba: -x"},
        // An option or a value the message quotes is cut short.
        {"--" + std::string(100'000, 'q'),
         "unknown option: --" + std::string(37, 'q') + "\xE2\x80\xA6",
         "neznama volba: --" + std::string(37, 'q') + "\xE2\x80\xA6"},
        {"--lang=" + std::string(100'000, 'e'),
         "--lang: expected en or sk, not " + std::string(39, 'e') + "\xE2\x80\xA6",
         "--lang: cakam en alebo sk, nie " + std::string(39, 'e') + "\xE2\x80\xA6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        // Each case is run once per language. The SpokenLanguage made inside the loop sets which
        // one answers.
        for (const auto& [language, message] :
             {std::pair{Language::en, c.english}, {Language::sk, c.slovak}}) {
            const SpokenLanguage spoken(language);
            // EXPECT_EQ here, not a prefix: nothing may follow the suggestion.
            EXPECT_EQ(parse({c.given, "--top", "1", file}).error, message);
        }
    }
}

// Competitions are many, like teams; keys, groups and orders as people type them.
TEST_F(OptionsTest, CompetitionsRepeatAndChoicesIgnoreCase) {
    // "--competition" followed by "=FIFA World Cup" as a separate value keeps its '='. Only the
    // "--name=value" form splits at it. Surprise, YEAR and Group show that chosen words are read
    // whatever their case.
    const Parsed parsed =
        parse({"--competition", "=FIFA World Cup", "--competition=Euro", "--not-competition",
               "qualification", "--not-competition", "Friendly", "--by", "Surprise", "--per",
               "YEAR", "--order", "Group", "m.json"});
    ASSERT_EQ(parsed.error, std::nullopt) << *parsed.error;
    const Options& options = parsed.options;
    // Repeated --competition and --not-competition values are kept in the order given, not merged
    // or sorted.
    EXPECT_EQ(options.filters.competitions, (std::vector<std::string>{"=FIFA World Cup", "Euro"}));
    EXPECT_EQ(options.filters.not_competitions,
              (std::vector<std::string>{"qualification", "Friendly"}));
    EXPECT_EQ(options.key, RankKey::surprise);
    EXPECT_EQ(options.per, Grouping::year);
    EXPECT_EQ(options.order, GroupOrder::group);
    // The --course value is stored as written.
    EXPECT_EQ(parse({"--course", "c.csv", "m.json"}).options.course, "c.csv");
    // Without --order the groups are ordered by key.
    EXPECT_EQ(parse({"m.json"}).options.order, GroupOrder::key);
}

TEST_F(OptionsTest, ValuesAreReadInEitherFormAndDatesCoverTheirWholeSpan) {
    // The values come in both the "--top=5" and the "--team Brazil" forms. " Germany " loses its
    // spaces. "-" reads matches from standard input, and "--results" marks its file as results.
    // After "--" every string is an input, even "--file.json" and "-v".
    const Parsed parsed = parse({"--top=5",   "--team",  " Germany ", "--team=Brazil", "--by",
                                 "surprise",  "--per",   "year",      "--min-matches", "2",
                                 "--from",    "2024-02", "--to",      "2024-02",       "-",
                                 "--results", "r.csv",   "--",        "--file.json",   "-v"});
    ASSERT_EQ(parsed.error, std::nullopt) << *parsed.error;
    const Options& options = parsed.options;
    EXPECT_EQ(options.top, 5u);
    EXPECT_EQ(options.filters.teams, (std::vector<std::string>{"Germany", "Brazil"}));
    EXPECT_EQ(options.key, RankKey::surprise);
    EXPECT_EQ(options.per, Grouping::year);
    EXPECT_EQ(options.min_matches, 2u);
    EXPECT_EQ(options.filters.from, "2024-02-01");
    // --to 2024-02 is widened to the month's last day, 29 because 2024 is a leap year. --from
    // 2024-02 becomes its first day.
    EXPECT_EQ(options.filters.to, "2024-02-29");
    // "-v" came after "--", so it was taken as a file, not as --verbose.
    EXPECT_FALSE(options.verbose);
    // The inputs stay in the order given, each with the kind its position called for.
    ASSERT_EQ(options.inputs.size(), 4u);
    const std::vector<std::pair<std::string, InputKind>> inputs = {
        {"-", InputKind::matches},
        {"r.csv", InputKind::results},
        {"--file.json", InputKind::matches},
        {"-v", InputKind::matches}};
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        EXPECT_EQ(options.inputs[i].path, inputs[i].first);
        EXPECT_EQ(options.inputs[i].kind, inputs[i].second);
    }

    struct Span {
        std::vector<std::string> arguments;
        std::string from;
        std::string to;
    };
    // A year spans January 1 to December 31, and a month spans its first day to its last. A bound
    // not given stays an empty string. A full date is kept as it is.
    for (const Span& c : std::vector<Span>{
             {{"--year", "2023"}, "2023-01-01", "2023-12-31"},
             {{"--from", "2023-04", "--to", "2023-04"}, "2023-04-01", "2023-04-30"},
             {{"--to", "2024"}, "", "2024-12-31"},
             {{"--from", "1999-12-31"}, "1999-12-31", ""},
         }) {
        // Each span case needs an input file to pass the first rule, so m.json is added.
        auto arguments = c.arguments;
        arguments.push_back("m.json");
        const Parsed span = parse(arguments);
        ASSERT_EQ(span.error, std::nullopt) << *span.error;
        EXPECT_EQ(span.options.filters.from, c.from);
        EXPECT_EQ(span.options.filters.to, c.to);
    }
}

// The groups have a report and a chart of their own; only the course is the matches' alone.
TEST_F(OptionsTest, GroupsTakeTheReportAndTheChartFolder) {
    // --min-matches is accepted here because --per is given; without --per the first test rejects
    // it. --svg takes a folder, and its value is stored as written.
    for (const Grouping per : groupings) {
        SCOPED_TRACE(grouping_name(per));
        const Parsed parsed =
            parse({"--per", std::string(grouping_name(per)), "--html", path("g.html"), "--svg",
                   path("charts"), "--min-matches", "3", path("world-cup.json")});
        ASSERT_EQ(parsed.error, std::nullopt) << *parsed.error;
        EXPECT_EQ(parsed.options.html, path("g.html"));
        EXPECT_EQ(parsed.options.svg, path("charts"));
        EXPECT_EQ(parsed.options.per, per);
    }
}

// Help and the version are answered whatever else the call holds.
TEST_F(OptionsTest, HelpAndVersionPassOverTheRulesTogether) {
    // "--per team --svg p" with no input file would fail the missing-file rule. With help or
    // version asked, no error comes back.
    for (const char* asked : {"-h", "--help", "--version"}) {
        SCOPED_TRACE(asked);
        const Parsed parsed = parse({asked, "--per", "team", "--svg", "p"});
        EXPECT_EQ(parsed.error, std::nullopt);
        EXPECT_TRUE(parsed.options.help || parsed.options.version);
    }
    // A value that cannot be read still fails: help passes over the rules that combine options,
    // not over reading each value.
    EXPECT_TRUE(parse({"--top", "x", "--help"}).error);
}

// language_option scans the raw arguments for --lang before anything else is parsed, so that the
// messages of the full parse can use its language.
TEST_F(OptionsTest, TheLanguageIsFoundBeforeTheRestIsRead) {
    struct Case {
        std::vector<const char*> arguments;
        std::optional<Language> language;
    };
    // The first --lang wins, even after an unreadable --top value. A wrong or missing value gives
    // no language. After "--" the string is a file, not an option.
    const std::vector<Case> cases = {
        {{"--top", "many", "--lang", "en"}, Language::en},
        {{"--lang=sk", "--lang", "en"}, Language::sk},
        {{"--lang", "de"}, std::nullopt},
        {{"--lang"}, std::nullopt},
        {{"--", "--lang", "en"}, std::nullopt},
        {{"file.json"}, std::nullopt},
    };
    for (const Case& c : cases) {
        // The argument count is streamed to tell the failing case apart, since a vector of char
        // pointers cannot be printed directly.
        EXPECT_EQ(language_option(c.arguments), c.language) << c.arguments.size();
    }
}

}  // namespace
}  // namespace napinavost::ranking
