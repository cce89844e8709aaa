#include "ranking/reading/openfootball.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "ranking/reading/judge.hpp"
#include "ranking/text.hpp"
#include "ranking/texts.hpp"

namespace napinavost::ranking {

namespace {

using nlohmann::json;

// A goal's time as the sort sees it.
struct GoalTime {
    std::int64_t minute = 0;
    std::int64_t offset = 0;
};

struct TimedGoal {
    Goal goal;
    GoalTime time;
};

// The kind of a JSON value, as a fault names what a field held.
ValueKind kind_of(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return ValueKind::null;
        case json::value_t::boolean:
            return ValueKind::boolean;
        case json::value_t::string:
            return ValueKind::text;
        case json::value_t::array:
            return ValueKind::list;
        case json::value_t::object:
            return ValueKind::object;
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
        case json::value_t::binary:
        case json::value_t::discarded:
            return ValueKind::number;
    }
    return ValueKind::number;
}

// A field that held a value of the wrong kind.
void note_kind(MatchRecord& record, TextStore& store, FaultField field, const json& value) {
    note_invalid(record, store, field, Found::kind, {}, kind_of(value));
}

// The start of a value as JSON writes it, enough to quote: however long or
// deep the value, the writing stops once it holds more than a message shows.
void append_value_start(std::string& out, const json& value) {
    constexpr std::size_t enough = 4 * (quoted_width + 1);
    if (out.size() > enough) return;
    if (value.is_array() || value.is_object()) {
        out += value.is_array() ? '[' : '{';
        bool first = true;
        for (const auto& item : value.items()) {
            if (out.size() > enough) return;
            if (!first) out += ',';
            first = false;
            if (value.is_object()) out += json(item.key()).dump() + ":";
            append_value_start(out, item.value());
        }
        out += value.is_array() ? ']' : '}';
    } else if (value.is_string()) {
        out += json(std::string(quoted_start(value.get_ref<const std::string&>()))).dump();
    } else {
        out += value.dump();
    }
}

// A field whose value is of a kind or a form that does not fit.
void note_value(MatchRecord& record, TextStore& store, FaultField field, const json& value) {
    std::string start;
    append_value_start(start, value);
    note_invalid(record, store, field, Found::kind_and_value, start, kind_of(value));
}

// "67", "90+4" or "120+1".
std::optional<GoalTime> minute_from_text(std::string_view text) {
    const std::size_t plus = text.find('+');
    const auto minute = whole_number(trimmed_name(text.substr(0, plus), " \t"));
    if (!minute) return std::nullopt;
    if (plus == std::string_view::npos) return GoalTime{*minute, 0};
    const auto offset = whole_number(trimmed_name(text.substr(plus + 1), " \t"));
    if (!offset) return std::nullopt;
    return GoalTime{*minute, *offset};
}

std::optional<std::int64_t> non_negative_integer(const json& value) {
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            return static_cast<std::int64_t>(v);
        }
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v >= 0 && v <= std::numeric_limits<std::int32_t>::max()) return v;
    }
    return std::nullopt;
}

// A team is a name, or an object with a name and a code.
void read_team(const json& match, FaultField field, std::string_view& team, MatchRecord& record,
               TextStore& store) {
    const auto it = match.find(field == FaultField::team1 ? "team1" : "team2");
    if (it == match.end()) return;
    if (it->is_string()) {
        team = store.name(it->get_ref<const std::string&>());
    } else if (const auto name = it->is_object() ? it->find("name") : it->end();
               it->is_object() && name != it->end() && name->is_string()) {
        team = store.name(name->get_ref<const std::string&>());
    } else if (it->is_object()) {
        note_invalid(record, store, field, Found::object_without_name);
    } else {
        note_kind(record, store, field, *it);
    }
}

// One goal list's key and the fields a fault in it names.
struct GoalList {
    const char* key;
    bool second_team;
    FaultField list, name, penalty, owngoal, minute, offset;
};
constexpr GoalList goal_lists[] = {
    {"goals1", false, FaultField::goals1, FaultField::goals1_name, FaultField::goals1_penalty,
     FaultField::goals1_owngoal, FaultField::goals1_minute, FaultField::goals1_offset},
    {"goals2", true, FaultField::goals2, FaultField::goals2_name, FaultField::goals2_penalty,
     FaultField::goals2_owngoal, FaultField::goals2_minute, FaultField::goals2_offset},
};

