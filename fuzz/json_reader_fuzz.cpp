// The openfootball reader over arbitrary bytes: no crash, and whatever it
// reads ranks and exports soundly. Input that starts with a NUL byte instead
// fills, from its fourth byte on, one field of a match that the second byte
// chooses, nested inside as many lists as the third byte says times eight:
// deep nesting in every field, up to past the reader's limit. Whatever it
// reads, it reads alike with invalid records kept in short.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ranking/rating/ranking.hpp"
#include "ranking/reading/openfootball.hpp"
#include "ranking/writing/table.hpp"
#include "ranking_checks.hpp"

namespace {

// A match file with every field a reader looks at; "@" stands for the one the input fills.
constexpr std::string_view fields[] = {
    R"({"name": @, "matches": [{"date": "2020-01-01", "team1": "A", "team2": "B"}]})",
    R"({"matches": [@]})",
    R"({"matches": [{"date": @, "team1": "A", "team2": "B"}]})",
    R"({"matches": [{"date": "2020-01-01", "team1": @, "team2": "B"}]})",
    R"({"matches": [{"date": "2020-01-01", "team1": {"name": @}, "team2": "B"}]})",
    R"({"matches": [{"date": "2020-01-01", "team1": "A", "team2": @}]})",
    R"({"matches": [{"date": "2020-01-01", "team1": "A", "team2": "B", "score": @}]})",
    R"({"matches": [{"date": "2020-01-01", "team1": "A", "team2": "B", "score": {"ft": @}}]})",
    R"({"matches": [{"date": "2020-01-01", "team1": "A", "team2": "B", "score": {"et": @}}]})",
    R"({"matches": [{"date": "2020-01-01", "team1": "A", "team2": "B", "score": {"p": @}}]})",
    R"({"matches": [{"date": "2020-01-01", "team1": "A", "team2": "B", "score": {"ft": [1, 0]},)"
    R"( "goals1": @}]})",
    R"({"matches": [{"date": "2020-01-01", "team1": "A", "team2": "B", "score": {"ft": [1, 0]},)"
    R"( "goals1": [{"name": @, "minute": 5}]}]})",
    R"({"matches": [{"date": "2020-01-01", "team1": "A", "team2": "B", "score": {"ft": [0, 1]},)"
    R"( "goals2": [{"minute": @}]}]})",
    R"({"matches": [{"date": "2020-01-01", "team1": "A", "team2": "B", "score": {"ft": [0, 1]},)"
    R"( "goals2": [{"minute": 5, "offset": @}]}]})",
    R"({"matches": [{"date": "2020-01-01", "team1": "A", "team2": "B", "score": {"ft": [1, 0]},)"
    R"( "goals1": [{"minute": 5, "penalty": @, "owngoal": @}]}]})",
    R"({"matches": [{"date": "2020-01-01", "team1": "A", "team2": "B", "group": @, "round": @}]})",
    R"({"rounds": [{"name": @, "matches": [{"team1": "A", "team2": "B"}]}]})",
    R"({"rounds": [@]})",
    R"({"rounds": @})",
    R"({"rounds": [{"matches": @}]})",
};

std::string filled(std::string_view layout, std::string_view value, std::size_t depth) {
    const std::string nested =
        std::string(depth, '[') + std::string(value) + std::string(depth, ']');
    std::string text;
    for (const char c : layout) {
        if (c == '@') {
            text += nested;
        } else {
            text += c;
        }
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace napinavost;
    std::string text(reinterpret_cast<const char*>(data), size);
    if (size >= 3 && data[0] == 0) {
        const std::string_view layout = fields[data[1] % std::size(fields)];
        text = filled(layout, std::string_view(text).substr(3), std::size_t{data[2]} * 8);
    }
    ranking::TextStore kept;
    std::vector<ranking::MatchRecord> matches;
    const auto error = ranking::read_openfootball(text, "fuzz.json", kept, matches);
    fuzzing::require(!error || error->starts_with("fuzz.json"));
    // No message grows with the input: a quote of it is cut short.
    fuzzing::require(!error || error->size() < 400);
    for (const ranking::MatchRecord& match : matches) {
        fuzzing::require(ranking::fault_text(match.fault).size() < 400);
    }
    fuzzing::check_ranking(matches);
    // Invalid records kept in short read as the records they stand for, and
    // are told alike.
    std::vector<ranking::MatchRecord> others;
    ranking::InvalidRecords invalid;
    const auto short_error = ranking::read_openfootball(text, "fuzz.json", kept, others, &invalid);
    fuzzing::require(short_error == error);
    const std::vector<ranking::MatchRecord> all = ranking::all_records(others, invalid);
    fuzzing::require(all.size() == matches.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        fuzzing::require(ranking::place_text(all[i].place) ==
                         ranking::place_text(matches[i].place));
        fuzzing::require(all[i].stage == matches[i].stage && all[i].date == matches[i].date);
        fuzzing::require(all[i].skipped == matches[i].skipped);
        fuzzing::require(ranking::fault_text(all[i].fault) ==
                         ranking::fault_text(matches[i].fault));
    }
    fuzzing::require(ranking::skipped_lines(
                         ranking::rank_matches(others, {}, ranking::RankKey::index, {}, invalid),
                         others, invalid) ==
                     ranking::skipped_lines(ranking::rank_matches(matches, {}), matches));
    return 0;
}
