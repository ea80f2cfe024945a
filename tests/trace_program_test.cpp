// Runs the built quicksort-trace and checks what it prints and how it fails.

#include "run_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using quicksort_tests::CommandRun;
using quicksort_tests::readFile;
using quicksort_tests::runCommand;

CommandRun runTrace(const std::vector<std::string>& args, const std::string& input = "",
                    const std::string& outPath = "") {
    std::vector<std::string> command = {QUICKSORT_TRACE_PATH};
    command.insert(command.end(), args.begin(), args.end());
    return runCommand(command, input, outPath);
}

// The ints of the JSON array that follows "name": in json.
std::vector<int> jsonArray(const std::string& json, const std::string& name) {
    const std::size_t at = json.find("\"" + name + "\":[");
    if (at == std::string::npos) {
        ADD_FAILURE() << "no " << name << " in the JSON";
        return {};
    }
    std::istringstream numbers(json.substr(json.find('[', at) + 1));
    std::vector<int> values;
    for (int value = 0; numbers >> value;) {
        values.push_back(value);
        if (numbers.peek() == ']') {
            break;
        }
        numbers.ignore(1);
    }
    return values;
}

// The first call of 3 7 1 9 4, as the README's walkthrough shows it.
constexpr char firstCallOfExample[] = R"(partition(0, 4) at depth 0, pivot 4
  step                             array          i  j
  start                            [3 7 1 9 (4)]  0  4
  i passes 3, stops on 7           [3 7 1 9 (4)]  1  4
  j passes 4 and 9, stops on 1     [3 7 1 9 (4)]  1  2
  exchange 7 and 1                 [3 1 7 9 (4)]  1  2
  i passes 1, stops where j is     [3 1 7 9 (4)]  2  2
  exchange the pivot into index 2  [3 1 (4) 9 7]  2  2
  returns 2
  closed form: c = 2 values less than the pivot, so i and j meet at 2
    left zone [0, 1], misplaced (not less than the pivot): 7 at 1
    right zone [2, 3], misplaced (less than the pivot): 1 at 2
    pairs: 7 at 1 with 1 at 2
)";

// Values equal to the pivot stop i and let j pass, so they all end right.
constexpr char firstCallOfEquals[] = R"(partition(0, 5) at depth 0, pivot 4
  step                             array            i  j
  start                            [4 4 1 4 2 (4)]  0  5
  i stops on 4                     [4 4 1 4 2 (4)]  0  5
  j passes 4, stops on 2           [4 4 1 4 2 (4)]  0  4
  exchange 4 and 2                 [2 4 1 4 4 (4)]  0  4
  i passes 2, stops on 4           [2 4 1 4 4 (4)]  1  4
  j passes 4 and 4, stops on 1     [2 4 1 4 4 (4)]  1  2
  exchange 4 and 1                 [2 1 4 4 4 (4)]  1  2
  i passes 1, stops where j is     [2 1 4 4 4 (4)]  2  2
  exchange the pivot into index 2  [2 1 (4) 4 4 4]  2  2
  returns 2
  closed form: c = 2 values less than the pivot, so i and j meet at 2
    left zone [0, 1], misplaced (not less than the pivot): 4 at 0, 4 at 1
    right zone [2, 4], misplaced (less than the pivot): 2 at 4, 1 at 2
    pairs: 4 at 0 with 2 at 4, 4 at 1 with 1 at 2
)";

TEST(Trace, ShowsEveryStepOfTheFirstCall) {
    for (const auto& [args, expected] :
         {std::pair{std::vector<std::string>{"3", "7", "1", "9", "4"}, firstCallOfExample},
          std::pair{std::vector<std::string>{"4", "4", "1", "4", "2", "4"}, firstCallOfEquals}}) {
        const CommandRun run = runTrace(args);
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(run.out.substr(0, std::strlen(expected)), expected);
        EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << "colour in piped output";
    }
}

TEST(Trace, SumsUpAtTheEnd) {
    const CommandRun small = runTrace({"3", "7", "1", "9", "4"});
    EXPECT_NE(small.out.find("\nsorted: 1 3 4 7 9\n3 partition calls, 14 comparisons, 4 exchanges, "
                             "greatest depth 1\n"),
              std::string::npos)
        << small.out;
    const CommandRun large = runTrace({"--random", "65"});
    ASSERT_EQ(large.exitStatus, 0);
    EXPECT_EQ(large.out.rfind("depth  low  high  pivot  index  exchanges\n", 0), 0U)
        << "more than 64 values are traced call by call";
    EXPECT_NE(large.out.find("\n65 values, sorted\n"), std::string::npos);
}

