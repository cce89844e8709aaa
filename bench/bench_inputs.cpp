// Times napinavost-rank on inputs that an unlucky user or an attacker might
// give, each at two sizes: goal rows of many matches on one date with one
// first team, JSON files of empty or distinct invalid matches or of no
// matches at all, and CSV rows longer than many blocks. Prints wall time and peak memory against
// the input's size; with --baseline PROGRAM, another build on the same files.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_timing.hpp"

namespace {

namespace fs = std::filesystem;

// One input: how it is given and the file it is made of.
struct Case {
    std::string name;
    std::vector<std::string> options;  // before the file, FILE standing for it
    std::string (*write)(long size);
    long sizes[2];
};

std::string goal_rows_of_one_day(long matches) {
    std::string text = "date,home_team,away_team,team,scorer,minute,own_goal,penalty\n";
    for (long i = 0; i < matches; ++i) {
        text += "2020-01-01,Brazil,Team " + std::to_string(i) + ",Brazil,A,10,FALSE,FALSE\n";
    }
    return text;
}

std::string results_of_one_day(long matches) {
    std::string text =
        "date,home_team,away_team,home_score,away_score,tournament,city,country,"
        "neutral\n";
    for (long i = 0; i < matches; ++i) {
        text += "2020-01-01,Brazil,Team " + std::to_string(i) + ",1,0,Cup,X,Y,FALSE\n";
    }
    return text;
}

std::string json_matches_of_one_day(long matches) {
    std::string text = "{\"matches\": [\n";
    for (long i = 0; i < matches; ++i) {
        text += std::string(i ? "," : "") + "{\"date\": \"2020-01-01\", \"team1\": \"Brazil\", " +
                "\"team2\": \"Team " + std::to_string(i) +
                "\", \"score\": {\"ft\": [1, 0]}, \"goals1\": [{\"minute\": 10}]}\n";
    }
    return text + "]}";
}

std::string empty_matches(long bytes) {
    std::string text = "{\"matches\":[{}";
    while (static_cast<long>(text.size()) < bytes) text += ",{}";
    return text + "]}";
}

// Invalid matches that differ from each other: {"date":"0"},{"date":"1"},...
std::string distinct_dates(long matches) {
    std::string text = "{\"matches\":[";
    for (long i = 0; i < matches; ++i) {
        text += std::string(i ? "," : "") + "{\"date\":\"" + std::to_string(i) + "\"}";
    }
    return text + "]}";
}

std::string distinct_teams(long matches) {
    std::string text = "{\"matches\":[";
    for (long i = 0; i < matches; ++i) {
        text += std::string(i ? "," : "") + "{\"team1\":\"T" + std::to_string(i) +
                "\",\"score\":{\"ft\":[1]}}";
    }
    return text + "]}";
}

std::string list_of_ones(long bytes) {
    std::string text = "[1";
    while (static_cast<long>(text.size()) < bytes) text += ",1";
    return text + "]";
}

std::string long_quoted_field(long bytes) {
    return "date,home_team,away_team,team,scorer,minute,own_goal,penalty\n\"" +
           std::string(static_cast<std::size_t>(bytes), 'x') + "\",b,c,d,e,1,FALSE,FALSE\n";
}

std::string many_columns(long columns) {
    return "date,home_team,away_team,team,scorer,minute,own_goal,penalty\n" +
           std::string(static_cast<std::size_t>(columns), ',') + "\n";
}

// Sizes the build before this one still reads within minutes.
const Case cases[] = {
    {"goal rows, one date and team1 (rows)", {}, goal_rows_of_one_day, {5'000, 10'000}},
    {"results rows too (rows each)",
     {"--results", "RESULTS"},
     goal_rows_of_one_day,
     {5'000, 10'000}},
    {"JSON matches, one date and team1", {}, json_matches_of_one_day, {10'000, 20'000}},
    {"{\"matches\":[{},{},...]} (bytes)", {}, empty_matches, {5'000'000, 21'000'000}},
    {"{\"date\":\"0\"},{\"date\":\"1\"},... (matches)", {}, distinct_dates, {300'000, 1'200'000}},
    {"{\"team1\":\"T0\",\"score\":{\"ft\":[1]}},... (matches)",
     {},
     distinct_teams,
     {300'000, 1'200'000}},
    {"[1,1,...] (bytes)", {}, list_of_ones, {5'000'000, 21'000'000}},
    {"a quoted field (bytes)", {}, long_quoted_field, {10'000'000, 40'000'000}},
    {"a row of empty columns (columns)", {}, many_columns, {2'000'000, 10'000'000}},
};

void time_cases(const std::string& program, const fs::path& folder) {
    for (const Case& c : cases) {
        std::printf("%s\n", c.name.c_str());
        for (const long size : c.sizes) {
            const fs::path file = folder / ("input-" + std::to_string(size));
            std::ofstream(file, std::ios::binary) << c.write(size);
            std::vector<std::string> command = {program};
            for (const std::string& option : c.options) {
                if (option != "RESULTS") {
                    command.push_back(option);
                    continue;
                }
                const fs::path results = folder / ("results-" + std::to_string(size));
                std::ofstream(results, std::ios::binary) << results_of_one_day(size);
                command.push_back(results.string());
            }
            command.push_back(file.string());
            // One run each: the slowest builds take minutes.
            const auto timing = napinavost::bench::time_command(command, "/dev/null", 1, false);
            std::printf("  %10ld  %8.1f MiB  %9.2f s  peak RSS %8.1f MiB%s\n", size,
                        fs::file_size(file) / 1048576.0, timing.best_seconds,
                        timing.peak_kib / 1024.0, timing.succeeded ? "" : "  (refused)");
            std::fflush(stdout);
            fs::remove(file);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string baseline;
    if (argc == 3 && std::string(argv[1]) == "--baseline") {
        baseline = argv[2];
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: bench_inputs [--baseline PROGRAM]\n");
        return 2;
    }
    const fs::path folder = BENCH_DATA_DIR;
    std::printf("napinavost-rank FILE, one run each: size, file, wall time, peak memory\n\n");
    time_cases(NAPINAVOST_RANK_EXECUTABLE, folder);
    if (!baseline.empty()) {
        std::printf("\nbaseline: %s\n", baseline.c_str());
        time_cases(baseline, folder);
    }
    return 0;
}
