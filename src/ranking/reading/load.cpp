#include "ranking/reading/load.hpp"

#include <algorithm>
#include <tuple>
#include <utility>

#include "ranking/files.hpp"
#include "ranking/reading/international.hpp"
#include "ranking/reading/match_keys.hpp"
#include "ranking/reading/openfootball.hpp"
#include "ranking/texts.hpp"

namespace napinavost::ranking {

namespace {

// Every format the loader reads: a new one is its file pair and a line here.
const Format format_list[] = {
    {"openfootball", InputKind::matches, recognise_openfootball, read_openfootball_file,
     Text::not_openfootball},
    {"results", InputKind::results, recognise_results, read_results_file, Text::results_as_matches},
    {"goalscorers", InputKind::matches, recognise_goalscorers, read_goalscorers_file,
     Text::unknown_layout},
};

// A first guess at how many records a file of this many bytes holds, high
// rather than low: memory only reserved is never touched.
std::size_t records_in(std::size_t bytes) { return std::min<std::size_t>(bytes / 32, 1 << 22); }

// The format of a match file is the first one its content shows. An input
// given as results is read as results: its reader names a column it lacks.
std::pair<const Format*, Recognised> format_of(const Input& input, std::string_view start) {
    for (const Format& format : format_list) {
        if (input.kind == InputKind::results) {
            if (format.kind == InputKind::results) return {&format, Recognised::yes};
        } else if (const Recognised recognised = format.recognise(start);
                   recognised != Recognised::no) {
            return {&format, recognised};
        }
    }
    return {nullptr, Recognised::no};
}

std::optional<std::string> read_input(const Input& input, Reading& reading) {
    BlockReader source;
    if (auto error = open_blocks(input.path, source)) return error;
    std::string start;
    if (auto error = read_block(source, start)) return error;
    if (start.starts_with("\xEF\xBB\xBF")) start.erase(0, 3);
    const char* name = input.path.c_str();
    const auto [format, recognised] = format_of(input, start);
    if (!format) return say(Text::unknown_layout, {file_name(name)});
    if (recognised != Recognised::yes || format->kind != input.kind) {
        return say(format->refused, {file_name(name)});
    }
    std::vector<MatchRecord>& matches = reading.matches;
    matches.reserve(matches.size() + records_in(start.size() + bytes_left(source)));
    return format->read(source, std::move(start), name, reading);
}

// Whether a record of a match writes its teams the other way round than the one that stands.
bool turned_round(const MatchRecord& stands, const MatchRecord& other) {
    return !same_ignoring_ascii_case(team_of(stands, false), team_of(other, false));
}

// Whether two records of one match tell the same match: the same score and
// the same goal order, the second record turned round where it must be.
bool agree(const MatchRecord& a, const MatchRecord& b) {
    const bool turned = turned_round(a, b);
    const int b1 = turned ? b.score2 : b.score1;
    const int b2 = turned ? b.score1 : b.score2;
    if (a.score1 != b1 || a.score2 != b2 || a.goals.size() != b.goals.size()) return false;
    for (std::size_t i = 0; i < a.goals.size(); ++i) {
        if (a.goals[i].second_team != (b.goals[i].second_team != turned)) return false;
    }
    return true;
}

// What the standing record does not tell and a merged one does: a World Cup
// file names the round, the results the neutral ground.
void fill_in_untold(MatchRecord& stands, const MatchRecord& merged) {
    if (stands.competition.empty()) stands.competition = merged.competition;
    if (stands.stage.empty()) stands.stage = merged.stage;
    if (stands.extra_time == Told::unknown) stands.extra_time = merged.extra_time;
    if (stands.neutral == Told::unknown) stands.neutral = merged.neutral;
    if (stands.shootout1 < 0) {
        const bool turned = turned_round(stands, merged);
        stands.shootout1 = turned ? merged.shootout2 : merged.shootout1;
        stands.shootout2 = turned ? merged.shootout1 : merged.shootout2;
    }
}

void name_match(MatchRecord& match, const TeamNames& names) {
    match.name1 = team_name(names, match.team1, match.date);
    match.name2 = team_name(names, match.team2, match.date);
}

}  // namespace

std::optional<std::string> load_matches(std::span<const Input> inputs, TextStore& text,
                                        std::vector<MatchRecord>& matches, const TeamNames& names,
                                        InvalidRecords* invalid) {
    matches.clear();
    if (invalid) *invalid = {};
    Reading reading{text, matches, {}, invalid};
    // Goal rows first: the results rows give them their scores as they are read.
    for (const InputKind kind : {InputKind::matches, InputKind::results}) {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            if (inputs[i].kind != kind) continue;
            const std::size_t first = matches.size();
            const std::size_t first_kind = invalid ? invalid->kinds.size() : 0;
            if (auto error = read_input(inputs[i], reading)) return error;
            // Records a results row joined keep the input of their goal rows.
            for (std::size_t m = first; m < matches.size(); ++m) {
                matches[m].input = static_cast<std::uint16_t>(i);
            }
            if (invalid) {
                change_kinds(*invalid, first_kind, [&](MatchRecord& record) {
                    record.input = static_cast<std::uint16_t>(i);
                });
            }
        }
    }
    name_teams(matches, names);
    if (invalid) {
        change_kinds(*invalid, 0, [&](MatchRecord& match) { name_match(match, names); });
    }
    merge_duplicates(matches);
    return std::nullopt;
}