TEST(Trace, ReadsStandardInputAsArguments) {
    const CommandRun fromArgs = runTrace({"--", "-3", "7", "2147483647", "-2147483648", "4"});
    const CommandRun fromInput = runTrace({}, " -3\n7\t2147483647 \n-2147483648 4");
    ASSERT_EQ(fromArgs.exitStatus, 0) << fromArgs.err;
    EXPECT_EQ(fromArgs.out, fromInput.out);
}

TEST(Trace, DrawsRandomValuesAsTheDemoDoes) {
    const CommandRun run = runTrace({"--random", "50", "--seed", "4294967295", "--json"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    std::srand(4294967295U);
    std::vector<int> expected(50);
    std::generate(expected.begin(), expected.end(), [] { return std::rand() % 10000; });
    EXPECT_EQ(jsonArray(run.out, "input"), expected);
    EXPECT_EQ(run.out.rfind("{\"version\":1,", 0), 0U);
    EXPECT_NE(run.out.find(",\"seed\":4294967295,"), std::string::npos);
}

// The sorted array of the traced run equals what quicksort-demo printed,
// for a trace seeded in the second the demo ran in.
TEST(Trace, DemoTracesTheDemosOwnSort) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::time_t before = std::time(nullptr);
        const CommandRun demo = runCommand({QUICKSORT_DEMO_PATH});
        const std::time_t second = std::time(nullptr);
        const CommandRun traced = runTrace({"--demo", "--json"});
        ASSERT_EQ(traced.exitStatus, 0) << traced.err;
        if (before != second ||
            traced.out.find("\"seed\":" + std::to_string(second) + ",") == std::string::npos) {
            continue;  // the demo or the trace fell into another second
        }
        std::istringstream printed(demo.out);
        const std::vector<int> values{std::istream_iterator<int>(printed),
                                      std::istream_iterator<int>()};
        EXPECT_EQ(jsonArray(traced.out, "sorted"), values);
        EXPECT_EQ(values.size(), 10000U);
        return;
    }
    FAIL() << "no attempt traced the demo's second";
}

TEST(Trace, HelpListsEveryOption) {
    const CommandRun run = runTrace({"--help"});
    ASSERT_EQ(run.exitStatus, 0);
    for (const char* option : {"--random", "--seed", "--demo", "--steps", "--calls", "--json",
                               "--html", "--help", "--"}) {
        EXPECT_NE(run.out.find(std::string("  ") + option + " "), std::string::npos) << option;
    }
}

struct BadInput {
    std::vector<std::string> args;
    std::string input;
    std::string message;
};

TEST(Trace, RejectsBadInputWithOneLineAndStatusTwo) {
    const std::string prefix = "quicksort-trace: ";
    const std::string range = "outside int (-2147483648 to 2147483647): ";
    const std::vector<BadInput> cases = {
        {{"abc"}, "", "not an integer: 'abc'"},
        {{"1", "1.5"}, "", "not an integer: '1.5'"},
        {{"0x10"}, "", "not an integer: '0x10'"},
        {{"3,4"}, "", "not an integer: '3,4'"},
        {{"-"}, "", "unknown option - (see --help)"},
        {{"--", "-"}, "", "not an integer: '-'"},
        {{"2147483648"}, "", range + "'2147483648'"},
        {{"-2147483649"}, "", range + "'-2147483649'"},
        {{}, "1 2 x\x1b[2J", "not an integer: 'x\\x1b[2J'"},
        {{}, " \n\t", "no values to sort"},
        {{"--frobnicate"}, "", "unknown option --frobnicate (see --help)"},
        {{"--random"}, "", "option --random needs a value"},
        {{"--html"}, "", "option --html needs a value"},
        {{"--random", "0"}, "", "--random takes a number from 1 to 100000, not 0"},
        {{"--random", "100001"}, "", "--random takes a number from 1 to 100000, not 100001"},
        {{"--random", "ten"}, "", "--random: not an integer: 'ten'"},
        {{"--random", "5", "--seed", "-1"},
         "",
         "--seed takes a number from 0 to 4294967295, not -1"},
        {{"--seed", "5", "1"}, "", "--seed goes with --random"},
        {{"--random", "5", "1"}, "", "values, --random and --demo cannot be given together"},
        {{"--demo", "--random", "5"}, "", "values, --random and --demo cannot be given together"},
        {{"--steps", "--calls", "1"}, "", "--steps and --calls cannot be given together"},
        {{"--json", "--html", "x.html", "1"}, "", "--json and --html cannot be given together"},
        {{"--steps", "--random", "20000"},
         "",
         "the step trace of these 20000 values takes more than 200000 steps; use --calls"},
        {{"--html", "/nonexistent/dir/page.html", "1", "2"},
         "",
         "cannot write /nonexistent/dir/page.html: No such file or directory"},
    };
    for (const BadInput& bad : cases) {
        const CommandRun run = runTrace(bad.args, bad.input);
        EXPECT_EQ(run.exitStatus, 2) << bad.message;
        EXPECT_EQ(run.err, prefix + bad.message + "\n");
        EXPECT_EQ(run.out, "") << bad.message;
    }
}

