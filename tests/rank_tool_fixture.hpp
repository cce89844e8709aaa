#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "ranking_fixtures.hpp"

// napinavost-rank as a user meets it: the built executable, natively or the
// Windows build under Wine, started with its options, files and streams.
namespace napinavost::test_support {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

inline const std::string rank_program = NAPINAVOST_RANK_EXECUTABLE;
inline constexpr bool under_wine = NAPINAVOST_UNDER_WINE;

// The tool's words are checked in Slovak, unless a test chooses otherwise.
class SlovakLocale : public testing::Environment {
  public:
    void SetUp() override { setenv("LC_ALL", "sk_SK.UTF-8", 1); }
};
inline testing::Environment* const slovak_locale =
    testing::AddGlobalTestEnvironment(new SlovakLocale);

inline RunResult rank(std::vector<std::string> arguments, const std::string& input = "") {
    arguments.insert(arguments.begin(), rank_program);
    return run_program(arguments, input, 60s);
}

inline std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

inline const std::vector<std::string> all_fixtures = {
    fixture_path("world-cup.json"), fixture_path("euro.json"), fixture_path("goalscorers.csv"),
    "--results", fixture_path("results.csv")};

// A folder of its own for each test, removed afterwards. Under Wine, on a host
// that cannot run Wine's 32-bit side at all, each test is skipped with the
// reason the session script gives.
class RankTool : public testing::Test {
  protected:
    void SetUp() override {
        if (!under_wine) return;
        if (const std::string why = wine_unavailable(NAPINAVOST_EXECUTABLE); !why.empty()) {
            GTEST_SKIP() << why;
        }
    }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    std::string write(const std::string& name, const std::string& text) const {
        return test_folder.write(name, text);
    }

    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TestFolder test_folder{"napinavost-rank-test-"};
    const fs::path& folder = test_folder.path;
};

}  // namespace napinavost::test_support
