#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ranking/match_record.hpp"
#include "ranking/rating/chances.hpp"
#include "ranking/rating/strength.hpp"
#include "ranking/reading/team_names.hpp"
#include "ranking/texts.hpp"
#include "suspense/index_text.hpp"
#include "suspense/suspense_index.hpp"

namespace napinavost::ranking {

// Which matches take part; empty fields select everything.
struct Filters {
    std::vector<std::string> teams;  // exact names with ASCII case ignored: one of them played
    bool head_to_head = false;       // both teams are among `teams`
    // Any of them names the competition: contained in it, or "=NAME" the
    // whole name; ASCII case and the spaces around them ignored.
    std::vector<std::string> competitions;
    std::vector<std::string> not_competitions;  // contained in none of these
    std::string from;                           // a calendar date YYYY-MM-DD, inclusive
    std::string to;                             // a calendar date YYYY-MM-DD, inclusive
    // These two judge the goals of matches that can be rated; a skipped
    // match stays counted as skipped.
    std::size_t min_goals = 0;
    bool exact_only = false;
};

bool passes(const MatchRecord& match, const Filters& filters);

// The filters with each team by the name the table gives it, whatever its dates.
Filters with_team_names(Filters filters, const TeamNames& names);
// Whether the filters' competitions take a match of this competition.
bool chosen_competition(std::string_view competition, const Filters& filters);

// Whether one of the filter's teams is this team.
bool named_team(std::string_view team, const Filters& filters);

// The suspense index of the match's goals, by the suspense index library.
float match_index(const MatchRecord& match);
// The same with an index of the caller's, so that many matches share its memory.
float match_index(const MatchRecord& match, SuspenseIndex& suspense);

// What a ranking orders by: the suspense index, or a measure of how the
// chances moved (see Measures). Each has its row in `key_rows` below.
enum class RankKey : std::uint8_t { index, suspense, surprise, comeback, upset, count };

struct RatedMatch {
    std::uint32_t match = 0;  // position in the matches that were ranked
    float index = 0;
    double key = 0;           // the value ranked by
    int rank = 0;             // 1 + the number of matches with a greater key
    std::uint32_t goals = 0;  // the first tie-breakers, at hand without the record
    std::uint32_t date = 0;   // YYYYMMDD
    Measures measures;
    // The teams' ratings where the strength model rated the match.
    std::optional<Ratings> ratings;

