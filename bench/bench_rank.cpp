// Times napinavost-rank on synthetic international results of the published
// data set's size (about 50,000 results rows and 48,000 goal rows) and of ten
// times that: wall time, rows per second and peak memory against the inputs'
// size. With --baseline PROGRAM, another build on the same files, in the same run;
// with --write-data DIR, only the files of the published size, into DIR.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "child_timing.hpp"

namespace {

namespace fs = std::filesystem;
using napinavost::bench::Timing;

// Every timing below is the best of these runs; time_command adds one untimed warm-up run before
// them unless told not to.
constexpr int runs = 7;

// At the published size: 15,000 matches with goal rows, 4,500 goalless and
// the rest with a score but no goal rows.
struct DataSize {
    // write_data splits rows by index: the first matches_with_goals rows get goal rows, the next
    // goalless rows stay 0-0, and the rest get a score but no goal rows; at the published size
    // that is rows 0 to 14,999, then 15,000 to 19,499, then 20,000 to 49,999.
    int results_rows;
    int matches_with_goals;
    int goalless;
};

constexpr DataSize published_size = {50'000, 15'000, 4'500};

// Paths of the two written files and the rows written to each, headers not counted; print_run
// turns the counts into rows per second.
struct DataFiles {
    fs::path goals;
    fs::path results;
    long goal_rows = 0;
    long results_rows = 0;
};

// Eight named teams, some with accented letters or an apostrophe, padded with numbered names to
// 220.
const std::vector<std::string> teams = [] {
    std::vector<std::string> names = {"Côte d'Ivoire", "São Tomé and Príncipe",
                                      "Curaçao",       "Germany",
                                      "Sweden",        "Brazil",
                                      "Argentina",     "Slovakia"};
    // Numbering starts at the count of named teams, so the padding runs from Team 8 to Team 219.
    for (int i = names.size(); i < 220; ++i) names.push_back("Team " + std::to_string(i));
    return names;
}();

// Each year is 12 months of 28 days, 336 days, so every day number gives its own date: day 400 is
// year 1873, month 1 + 64 / 28 = 3, date 1 + 400 % 28 = 9, that is 1873-03-09.
std::string date_of(int day) {
    // Distinct dates, one match a day from 1872 on; a plain calendar is enough here.
    const int year = 1872 + day / 336;
    const int month = 1 + day % 336 / 28;
    const int date = 1 + day % 28;
    const auto two = [](int value) {
        return std::string(value < 10 ? "0" : "") + std::to_string(value);
    };
    return std::to_string(year) + "-" + two(month) + "-" + two(date);
}

DataFiles write_data(const fs::path& folder, const std::string& name, DataSize size) {
    DataFiles files{folder / (name + "-goalscorers.csv"), folder / (name + "-results.csv")};
    // A fixed seed, so a name and size always give the same files.
    std::mt19937_64 random(2026);
    std::ofstream goals(files.goals, std::ios::binary);
    std::ofstream results(files.results, std::ios::binary);
    goals << "date,home_team,away_team,team,scorer,minute,own_goal,penalty\n";
    results << "date,home_team,away_team,home_score,away_score,tournament,city,country,neutral\n";
    std::string goal_block, result_block;
    for (int i = 0; i < size.results_rows; ++i) {
        const std::string date = date_of(i);
        // home is a reference into teams; away is a copy because it may be renamed.
        const std::string& home = teams[random() % teams.size()];
        std::string away = teams[random() % teams.size()];
        // A match never sets a team against itself; the renamed side is a name outside the 220.
        if (away == home) away = "Other " + home;
        int home_score = 0, away_score = 0;
        if (i < size.matches_with_goals) {
            // 3.2 goals a match on average, in the order they fell.
            const int count = 1 + static_cast<int>(random() % 5) + (random() % 5 == 0);
            int minute = 0;
            for (int g = 0; g < count; ++g) {
                // Each goal comes 1 to 30 minutes after the last, held at 120, so late goals can
                // share minute 120.
                minute = std::min(120, minute + 1 + static_cast<int>(random() % 30));
                const bool second = random() & 1;
                (second ? away_score : home_score) += 1;
                // The scorer field is quoted with doubled quotes inside, so it reads as Player
                // "N"; own goal is TRUE one time in 30, penalty one in 10.
                goal_block += date + ',' + home + ',' + away + ',' + (second ? away : home) +
                              ",\"Player \"\"" + std::to_string(random() % 1000) + "\"\"\"," +
                              std::to_string(minute) + (random() % 30 == 0 ? ",TRUE" : ",FALSE") +
                              (random() % 10 == 0 ? ",TRUE\n" : ",FALSE\n");
                ++files.goal_rows;
            }
        } else if (i >= size.matches_with_goals + size.goalless) {
            // Home 1 to 4 against away 0 to 2, so the home side always wins these.
            home_score = 1 + static_cast<int>(random() % 4);
            away_score = static_cast<int>(random() % 3);
        }
        // The city field holds a comma and is quoted for it.
        result_block += date + ',' + home + ',' + away + ',' + std::to_string(home_score) + ',' +
                        std::to_string(away_score) + ",Friendly,\"Town, Region\",Country,FALSE\n";
        ++files.results_rows;
        // Text is written in blocks past 64 KiB, so memory stays small whatever the size.
        if (goal_block.size() > 65536) goals << goal_block, goal_block.clear();
        if (result_block.size() > 65536) results << result_block, result_block.clear();
    }
    // What is left under 64 KiB; the streams close when write_data returns.
    goals << goal_block;
    results << result_block;
    return files;
}

void print_run(const char* what, const DataFiles& files, const Timing& timing) {
    const double rows = static_cast<double>(files.goal_rows + files.results_rows);
    // Peak memory is also shown as a multiple of both files' size together.
    const double input_mib =
        static_cast<double>(fs::file_size(files.goals) + fs::file_size(files.results)) / 1048576.0;
    std::printf("%-24s %7ld + %7ld rows %9.1f ms  %9.3g rows/s  peak RSS %7.2f MiB = %.2fx input\n",
                what, files.results_rows, files.goal_rows, timing.best_seconds * 1e3,
                rows / timing.best_seconds, timing.peak_kib / 1024.0,
                timing.peak_kib / 1024.0 / input_mib);
}

// Both sizes through one program, with the growth from one to the other.
void time_both(const std::string& program, const DataFiles& published, const DataFiles& tenfold) {
    const auto time_ranking = [&](const DataFiles& files) {
        // Ranking output goes to /dev/null as CSV and standard input is /dev/null, so only the
        // reading and ranking are timed.
        return napinavost::bench::time_command({program, "--results", files.results.string(),
                                                files.goals.string(), "--csv", "/dev/null"},
                                               "/dev/null", runs);
    };
    const Timing one = time_ranking(published);
    const Timing ten = time_ranking(tenfold);
    print_run("published size", published, one);
    print_run("ten times the size", tenfold, ten);
    // With ten times the rows, a ratio near 10 means time grows in proportion to the input.
    std::printf("time ten times the size / published size: %.2fx\n",
                ten.best_seconds / one.best_seconds);
}

// The strength model against the equal one on the same files in the same
// run, the rated matches exported, taking turns.
void time_models(const char* what, const fs::path& results, const fs::path& goals) {
    // One warm-up and one timed run per call; the loop below alternates the models so both meet
    // the same machine state.
    const auto time_model = [&](const char* model) {
        return napinavost::bench::time_command(
            {NAPINAVOST_RANK_EXECUTABLE, "--results", results.string(), goals.string(), "--model",
             model, "--top", "0", "--csv", "/dev/null"},
            "/dev/null", 1);
    };
    Timing strength, equal;
    for (int run = 0; run < runs; ++run) {
        const Timing s = time_model("strength");
        const Timing e = time_model("equal");
        // Only the best time of each model is kept and printed.
        strength.best_seconds = std::min(strength.best_seconds, s.best_seconds);
        equal.best_seconds = std::min(equal.best_seconds, e.best_seconds);
    }
    std::printf("%-24s strength %9.1f ms  equal %9.1f ms  strength / equal %.2fx\n", what,
                strength.best_seconds * 1e3, equal.best_seconds * 1e3,
                strength.best_seconds / equal.best_seconds);
}

}  // namespace

int main(int argc, char** argv) {
    std::string baseline;
    // Times the models on the real data set in DIR and returns before any synthetic files are
    // written.
    if (argc == 3 && std::string(argv[1]) == "--data") {
        // The published data set itself: results.csv and goalscorers.csv in DIR.
        std::printf("--model strength and --model equal, --top 0 --csv /dev/null, best of %d\n",
                    runs);
        time_models("published data", fs::path(argv[2]) / "results.csv",
                    fs::path(argv[2]) / "goalscorers.csv");
        return 0;
    }
    // Any arguments other than one option with its value, or none, give the usage and status 2.
    if (argc == 3 && std::string(argv[1]) == "--baseline") {
        baseline = argv[2];
    } else if (argc == 3 && std::string(argv[1]) == "--write-data") {
        // The data alone, for comparing what two builds make of it.
        write_data(argv[2], "published", published_size);
        return 0;
    } else if (argc != 1) {
        std::fprintf(stderr,
                     "usage: bench_rank [--baseline PROGRAM | --write-data DIR | --data DIR]\n");
        return 2;
    }
    const fs::path folder = BENCH_DATA_DIR;
    const DataFiles published = write_data(folder, "published", published_size);
    // Ten times each count of the published size.
    const DataFiles tenfold = write_data(folder, "tenfold", {500'000, 150'000, 45'000});

    std::printf(
        "napinavost-rank --results RESULTS GOALS --csv /dev/null\n"
        "best of %d runs; results rows + goal rows\n\n",
        runs);
    time_both(NAPINAVOST_RANK_EXECUTABLE, published, tenfold);
    time_models("published size, models", published.results, published.goals);
    if (!baseline.empty()) {
        std::printf("\nbaseline: %s\n", baseline.c_str());
        // The baseline reads the same files, after this build.
        time_both(baseline, published, tenfold);
    }

    // Every rated match drawn, the report of the first hundred and that of all.
    const fs::path pictures = folder / "pictures";
    const fs::path report = folder / "report.html";
    const fs::path whole_report = folder / "report-all.html";
    const auto source =
        std::vector<std::string>{"--results", published.results.string(), published.goals.string()};
    auto draw_all = std::vector<std::string>{NAPINAVOST_RANK_EXECUTABLE};
    draw_all.insert(draw_all.end(), source.begin(), source.end());
    // Both report commands copy the shared arguments before the picture options are added.
    auto write_report = draw_all;
    auto write_whole_report = draw_all;
    // Every rated match drawn as a picture into the folder.
    draw_all.insert(draw_all.end(), {"--top", "0", "--svg", pictures.string()});
    write_report.insert(write_report.end(), {"--top", "100", "--html", report.string()});
    write_whole_report.insert(write_whole_report.end(),
                              {"--top", "0", "--html", whole_report.string()});
    // Into an empty folder each time: the pictures of a run before would be removed first.
    Timing drawn;
    for (int run = 0; run < runs; ++run) {
        fs::remove_all(pictures);
        const Timing one = napinavost::bench::time_command(draw_all, "/dev/null", 1, false);
        drawn.best_seconds = std::min(drawn.best_seconds, one.best_seconds);
        // The largest peak of any run, and success only if every run exited with status 0.
        drawn.peak_kib = std::max(drawn.peak_kib, one.peak_kib);
        drawn.succeeded = drawn.succeeded && one.succeeded;
    }
    // Report runs keep the default warm-up and the best of seven.
    const Timing reported = napinavost::bench::time_command(write_report, "/dev/null", runs);
    const Timing whole = napinavost::bench::time_command(write_whole_report, "/dev/null", runs);
    std::size_t files = 0, bytes = 0;
    // Counts the pictures left by the last drawing run.
    for (const auto& entry : fs::directory_iterator(pictures)) {
        ++files;
        bytes += entry.file_size();
    }
    std::printf("\npublished size, pictures and report:\n");
    std::printf("  --top 0 --svg EMPTY    %6zu pictures, %6.1f MiB %9.1f ms  peak RSS %7.2f MiB\n",
                files, bytes / 1048576.0, drawn.best_seconds * 1e3, drawn.peak_kib / 1024.0);
    std::printf("  --top 100 --html FILE  report %13.1f KiB %9.1f ms  peak RSS %7.2f MiB\n",
                fs::file_size(report) / 1024.0, reported.best_seconds * 1e3,
                reported.peak_kib / 1024.0);
    // The sum of both best times, not a run of its own.
    std::printf("  both together                                %9.1f ms\n",
                (drawn.best_seconds + reported.best_seconds) * 1e3);
    std::printf("  --top 0 --html FILE    report %13.1f KiB %9.1f ms  peak RSS %7.2f MiB\n",
                fs::file_size(whole_report) / 1024.0, whole.best_seconds * 1e3,
                whole.peak_kib / 1024.0);
    return 0;
}
