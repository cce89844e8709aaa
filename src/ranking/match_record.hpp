#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ranking/text_store.hpp"

namespace napinavost::ranking {

constexpr std::uint16_t unknown_minute = 0xFFFF;

// One goal as the data gives it. The scorer's name is held by the records'
// TextStore. A minute past the range of the field is no time in a match.
struct Goal {
    std::string_view scorer;
    std::uint16_t minute = unknown_minute;  // as the data gives it, without added time
    std::uint16_t added = 0;                // added time: 1 for "45+1"
    bool second_team = false;               // the goal code: false for team1, true for team2
    bool penalty = false;
    bool own_goal = false;
};

// The minute as the data writes it, "45+1" or "90"; empty when unknown.
std::string minute_text(const Goal& goal);
void append_minute(std::string& out, const Goal& goal);
// Whether a minute and its added time fit a goal's fields.
bool fits_goal_time(std::int64_t minute, std::int64_t added);
// Whether a minute, without added time, can be a goal's in a match: 1 to 130.
constexpr bool playable_minute(std::int64_t minute) { return minute >= 1 && minute <= 130; }

// Why a match could not be rated. The order is the order of precedence when a
// match has several faults.
enum class SkipReason : std::uint8_t {
    invalid_match,
    ambiguous_match,
    no_score,
    team_not_in_match,
    no_goal_order,
    goals_do_not_match_score,
    goal_without_time,
    sources_disagree,
};
constexpr std::size_t skip_reason_count = 8;

// The order in which exports and summaries list the reasons.
constexpr std::array<SkipReason, skip_reason_count> reasons_in_export_order = {
    SkipReason::no_score,
    SkipReason::no_goal_order,
    SkipReason::goals_do_not_match_score,
    SkipReason::goal_without_time,
    SkipReason::invalid_match,
    SkipReason::team_not_in_match,
    SkipReason::ambiguous_match,
    SkipReason::sources_disagree,
};

// The reason's key in the JSON export.
std::string_view reason_key(SkipReason reason);
// The reason as the program tells it to a person.
std::string_view reason_text(SkipReason reason);

// Where a match stands in its file: the line of its first CSV row, or its
// number among the matches of a JSON file. The file's name is the one the
// reader was given, which its caller keeps for as long as the records.
struct Place {
    const char* file = "";
    std::uint32_t line = 0;
    std::uint32_t match = 0;
};

// "file:line" or "file, zapas N".
std::string place_text(const Place& place);

// The name a file is told by: "-" is standard input.
std::string file_name(const char* file);

// The field of a match that a fault names. The fields of the goal lists stand
// in the same order for each list.
enum class FaultField : std::uint8_t {
    match,
    date,
    team1,
    team2,
    score,
    score_ft,
    score_et,
    home_score,
    away_score,
    own_goal,
    penalty,
    goals1,
    goals1_name,
    goals1_penalty,
    goals1_owngoal,
    goals1_minute,
    goals1_offset,
    goals2,
    goals2_name,
    goals2_penalty,
    goals2_owngoal,
    goals2_minute,
    goals2_offset,
    minute,  // the goal rows' minute column
};
constexpr std::size_t fault_field_count = 24;

// The kind of a value the data holds where another kind belongs.
enum class ValueKind : std::uint8_t { null, boolean, text, list, object, number };
constexpr std::size_t value_kind_count = 6;

// What a field held that makes a match invalid.
enum class Found : std::uint8_t {
    nothing,         // no fault
    value,           // the value as the data writes it
    kind_and_value,  // a value of a kind that does not fit, with the start of its text
    missing,         // no value at all
    kind,            // a value of the wrong kind
    object_without_name,
    list_item,       // an item of the wrong kind in a list
    same_team,       // the same team as team1
    too_many_goals,  // a score without goal lists, more goals than a score can give
};

// A fault of the match data, kept as what it is and told in words only when
// written. The value found, or the score that has too many goals, is held by
// the records' TextStore, as far as a message quotes it; a pointer and a size
// keep the record small.
struct Fault {
    const char* value = "";
    std::uint32_t value_size = 0;
    FaultField field = FaultField::match;
    Found found = Found::nothing;
    ValueKind kind = ValueKind::null;
};

// "date: 2020-02-31", in the language set.
std::string fault_text(const Fault& fault);

constexpr std::uint32_t no_match = static_cast<std::uint32_t>(-1);

// What the data says of a fact it need not tell.
enum class Told : std::uint8_t { unknown, no, yes };

// A match read from a data file, rated or not. `score1` and `score2` are the
// final score (after extra time, without a shoot-out) when it is known. Its
// text is held by a TextStore, or by whoever made the record.
struct MatchRecord {
    Place place;
    // Where its goal rows start, when they stand in another file: the file
    // and the line, kept apart to keep the record small.
    const char* goal_rows_file = nullptr;
    std::string_view date;  // YYYY-MM-DD
    std::string_view team1;
    std::string_view team2;
    // The teams by the names the table of team names gives them; empty until the load sets them.
    std::string_view name1;
    std::string_view name2;
    std::string_view competition;
    std::string_view stage;   // the round, after its group where given: "Group B, Matchday 2"
    Fault fault;              // for invalid match data: the field and what it held
    Fault unreadable_minute;  // the first goal minute that could not be read
    std::vector<Goal> goals;  // in the order they fell
    std::int32_t score1 = 0;
    std::int32_t score2 = 0;
    std::uint32_t goal_rows_line = 0;
    std::int16_t shootout1 = -1;  // a penalty shoot-out's score, -1 without one
    std::int16_t shootout2 = -1;
    // Among records of one match read more than once: the one that stands.
    // A record that agrees with it is merged into it and neither rated nor skipped.
    std::uint32_t same_as = no_match;
    std::uint16_t input = 0;               // which input it was read from, in the order given
    std::uint16_t unreadable_minutes = 0;  // goal minutes the data gives and no one can read
    bool uncertain = false;                // the data cannot tell the order of some goals
    bool merged = false;
    Told extra_time = Told::unknown;  // whether the score says extra time was played
    Told neutral = Told::unknown;     // whether it was played on neutral ground
    std::optional<SkipReason> skipped;
};

// Invalid records that differ only in their number in the file: a file of
// many short invalid matches ("{},{},...") keeps each in a few bytes, not in a
// record of its own. Each distinct record, a kind, is kept once, packed as
// bytes in `packed`: only the fields that are set, its texts as views of the
// records' TextStore. Kinds are numbered from 0.
struct InvalidRecord {
    std::uint32_t before = 0;  // the position of the record it stands before, in reading order
    std::uint32_t number = 0;  // its place's match number
    std::uint32_t kind = 0;    // the record it repeats
};
struct InvalidRecords {
    std::vector<char> packed;
    std::vector<std::uint64_t> kinds;    // where each kind starts in `packed`
    std::vector<InvalidRecord> records;  // in reading order
};

// Packs the record as a kind of its own and gives its number.
std::uint32_t add_kind(InvalidRecords& invalid, const MatchRecord& record);
// A kind as the record it was packed from.
MatchRecord kind_record(const InvalidRecords& invalid, std::uint32_t kind);
// Changes each kind from `first` on; kinds the change leaves as they were keep their bytes.
void change_kinds(InvalidRecords& invalid, std::size_t first,
                  const std::function<void(MatchRecord&)>& change);
// Drops the kinds from `first` on.
void drop_kinds(InvalidRecords& invalid, std::size_t first);
// Drops the kinds from `first` on that no record from `first_record` on
// repeats, numbering the rest anew.
void drop_unused_kinds(InvalidRecords& invalid, std::size_t first, std::size_t first_record);

// An invalid record as a record of its own.
MatchRecord record_of(const InvalidRecords& invalid, const InvalidRecord& record);
// Every record, invalid ones as records of their own, in reading order.
std::vector<MatchRecord> all_records(const std::vector<MatchRecord>& matches,
                                     const InvalidRecords& invalid);

// Where the goal rows of a match stand that a results row gave its score, if anywhere.
std::optional<Place> goal_rows_place(const MatchRecord& match);

// Every goal's minute in goal order, "23,45+1,80"; empty when one is unknown.
std::string goal_minutes(const MatchRecord& match);
void append_goal_minutes(std::string& out, const MatchRecord& match);

// Whether any goal carries its scorer's name.
bool has_scorers(const MatchRecord& match);
// The scorer as the data writes the name ("?" for none), with " (pen.)" or " (o.g.)".
void append_scorer(std::string& out, const Goal& goal);

// The competition and the round as far as the data names them, after the text:
// "2022-12-18, World Cup, Final".
std::string with_competition_and_stage(std::string text, const MatchRecord& match);

// "team1 - team2".
std::string match_name(const MatchRecord& match);

// Who won a penalty shoot-out and how, "Argentina won 4:2 on penalties", in
// the language set; empty where the data tells none, or a drawn one.
std::string shootout_text(const MatchRecord& match);

// The first of several faults, by precedence.
void note_fault(MatchRecord& match, SkipReason reason);
// Invalid match data, saying which field held what: the value found, or the
// kind of value; the first such fault stays.
void note_invalid(MatchRecord& match, TextStore& text, FaultField field, Found found,
                  std::string_view value = {}, ValueKind kind = ValueKind::null);

// A goal minute the data gives that cannot be read: counted, the first one kept
// to be told; the match is not made invalid by it.
void note_unreadable_minute(MatchRecord& match, TextStore& text, FaultField field,
                            std::string_view value);

// Whether the text is a real calendar date of the form YYYY-MM-DD.
bool is_date(std::string_view text);

// Checks the date and both teams of a record; a fault names the field.
void check_date_and_teams(MatchRecord& match, TextStore& text);

// A whole non-negative number in decimal that fits an int, and nothing else.
std::optional<int> whole_number(std::string_view text);

// A score with goals on one side only has one goal order: the goals follow
// from it, though not their minutes. More than `most_goals_from_score` on one
// side is no football score but a fault of the data: invalid, not rated.
constexpr int most_goals_from_score = 200;
void goals_from_score(MatchRecord& match, TextStore& text);

// Whether two names are the same with ASCII letters' case ignored.
bool same_ignoring_ascii_case(std::string_view a, std::string_view b);
// The text with ASCII letters in upper case, as names are compared.
std::string ascii_folded(std::string_view text);
// Whether the text holds the part, ASCII letters' case ignored.
bool contains_ignoring_ascii_case(std::string_view text, std::string_view part);
// The name without the white space around it, or the text without the given spaces.
constexpr std::string_view white_space = " \t\r\n\v\f";
std::string_view trimmed_name(std::string_view name, std::string_view space = white_space);

// A score as every output writes it: "3:2".
std::string score_text(int first, int second);

// The goal codes as the console program reads them, one digit per goal: "1100010".
std::string goal_codes(const MatchRecord& match);
void append_goal_codes(std::string& out, const MatchRecord& match);

// How many of the goals each team scored: team1's, then team2's.
std::pair<int, int> goals_per_team(const std::vector<Goal>& goals);

// The team by the name the table of team names gives it, or as written,
// trimmed, where no load has named it so.
inline std::string_view team_of(const MatchRecord& match, bool second) {
    const std::string_view name = second ? match.name2 : match.name1;
    if (!name.empty()) return name;
    return trimmed_name(second ? match.team2 : match.team1);
}

}  // namespace napinavost::ranking