    // The rates the chances were worked out with.
    Rates rates() const { return ratings ? scoring_rates(*ratings) : equal_rates; }
    Model model() const { return ratings ? Model::strength : Model::equal; }
    // The index as the console program writes it.
    IndexText text() const { return index_text(index); }
};

// A measure only where every goal's minute is known.
constexpr std::optional<double> known_measure(const RatedMatch& rated, double Measures::*measure) {
    if (!rated.measures.known) return std::nullopt;
    return rated.measures.*measure;
}

// Everything the program says and does with one key: the help, the messages
// that list keys, the tables, the exports and the report all read this row.
struct KeyRow {
    RankKey key;
    std::string_view name;  // on the command line and in exports: a column of its own
    Text label;             // the key as a column of the table and of the report
    Text mean_label;        // a group's mean of the key
    Text top_label;         // a group's best match by the key
    std::optional<double> (*value)(const RatedMatch& rated);  // nothing where a match lacks it
};

constexpr KeyRow key_rows[] = {
    {RankKey::index, "index", Text::key_index, Text::mean_index, Text::top_index,
     [](const RatedMatch& rated) -> std::optional<double> { return rated.index; }},
    {RankKey::suspense, "suspense", Text::key_suspense, Text::mean_suspense, Text::top_suspense,
     [](const RatedMatch& rated) { return known_measure(rated, &Measures::suspense); }},
    {RankKey::surprise, "surprise", Text::key_surprise, Text::mean_surprise, Text::top_surprise,
     [](const RatedMatch& rated) { return known_measure(rated, &Measures::surprise); }},
    {RankKey::comeback, "comeback", Text::key_comeback, Text::mean_comeback, Text::top_comeback,
     [](const RatedMatch& rated) { return known_measure(rated, &Measures::comeback); }},
    {RankKey::upset, "upset", Text::key_upset, Text::mean_upset, Text::top_upset,
     [](const RatedMatch& rated) -> std::optional<double> { return rated.measures.upset; }},
};
static_assert(std::size(key_rows) == static_cast<std::size_t>(RankKey::count),
              "every key has its row");

constexpr bool keys_in_order() {
    for (std::size_t i = 0; i < std::size(key_rows); ++i) {
        if (static_cast<std::size_t>(key_rows[i].key) != i) return false;
    }
    return true;
}
static_assert(keys_in_order(), "the rows stand in the order of their keys");

// Every key, in the order of the table.
constexpr auto rank_keys = [] {
    std::array<RankKey, std::size(key_rows)> keys{};
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = key_rows[i].key;
    return keys;
}();

constexpr const KeyRow& key_row(RankKey key) { return key_rows[static_cast<std::size_t>(key)]; }

// The key's name on the command line and in exports: "index", "suspense", ...
constexpr std::string_view key_name(RankKey key) { return key_row(key).name; }
// The key as a column of the table: "Index", "Napatie", ...
std::string_view key_label(RankKey key);

// The key that the command line names so.
std::optional<RankKey> key_named(std::string_view name);

// Every key's name, the last one after `last` and the others after ", ":
// "index, suspense, surprise, comeback or upset".
std::string key_list(std::string_view last);

// The value of a measure, or nothing where the match lacks it.
inline std::optional<double> key_value(const RatedMatch& rated, RankKey key) {
    return key_row(key).value(rated);
}

// Every match read is outside the filters, ranked, rated but left out of a
// ranking by a measure it lacks, skipped, or merged into another record of
// the same match.
struct Summary {
    RankKey key = RankKey::index;
    Model model = Model::equal;
    std::size_t without_rating = 0;  // rated by equal teams, the strength model lacking ratings
    std::size_t read = 0;
    std::size_t outside_filters = 0;
    std::size_t rated = 0;
    std::size_t without_minutes = 0;
    std::array<std::size_t, skip_reason_count> skipped{};
    std::size_t duplicates = 0;
    std::size_t turned_round = 0;        // duplicates written from the other side
    std::size_t other_names = 0;         // duplicates that write a team by another name
    std::size_t unreadable_minutes = 0;  // goal minutes given that could not be read

    std::size_t skipped_total() const;
};

struct Ranking {
    std::vector<RatedMatch> rated;        // best first
    std::vector<RatedMatch> without_key;  // rated, but without the measure ranked by
    std::vector<std::size_t> skipped;     // positions of the skipped matches, in reading order
    std::vector<std::size_t> merged;      // positions of the merged duplicates, in reading order
    std::vector<std::size_t> unreadable;  // positions of matches with unreadable minutes
    // Of each kind of invalid records kept in short, whether its records pass
    // the filters and are skipped: a bit a kind, not a position a record.
    std::vector<bool> invalid_kinds_skipped;
    Summary summary;
};

// Rates every match that passes the filters and ranks them by the key:
// highest first, then by what equal keys hide: the suspense, the surprise
// (matches with goal minutes first) and the index; then date, team1 and team2.
// Matches equal in all the values share a rank.
// The strength model takes each match's ratings by its position among the
// records (see team_ratings); a match without them is rated as between equal
// teams. The invalid records kept in short count among the matches read.
struct ModelChoice {
    Model model = Model::equal;
    std::span<const std::optional<Ratings>> ratings;
};
Ranking rank_matches(const std::vector<MatchRecord>& matches, const Filters& filters,
                     RankKey key = RankKey::index, const ModelChoice& model = {},
                     const InvalidRecords& invalid = {});

// How many matches a table of the first `top` shows: all of them for 0.
std::size_t shown_count(const Ranking& ranking, std::size_t top);

}  // namespace napinavost::ranking
