/*
 * Holds the helpers that the readers and the output share for MatchRecord: names and texts of skip
 * reasons and faults, texts for places, minutes and scores, the date and number checks, and the
 * notes that mark a record skipped or invalid. It also stores records compactly in InvalidRecords.
 * A record's fields are coded into the bytes of packed as a kind, kinds keeps each kind's starting
 * offset, and each InvalidRecord refers to a kind and holds its own match number and position.
 * add_kind, change_kinds and the drop functions keep the offsets in kinds ascending, with each
 * kind ending where the next one starts.
 */
#include "ranking/match_record.hpp"

#include <algorithm>
#include <charconv>
#include <type_traits>

#include "ranking/text.hpp"
#include "ranking/texts.hpp"

namespace napinavost::ranking {

namespace {

// Each reason's key in the JSON export and its words for a person, in the enum's order.
struct ReasonNames {
    std::string_view key;
    Text text;
};
// Indexed by the SkipReason value, so its entries must follow the order of the enum.
constexpr ReasonNames reason_names[skip_reason_count] = {
    {"invalid_match", Text::reason_invalid_match},
    {"ambiguous_match", Text::reason_ambiguous_match},
    {"no_score", Text::reason_no_score},
    {"team_not_in_match", Text::reason_team_not_in_match},
    {"no_goal_order", Text::reason_no_goal_order},
    {"goals_do_not_match_score", Text::reason_goals_do_not_match_score},
    {"goal_without_time", Text::reason_goal_without_time},
    {"sources_disagree", Text::reason_sources_disagree},
};

// Each field's name as the data spells it; the match itself is told in words.
constexpr std::string_view fault_field_names[] = {
    "",
    "date",
    "team1",
    "team2",
    "score",
    "score.ft",
    "score.et",
    "home_score",
    "away_score",
    "own_goal",
    "penalty",
    "goals1",
    "goals1.name",
    "goals1.penalty",
    "goals1.owngoal",
    "goals1.minute",
    "goals1.offset",
    "goals2",
    "goals2.name",
    "goals2.penalty",
    "goals2.owngoal",
    "goals2.minute",
    "goals2.offset",
    "minute",
};
// Indexed by FaultField. The empty first entry stands for the match itself, which fault_text tells
// with a phrase.
static_assert(std::size(fault_field_names) == fault_field_count);

// Each kind of value in words, in the enum's order.
constexpr Text value_kind_texts[] = {Text::kind_null, Text::kind_boolean, Text::kind_text,
                                     Text::kind_list, Text::kind_object,  Text::kind_number};
static_assert(std::size(value_kind_texts) == value_kind_count);

// Only ASCII a to z are changed, so the other bytes of UTF-8 names compare exactly.
constexpr char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string_view reason_key(SkipReason reason) {
    return reason_names[static_cast<std::size_t>(reason)].key;
}

std::string_view reason_text(SkipReason reason) {
    return phrase(reason_names[static_cast<std::size_t>(reason)].text);
}

std::string file_name(const char* file) {
    return std::string(std::string_view(file) == "-" ? phrase(Text::standard_input) : file);
}

std::string place_text(const Place& place) {
    if (place.line > 0) return file_name(place.file) + ":" + std::to_string(place.line);
    return say(Text::place_in_json, {file_name(place.file), std::to_string(place.match)});
}

std::string fault_text(const Fault& fault) {
    // The label is built before the switch, but Found::nothing returns an empty string, so a
    // record without a fault shows no text.
    const std::string_view field = fault_field_names[static_cast<std::size_t>(fault.field)];
    std::string text(field.empty() ? phrase(Text::field_match) : field);
    text += ": ";
    const Text kind = value_kind_texts[static_cast<std::size_t>(fault.kind)];
    const std::string_view value(fault.value, fault.value_size);
    switch (fault.found) {
        case Found::nothing:
            return {};
        case Found::value:
            return text + quoted(value);
        case Found::kind_and_value:
            return text + say(Text::value_of_kind, {phrase(kind), quoted(value)});
        case Found::missing:
            return text + std::string(phrase(Text::field_missing));
        case Found::kind:
            return text + std::string(phrase(kind));
        case Found::object_without_name:
            return text + std::string(phrase(Text::object_without_name));
        case Found::list_item:
            return text + say(Text::list_item, {phrase(kind)});
        case Found::same_team:
            return text + std::string(phrase(Text::same_team_twice));
        // value holds the score text noted by goals_from_score, for example "25:0", which is shown
        // with the limit most_goals_from_score.
        case Found::too_many_goals:
            return text +
                   say(Text::score_without_list, {value, std::to_string(most_goals_from_score)});
    }
    return text;
}

std::optional<Place> goal_rows_place(const MatchRecord& match) {
    // A null goal_rows_file means that the record has no goal rows.
    if (!match.goal_rows_file) return std::nullopt;
    return Place{match.goal_rows_file, match.goal_rows_line, 0};
}

namespace {

// A kind's bytes: which fields differ from a new record's, then those fields'
// values, numbers in seven bits a byte and each pointer as its distance from
// the one before, as the texts of one record mostly stand side by side.
struct KindWriter {
    static constexpr bool reads = false;
    std::vector<char>& out;
    std::uint64_t last = 0;

