#include "ranking/reading/openfootball.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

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

// What one match's fields say, before the reasons are weighed.
struct MatchFacts {
    bool has_score = false;
    bool has_lists = false;
    bool goal_without_time = false;
};

// The kind of a JSON value, as a fault names what a field held.
std::string_view kind_of(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return phrase(Text::kind_null);
        case json::value_t::boolean:
            return phrase(Text::kind_boolean);
        case json::value_t::string:
            return phrase(Text::kind_text);
        case json::value_t::array:
            return phrase(Text::kind_list);
        case json::value_t::object:
            return phrase(Text::kind_object);
        default:
            return phrase(Text::kind_number);
    }
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// "67", "90+4" or "120+1".
std::optional<GoalTime> minute_from_text(std::string_view text) {
    const std::size_t plus = text.find('+');
    const auto minute = whole_number(trimmed(text.substr(0, plus)));
    if (!minute) return std::nullopt;
    if (plus == std::string_view::npos) return GoalTime{*minute, 0};
    const auto offset = whole_number(trimmed(text.substr(plus + 1)));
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
void read_team(const json& match, const char* key, std::string_view& team, MatchRecord& record,
               TextStore& store) {
    const auto it = match.find(key);
    if (it == match.end()) return;
    if (it->is_string()) {
        team = store.name(it->get_ref<const std::string&>());
    } else if (const auto name = it->is_object() ? it->find("name") : it->end();
               it->is_object() && name != it->end() && name->is_string()) {
        team = store.name(name->get_ref<const std::string&>());
    } else {
        note_invalid(record, store, key,
                     it->is_object() ? phrase(Text::object_without_name) : kind_of(*it));
    }
}

// A flag that is absent counts as false; any value but true or false is a fault.
void read_flag(const json& goal, const std::string& list, const char* key, bool& flag,
               MatchRecord& record, TextStore& store) {
    const auto it = goal.find(key);
    if (it == goal.end() || it->is_null()) return;
    if (!it->is_boolean()) {
        note_invalid(record, store, list + "." + key, kind_of(*it));
        return;
    }
    flag = it->get<bool>();
}

void read_goal(const json& entry, const std::string& list, bool second_team, MatchFacts& facts,
               MatchRecord& record, TextStore& store, std::vector<TimedGoal>& goals) {
    if (!entry.is_object()) {
        note_invalid(record, store, list, say(Text::list_item, {kind_of(entry)}));
        return;
    }
    TimedGoal timed;
    timed.goal.second_team = second_team;
    if (const auto name = entry.find("name"); name != entry.end()) {
        if (name->is_string()) {
            timed.goal.scorer = store.name(name->get_ref<const std::string&>());
        } else if (!name->is_null()) {
            note_invalid(record, store, list + ".name", kind_of(*name));
        }
    }
    read_flag(entry, list, "penalty", timed.goal.penalty, record, store);
    read_flag(entry, list, "owngoal", timed.goal.own_goal, record, store);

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
        note_invalid(record, store, list + ".minute", kind_of(*minute));
    }
    // An offset counts only where the minute does not already carry one.
    if (const auto offset = entry.find("offset"); offset != entry.end() && !offset->is_null()) {
        const auto value = non_negative_integer(*offset);
        if (!value) {
            note_invalid(record, store, list + ".offset", offset->dump());
        } else if (time && !carries_added) {
            time->offset = *value;
        }
    }
    if (time && fits_goal_time(time->minute, time->offset)) {
        timed.time = *time;
        timed.goal.minute = static_cast<std::uint16_t>(time->minute);
        timed.goal.added = static_cast<std::uint16_t>(time->offset);
    } else {
        facts.goal_without_time = true;
    }
    goals.push_back(std::move(timed));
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
        note_invalid(record, store, "score", kind_of(*score));
        return;
    }
    // The goals' final score is after extra time where there was one.
    for (const char* key : {"ft", "et"}) {
        const auto part = score->find(key);
        if (part == score->end() || part->is_null()) continue;
        if (!read_pair(*part, record.score1, record.score2)) {
            note_invalid(record, store, std::string("score.") + key, part->dump());
            return;
        }
        facts.has_score = true;
        record.extra_time = key[0] == 'e' ? Told::yes : Told::no;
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
std::string_view read_stage(const json& match, std::string_view round_name, TextStore& store) {
    const std::string_view group = text_field(match, "group");
    std::string_view round = text_field(match, "round");
    if (round.empty()) round = round_name;
    if (group.empty() || round.empty()) return store.name(group.empty() ? round : group);
    return store.name(std::string(group) + ", " + std::string(round));
}

MatchRecord read_match(const json& match, Place place, std::string_view competition,
                       std::string_view round_name, TextStore& store) {
    MatchRecord record;
    record.place = place;
    record.competition = competition;
    MatchFacts facts;
    if (!match.is_object()) {
        note_invalid(record, store, phrase(Text::field_match), kind_of(match));
        return record;
    }
    record.stage = read_stage(match, round_name, store);

    read_team(match, "team1", record.team1, record, store);
    read_team(match, "team2", record.team2, record, store);
    const auto date = match.find("date");
    if (date != match.end() && date->is_string()) {
        record.date = store.keep(date->get_ref<const std::string&>());
    } else if (date != match.end()) {
        note_invalid(record, store, "date", kind_of(*date));
    }
    check_date_and_teams(record, store);

    read_score(match, record, facts, store);

    std::vector<TimedGoal> goals;
    int listed1 = 0, listed2 = 0;
    for (const char* key : {"goals1", "goals2"}) {
        const auto list = match.find(key);
        if (list == match.end() || list->is_null()) continue;
        facts.has_lists = true;
        if (!list->is_array()) {
            note_invalid(record, store, key, kind_of(*list));
            continue;
        }
        const bool second_team = key[5] == '2';
        const std::string list_name = key;
        for (const json& entry : *list) {
            read_goal(entry, list_name, second_team, facts, record, store, goals);
        }
        (second_team ? listed2 : listed1) = static_cast<int>(list->size());
    }

    if (!facts.has_score) note_fault(record, SkipReason::no_score);
    if (!facts.has_lists) {
        if (record.score1 > 0 && record.score2 > 0) {
            note_fault(record, SkipReason::no_goal_order);
        }
    } else if (listed1 != record.score1 || listed2 != record.score2) {
        note_fault(record, SkipReason::goals_do_not_match_score);
    }
    if (facts.goal_without_time) note_fault(record, SkipReason::goal_without_time);
    if (record.skipped) return record;
    if (!facts.has_lists) {
        goals_from_score(record, store);
        return record;
    }

    // The lists are grouped by scorer: put them in time order, team1 first at equal times.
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

// The library's own words for an error, without its label and position.
std::string error_detail(const char* what) {
    std::string_view text = what;
    if (const std::size_t label = text.find("] "); text.starts_with('[') && label != text.npos) {
        text.remove_prefix(label + 2);
    }
    if (const std::size_t colon = text.find(": ");
        text.starts_with("parse error") && colon != text.npos) {
        text.remove_prefix(colon + 2);
    }
    return std::string(text);
}

// Builds the document as the library's own parser does, but keeps where the
// first fault stood: the library throws a number too large for any type
// without its position.
struct JsonBuilder {
    struct Fault {
        std::size_t byte = 0;
        std::string detail;
    };

    explicit JsonBuilder(json& document) : dom(document, false) {}

    bool null() { return dom.null(); }
    bool boolean(bool value) { return dom.boolean(value); }
    bool number_integer(json::number_integer_t value) { return dom.number_integer(value); }
    bool number_unsigned(json::number_unsigned_t value) { return dom.number_unsigned(value); }
    bool number_float(json::number_float_t value, const std::string& text) {
        return dom.number_float(value, text);
    }
    bool string(std::string& value) { return dom.string(value); }
    bool binary(json::binary_t& value) { return dom.binary(value); }
    bool start_object(std::size_t size) { return dom.start_object(size); }
    bool key(std::string& name) { return dom.key(name); }
    bool end_object() { return dom.end_object(); }
    bool start_array(std::size_t size) { return dom.start_array(size); }
    bool end_array() { return dom.end_array(); }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) {
        // A number out of range is told where it starts; the parser stands at its end.
        const bool out_of_range = dynamic_cast<const json::out_of_range*>(&error) != nullptr;
        if (out_of_range && token.size() < position) position -= token.size() - 1;
        if (!this->error) this->error = Fault{position, error_detail(error.what())};
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<json> dom;
    std::optional<Fault> error;
};

}  // namespace

std::optional<std::string> read_openfootball(std::string_view text, const char* file,
                                             TextStore& store, std::vector<MatchRecord>& matches) {
    json document;
    JsonBuilder builder(document);
    try {
        json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const json::exception& error) {
        // The builder reports every fault it is told of; anything else has no position.
        return say(Text::invalid_json, {file, error_detail(error.what())});
    }
    if (builder.error) {
        return say(Text::invalid_json_at,
                   {file, line_and_column(text, builder.error->byte), builder.error->detail});
    }

    const std::string where = std::string(file);
    if (!document.is_object() || (!document.contains("matches") && !document.contains("rounds"))) {
        return say(Text::not_openfootball, {where});
    }
    std::string_view competition;
    if (const auto name = document.find("name"); name != document.end() && name->is_string()) {
        competition = store.name(name->get_ref<const std::string&>());
    }

    std::uint32_t number = 0;
    const auto read_list = [&](const json& list, std::string_view round_name) {
        for (const json& match : list) {
            matches.push_back(
                read_match(match, {file, 0, ++number}, competition, round_name, store));
        }
    };
    if (const auto list = document.find("matches"); list != document.end()) {
        if (!list->is_array()) return say(Text::matches_not_list, {where});
        read_list(*list, {});
    }
    if (const auto rounds = document.find("rounds"); rounds != document.end()) {
        if (!rounds->is_array()) return say(Text::rounds_not_list, {where});
        std::size_t round_number = 0;
        for (const json& round : *rounds) {
            ++round_number;
            const auto list = round.is_object() ? round.find("matches") : round.end();
            if (!round.is_object() || list == round.end() || !list->is_array()) {
                return say(Text::round_without_matches, {where, std::to_string(round_number)});
            }
            read_list(*list, text_field(round, "name"));
        }
    }
    return std::nullopt;
}

}  // namespace napinavost::ranking