// A flag that is absent counts as false; any value but true or false is a fault.
void read_flag(const json& goal, const char* key, FaultField field, bool& flag, MatchRecord& record,
               TextStore& store) {
    const auto it = goal.find(key);
    if (it == goal.end() || it->is_null()) return;
    if (!it->is_boolean()) {
        note_kind(record, store, field, *it);
        return;
    }
    flag = it->get<bool>();
}

// The goal's time as the entry gives it, or nothing where it gives none that fits.
std::optional<GoalTime> read_goal_time(const json& entry, const GoalList& list, MatchRecord& record,
                                       TextStore& store) {
    std::optional<GoalTime> time;
    bool carries_added = false;
    const auto minute = entry.find("minute");
    if (minute == entry.end() || minute->is_null()) {
        time = std::nullopt;
    } else if (minute->is_string()) {
        const std::string& text = minute->get_ref<const std::string&>();
        time = minute_from_text(text);
        carries_added = text.find('+') != std::string::npos;
    } else if (minute->is_number_integer()) {
        if (const auto value = non_negative_integer(*minute)) {
            time = GoalTime{*value, 0};
        }
    } else {
        note_kind(record, store, list.minute, *minute);
    }
    // An offset counts only where the minute does not already carry one.
    if (const auto offset = entry.find("offset"); offset != entry.end() && !offset->is_null()) {
        const auto value = non_negative_integer(*offset);
        if (!value) {
            note_value(record, store, list.offset, *offset);
        } else if (time && !carries_added) {
            time->offset = *value;
        }
    }
    if (time && (!playable_minute(time->minute) || !fits_goal_time(time->minute, time->offset))) {
        time.reset();
    }
    // A minute given as text or a number that is no minute of a match is told, not lost.
    const bool given =
        minute != entry.end() && (minute->is_string() || minute->is_number_integer());
    if (!time && given) {
        note_unreadable_minute(
            record, store, list.minute,
            minute->is_string() ? minute->get_ref<const std::string&>() : minute->dump());
    }
    return time;
}

void read_goal(const json& entry, const GoalList& list, MatchFacts& facts, MatchRecord& record,
               TextStore& store, std::vector<TimedGoal>& goals) {
    if (!entry.is_object()) {
        note_invalid(record, store, list.list, Found::list_item, {}, kind_of(entry));
        return;
    }
    TimedGoal timed;
    timed.goal.second_team = list.second_team;
    if (const auto name = entry.find("name"); name != entry.end()) {
        if (name->is_string()) {
            timed.goal.scorer = store.name(name->get_ref<const std::string&>());
        } else if (!name->is_null()) {
            note_kind(record, store, list.name, *name);
        }
    }
    read_flag(entry, "penalty", list.penalty, timed.goal.penalty, record, store);
    read_flag(entry, "owngoal", list.owngoal, timed.goal.own_goal, record, store);
    if (const auto time = read_goal_time(entry, list, record, store)) {
        timed.time = *time;
        timed.goal.minute = static_cast<std::uint16_t>(time->minute);
        timed.goal.added = static_cast<std::uint16_t>(time->offset);
    } else {
        facts.goal_without_time = true;
    }
    goals.push_back(std::move(timed));
}

// Both goal lists, where the match has them.
std::vector<TimedGoal> read_goal_lists(const json& match, MatchFacts& facts, MatchRecord& record,
                                       TextStore& store) {
    std::vector<TimedGoal> goals;
    for (const GoalList& goal_list : goal_lists) {
        const auto list = match.find(goal_list.key);
        if (list == match.end() || list->is_null()) continue;
        facts.has_lists = true;
        if (!list->is_array()) {
            note_kind(record, store, goal_list.list, *list);
            continue;
        }
        for (const json& entry : *list) read_goal(entry, goal_list, facts, record, store, goals);
        (goal_list.second_team ? facts.listed2 : facts.listed1) = static_cast<int>(list->size());
    }
    return goals;
}

// A score such as [6, 2]; false for anything else.
bool read_pair(const json& value, int& first, int& second) {
    if (!value.is_array() || value.size() != 2) return false;
    const auto a = non_negative_integer(value[0]);
    const auto b = non_negative_integer(value[1]);
    if (!a || !b) return false;
    first = static_cast<int>(*a);
    second = static_cast<int>(*b);
    return true;
}

