/*
 * Tests that the locale variables choose the spoken language and that every phrase has the same
 * "{}" places in English and Slovak. language_from_locale takes LC_ALL, LC_MESSAGES and LANG; the
 * cases expect the first one that is set and not empty to decide, and a Slovak locale to be the
 * only one that gives Slovak. The second test takes each Text below Text::count in both languages,
 * switching language with SpokenLanguage scopes, and ends by checking that say fills the places in
 * order.
 */
#include "ranking/texts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ranking_fixtures.hpp"

namespace napinavost::ranking {
namespace {

TEST(Texts, TheLocaleChoosesTheLanguage) {
    struct Case {
        const char* lc_all;
        const char* lc_messages;
        const char* lang;
        Language language;
    };
    // Each row is LC_ALL, LC_MESSAGES, LANG and the language expected; for instance "POSIX" in
    // LC_ALL gives English even with LANG at sk_SK, because LANG is never reached.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, Language::en},
        {nullptr, nullptr, "sk_SK.UTF-8", Language::sk},
        {nullptr, nullptr, "C.UTF-8", Language::en},
        {nullptr, "sk_SK", "en_US.UTF-8", Language::sk},
        {"en_GB.UTF-8", "sk_SK", "sk_SK", Language::en},
        {"", "", "sk", Language::sk},
        {"sk_SK.UTF-8", nullptr, "de_DE", Language::sk},
        {"POSIX", nullptr, "sk_SK", Language::en},
        {nullptr, nullptr, "cs_CZ.UTF-8", Language::en},
    };
    for (const Case& c : cases) {
        // An unset variable prints as "-" so that a failing row with nullptr can be told from one
        // with empty strings.
        EXPECT_EQ(language_from_locale(c.lc_all, c.lc_messages, c.lang), c.language)
            << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_messages ? c.lc_messages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

TEST(Texts, BothLanguagesFillTheSamePlacesAndSlovakIsPlainAscii) {
    for (std::size_t id = 0; id < static_cast<std::size_t>(Text::count); ++id) {
        const Text text = static_cast<Text>(id);
        std::string english, slovak;
        {
            // Each SpokenLanguage lives only within its braces, so the English scope ends before
            // the Slovak one begins.
            const test_support::SpokenLanguage spoken(Language::en);
            english = phrase(text);
        }
        {
            const test_support::SpokenLanguage spoken(Language::sk);
            slovak = phrase(text);
        }
        const auto places = [](const std::string& words) {
            std::size_t count = 0;
            // Searching again from at + 2 steps past the "{}" just found, so "{}{}" counts 2 and
            // "{{}}" counts 1.
            for (std::size_t at = words.find("{}"); at != words.npos; at = words.find("{}", at + 2))
                ++count;
            return count;
        };
        EXPECT_EQ(places(english), places(slovak)) << english << " | " << slovak;
        EXPECT_FALSE(english.empty());
        EXPECT_FALSE(slovak.empty());
        // Every byte must be below 0x80, so Slovak is written without any multi-byte UTF-8
        // letters.
        EXPECT_TRUE(std::all_of(slovak.begin(), slovak.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x80;
        })) << slovak;
    }
    const test_support::SpokenLanguage english(Language::en);
    // The values fill the places in order: the first "{}" gets 2024-02-01, the second 2024-01-31.
    EXPECT_EQ(say(Text::from_after_to, {"2024-02-01", "2024-01-31"}),
              "--from 2024-02-01 is later than --to 2024-01-31");
    // A value that holds "{}" is not filled in again.
    EXPECT_EQ(say(Text::unknown_option, {"--{}"}), "unknown option: --{}");
}

}  // namespace
}  // namespace napinavost::ranking