    // Writes little-endian base-128: seven bits a byte, with the high bit set on every byte but
    // the last. For example, 300 becomes 0xAC 0x02. n is taken by reference so that the writer and
    // the reader share one signature.
    void number(std::uint64_t& n) {
        std::uint64_t rest = n;
        for (; rest >= 0x80; rest >>= 7) out.push_back(static_cast<char>(rest | 0x80));
        out.push_back(static_cast<char>(rest));
    }
    void pointer(const char*& p) {
        // Zigzags the signed step from the previous pointer. For example, a step of -3 becomes 5
        // and a step of +3 becomes 6, so nearby pointers take one byte.
        const auto at = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
        const auto step = static_cast<std::int64_t>(at - last);
        std::uint64_t n = (static_cast<std::uint64_t>(step) << 1) ^ (step < 0 ? ~0ull : 0);
        number(n);
        last = at;
    }
};
struct KindReader {
    static constexpr bool reads = true;
    const char* at;
    // Starts at zero like the writer's base, so the first pointer of a kind decodes from the same
    // base it was written from.
    std::uint64_t last = 0;

    void number(std::uint64_t& n) {
        n = 0;
        for (unsigned shift = 0;; shift += 7) {
            const auto byte = static_cast<unsigned char>(*at++);
            n |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if (byte < 0x80) return;
        }
    }
    void pointer(const char*& p) {
        std::uint64_t n = 0;
        number(n);
        // Undoes the zigzag, so 5 gives -3 and 6 gives 3, and adds the step to the previous
        // pointer.
        last += (n >> 1) ^ (0 - (n & 1));
        p = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(last));
    }
};

// One function serves both directions. The writer encodes the value and assigns the same value
// back, and the reader ignores the value it gets and overwrites it with the decoded one. Integers
// and enums are zigzagged, so -1 costs one byte.
template <typename Coder, typename T>
requires std::is_integral_v<T> || std::is_enum_v<T>
void code(Coder& c, T& value) {
    const auto wide = static_cast<std::int64_t>(value);
    std::uint64_t n = (static_cast<std::uint64_t>(wide) << 1) ^ (wide < 0 ? ~0ull : 0);
    c.number(n);
    value = static_cast<T>(static_cast<std::int64_t>((n >> 1) ^ (0 - (n & 1))));
}
template <typename Coder>
void code(Coder& c, const char*& value) {
    c.pointer(value);
}
template <typename Coder>
void code(Coder& c, std::string_view& value) {
    // A view is coded as its start pointer and size, not as its text. A kind read back therefore
    // points into the same storage that the record viewed, and that storage must still exist.
    const char* data = value.data();
    std::uint64_t size = value.size();
    c.pointer(data);
    c.number(size);
    value = {data, static_cast<std::size_t>(size)};
}
template <typename Coder>
void code(Coder& c, Fault& fault) {
    code(c, fault.value);
    code(c, fault.value_size);
    code(c, fault.field);
    code(c, fault.found);
    code(c, fault.kind);
}
template <typename Coder>
void code(Coder& c, std::optional<SkipReason>& reason) {
    // nullopt is coded as 0 and a reason r as r + 1.
    std::uint64_t n = reason ? static_cast<std::uint64_t>(*reason) + 1 : 0;
    c.number(n);
    reason = n == 0 ? std::nullopt : std::optional(static_cast<SkipReason>(n - 1));
}
template <typename Coder>
void code(Coder& c, std::vector<Goal>& goals) {
    // The size comes first, and a reader resizes goals to it before filling each goal.
    std::uint64_t size = goals.size();
    c.number(size);
    goals.resize(static_cast<std::size_t>(size));
    for (Goal& goal : goals) {
        code(c, goal.scorer);
        code(c, goal.minute);
        code(c, goal.added);
        code(c, goal.second_team);
        code(c, goal.penalty);
        code(c, goal.own_goal);
    }
}

// Whether a field holds what a new record holds: the same views, not only the same text.
template <typename T>
bool same(const T& a, const T& b) {
    return a == b;
}
bool same(std::string_view a, std::string_view b) {
    // Two views are the same only when their start and size match, so an empty view with a
    // non-null pointer differs from a default view and gets coded.
    return a.data() == b.data() && a.size() == b.size();
}
bool same(const Fault& a, const Fault& b) {
    return a.value == b.value && a.value_size == b.value_size && a.field == b.field &&
           a.found == b.found && a.kind == b.kind;
}
// A goal list counts as unset only when it is empty, so a list with goals is always coded.
bool same(const std::vector<Goal>& a, const std::vector<Goal>& b) { return a.empty() && b.empty(); }

// Every field of a record but none, a bit each; the fields a short invalid
// record mostly has come first, so that their bits take one byte.
template <typename F>
void each_field(MatchRecord& m, const MatchRecord& none, F&& f) {
    // This order is both the bit order and the coding order. Writer and reader go through the same
    // order, so changing it changes the byte format of every packed kind.
    f(m.skipped, none.skipped);
    f(m.place.file, none.place.file);
    f(m.fault, none.fault);
    f(m.date, none.date);
    f(m.team1, none.team1);
    f(m.team2, none.team2);
    f(m.stage, none.stage);
    f(m.competition, none.competition);
    f(m.name1, none.name1);
    f(m.name2, none.name2);
    f(m.input, none.input);
    f(m.place.line, none.place.line);
    f(m.place.match, none.place.match);
    f(m.goal_rows_file, none.goal_rows_file);
    f(m.goal_rows_line, none.goal_rows_line);
    f(m.unreadable_minute, none.unreadable_minute);
    f(m.unreadable_minutes, none.unreadable_minutes);
    f(m.goals, none.goals);
    f(m.score1, none.score1);
    f(m.score2, none.score2);
    f(m.shootout1, none.shootout1);
    f(m.shootout2, none.shootout2);
    f(m.same_as, none.same_as);
    f(m.uncertain, none.uncertain);
    f(m.merged, none.merged);
    f(m.extra_time, none.extra_time);
    f(m.neutral, none.neutral);
}

template <typename Coder>
void code_record(Coder& c, MatchRecord& record) {
    // A default record: fields equal to its values are left out, and a reader keeps its defaults
    // for them.
    static const MatchRecord none;
    std::uint64_t set = 0;
    unsigned bit = 0;
    // Only the writer computes the mask; the reader gets it as the first number.
    if constexpr (!Coder::reads) {
        each_field(record, none, [&](const auto& value, const auto& unset) {
            if (!same(value, unset)) set |= 1ull << bit;
            ++bit;
        });
    }
    // For example, a record with only skipped and place.file set has the mask 0b11 = 3, which
    // takes one byte.
    c.number(set);
    bit = 0;
    // Both sides walk the fields again and code only those whose bit is set.
    each_field(record, none, [&](auto& value, const auto&) {
        if ((set >> bit++) & 1) code(c, value);
    });
}

}  // namespace

std::uint32_t add_kind(InvalidRecords& invalid, const MatchRecord& record) {
    invalid.kinds.push_back(invalid.packed.size());
    // The record is coded from a copy because code assigns a value back to each field.
    MatchRecord packed = record;
    // Each new writer starts its pointer base at zero, so a kind decodes on its own, without the
    // kinds before it.
    KindWriter writer{invalid.packed};
    code_record(writer, packed);
    return static_cast<std::uint32_t>(invalid.kinds.size() - 1);
}

MatchRecord kind_record(const InvalidRecords& invalid, std::uint32_t kind) {
    MatchRecord record;
    KindReader reader{invalid.packed.data() + invalid.kinds[kind]};
    code_record(reader, record);
    return record;
}

// Re-codes every kind from first on after applying change. While the new bytes equal the old ones,
// nothing moves. From the first kind whose bytes differ, that kind and all later ones are written
// into a fresh buffer, because their offsets may shift.
void change_kinds(InvalidRecords& invalid, std::size_t first,
                  const std::function<void(MatchRecord&)>& change) {
    // The bytes are copied anew from the first kind that changes on.
    std::vector<char> fresh;
    std::vector<char> one;
    bool copying = false;
    for (std::size_t k = first; k < invalid.kinds.size(); ++k) {
        MatchRecord record = kind_record(invalid, static_cast<std::uint32_t>(k));
        change(record);
        one.clear();
        KindWriter writer{one};
        code_record(writer, record);
        const std::uint64_t start = invalid.kinds[k];
        const std::uint64_t end =
            k + 1 < invalid.kinds.size() ? invalid.kinds[k + 1] : invalid.packed.size();
        const auto old = invalid.packed.begin();
        if (!copying) {
            if (std::equal(one.begin(), one.end(), old + start, old + end)) continue;
            copying = true;
            // fresh starts with all bytes before this kind, unchanged.
            fresh.assign(old, old + start);
        }
        invalid.kinds[k] = fresh.size();
        fresh.insert(fresh.end(), one.begin(), one.end());
    }
    if (copying) invalid.packed.swap(fresh);
}

void drop_kinds(InvalidRecords& invalid, std::size_t first) {
    if (first >= invalid.kinds.size()) return;
    // Because kinds lie in ascending order, dropping the tail cuts packed at the offset of the
    // first dropped kind.
    invalid.packed.resize(invalid.kinds[first]);
    invalid.kinds.resize(first);
}

// Removes the kinds from first on that no record from first_record on refers to, keeps the order
// of the kinds left, and renumbers those records. The kind numbers of records before first_record
// are not changed.
void drop_unused_kinds(InvalidRecords& invalid, std::size_t first, std::size_t first_record) {
    if (first >= invalid.kinds.size()) return;
    constexpr auto unused = static_cast<std::uint32_t>(-1);
    std::vector<std::uint32_t> renumbered(invalid.kinds.size() - first, unused);
    std::size_t used = 0;
    for (std::size_t r = first_record; r < invalid.records.size(); ++r) {
        const std::uint32_t kind = invalid.records[r].kind;
        // renumbered first serves as a mark, 0 for used and unused otherwise, and later holds the
        // new numbers.
        if (kind >= first && renumbered[kind - first] == unused) {
            renumbered[kind - first] = 0;
            ++used;
        }
    }
    // There is nothing to drop when every kind is used.
    if (used == renumbered.size()) return;
    const auto old = invalid.packed.begin();
    std::vector<char> fresh(old, old + static_cast<std::ptrdiff_t>(invalid.kinds[first]));
    std::size_t next = first;
    for (std::size_t k = first; k < invalid.kinds.size(); ++k) {
        if (renumbered[k - first] == unused) continue;
        const std::uint64_t end =
            k + 1 < invalid.kinds.size() ? invalid.kinds[k + 1] : invalid.packed.size();
        const std::uint64_t start = invalid.kinds[k];
        // Each kept kind's bytes are copied unchanged. They decode the same at a new offset
        // because a kind's pointers are relative to its own base of zero.
        invalid.kinds[next] = fresh.size();
        fresh.insert(fresh.end(), old + static_cast<std::ptrdiff_t>(start),
                     old + static_cast<std::ptrdiff_t>(end));
        renumbered[k - first] = static_cast<std::uint32_t>(next++);
    }
    invalid.kinds.resize(next);
    invalid.packed.swap(fresh);
    for (std::size_t r = first_record; r < invalid.records.size(); ++r) {
        std::uint32_t& kind = invalid.records[r].kind;
        if (kind >= first) kind = renumbered[kind - first];
    }
}

MatchRecord record_of(const InvalidRecords& invalid, const InvalidRecord& record) {
    MatchRecord match = kind_record(invalid, record.kind);
    // A record shares all its fields with its kind; only the match number is its own.
    match.place.match = record.number;
    return match;
}

std::vector<MatchRecord> all_records(const std::vector<MatchRecord>& matches,
                                     const InvalidRecords& invalid) {
    std::vector<MatchRecord> all;
    all.reserve(matches.size() + invalid.records.size());
    std::size_t next = 0;
    // i runs up to matches.size() inclusive, so invalid records whose before equals the count land
    // at the end. The records must be ordered by before, and each is placed ahead of
    // matches[before]; for example, before = 0 puts a record first.
    for (std::size_t i = 0; i <= matches.size(); ++i) {
        for (; next < invalid.records.size() && invalid.records[next].before <= i; ++next) {
            all.push_back(record_of(invalid, invalid.records[next]));
        }
        if (i < matches.size()) all.push_back(matches[i]);
    }
    return all;
}

void append_minute(std::string& out, const Goal& goal) {
    if (goal.minute == unknown_minute) return;
    char number[8];
    out.append(number, std::to_chars(number, number + sizeof number, goal.minute).ptr);
    if (goal.added > 0) {
        out += '+';
        out.append(number, std::to_chars(number, number + sizeof number, goal.added).ptr);
    }
}

std::string minute_text(const Goal& goal) {
    std::string text;
    append_minute(text, goal);
    return text;
}

void append_goal_minutes(std::string& out, const MatchRecord& match) {
    const std::size_t start = out.size();
    for (const Goal& goal : match.goals) {
        // One unknown minute empties everything written so far, so the list holds either all
        // minutes or none. For example, goals at 12 and 45+2 give "12,45+2".
        if (goal.minute == unknown_minute) {
            out.resize(start);
            return;
        }
        if (out.size() > start) out += ',';
        append_minute(out, goal);
    }
}

std::string goal_minutes(const MatchRecord& match) {
    std::string text;
    append_goal_minutes(text, match);
    return text;
}

bool fits_goal_time(std::int64_t minute, std::int64_t added) {
    // added must be below 65536.
    return minute >= 0 && minute < unknown_minute && added >= 0 && added < 0x10000;
}

bool has_scorers(const MatchRecord& match) {
    return std::any_of(match.goals.begin(), match.goals.end(),
                       [](const Goal& goal) { return !goal.scorer.empty(); });
}

void append_scorer(std::string& out, const Goal& goal) {
    // An unknown scorer shows as "?".
    out += goal.scorer.empty() ? std::string_view("?") : goal.scorer;
    if (goal.penalty) out += " (pen.)";
    if (goal.own_goal) out += " (o.g.)";
}

std::string with_competition_and_stage(std::string text, const MatchRecord& match) {
    for (const std::string_view part : {match.competition, match.stage}) {
        if (!part.empty()) text += ", " + std::string(part);
    }
    return text;
}

std::string match_name(const MatchRecord& match) {
    return std::string(match.team1) + " - " + std::string(match.team2);
}

std::string shootout_text(const MatchRecord& match) {
    // There is no text when either count is negative or the counts are equal. For example, 4 and 5
    // say that team2 won 5:4.
    if (match.shootout1 < 0 || match.shootout2 < 0 || match.shootout1 == match.shootout2) return {};
    const bool second = match.shootout2 > match.shootout1;
    const int won = second ? match.shootout2 : match.shootout1;
    const int lost = second ? match.shootout1 : match.shootout2;
    return say(Text::shootout_won, {second ? match.team2 : match.team1, score_text(won, lost)});
}

void note_fault(MatchRecord& match, SkipReason reason) {
    // Keeps the smallest reason, the one earliest in the enum, so the order of the calls does not
    // change the result.
    if (!match.skipped || reason < *match.skipped) match.skipped = reason;
}

void note_invalid(MatchRecord& match, TextStore& text, FaultField field, Found found,
                  std::string_view value, ValueKind kind) {
    note_fault(match, SkipReason::invalid_match);
    // Only the first fault is kept; later faults still mark the match invalid.
    if (match.fault.found != Found::nothing) return;
    // Kept, not named: most values a fault quotes stand once, and a set of them costs more.
    const std::string_view kept = text.keep(quoted_start(value));
    // An empty kept value stores a pointer to a literal rather than null.
    match.fault = {kept.empty() ? "" : kept.data(), static_cast<std::uint32_t>(kept.size()), field,
                   found, kind};
}

void note_unreadable_minute(MatchRecord& match, TextStore& text, FaultField field,
                            std::string_view value) {
    // The count stops at UINT16_MAX, and only the first unreadable value is kept.
    if (match.unreadable_minutes < UINT16_MAX) ++match.unreadable_minutes;
    if (match.unreadable_minute.found != Found::nothing) return;
    const std::string_view kept = text.name(value);
    match.unreadable_minute = {kept.empty() ? "" : kept.data(),
                               static_cast<std::uint32_t>(kept.size()), field, Found::value};
}

bool is_date(std::string_view text) {
    // Checks the digit-dash shape and a real calendar day, leap years included. For example,
    // 1900-02-29 fails because 1900 is divisible by 100 but not by 400, and 2000-02-29 passes.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    const int year =
        (text[0] - '0') * 1000 + (text[1] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
    const int month = (text[5] - '0') * 10 + (text[6] - '0');
    const int day = (text[8] - '0') * 10 + (text[9] - '0');
    if (month < 1 || month > 12 || day < 1) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    constexpr int days_in_month[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return day <= days_in_month[month - 1] + (month == 2 && leap);
}

void check_date_and_teams(MatchRecord& match, TextStore& text) {
    if (match.date.empty()) {
        note_invalid(match, text, FaultField::date, Found::missing);
    } else if (!is_date(match.date)) {
        note_invalid(match, text, FaultField::date, Found::value, match.date);
    }
    if (match.team1.empty()) note_invalid(match, text, FaultField::team1, Found::missing);
    if (match.team2.empty()) note_invalid(match, text, FaultField::team2, Found::missing);
    // Teams that are equal except for ASCII case count as the same team.
    if (!match.team1.empty() && same_ignoring_ascii_case(match.team1, match.team2)) {
        note_invalid(match, text, FaultField::team2, Found::same_team);
    }
}

std::optional<int> whole_number(std::string_view text) {
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects empty text, a leading "+" (which from_chars refuses), trailing text, overflow and
    // negative values. For example, "90" gives 90, while "45+2" and "-1" give nullopt.
    if (text.empty() || result.ec != std::errc{} || result.ptr != text.data() + text.size() ||
        value < 0) {
        return std::nullopt;
    }
    return value;
}

std::string score_text(int first, int second) {
    return std::to_string(first) + ":" + std::to_string(second);
}

void append_goal_codes(std::string& out, const MatchRecord& match) {
    // Writes '1' for a goal by the second team and '0' for a goal by the first.
    for (const Goal& goal : match.goals) out += goal.second_team ? '1' : '0';
}

std::string goal_codes(const MatchRecord& match) {
    std::string codes;
    codes.reserve(match.goals.size());
    append_goal_codes(codes, match);
    return codes;
}

void goals_from_score(MatchRecord& match, TextStore& text) {
    // When either side is above most_goals_from_score, the match is noted invalid and gets no
    // goals.
    if (match.score1 > most_goals_from_score || match.score2 > most_goals_from_score) {
        note_invalid(match, text, FaultField::score, Found::too_many_goals,
                     score_text(match.score1, match.score2));
        return;
    }
    Goal goal;
    // All home goals come first, then all away goals; for example, 2:1 gives home, home, away.
    // Apart from the side, the goals keep their default fields.
    match.goals.assign(static_cast<std::size_t>(match.score1), goal);
    goal.second_team = true;
    match.goals.resize(match.goals.size() + static_cast<std::size_t>(match.score2), goal);
}

bool same_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return upper(x) == upper(y); });
}

bool contains_ignoring_ascii_case(std::string_view text, std::string_view part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [](char x, char y) { return upper(x) == upper(y); }) != text.end();
}

std::string ascii_folded(std::string_view text) {
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), upper);
    return folded;
}

std::string_view trimmed_name(std::string_view name, std::string_view space) {
    const std::size_t first = name.find_first_not_of(space);
    // A name made only of space characters gives an empty view.
    if (first == name.npos) return {};
    return name.substr(first, name.find_last_not_of(space) - first + 1);
}

std::pair<int, int> goals_per_team(const std::vector<Goal>& goals) {
    std::pair<int, int> counts;
    // first counts team1's goals and second counts team2's.
    for (const Goal& goal : goals) (goal.second_team ? counts.second : counts.first) += 1;
    return counts;
}

}  // namespace napinavost::ranking