void read_score(const json& match, MatchRecord& record, MatchFacts& facts, TextStore& store) {
    const auto score = match.find("score");
    if (score == match.end() || score->is_null()) return;
    if (!score->is_object()) {
        note_kind(record, store, FaultField::score, *score);
        return;
    }
    // The goals' final score is after extra time where there was one.
    for (const auto& [key, field] :
         {std::pair{"ft", FaultField::score_ft}, std::pair{"et", FaultField::score_et}}) {
        const auto part = score->find(key);
        if (part == score->end() || part->is_null()) continue;
        if (!read_pair(*part, record.score1, record.score2)) {
            note_value(record, store, field, *part);
            return;
        }
        facts.has_score = true;
        record.extra_time = field == FaultField::score_et ? Told::yes : Told::no;
    }
    // The shoot-out is told, not rated: one that is not a pair of scores is left untold.
    const auto shootout = score->find("p");
    int first = 0, second = 0;
    if (shootout == score->end() || !read_pair(*shootout, first, second) || first > INT16_MAX ||
        second > INT16_MAX) {
        return;
    }
    record.shootout1 = static_cast<std::int16_t>(first);
    record.shootout2 = static_cast<std::int16_t>(second);
}

// A text field of the match, or nothing: a round's name is no reason to skip a match.
std::string_view text_field(const json& match, const char* key) {
    const auto it = match.find(key);
    return it != match.end() && it->is_string()
               ? std::string_view(it->get_ref<const std::string&>())
               : std::string_view();
}

// "Group B, Matchday 2": the group, then the round, as far as given.
std::string_view stage_text(std::string_view group, std::string_view round, TextStore& store) {
    if (group.empty() || round.empty()) return store.name(group.empty() ? round : group);
    return store.name(std::string(group) + ", " + std::string(round));
}

void read_date(const json& match, MatchRecord& record, TextStore& store) {
    const auto date = match.find("date");
    if (date != match.end() && date->is_string()) {
        record.date = store.keep(date->get_ref<const std::string&>());
    } else if (date != match.end()) {
        note_kind(record, store, FaultField::date, *date);
    }
}

// The lists are grouped by scorer: the goals in time order, team1 first at
// equal times, and uncertain where the teams scored at one time.
void put_in_time_order(std::vector<TimedGoal>& goals, MatchRecord& record) {
    std::stable_sort(goals.begin(), goals.end(), [](const TimedGoal& a, const TimedGoal& b) {
        return std::tie(a.time.minute, a.time.offset) < std::tie(b.time.minute, b.time.offset);
    });
    for (std::size_t i = 0; i < goals.size(); ++i) {
        if (i > 0 && goals[i].time.minute == goals[i - 1].time.minute &&
            goals[i].time.offset == goals[i - 1].time.offset &&
            goals[i].goal.second_team != goals[i - 1].goal.second_team) {
            record.uncertain = true;
        }
        record.goals.push_back(std::move(goals[i].goal));
    }
}

// A match without its competition and, where the match names no round of
// its own, without the round's name: its file may give them after it.
MatchRecord read_match(const json& match, Place place, TextStore& store) {
    MatchRecord record;
    record.place = place;
    if (!match.is_object()) {
        note_kind(record, store, FaultField::match, match);
        return record;
    }
    record.stage = stage_text(text_field(match, "group"), text_field(match, "round"), store);
    read_team(match, FaultField::team1, record.team1, record, store);
    read_team(match, FaultField::team2, record.team2, record, store);
    read_date(match, record, store);
    check_date_and_teams(record, store);
    MatchFacts facts;
    read_score(match, record, facts, store);
    std::vector<TimedGoal> goals = read_goal_lists(match, facts, record, store);
    judge_match(record, facts, store);
    if (!record.skipped && facts.has_lists) put_in_time_order(goals, record);
    return record;
}

std::string line_and_column(std::string_view text, std::size_t byte) {
    // `byte` counts from 1 and may stand one past the end, as the parser reports it.
    std::size_t line = 1, line_start = 0;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            line_start = i + 1;
        }
    }
    const std::size_t column = byte > line_start ? byte - line_start : 1;
    return std::to_string(line) + ":" + std::to_string(column);
}

