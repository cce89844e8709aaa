// The international results readers over arbitrary bytes: no crash, and
// whatever they read ranks and exports soundly. The first byte chooses whether
// the text gets the goal scorers' header and whether a results file follows,
// after the first NUL byte. With its bit 8 set, the text also goes through the
// block reader from a file, with a run of one byte that the high bits choose
// (a letter, a comma, a quote, CR or LF) longer than a block in its middle:
// long rows, read alike whole and a block at a time, their fields all counted.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ranking/rating/strength.hpp"
#include "ranking/reading/csv.hpp"
#include "ranking/reading/international.hpp"
#include "ranking/reading/load.hpp"
#include "ranking_checks.hpp"

namespace {

using namespace napinavost::ranking;

// The rows of the text, each with the line it starts on, and how the reading ended.
template <typename Reader>
std::vector<std::vector<std::string>> rows_of(Reader& reader, CsvReader& rows) {
    std::vector<std::vector<std::string>> read;
    CsvStep step;
    while ((step = next_row(reader)) == CsvStep::row) {
        // Every field is counted; only the first are kept.
        napinavost::fuzzing::require(rows.fields.size() == std::min(rows.field_count, kept_fields));
        read.push_back({std::to_string(rows.row_line), std::to_string(rows.field_count)});
        read.back().insert(read.back().end(), rows.fields.begin(), rows.fields.end());
    }
    read.push_back({step == CsvStep::end ? "end" : "unterminated", std::to_string(rows.row_line)});
    return read;
}

// A long row read from a file a block at a time is the row read whole.
void check_long_rows(std::string_view text, std::uint8_t mode) {
    constexpr char runs[] = {'x', ',', '"', '\r', '\n'};
    const std::string long_text = std::string(text.substr(0, text.size() / 2)) +
                                  std::string((1 << 20) + 4099, runs[(mode >> 4) % 5]) +
                                  std::string(text.substr(text.size() / 2));
    CsvReader whole = csv_reader(long_text);
    const auto expected = rows_of(whole, whole);
    const std::string path = "/tmp/csv-reader-fuzz-" + std::to_string(getpid()) + ".csv";
    std::ofstream(path, std::ios::binary) << long_text;
    BlockReader source;
    napinavost::fuzzing::require(!open_blocks(path, source));
    CsvStream stream = csv_stream(source, "");
    const auto streamed = rows_of(stream, stream.reader);
    std::remove(path.c_str());
    napinavost::fuzzing::require(streamed == expected);
    napinavost::fuzzing::require(stream.parsed < 4 * long_text.size() + (1 << 21));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace napinavost;
    if (size == 0) return 0;
    const std::uint8_t mode = data[0];
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (mode & 8) check_long_rows(text, mode);
    std::string_view results_text;
    const bool with_results = (mode & 2) != 0;
    if (with_results) {
        const std::size_t split = text.find('\0');
        if (split != std::string_view::npos) {
            results_text = text.substr(split + 1);
            text = text.substr(0, split);
        }
    }
    std::string goals_text;
    if (mode & 1) goals_text = "date,home_team,away_team,team,scorer,minute,own_goal,penalty\n";
    goals_text.append(text);

    const char* results_file = "r.csv";
    ranking::TextStore kept;
    std::vector<ranking::MatchRecord> matches;
    if (ranking::read_goalscorers(goals_text, "g.csv", kept, matches)) return 0;
    const std::size_t goal_matches = matches.size();
    std::size_t results_rows = 0;
    if (with_results) {
        std::string full =
            "date,home_team,away_team,home_score,away_score,tournament,city,"
            "country,neutral\n";
        if (mode & 4) full.clear();
        full.append(results_text);
        const std::size_t before = matches.size();
        if (ranking::read_results(full, results_file, kept, matches)) return 0;
        results_rows = matches.size() - before;
    }
    // Every goal-row match stays one; a results row is a match unless one of them took it.
    fuzzing::require(matches.size() >= goal_matches);
    fuzzing::require(matches.size() <= goal_matches + results_rows);
    ranking::merge_duplicates(matches);
    // The ratings the results walk to are finite, and every match has them.
    const auto ratings = ranking::team_ratings(
        matches, std::span<const char* const>(&results_file, with_results ? 1 : 0));
    for (const auto& rating : ratings) {
        fuzzing::require(rating.has_value() == with_results);
        if (rating) fuzzing::require(std::isfinite(rating->team1) && std::isfinite(rating->team2));
    }
    fuzzing::check_ranking(matches);
    return 0;
}
