// Text from the data in each form it is written in, every byte that is not
// UTF-8 replaced, and the closest names to one that is not among them.
#include "ranking/text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace napinavost::ranking {
namespace {

const std::string replaced = "\xEF\xBF\xBD";

struct Form {
    std::string given;
    std::string written;
};

void expect_forms(std::string (*form)(std::string_view), const std::vector<Form>& cases) {
    for (const Form& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.given));
        EXPECT_EQ(form(c.given), c.written);
    }
}

// A byte that starts no sequence, a sequence cut short, an overlong one, a
// surrogate, U+FFFE and a code point past U+10FFFF each go a byte at a time.
TEST(Utf8Text, EveryByteOutsideASequenceIsReplacedAndEveryCharacterKept) {
    expect_forms(valid_utf8,
                 {
                     {"plain, text", "plain, text"},
                     {"M\xC3\xBCller \xF0\x9F\x98\x80", "M\xC3\xBCller \xF0\x9F\x98\x80"},
                     {"\x01\t\x7F", "\x01\t\x7F"},
                     {"a\xFF"
                      "b",
                      "a" + replaced + "b"},
                     {"a\x80", "a" + replaced},
                     {"\xC3", replaced},
                     {"\xE2\x82x", replaced + replaced + "x"},
                     {"\xC0\xAF", replaced + replaced},
                     {"\xE0\x80\xAF", replaced + replaced + replaced},
                     {"\xED\xA0\x80", replaced + replaced + replaced},
                     {"\xEF\xBF\xBE", replaced + replaced + replaced},
                     {"\xF4\x90\x80\x80", replaced + replaced + replaced + replaced},
                 });
}

TEST(Utf8Text, ATerminalGetsNoControlCharacter) {
    expect_forms(terminal_text, {
                                    {"Germany - Sweden", "Germany - Sweden"},
                                    {"\x1B[31mred", replaced + "[31mred"},
                                    {"tab\there\n", "tab" + replaced + "here" + replaced},
                                    {"a\x7F", "a" + replaced},
                                    {"\xC2\x9B"
                                     "2J",
                                     replaced + replaced + "2J"},
                                    {"\xC2\xA0M\xC3\xBCller", "\xC2\xA0M\xC3\xBCller"},
                                    {"\xFF", replaced},
                                });
}

TEST(Utf8Text, XmlGetsItsMarkupEscapedAndOnlyCharactersItAllows) {
    expect_forms(xml_text, {
                               {"a<b>&\"'", "a&lt;b&gt;&amp;&quot;&#39;"},
                               {"\t\n\r", "\t\n\r"},
                               {"\x01x\x1F", replaced + "x" + replaced},
                               {"\xEF\xBF\xBF", replaced + replaced + replaced},
                               {"M\xC3\xBCller & \xFF", "M\xC3\xBCller &amp; " + replaced},
                           });
}

TEST(Utf8Text, JsonStringsAreQuotedWithControlCharactersEscaped) {
    expect_forms(json_string, {
                                  {"", "\"\""},
                                  {"a\"b\\", "\"a\\\"b\\\\\""},
                                  {"\x01\n", "\"\\u0001\\n\""},
                                  {"M\xC3\xBCller", "\"M\xC3\xBCller\""},
                                  {"a\xFF", "\"a" + replaced + "\""},
                              });
}

// In a page's script nothing from the data may end the script, open a
// comment or a CDATA end, or break a line for an older parser.
TEST(Utf8Text, JsonForAScriptEscapesWhatCouldEndTheScript) {
    expect_forms(
        script_json_string,
        {
            {"</script><script>alert(1)</script>",
             "\"\\u003c/script\\u003e\\u003cscript\\u003ealert(1)\\u003c/script\\u003e\""},
            {"<!-- a ]]> & b", "\"\\u003c!-- a ]]\\u003e \\u0026 b\""},
            {"a\xE2\x80\xA8"
             "b\xE2\x80\xA9"
             "c",
             "\"a\\u2028b\\u2029c\""},
            {"\xE2\x80\x93 M\xC3\xBCller \"x\"", "\"\xE2\x80\x93 M\xC3\xBCller \\\"x\\\"\""},
            {"a\xFF", "\"a" + replaced + "\""},
        });
}