// The library's own words for an error, without its label and position, and
// with the input it last read cut as every quote of input is.
std::string error_detail(const char* what) {
    std::string_view text = what;
    if (const std::size_t label = text.find("] "); text.starts_with('[') && label != text.npos) {
        text.remove_prefix(label + 2);
    }
    if (const std::size_t colon = text.find(": ");
        text.starts_with("parse error") && colon != text.npos) {
        text.remove_prefix(colon + 2);
    }
    constexpr std::string_view last_read = "last read: '";
    const std::size_t read = text.find(last_read);
    if (read == text.npos) return std::string(text);
    // The input read ends at the last quote, or before what was expected instead.
    const std::size_t from = read + last_read.size();
    std::size_t end = text.rfind("'; expected ");
    if (end == text.npos || end < from) end = text.rfind('\'');
    if (end < from) end = text.size();
    return std::string(text.substr(0, from)) + quoted(text.substr(from, end - from)) +
           shortened(text.substr(end), 2 * quoted_width);
}

// Where the nesting first goes deeper than `deepest`, counting bytes from 1:
// the parser has accepted the text up to there.
std::size_t too_deep_at(std::string_view text, std::size_t deepest) {
    std::size_t depth = 0;
    bool in_string = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (in_string) {
            if (c == '\\') ++at;
            if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) return at + 1;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

// Whether two invalid records tell the same but for their number in the file.
bool same_but_number(const MatchRecord& a, const MatchRecord& b) {
    const auto fault = [](const Fault& f) {
        return std::tuple(std::string_view(f.value, f.value_size), f.field, f.found, f.kind);
    };
    const auto fields = [&](const MatchRecord& m) {
        return std::tuple(m.place.file, m.place.line, m.goal_rows_file, m.date, m.team1, m.team2,
                          m.name1, m.name2, m.competition, m.stage, fault(m.fault),
                          fault(m.unreadable_minute), m.score1, m.score2, m.goal_rows_line,
                          m.shootout1, m.shootout2, m.input, m.extra_time, m.neutral, m.skipped);
    };
    return a.goals.empty() && b.goals.empty() && fields(a) == fields(b);
}

// The fields an invalid record's kind is found by: its text is what tells kinds apart.
std::uint64_t kind_hash(const MatchRecord& m) {
    std::uint64_t hash = text_hash(m.date);
    for (const std::string_view text :
         {m.team1, m.team2, m.stage, std::string_view(m.fault.value, m.fault.value_size)}) {
        hash = text_hash(text, hash * 31 + text.size());
    }
    return hash * 31 + static_cast<std::uint64_t>(m.fault.field) * 8 +
           static_cast<std::uint64_t>(m.fault.found);
}

struct KindHash {
    const InvalidRecords* invalid = nullptr;
    std::uint64_t operator()(const MatchRecord& record) const { return kind_hash(record); }
    std::uint64_t operator()(std::uint32_t kind) const {
        return kind_hash(kind_record(*invalid, kind));
    }
};
struct KindEqual {
    const InvalidRecords* invalid = nullptr;
    const MatchRecord& record(const MatchRecord& record) const { return record; }
    MatchRecord record(std::uint32_t kind) const { return kind_record(*invalid, kind); }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
        return same_but_number(record(a), record(b));
    }
};

// Reads the document one match at a time, as the parser reaches it: only the
// match at hand stands as a JSON value, never the whole document. Keeps where
// the first fault stood: the library throws a number too large for any type
// without its position.
struct MatchStream {
    struct Fault {
        std::size_t byte = 0;
        std::string detail;
    };
    // What an open object or list is to the reader.
    enum class Frame : std::uint8_t { top, matches, rounds, round, round_matches, other };

    MatchStream(const char* file, TextStore& store, std::vector<MatchRecord>& matches,
                InvalidRecords* invalid)
        : file(file),
          store(store),
          matches(matches),
          first(matches.size()),
          invalid(invalid),
          first_invalid(invalid ? invalid->records.size() : 0),
          first_kind(invalid ? invalid->kinds.size() : 0),
          kinds(0, KindHash{invalid}, KindEqual{invalid}) {}

