// The case table against the built executable: natively, or the Windows
// executable under Wine.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <string>

#include "child_process.hpp"
#include "end_to_end_cases.hpp"

namespace napinavost::test_support {
namespace {

using namespace std::chrono_literals;

const Command program = {NAPINAVOST_EXECUTABLE};
constexpr bool under_wine = NAPINAVOST_UNDER_WINE;

// Windows text mode turns each line feed the program writes into CR LF.
std::string with_platform_line_ends(const std::string& text) {
    return under_wine ? with_crlf_line_ends(text) : text;
}

// What the pause prints after the program's own text: the native stand-in
// prints nothing without a terminal; the Windows command processor prints its
// prompt and returns at the end of the input.
bool is_pause_output(const std::string& rest) {
    return under_wine ? rest.starts_with("Press any key to continue") : rest.empty();
}

void expect_run(const std::string& input, const std::string& own_output) {
    const RunResult run = run_program(program, input, 60s);
    const std::string expected = with_platform_line_ends(own_output);
    EXPECT_EQ(run.output.substr(0, expected.size()), expected);
    if (run.output.size() >= expected.size()) {
        EXPECT_TRUE(is_pause_output(run.output.substr(expected.size()))) << run.output;
    }
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.status, 0);
}

// Under Wine, on a host that cannot run Wine's 32-bit side at all, every case
// is skipped with the reason the session script gives.
class WineHostCheck : public testing::Test {
  protected:
    void SetUp() override {
        if (!under_wine) return;
        if (const std::string why = wine_unavailable(NAPINAVOST_EXECUTABLE); !why.empty()) {
            GTEST_SKIP() << why;
        }
    }
};

class EndToEnd : public WineHostCheck, public testing::WithParamInterface<EndToEndCase> {};

TEST_P(EndToEnd, WritesExactlyItsOwnTextThenPausesAndExitsWithZero) {
    expect_run(GetParam().input, GetParam().output);
}

TEST_P(EndToEnd, ReadsCarriageReturnLineEndsAsLineFeeds) {
    expect_run(with_crlf_line_ends(GetParam().input), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, testing::ValuesIn(end_to_end_cases),
                         [](const auto& info) {
                             std::string name;
                             for (char c : info.param.name) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

using EndToEndOutput = WineHostCheck;

// A reader that goes away before the program has said everything leaves its
// text undelivered: the run fails and says so.
TEST_F(EndToEndOutput, ClosedEarlyFailsAndSaysSo) {
    ChildProcess child = start_child(program);
    std::string collected;
    ASSERT_TRUE(read_until(child.output, collected, count_prompt, 30s));
    close_fd(child.output);
    write_to(child.input, "3\n0 1 1\n");
    close_fd(child.input);
    EXPECT_EQ(wait_for_exit(child.pid, 30s), 1);
    EXPECT_EQ(read_rest(child.errors, 1s), with_platform_line_ends(write_failure));
    close_fd(child.errors);
}

// A full device takes no byte: a whole match, one that ends at the count and
// one without input alike fail.
TEST_F(EndToEndOutput, AFullDeviceFailsAndSaysSo) {
    const Command to_full_device = {"/bin/sh", "-c", "exec \"$0\" >/dev/full", program[0]};
    for (const std::string input : {"3\n1 0 1\n", "0\n", ""}) {
        SCOPED_TRACE(input);
        const RunResult run = run_program(to_full_device, input, 60s);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors, with_platform_line_ends(write_failure));
    }
}

}  // namespace
}  // namespace napinavost::test_support
