#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ranking/match_record.hpp"
#include "ranking/texts.hpp"

namespace napinavost::ranking {

inline void PrintTo(SkipReason reason, std::ostream* out) { *out << reason_key(reason); }

}  // namespace napinavost::ranking

namespace napinavost::test_support {

// A folder of its own for the running test, removed with it.
struct TestFolder {
    explicit TestFolder(const std::string& prefix)
        : path(std::filesystem::temp_directory_path() /
               (prefix + std::to_string(getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TestFolder() { std::filesystem::remove_all(path); }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    // Writes a file into the folder and gives its path.
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name, std::ios::binary) << text;
        return (path / name).string();
    }

    const std::filesystem::path path;
};

// The current folder while it lives; the one before it after.
struct CurrentFolder {
    explicit CurrentFolder(const std::filesystem::path& path)
        : before(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~CurrentFolder() { std::filesystem::current_path(before); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

    const std::filesystem::path before;
};

// The language every text is given in while it lives; the one before it after.
struct SpokenLanguage {
    explicit SpokenLanguage(ranking::Language language) : before(ranking::language()) {
        ranking::set_language(language);
    }
    ~SpokenLanguage() { ranking::set_language(before); }
    SpokenLanguage(const SpokenLanguage&) = delete;
    SpokenLanguage& operator=(const SpokenLanguage&) = delete;

    const ranking::Language before;
};

// Text that records made in the tests hold views of, kept for the whole run.
inline ranking::TextStore& kept_text() {
    static ranking::TextStore text;
    return text;
}

inline std::string fixture_path(const std::string& name) {
    return std::string(RANKING_FIXTURES) + "/" + name;
}

inline std::string fixture(const std::string& name) {
    std::ifstream file(fixture_path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What a reader should make of one match of a fixture.
struct ExpectedMatch {
    std::string team1;
    std::string team2;
    std::optional<ranking::SkipReason> skipped;
    std::string codes;  // when rated
    int score1 = 0;
    int score2 = 0;
    bool uncertain = false;
};

inline void PrintTo(const ExpectedMatch& m, std::ostream* out) {
    *out << m.team1 << " - " << m.team2;
}

inline const ranking::MatchRecord* find_match(const std::vector<ranking::MatchRecord>& matches,
                                              const std::string& team1, const std::string& team2) {
    for (const auto& match : matches) {
        if (match.team1 == team1 && match.team2 == team2) return &match;
    }
    return nullptr;
}

// Each expected match is read as expected, and nothing else is read.
inline void expect_matches(const std::vector<ranking::MatchRecord>& matches,
                           const std::vector<ExpectedMatch>& expected) {
    EXPECT_EQ(matches.size(), expected.size());
    for (const ExpectedMatch& want : expected) {
        SCOPED_TRACE(want.team1 + " - " + want.team2);
        const ranking::MatchRecord* match = find_match(matches, want.team1, want.team2);
        ASSERT_NE(match, nullptr);
        EXPECT_EQ(match->skipped, want.skipped);
        if (want.skipped) continue;
        EXPECT_EQ(ranking::goal_codes(*match), want.codes);
        EXPECT_EQ(match->score1, want.score1);
        EXPECT_EQ(match->score2, want.score2);
        EXPECT_EQ(match->uncertain, want.uncertain);
    }
}

// A file a reader must refuse, with the start of its message in each language.
struct BadFile {
    std::string name;
    std::string text;
    std::string slovak;
    std::string english;
};

inline void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }

// Reads the bad file in Slovak and in English: each error is the message, or
// starts with it where the rest is the JSON library's words.
template <typename Read>
void expect_refused(const BadFile& c, bool whole_message, Read read) {
    for (const auto& [language, message] :
         {std::pair{ranking::Language::sk, c.slovak}, {ranking::Language::en, c.english}}) {
        const SpokenLanguage spoken(language);
        std::vector<ranking::MatchRecord> matches;
        const std::optional<std::string> error = read(c.text, matches);
        ASSERT_TRUE(error);
        if (whole_message) {
            EXPECT_EQ(*error, message);
        } else {
            EXPECT_TRUE(error->starts_with(message)) << *error;
        }
    }
}

}  // namespace napinavost::test_support