    const char* file;
    TextStore& store;
    std::vector<MatchRecord>& matches;  // the "matches" list's records are read into it
    std::size_t first;                  // where this file's records start
    // Where invalid records go, if anywhere but among the others, and where this file's start.
    InvalidRecords* invalid;
    std::size_t first_invalid;
    std::size_t first_kind;
    FlatSet<std::uint32_t, KindHash, KindEqual> kinds;
    std::vector<MatchRecord> in_rounds;
    std::vector<InvalidRecord> invalid_in_rounds;    // `before` counts in `in_rounds`
    std::vector<std::size_t> without_round;          // records of the round at hand that name none
    std::vector<std::size_t> invalid_without_round;  // the same in `invalid_in_rounds`
    std::vector<Frame> frames;
    std::string last_key;  // the last key of the object at hand
    std::string_view competition;
    std::string_view round_name;
    std::size_t round_first = 0;
    std::size_t round_first_invalid = 0;
    std::size_t round_number = 0;
    bool top_is_object = false;
    bool has_list_key = false;
    bool matches_not_list = false;
    bool round_has_list = false;
    std::size_t round_fault = 0;  // the first round without a list of matches
    // The match being read, and how deep the parser stands inside it.
    json match;
    std::optional<nlohmann::detail::json_sax_dom_parser<json>> builder;
    std::size_t match_depth = 0;
    bool too_deep = false;
    std::optional<Fault> error;

    // Where the next value goes, by the list or object it stands in.
    Frame place_of_value(bool object, bool container) {
        if (frames.empty()) {
            top_is_object = object;
            return object ? Frame::top : Frame::other;
        }
        switch (frames.back()) {
            case Frame::top:
                if (last_key == "name") competition = {};
                if (last_key == "matches" || last_key == "rounds") has_list_key = true;
                if (last_key == "matches") {
                    matches.resize(first);
                    if (invalid) invalid->records.resize(first_invalid);
                    matches_not_list = object || !container;
                    return matches_not_list ? Frame::other : Frame::matches;
                }
                if (last_key == "rounds") {
                    in_rounds.clear();
                    invalid_in_rounds.clear();
                    round_number = 0;
                    round_fault = 0;
                    if (!object && container) return Frame::rounds;
                    round_fault = std::numeric_limits<std::size_t>::max();
                }
                return Frame::other;
            case Frame::rounds:
                ++round_number;
                if (object) {
                    round_first = in_rounds.size();
                    round_first_invalid = invalid_in_rounds.size();
                    round_name = {};
                    round_has_list = false;
                    without_round.clear();
                    invalid_without_round.clear();
                    return Frame::round;
                }
                if (round_fault == 0) round_fault = round_number;
                return Frame::other;
            case Frame::round:
                if (last_key == "name") round_name = {};
                if (last_key != "matches") return Frame::other;
                in_rounds.resize(round_first);
                invalid_in_rounds.resize(round_first_invalid);
                without_round.clear();
                invalid_without_round.clear();
                round_has_list = !object && container;
                return round_has_list ? Frame::round_matches : Frame::other;
            case Frame::matches:
            case Frame::round_matches:
            case Frame::other:
                return Frame::other;
        }
        return Frame::other;
    }

    // A match: in a list of matches, a value of any kind.
    bool in_match_list() const {
        return !frames.empty() &&
               (frames.back() == Frame::matches || frames.back() == Frame::round_matches);
    }

    // The records of this file's "matches" list so far.
    std::size_t listed() const {
        return matches.size() - first + (invalid ? invalid->records.size() - first_invalid : 0);
    }

    // The kind of an invalid record that tells no more than its fault and
    // its text, or nothing for one that keeps a record of its own.
    std::optional<std::uint32_t> kind_of_invalid(MatchRecord& record) {
        if (!invalid || !record.goals.empty() || record.unreadable_minutes > 0) return std::nullopt;
        record.place.match = 0;
        if (const auto found = kinds.find(record)) return *found;
        const std::uint32_t kind = add_kind(*invalid, record);
        kinds.insert(kind);
        return kind;
    }

