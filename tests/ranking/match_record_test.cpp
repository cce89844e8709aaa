// A match record's faults and places, told in words only when written.
#include "ranking/match_record.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ranking_fixtures.hpp"

namespace napinavost::ranking {
namespace {

struct FaultWords {
    Fault fault;
    std::string english;
    std::string slovak;
};

TEST(Faults, AreToldInTheLanguageSetWhenWritten) {
    const std::vector<FaultWords> cases = {
        {{"2020-02-31", FaultField::date, Found::value}, "date: 2020-02-31", "date: 2020-02-31"},
        {{{}, FaultField::team1, Found::missing}, "team1: missing", "team1: chyba"},
        {{{}, FaultField::goals2_minute, Found::kind, ValueKind::boolean},
         "goals2.minute: boolean",
         "goals2.minute: pravdivostna hodnota"},
        {{{}, FaultField::match, Found::kind, ValueKind::list}, "match: list", "zapas: zoznam"},
        {{{}, FaultField::team2, Found::object_without_name},
         "team2: object without a name",
         "team2: objekt bez nazvu"},
        {{{}, FaultField::goals1, Found::list_item, ValueKind::number},
         "goals1: item number",
         "goals1: polozka cislo"},
        {{{}, FaultField::team2, Found::same_team},
         "team2: the same team as team1",
         "team2: rovnaky tim ako team1"},
        {{"201:0", FaultField::score, Found::too_many_goals},
         "score: 201:0 without goal lists, more than 200",
         "score: 201:0 bez zoznamu golov, viac ako 200"},
        {{}, "", ""},
    };
    for (const FaultWords& c : cases) {
        SCOPED_TRACE(c.english);
        {
            const test_support::SpokenLanguage english(Language::en);
            EXPECT_EQ(fault_text(c.fault), c.english);
        }
        const test_support::SpokenLanguage slovak(Language::sk);
        EXPECT_EQ(fault_text(c.fault), c.slovak);
    }
}

TEST(Faults, TheFirstOfAMatchStaysWithItsValueKept) {
    TextStore text;
    MatchRecord match;
    {
        const std::string found = "maybe";
        note_invalid(match, text, {found, FaultField::own_goal, Found::value});
    }
    note_invalid(match, text, {"x", FaultField::penalty, Found::value});
    EXPECT_EQ(match.skipped, SkipReason::invalid_match);
    EXPECT_EQ(fault_text(match.fault), "own_goal: maybe");
}

TEST(Places, NameStandardInputInTheLanguageSet) {
    const Place row{"-", 3, 0};
    const Place json_match{"wc.json", 0, 2};
    {
        const test_support::SpokenLanguage english(Language::en);
        EXPECT_EQ(place_text(row), "standard input:3");
        EXPECT_EQ(place_text(json_match), "wc.json, match 2");
    }
    const test_support::SpokenLanguage slovak(Language::sk);
    EXPECT_EQ(place_text(row), "standardny vstup:3");
    EXPECT_EQ(place_text(json_match), "wc.json, zapas 2");
    EXPECT_EQ(file_name("results.csv"), "results.csv");
}

TEST(TrimmedName, DropsWhiteSpaceOrTheSpacesGiven) {
    EXPECT_EQ(trimmed_name(" \t Czech Republic\r\n"), "Czech Republic");
    EXPECT_EQ(trimmed_name(" \r\n\v\f "), "");
    EXPECT_EQ(trimmed_name(" 45 \n", " \t"), "45 \n");
    EXPECT_EQ(trimmed_name("\t90\t", " \t"), "90");
}

}  // namespace
}  // namespace napinavost::ranking