TEST(Trace, TooManyValuesOnStandardInput) {
    std::string input;
    for (int k = 0; k <= 100000; ++k) {
        input += "1 ";
    }
    const CommandRun run = runTrace({"--calls"}, input);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.err, "quicksort-trace: more than 100000 values\n");
}

TEST(Trace, WritesThePageWholeOrNotAtAll) {
    const std::string page = testing::TempDir() + "quicksort-trace-page.html";
    std::remove(page.c_str());
    const CommandRun run = runTrace({"--html", page, "3", "7", "1", "9", "4"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "");
    const std::string html = readFile(page);
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0U);
    struct stat status {};
    ASSERT_EQ(stat(page.c_str(), &status), 0);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask) << "the page has the mode of any new file";
    EXPECT_NE(html.find("\"input\":[3,7,1,9,4]"), std::string::npos);
    EXPECT_EQ(html.find("/* page.js */"), std::string::npos) << "a placeholder left in the page";
    for (const char* external : {"src=\"http", "href=\"http", "@import", "url("}) {
        EXPECT_EQ(html.find(external), std::string::npos) << external;
    }
    std::remove(page.c_str());
}

// The page goes to a temporary file beside the path, renamed at the end; a
// path that cannot take it (here a directory) leaves nothing behind.
TEST(Trace, LeavesNoPartialPageBehind) {
    const std::string parent = testing::TempDir() + "quicksort-trace-parent";
    const std::string target = parent + "/page.html";
    std::filesystem::remove_all(parent);
    std::filesystem::create_directories(target);
    const CommandRun run = runTrace({"--html", target, "3", "1", "2"});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.err, "quicksort-trace: cannot write " + target + ": Is a directory\n");
    const auto entries = std::distance(std::filesystem::directory_iterator(parent),
                                       std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 1) << "a temporary file was left in " << parent;
    std::filesystem::remove_all(parent);
}

TEST(Trace, ReportsWriteErrorAndFails) {
    if (access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "/dev/full is not available";
    }
    const CommandRun run = runTrace({"3", "1", "2"}, "", "/dev/full");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err,
              std::string("quicksort-trace: write error: ") + std::strerror(ENOSPC) + "\n");
}

// Every block of the README that starts with "$ quicksort-trace ARGS", with
// or without "| head -n N", is what the program prints for ARGS, on standard
// output or, for bad input, on standard error.
TEST(Trace, ReadmeShowsWhatTheProgramPrints) {
    std::ifstream readme(QUICKSORT_SOURCE_DIR "/README.md");
    ASSERT_TRUE(readme) << "cannot read README.md";
    const std::string command = "$ quicksort-trace ";
    int blocks = 0;
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind(command, 0) != 0) {
            continue;
        }
        std::string args = line.substr(command.size());
        std::size_t lines = std::string::npos;
        if (const std::size_t pipe = args.find(" | head -n "); pipe != std::string::npos) {
            lines = std::stoul(args.substr(pipe + 11));
            args.resize(pipe);
        }
        std::string shown;
        for (std::string next; std::getline(readme, next) && next != "```";) {
            shown += next + "\n";
        }
        std::istringstream words(args);
        const std::vector<std::string> argv{std::istream_iterator<std::string>(words),
                                            std::istream_iterator<std::string>()};
        const CommandRun run = runTrace(argv);
        std::string expected;
        // What a terminal shows: a run prints either its trace or its error.
        std::istringstream out(run.out + run.err);
        for (std::string next; lines-- > 0 && std::getline(out, next);) {
            expected += next + "\n";
        }
        EXPECT_EQ(shown, expected) << line;
        ++blocks;
    }
    EXPECT_GT(blocks, 0) << "the README shows no run of quicksort-trace";
}

}  // namespace