void name_teams(std::vector<MatchRecord>& matches, const TeamNames& names) {
    for (MatchRecord& match : matches) name_match(match, names);
}

bool merged_turned_round(const std::vector<MatchRecord>& matches, std::size_t position) {
    const MatchRecord& match = matches[position];
    return match.merged && turned_round(matches[match.same_as], match);
}

bool merged_under_other_names(const std::vector<MatchRecord>& matches, std::size_t position) {
    const MatchRecord& match = matches[position];
    if (!match.merged) return false;
    const MatchRecord& stands = matches[match.same_as];
    const bool turned = turned_round(stands, match);
    const auto written = [](const MatchRecord& record, bool second) {
        return trimmed_name(second ? record.team2 : record.team1);
    };
    return !same_ignoring_ascii_case(written(stands, false), written(match, turned)) ||
           !same_ignoring_ascii_case(written(stands, true), written(match, !turned));
}

void merge_duplicates(std::vector<MatchRecord>& matches) {
    // The record of the input given first stands, in command-line order.
    const auto given_earlier = [&](std::size_t a, std::size_t b) {
        return std::tie(matches[a].input, a) < std::tie(matches[b].input, b);
    };
    const auto rated = std::count_if(matches.begin(), matches.end(),
                                     [](const MatchRecord& match) { return !match.skipped; });
    SameMatchTable standing = same_match_table(matches, static_cast<std::size_t>(rated));
    for (std::size_t i = 0; i < matches.size(); ++i) {
        MatchRecord& match = matches[i];
        if (match.skipped) continue;
        const auto [found, added] = standing.insert(static_cast<std::uint32_t>(i));
        if (added) continue;
        MatchRecord& first = matches[*found];
        if (first.skipped == SkipReason::sources_disagree || !agree(first, match)) {
            first.skipped = SkipReason::sources_disagree;
            match.skipped = SkipReason::sources_disagree;
        } else if (given_earlier(i, *found)) {
            first.merged = true;
            *found = static_cast<std::uint32_t>(i);
        } else {
            match.merged = true;
        }
    }
    // Every record of a match read more than once names the one that stands;
    // where they disagree, each skipped record can tell the others' places.
    for (MatchRecord& match : matches) {
        if (!match.merged && match.skipped != SkipReason::sources_disagree) continue;
        const std::uint32_t stands = *standing.find(same_match_of(match));
        match.same_as = stands;
        if (match.merged && matches[stands].skipped == SkipReason::sources_disagree) {
            match.merged = false;
            match.skipped = SkipReason::sources_disagree;
        } else if (match.merged) {
            fill_in_untold(matches[stands], match);
        }
    }
}

}  // namespace napinavost::ranking