TEST(Utf8Text, CsvFieldsAreQuotedOnlyWhenTheyMustBe) {
    const std::vector<Form> cases = {
        {"", ""},
        {"plain", "plain"},
        {"a\xFF", "a" + replaced},
        {"\xFF,x", "\"" + replaced + ",x\""},
        {"M\xC3\xBCller \"Kaiser\"", "\"M\xC3\xBCller \"\"Kaiser\"\"\""},
        {"cr\r", "\"cr\r\""},
        // Every other control character is quoted too: C0 with NUL, DEL, C1.
        {std::string("nul\0x", 5), std::string("\"nul\0x\"", 7)},
        {"tab\there", "\"tab\there\""},
        {"\x1b[2J", "\"\x1b[2J\""},
        {"del\x7F", "\"del\x7F\""},
        {"c1\xC2\x9B", "\"c1\xC2\x9B\""},
        {"\xC2\xA0nbsp", "\xC2\xA0nbsp"},
        {"\x01\xFF", "\"\x01" + replaced + "\""},
        // A field as such never gets a formula's guard.
        {"=1+2", "=1+2"},
        {"-3", "-3"},
    };
    const auto expect_fields = [](void (*append)(std::string&, std::string_view),
                                  const std::vector<Form>& fields) {
        for (const Form& c : fields) {
            SCOPED_TRACE(testing::PrintToString(c.given));
            std::string line = "x,";
            append(line, c.given);
            EXPECT_EQ(line, "x," + c.written);
        }
    };
    expect_fields(append_csv_field, cases);

    // Text from the data, for a spreadsheet: what begins as a formula would is
    // quoted after a ', and the rest as any field.
    expect_fields(append_csv_text, {
                                       {"=HYPERLINK(\"http://x\",\"y\")",
                                        "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
                                       {"+1", "\"'+1\""},
                                       {"-2+3", "\"'-2+3\""},
                                       {"@SUM(A1)", "\"'@SUM(A1)\""},
                                       {"\t=1", "\"'\t=1\""},
                                       {"\r=1", "\"'\r=1\""},
                                       {"=\xFF", "\"'=" + replaced + "\""},
                                       {"a=1", "a=1"},
                                       {"Bosnia-Herzegovina", "Bosnia-Herzegovina"},
                                       {"", ""},
                                       {"\x1b[2J", "\"\x1b[2J\""},
                                   });
}

// Widths count characters, not bytes; a cut text ends in an ellipsis and
// never splits a character.
TEST(Utf8Text, ShortenedTextFitsItsWidthInCharacters) {
    EXPECT_EQ(text_width(""), 0u);
    EXPECT_EQ(text_width("M\xC3\xBCller"), 6u);
    EXPECT_EQ(text_width("\xF0\x9F\x98\x80!"), 2u);
    struct Case {
        std::string text;
        std::size_t width;
        std::string shortened;
    };
    const std::vector<Case> cases = {
        {"M\xC3\xBCller", 10, "M\xC3\xBCller"},
        {"M\xC3\xBCller", 6, "M\xC3\xBCller"},
        {"M\xC3\xBCller", 5, "M\xC3\xBCll\xE2\x80\xA6"},
        {"M\xC3\xBCller", 2, "M\xE2\x80\xA6"},
        {"\xC3\xBC\xC3\xBC\xC3\xBC", 2, "\xC3\xBC\xE2\x80\xA6"},
        {"M\xC3\xBCller", 1, "\xE2\x80\xA6"},
        {"M\xC3\xBCller", 0, ""},
        {"", 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " " + std::to_string(c.width));
        EXPECT_EQ(shortened(c.text, c.width), c.shortened);
        EXPECT_LE(text_width(shortened(c.text, c.width)), c.width);
    }
}

// A team's name may be typed as part of a longer one; an option's is typed
// whole, often with two letters swapped. Fewest changes first, then the
// nearest whole name or length, then the name; never more than a third changed.
TEST(ClosestNames, ComeByFewestChangesInTheirOwnOrder) {
    using enum Closeness;
    const std::vector<std::string_view> teams = {"Ghana", "Greece", "West Germany", "Germany",
                                                 "Italy"};
    const std::vector<std::string_view> options = {"--team", "--to",      "--top",
                                                   "--json", "--verbose", "--version"};
    const std::vector<std::string_view> near = {"Abe", "Abd", "Abc", "Ab"};
    // A wanted name longer than any team's is set against none.
    const std::string long_text(81, 'a');
    const std::vector<std::string_view> long_names = {long_text};
    struct Case {
        std::string wanted;
        const std::vector<std::string_view>* names;
        Closeness closeness;
        std::vector<std::string_view> closest;
    };
    const std::vector<Case> cases = {
        {"Germny", &teams, within_name, {"Germany", "West Germany"}},
        {"GERMANY ", &teams, within_name, {"Germany", "West Germany"}},
        {"Xyzzy", &teams, within_name, {}},
        {"Itlay", &teams, within_name, {}},
        {"Itlay", &teams, whole_name, {"Italy"}},
        {"Abx", &near, within_name, {"Ab", "Abc", "Abd"}},
        {"--tpo", &options, whole_name, {"--top", "--to"}},
        {"--TEAM", &options, whole_name, {"--team"}},
        {"--ver", &options, whole_name, {}},
        {"--ver", &options, within_name, {"--verbose", "--version"}},
        {"--verison", &options, whole_name, {"--version", "--verbose"}},
        {long_text, &long_names, within_name, {}},
        {std::string(80, 'a'), &long_names, within_name, {long_text}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        EXPECT_EQ(closest_names(c.wanted, *c.names, c.closeness), c.closest);
    }
    EXPECT_EQ(closest_names("--tpo", options, whole_name, 1),
              (std::vector<std::string_view>{"--top"}));
}

}  // namespace
}  // namespace napinavost::ranking