    void add_match(const json& value) {
        const bool in_list = frames.back() == Frame::matches;
        const auto number = in_list ? static_cast<std::uint32_t>(listed() + 1) : 0;
        MatchRecord record = read_match(value, {file, 0, number}, store);
        const bool takes_round =
            !in_list && value.is_object() && text_field(value, "round").empty();
        if (record.skipped == SkipReason::invalid_match) {
            if (const auto kind = kind_of_invalid(record)) {
                if (in_list) {
                    invalid->records.push_back(
                        {static_cast<std::uint32_t>(matches.size()), number, *kind});
                    return;
                }
                if (takes_round) invalid_without_round.push_back(invalid_in_rounds.size());
                invalid_in_rounds.push_back(
                    {static_cast<std::uint32_t>(in_rounds.size()), number, *kind});
                return;
            }
        }
        if (in_list) {
            matches.push_back(std::move(record));
            return;
        }
        in_rounds.push_back(std::move(record));
        if (takes_round) without_round.push_back(in_rounds.size() - 1);
    }

    // A value that is no list or object, outside a match.
    bool scalar(const json& value) {
        if (in_match_list()) {
            add_match(value);
            return true;
        }
        place_of_value(false, false);
        if (frames.empty() || last_key != "name") return true;
        const std::string_view name = value.is_string()
                                          ? std::string_view(value.get_ref<const std::string&>())
                                          : std::string_view();
        if (frames.back() == Frame::top) competition = name.empty() ? name : store.name(name);
        if (frames.back() == Frame::round) round_name = name.empty() ? name : store.name(name);
        return true;
    }

    bool open(bool object, std::size_t size) {
        if (frames.size() + match_depth >= deepest_nesting) {
            too_deep = true;
            return false;
        }
        if (builder) {
            ++match_depth;
            return object ? builder->start_object(size) : builder->start_array(size);
        }
        if (in_match_list()) {
            match = json();
            builder.emplace(match, false);
            match_depth = 1;
            return object ? builder->start_object(size) : builder->start_array(size);
        }
        frames.push_back(place_of_value(object, true));
        return true;
    }

    bool close(bool object) {
        if (builder) {
            const bool ok = object ? builder->end_object() : builder->end_array();
            if (--match_depth == 0) {
                builder.reset();
                add_match(match);
                match = json();
            }
            return ok;
        }
        const Frame closed = frames.back();
        frames.pop_back();
        if (closed == Frame::round) end_round();
        return true;
    }

    // A round's name may follow its matches: the matches that name no round
    // of their own get it once the round is read.
    void end_round() {
        if (!round_has_list && round_fault == 0) round_fault = round_number;
        for (const std::size_t at : without_round) {
            MatchRecord& record = in_rounds[at];
            record.stage = stage_text(record.stage, round_name, store);
        }
        without_round.clear();
        // An invalid record kept in short takes the kind that names the round.
        std::unordered_map<std::uint32_t, std::uint32_t> renamed;
        for (const std::size_t at : invalid_without_round) {
            std::uint32_t& kind = invalid_in_rounds[at].kind;
            const auto [same, added] = renamed.try_emplace(kind, 0);
            if (added) {
                MatchRecord named = kind_record(*invalid, kind);
                named.stage = stage_text(named.stage, round_name, store);
                same->second = *kind_of_invalid(named);
            }
            kind = same->second;
        }
        invalid_without_round.clear();
    }

