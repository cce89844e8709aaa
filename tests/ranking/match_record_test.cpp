// A match record's faults and places, told in words only when written.
#include "ranking/match_record.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ranking/text.hpp"
#include "ranking_fixtures.hpp"

namespace napinavost::ranking {
namespace {

// One case: the arguments for note_invalid and the expected words in English and in Slovak.
struct FaultWords {
    FaultField field;
    Found found;
    std::string value;
    ValueKind kind;
    std::string english;
    std::string slovak;
};

// Each fault is noted once and then told under two languages, so the words come from fault_text at
// the time it is called, not from the noting.
TEST(Faults, AreToldInTheLanguageSetWhenWritten) {
    using enum FaultField;
    using enum Found;
    // Passed where the kind plays no part in the message.
    const ValueKind none = ValueKind::null;
    const std::vector<FaultWords> cases = {
        {date, value, "2020-02-31", none, "date: 2020-02-31", "date: 2020-02-31"},
        {team1, missing, "", none, "team1: missing", "team1: chyba"},
        {goals2_minute, kind, "", ValueKind::boolean, "goals2.minute: boolean",
         "goals2.minute: pravdivostna hodnota"},
        {match, kind, "", ValueKind::list, "match: list", "zapas: zoznam"},
        {team2, object_without_name, "", none, "team2: object without a name",
         "team2: objekt bez nazvu"},
        {goals1, list_item, "", ValueKind::number, "goals1: item number", "goals1: polozka cislo"},
        {team2, same_team, "", none, "team2: the same team as team1",
         "team2: rovnaky tim ako team1"},
        {score, too_many_goals, "201:0", none, "score: 201:0 without goal lists, more than 200",
         "score: 201:0 bez zoznamu golov, viac ako 200"},
        {score_ft, kind_and_value, "[1,2,3]", ValueKind::list, "score.ft: list [1,2,3]",
         "score.ft: zoznam [1,2,3]"},
        // Quoted input is cut to a short text with an ellipsis.
        {date, value, std::string(1'000'000, '7'), none,
         "date: " + std::string(quoted_width - 1, '7') + "\xE2\x80\xA6",
         "date: " + std::string(quoted_width - 1, '7') + "\xE2\x80\xA6"},
        {goals1_offset, kind_and_value, std::string(50'000, '['), ValueKind::list,
         "goals1.offset: list " + std::string(quoted_width - 1, '[') + "\xE2\x80\xA6",
         "goals1.offset: zoznam " + std::string(quoted_width - 1, '[') + "\xE2\x80\xA6"},
    };
    // One store serves every case, so the size bound at the end covers the 1,000,000- and
    // 50,000-byte values too; 1 << 17 is 131,072 bytes.
    TextStore text;
    for (const FaultWords& c : cases) {
        SCOPED_TRACE(c.english);
        MatchRecord record;
        // Records the fault in record.fault, with the quoted value kept in the text store.
        note_invalid(record, text, c.field, c.found, c.value, c.kind);
        {
            // The English scope ends before the Slovak one begins.
            const test_support::SpokenLanguage english(Language::en);
            EXPECT_EQ(fault_text(record.fault), c.english);
        }
        const test_support::SpokenLanguage slovak(Language::sk);
        EXPECT_EQ(fault_text(record.fault), c.slovak);
    }
    // A default record has no fault and tells it as empty text.
    EXPECT_EQ(fault_text(MatchRecord().fault), "");
    // Of a long value, only what a message quotes is kept.
    EXPECT_LT(text.blocks.size() * text.block_size, std::size_t{1} << 17);
}

// The second fault does not replace the first, and the record is marked skipped as invalid.
TEST(Faults, TheFirstOfAMatchStaysWithItsValueKept) {
    TextStore text;
    MatchRecord match;
    {
        // found is destroyed before fault_text runs, so "maybe" is read back from the text store,
        // not from this string.
        const std::string found = "maybe";
        note_invalid(match, text, FaultField::own_goal, Found::value, found);
    }
    note_invalid(match, text, FaultField::penalty, Found::value, "x");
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
    // A plain file name passes through unchanged.
    EXPECT_EQ(file_name("results.csv"), "results.csv");
}

TEST(TrimmedName, DropsWhiteSpaceOrTheSpacesGiven) {
    // Without a set, all white space goes, vertical tab and form feed included.
    EXPECT_EQ(trimmed_name(" \t Czech Republic\r\n"), "Czech Republic");
    EXPECT_EQ(trimmed_name(" \r\n\v\f "), "");
    // With " \t" only those characters go, so the trailing "\n" keeps the space before it.
    EXPECT_EQ(trimmed_name(" 45 \n", " \t"), "45 \n");
    EXPECT_EQ(trimmed_name("\t90\t", " \t"), "90");
}

// The winner is named, with the shoot-out's score from the winner's side.
TEST(Shootouts, SayWhoWonAndHowInTheLanguageSet) {
    struct Case {
        int first;
        int second;
        std::string english;
        std::string slovak;
    };
    // With 3:5 the winner is France and the score reads 5:3; -1:-1 means no shoot-out, and 3:3
    // names no winner, so both give empty text.
    const Case cases[] = {
        {4, 2, "Argentina won 4:2 on penalties", "Argentina vyhrala na pokutove kopy 4:2"},
        {3, 5, "France won 5:3 on penalties", "France vyhrala na pokutove kopy 5:3"},
        {0, 1, "France won 1:0 on penalties", "France vyhrala na pokutove kopy 1:0"},
        {-1, -1, "", ""},  // no shoot-out
        {3, 3, "", ""},    // none that the data can tell a winner of
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ":" + std::to_string(c.second));
        MatchRecord match;
        match.team1 = "Argentina";
        match.team2 = "France";
        // A 3:3 draw, so only the shoot-out decides.
        match.score1 = match.score2 = 3;
        match.shootout1 = static_cast<std::int16_t>(c.first);
        match.shootout2 = static_cast<std::int16_t>(c.second);
        {
            const test_support::SpokenLanguage english(Language::en);
            EXPECT_EQ(shootout_text(match), c.english);
        }
        const test_support::SpokenLanguage slovak(Language::sk);
        EXPECT_EQ(shootout_text(match), c.slovak);
    }
}

// Every field of a record as it stands, views by where they point.
auto every_field(const MatchRecord& m) {
    // Comparing pointer and size means a read-back that copied the text elsewhere fails, even when
    // the bytes match.
    const auto view = [](std::string_view v) { return std::pair(v.data(), v.size()); };
    const auto fault = [](const Fault& f) {
        return std::tuple(f.value, f.value_size, f.field, f.found, f.kind);
    };
    // Goals are flattened to tuples, so the whole record compares with a single EXPECT_EQ.
    std::vector<std::tuple<std::pair<const char*, std::size_t>, int, int, bool, bool, bool>> goals;
    for (const Goal& g : m.goals) {
        goals.emplace_back(view(g.scorer), g.minute, g.added, g.second_team, g.penalty, g.own_goal);
    }
    return std::tuple(m.place.file, m.place.line, m.place.match, m.goal_rows_file, view(m.date),
                      view(m.team1), view(m.team2), view(m.name1), view(m.name2),
                      view(m.competition), view(m.stage), fault(m.fault),
                      fault(m.unreadable_minute), goals, m.score1, m.score2, m.goal_rows_line,
                      m.shootout1, m.shootout2, m.same_as, m.input, m.unreadable_minutes,
                      m.uncertain, m.merged, m.extra_time, m.neutral, m.skipped);
}

// A packed kind reads back as the record it was packed from, field by field,
// whichever fields are set, and however far apart its texts stand.
TEST(InvalidKinds, ReadBackAsTheRecordsTheyWerePackedFrom) {
    // Static, because the setters are plain function pointers and cannot capture; 100,000
    // characters put the views far apart inside one buffer.
    static const std::string far(100'000, 'x');
    static const char file[] = "matches.json";
    using Set = void (*)(MatchRecord&);
    // Each setter moves one field to an edge value: a huge line, scores near plus or minus two
    // billion, INT16_MAX, 65535, empty views and views deep inside far.
    const Set setters[] = {
        [](MatchRecord& m) {
            m.place = {file, 4'000'000'000u, 7};
        },
        [](MatchRecord& m) { m.goal_rows_file = file + 3; },
        [](MatchRecord& m) { m.date = std::string_view(far).substr(99'990); },
        [](MatchRecord& m) { m.team1 = std::string_view(far).substr(0, 3); },
        [](MatchRecord& m) { m.team2 = std::string_view(far.data(), 0); },
        [](MatchRecord& m) { m.name1 = "Ghana"; },
        [](MatchRecord& m) { m.name2 = far; },
        [](MatchRecord& m) { m.competition = "World Cup"; },
        [](MatchRecord& m) { m.stage = "Group B, Matchday 2"; },
        [](MatchRecord& m) {
            m.fault = {far.data() + 5, 40, FaultField::goals2_offset, Found::kind_and_value,
                       ValueKind::object};
        },
        [](MatchRecord& m) {
            m.unreadable_minute = {"", 0, FaultField::minute, Found::value};
        },
        [](MatchRecord& m) {
            // The second goal has unknown_minute and 65535 added minutes with the other fields
            // default; the third has an empty scorer.
            m.goals = {{"Messi", 23, 0, false, true, false},
                       {far, unknown_minute, 65535},
                       {{}, 90, 4, true, false, true}};
        },
        [](MatchRecord& m) { m.score1 = -2'000'000'000; },
        [](MatchRecord& m) { m.score2 = 2'000'000'000; },
        [](MatchRecord& m) { m.goal_rows_line = 0xFFFFFFFFu; },
        [](MatchRecord& m) { m.shootout1 = 0; },
        [](MatchRecord& m) { m.shootout2 = INT16_MAX; },
        [](MatchRecord& m) { m.same_as = 0; },
        [](MatchRecord& m) { m.input = 65535; },
        [](MatchRecord& m) { m.unreadable_minutes = 3; },
        [](MatchRecord& m) { m.uncertain = true; },
        [](MatchRecord& m) { m.merged = true; },
        [](MatchRecord& m) { m.extra_time = Told::no; },
        [](MatchRecord& m) { m.neutral = Told::yes; },
        [](MatchRecord& m) { m.skipped = SkipReason::sources_disagree; },
        [](MatchRecord& m) { m.skipped = SkipReason::invalid_match; },
    };
    // Record 0 has nothing set, each setter then gets its own record, and the last record gets all
    // of them; its skipped reason ends as invalid_match because that setter runs last.
    std::vector<MatchRecord> records(1);  // none set
    for (const Set set : setters) set(records.emplace_back());
    MatchRecord& every = records.emplace_back();  // all set
    for (const Set set : setters) set(every);
    InvalidRecords invalid;
    // One kind is added per record, and kind k must read back as record k.
    for (const MatchRecord& record : records) add_kind(invalid, record);
    ASSERT_EQ(invalid.kinds.size(), records.size());
    for (std::uint32_t k = 0; k < records.size(); ++k) {
        EXPECT_EQ(every_field(kind_record(invalid, k)), every_field(records[k])) << k;
    }

    // A change packs again only what it changes; dropped kinds leave no bytes.
    const std::vector<char> before = invalid.packed;
    // A change that alters nothing leaves the packed bytes identical.
    change_kinds(invalid, 0, [](MatchRecord&) {});
    EXPECT_EQ(invalid.packed, before);
    // From kind 5 on, every record with an empty team1 gets "Canada"; the all-set record already
    // has a team1.
    change_kinds(invalid, 5, [](MatchRecord& m) {
        if (m.team1.empty()) m.team1 = "Canada";
    });
    for (std::uint32_t k = 0; k < records.size(); ++k) {
        if (k >= 5 && records[k].team1.empty()) records[k].team1 = "Canada";
        EXPECT_EQ(every_field(kind_record(invalid, k)), every_field(records[k])) << k;
    }
    // kinds[5] is the byte offset of kind 5, and the bytes before it are unchanged.
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + static_cast<long>(invalid.kinds[5]),
                           invalid.packed.begin()));
    // Dropping from kind 2 keeps two kinds and cuts the packed bytes at kind 2's offset.
    const std::uint64_t third = invalid.kinds[2];
    drop_kinds(invalid, 2);
    ASSERT_EQ(invalid.kinds.size(), 2u);
    EXPECT_EQ(invalid.packed.size(), third);
    // Record 1, with only its place set, is untouched by the change and still reads back.
    EXPECT_EQ(every_field(kind_record(invalid, 1)), every_field(records[1]));
}

}  // namespace
}  // namespace napinavost::ranking
