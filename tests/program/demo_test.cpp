// Runs the built quicksort-demo and checks what it prints.

#include "run_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using quicksort_tests::CommandRun;
using quicksort_tests::runCommand;
using quicksort_tests::withinOneSecond;

constexpr int valueCount = 10000;

// Runs the program with args and input on standard input, as runCommand does.
CommandRun runDemo(const std::vector<std::string>& args = {}, const std::string& input = "",
                   const std::string& outPath = "") {
    std::vector<std::string> command = {QUICKSORT_DEMO_PATH};
    command.insert(command.end(), args.begin(), args.end());
    return runCommand(command, input, outPath);
}

// Splits output into lines of values, failing the test where a line is not a
// run of decimal values each followed by one space, or the text does not end
// with a line break.
std::vector<std::vector<int>> parseLines(const std::string& out) {
    static const std::regex lineFormat("((0|[1-9][0-9]*) )+");
    std::vector<std::vector<int>> lines;
    EXPECT_TRUE(!out.empty() && out.back() == '\n') << "output does not end with a line break";
    std::istringstream text(out);
    for (std::string line; std::getline(text, line);) {
        EXPECT_TRUE(std::regex_match(line, lineFormat))
            << "line " << lines.size() + 1 << ": '" << line << "'";
        std::istringstream fields(line);
        lines.emplace_back(std::istream_iterator<int>(fields), std::istream_iterator<int>());
    }
    return lines;
}

std::vector<int> flatten(const std::vector<std::vector<int>>& lines) {
    std::vector<int> values;
    for (const std::vector<int>& line : lines) {
        values.insert(values.end(), line.begin(), line.end());
    }
    return values;
}

// The values the program draws for seed, sorted: what it must print.
std::vector<int> sortedDraws(std::time_t seed) {
    std::srand(static_cast<unsigned>(seed));
    std::vector<int> values(valueCount);
    std::generate(values.begin(), values.end(), [] { return std::rand() % 10000; });
    std::sort(values.begin(), values.end());
    return values;
}

TEST(Demo, PrintsElevenThenTensThenNineValuesPerLine) {
    const CommandRun run = runDemo();
    ASSERT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.err, "");

    const std::vector<std::vector<int>> lines = parseLines(run.out);
    ASSERT_EQ(lines.size(), 1000U);
    EXPECT_EQ(lines.front().size(), 11U);
    EXPECT_EQ(lines.back().size(), 9U);
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        EXPECT_EQ(lines[i].size(), 10U) << "line " << i + 1;
    }

    const std::vector<int> values = flatten(lines);
    ASSERT_EQ(values.size(), static_cast<std::size_t>(valueCount));
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_GE(values.front(), 0);
    EXPECT_LE(values.back(), 9999);
}

TEST(Demo, PrintsTheSeededDrawsSorted) {
    CommandRun run;
    const std::time_t second = withinOneSecond([&] { run = runDemo(); });
    ASSERT_EQ(run.exitStatus, 0);
    EXPECT_EQ(flatten(parseLines(run.out)), sortedDraws(second));
}

TEST(Demo, RunsInTheSameSecondPrintTheSameText) {
    CommandRun first;
    CommandRun second;
    withinOneSecond([&] {
        first = runDemo();
        second = runDemo();
    });
    ASSERT_EQ(first.exitStatus, 0);
    EXPECT_FALSE(first.out.empty());
    EXPECT_EQ(first.out, second.out);
}

TEST(Demo, IgnoresArgumentsAndStandardInput) {
    CommandRun plain;
    CommandRun busy;
    withinOneSecond([&] {
        plain = runDemo();
        busy = runDemo({"--help", "-n", "5", "input.txt"}, "3 2 1\nquit\n");
    });
    ASSERT_EQ(busy.exitStatus, 0);
    EXPECT_EQ(busy.err, "");
    EXPECT_EQ(busy.out, plain.out);
}

TEST(Demo, ReportsWriteErrorAndFails) {
    if (access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "/dev/full is not available";
    }
    const CommandRun run = runDemo({}, "", "/dev/full");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, std::string("quicksort-demo: write error: ") + std::strerror(ENOSPC) + "\n");
}

// One write in the middle of the output fails and the final flush succeeds:
// only the stream's error flag tells of the lost text.
TEST(Demo, ReportsOneFailedWriteMidOutputAndFails) {
    const std::string strace = QUICKSORT_STRACE_PATH;
    if (strace.empty()) {
        GTEST_SKIP() << "strace not found (Debian package strace)";
    }
    // The third write fails with EIO. LeakSanitizer cannot work under ptrace,
    // so a sanitizer build runs the program without it.
    const CommandRun run =
        runCommand({strace, "-o", "/dev/null", "-E", "ASAN_OPTIONS=detect_leaks=0", "-e",
                    "trace=write", "-e", "inject=write:error=EIO:when=3", QUICKSORT_DEMO_PATH});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, std::string("quicksort-demo: write error: ") + std::strerror(EIO) + "\n");
}

}  // namespace