    bool null() { return builder ? builder->null() : scalar(nullptr); }
    bool boolean(bool v) { return builder ? builder->boolean(v) : scalar(v); }
    bool number_integer(json::number_integer_t v) {
        return builder ? builder->number_integer(v) : scalar(v);
    }
    bool number_unsigned(json::number_unsigned_t v) {
        return builder ? builder->number_unsigned(v) : scalar(v);
    }
    bool number_float(json::number_float_t v, const std::string& text) {
        return builder ? builder->number_float(v, text) : scalar(v);
    }
    bool string(std::string& v) { return builder ? builder->string(v) : scalar(std::move(v)); }
    bool binary(json::binary_t& v) { return builder ? builder->binary(v) : scalar(v); }
    bool start_object(std::size_t size) { return open(true, size); }
    bool key(std::string& name) {
        if (builder) return builder->key(name);
        last_key = name;
        return true;
    }
    bool end_object() { return close(true); }
    bool start_array(std::size_t size) { return open(false, size); }
    bool end_array() { return close(false); }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) {
        // A number out of range is told where it starts; the parser stands at its end.
        const bool out_of_range = dynamic_cast<const json::out_of_range*>(&error) != nullptr;
        if (out_of_range && token.size() < position) position -= token.size() - 1;
        if (!this->error) this->error = Fault{position, error_detail(error.what())};
        return false;
    }

    // The records in the order the document's keys sort, "matches" before
    // "rounds", numbered in that order, with the competition the file names.
    void finish() {
        auto number = static_cast<std::uint32_t>(listed());
        std::size_t next = 0;
        for (std::size_t i = 0; i <= in_rounds.size(); ++i) {
            for (; next < invalid_in_rounds.size() && invalid_in_rounds[next].before <= i; ++next) {
                const InvalidRecord& record = invalid_in_rounds[next];
                invalid->records.push_back(
                    {static_cast<std::uint32_t>(matches.size()), ++number, record.kind});
            }
            if (i == in_rounds.size()) break;
            in_rounds[i].place.match = ++number;
            matches.push_back(std::move(in_rounds[i]));
        }
        for (std::size_t i = first; i < matches.size(); ++i) matches[i].competition = competition;
        if (invalid) drop_unused_kinds(*invalid, first_kind, first_invalid);
        if (invalid && !competition.empty()) {
            change_kinds(*invalid, first_kind,
                         [&](MatchRecord& kind) { kind.competition = competition; });
        }
    }
};

}  // namespace

std::optional<std::string> read_openfootball(std::string_view text, const char* file,
                                             TextStore& store, std::vector<MatchRecord>& matches,
                                             InvalidRecords* invalid) {
    MatchStream stream(file, store, matches, invalid);
    const std::string where = file_name(file);
    const auto failed = [&](std::optional<std::string> error) {
        matches.resize(stream.first);
        if (invalid) {
            invalid->records.resize(stream.first_invalid);
            drop_kinds(*invalid, stream.first_kind);
        }
        return error;
    };
    try {
        json::sax_parse(text.begin(), text.end(), &stream);
    } catch (const json::exception& error) {
        // The stream reports every fault it is told of; anything else has no position.
        return failed(say(Text::invalid_json, {where, error_detail(error.what())}));
    }
    if (stream.too_deep) {
        return failed(say(Text::nested_too_deep,
                          {where, line_and_column(text, too_deep_at(text, deepest_nesting)),
                           std::to_string(deepest_nesting)}));
    }
    if (stream.error) {
        return failed(say(Text::invalid_json_at, {where, line_and_column(text, stream.error->byte),
                                                  stream.error->detail}));
    }
    if (!stream.top_is_object || !stream.has_list_key) {
        return failed(say(Text::not_openfootball, {where}));
    }
    if (stream.matches_not_list) return failed(say(Text::matches_not_list, {where}));
    if (stream.round_fault == std::numeric_limits<std::size_t>::max()) {
        return failed(say(Text::rounds_not_list, {where}));
    }
    if (stream.round_fault != 0) {
        return failed(
            say(Text::round_without_matches, {where, std::to_string(stream.round_fault)}));
    }
    stream.finish();
    return std::nullopt;
}

Recognised recognise_openfootball(std::string_view start) {
    constexpr std::string_view space = " \t\r\n";
    const std::size_t first = start.find_first_not_of(space);
    if (first == std::string_view::npos || (start[first] != '{' && start[first] != '[')) {
        return Recognised::no;
    }
    // A key is a name in quotes that a colon follows.
    for (const std::string_view key : {"\"matches\"", "\"rounds\""}) {
        for (std::size_t at = start.find(key); at != std::string_view::npos;
             at = start.find(key, at + 1)) {
            const std::size_t next = start.find_first_not_of(space, at + key.size());
            if (next != std::string_view::npos && start[next] == ':') return Recognised::yes;
        }
    }
    // A start that is no JSON document of its own is broken or cut short: the
    // reader tells which, and where.
    return json::accept(start) ? Recognised::other_layout : Recognised::yes;
}

std::optional<std::string> read_openfootball_file(BlockReader& source, std::string start,
                                                  const char* file, Reading& reading) {
    if (auto error = read_rest(source, start)) return error;
    return read_openfootball(start, file, reading.text, reading.matches, reading.invalid);
}

}  // namespace napinavost::ranking
