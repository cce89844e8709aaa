// The Windows build against a native build of the same sources: for the same
// inputs, every output holds the same bytes.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>
#include <utility>
#include <vector>

#include "rank_tool_fixture.hpp"

namespace napinavost::test_support {
namespace {

const std::string native_rank_program = NAPINAVOST_NATIVE_RANK_EXECUTABLE;

struct Outputs {
    RunResult run;
    // Each file the run wrote, by its path in the output folder, with its content.
    std::vector<std::pair<std::string, std::string>> files;
};

TEST_F(RankTool, TheWindowsBuildWritesTheNativeBuildsBytes) {
    const fs::path out = folder / "out";
    const std::string csv = (out / "ranked.csv").string();
    const std::string json = (out / "ranked.json").string();
    const std::string html = (out / "report.html").string();
    const std::string pictures = (out / "pictures").string();
    const auto with_fixtures = [](std::vector<std::string> options) {
        options.insert(options.begin(), all_fixtures.begin(), all_fixtures.end());
        return options;
    };
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        std::size_t files;
    };
    const std::vector<Case> cases = {
        {with_fixtures({"-v", "--top", "0", "--csv", csv, "--json", json, "--html", html}), "", 3},
        {with_fixtures({"--lang", "en", "--by", "comeback", "--svg", pictures}), "", 14},
        // The report's links to the pictures, from folder to folder.
        {with_fixtures({"--svg", pictures, "--html", html}), "", 16},
        {with_fixtures({"--per", "team", "--min-matches", "1", "--csv", csv, "--json", json}), "",
         2},
        {with_fixtures({"--per", "year", "--lang", "en"}), "", 0},
        {with_fixtures({"--csv", "-"}), "", 0},
        {with_fixtures({"--json", "-", "--team", "Germny"}), "", 0},
        {{"-", "--json", "-"}, read_file(fixture_path("euro.json")), 0},
        {{"-v", "-", "--csv", "-"},
         with_crlf_line_ends(read_file(fixture_path("goalscorers.csv"))),
         0},
        {{"--top", "many"}, "", 0},
    };
    const auto outputs = [&](const std::string& program, const Case& c) {
        fs::remove_all(out);
        fs::create_directory(out);
        std::vector<std::string> command = c.arguments;
        command.insert(command.begin(), program);
        Outputs result{run_program(command, c.input, 60s), {}};
        for (const auto& entry : fs::recursive_directory_iterator(out)) {
            if (!entry.is_regular_file()) continue;
            result.files.emplace_back(fs::relative(entry.path(), out).string(),
                                      read_file(entry.path().string()));
        }
        std::sort(result.files.begin(), result.files.end());
        return result;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const Outputs native = outputs(native_rank_program, c);
        const Outputs windows = outputs(rank_program, c);
        EXPECT_EQ(windows.run.status, native.run.status);
        EXPECT_EQ(windows.run.output, native.run.output);
        EXPECT_EQ(windows.run.errors, native.run.errors);
        EXPECT_EQ(windows.files, native.files);
        EXPECT_EQ(native.files.size(), c.files);
        EXPECT_FALSE(native.run.output.empty() && native.run.errors.empty());
    }
}

// The null device takes an export, by its Windows name in any case or by the
// host's path, instead of being replaced.
TEST_F(RankTool, TheNullDeviceTakesAnExport) {
    for (const std::string device : {"NUL", "nul", "/dev/null"}) {
        SCOPED_TRACE(device);
        const RunResult run = rank({fixture_path("euro.json"), "--csv", device, "--json", "-"});
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_TRUE(run.output.starts_with("{")) << run.output;
    }
}

// What a command writes on a terminal of its own, which Wine gives a Windows
// program as its console; empty when it writes nothing within a minute.
std::string shown_on_terminal(const std::vector<std::string>& command) {
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0) return "";
    if (child == 0) {
        std::vector<char*> arguments;
        for (const std::string& argument : command) {
            arguments.push_back(const_cast<char*>(argument.c_str()));
        }
        arguments.push_back(nullptr);
        execv(arguments[0], arguments.data());
        _exit(127);
    }
    std::string shown;
    const auto until = std::chrono::steady_clock::now() + 60s;
    for (char buffer[4096]; std::chrono::steady_clock::now() < until;) {
        pollfd ready{terminal, POLLIN, 0};
        if (poll(&ready, 1, 1000) <= 0) continue;
        const ssize_t got = read(terminal, buffer, sizeof buffer);
        // A terminal whose other side has closed answers with an error.
        if (got <= 0) break;
        shown.append(buffer, static_cast<std::size_t>(got));
    }
    close(terminal);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return shown;
}

// Names outside ASCII as written, on the console and redirected alike.
TEST_F(RankTool, AConsoleShowsNamesAsWritten) {
    const std::string goals =
        write("names.csv",
              "date,home_team,away_team,team,scorer,minute,own_goal,penalty\n"
              "2024-06-18,T\u00fcrkiye,Cura\u00e7ao,T\u00fcrkiye,Arda G\u00fcler,65,FALSE,FALSE\n");
    const std::string match = "T\u00fcrkiye - Cura\u00e7ao";
    const std::string shown = shown_on_terminal({rank_program, goals});
    EXPECT_NE(shown.find(match), std::string::npos) << shown;
    EXPECT_NE(rank({goals}).output.find(match), std::string::npos);
}

}  // namespace
}  // namespace napinavost::test_support
