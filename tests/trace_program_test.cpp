// Runs the built quicksort-trace and checks what it prints and how it fails.

#include "core/input.h"
#include "core/measure.h"
#include "run_command.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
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

// The first call of 3 7 1 9 4, as docs/how-it-works.md walks through it.
constexpr char firstCallOfExample[] = R"(partition(0, 4) at depth 0, pivot 4
  step                             array              i  j
  start                            [i>3 7 1 9 (4)<j]  0  4
  i passes 3, stops on 7           [3 i>7 1 9 (4)<j]  1  4
  j passes 4 and 9, stops on 1     [3 i>7 1<j 9 (4)]  1  2
  exchange 7 and 1                 [3 i>1 7<j 9 (4)]  1  2
  i passes 1, stops where j is     [3 1 i>7<j 9 (4)]  2  2
  j stops where i is               [3 1 i>7<j 9 (4)]  2  2
  exchange the pivot into index 2  [3 1 i>(4)<j 9 7]  2  2
  returns 2
  closed form: c = 2 values less than the pivot, so i and j meet at 2
    left zone [0, 1], misplaced (not less than the pivot): 7 at 1
    right zone [2, 3], misplaced (less than the pivot): 1 at 2
    pairs: 7 at 1 with 1 at 2
)";

// Values equal to the pivot stop i and let j pass, so they all end right.
constexpr char firstCallOfEquals[] = R"(partition(0, 5) at depth 0, pivot 4
  step                             array                i  j
  start                            [i>4 4 1 4 2 (4)<j]  0  5
  i stops on 4                     [i>4 4 1 4 2 (4)<j]  0  5
  j passes 4, stops on 2           [i>4 4 1 4 2<j (4)]  0  4
  exchange 4 and 2                 [i>2 4 1 4 4<j (4)]  0  4
  i passes 2, stops on 4           [2 i>4 1 4 4<j (4)]  1  4
  j passes 4 and 4, stops on 1     [2 i>4 1<j 4 4 (4)]  1  2
  exchange 4 and 1                 [2 i>1 4<j 4 4 (4)]  1  2
  i passes 1, stops where j is     [2 1 i>4<j 4 4 (4)]  2  2
  j stops where i is               [2 1 i>4<j 4 4 (4)]  2  2
  exchange the pivot into index 2  [2 1 i>(4)<j 4 4 4]  2  2
  returns 2
  closed form: c = 2 values less than the pivot, so i and j meet at 2
    left zone [0, 1], misplaced (not less than the pivot): 4 at 0, 4 at 1
    right zone [2, 4], misplaced (less than the pivot): 2 at 4, 1 at 2
    pairs: 4 at 0 with 2 at 4, 4 at 1 with 1 at 2
)";

// Past index 9 the columns of i and j widen, and stay aligned; up to four
// values passed are named, more are counted.
constexpr char firstRowsOfEleven[] = R"(partition(0, 10) at depth 0, pivot 6
  step                                array                              i   j
  start                               [i>1 2 3 4 9 5 8 10 11 12 (6)<j]   0  10
  i passes 1, 2, 3 and 4, stops on 9  [1 2 3 4 i>9 5 8 10 11 12 (6)<j]   4  10
  j passes 5 values, stops on 5       [1 2 3 4 i>9 5<j 8 10 11 12 (6)]   4   5
)";

// A folder of the test's own, removed with everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder() : path_(testing::TempDir() + "quicksort-trace-XXXXXX") {
        if (mkdtemp(path_.data()) == nullptr) {
            ADD_FAILURE() << "cannot make a folder like " << path_ << ": " << std::strerror(errno);
        }
        path_ += "/";
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Every kind of step, every field: the JSON of 3 7 1 9 4 whole.
constexpr char jsonOfExample[] = R"({"version":2,"detail":"steps","input":[3,7,1,9,4],
"calls":[
{"low":0,"high":4,"depth":0,"frame":0,"pivot":4,"index":2,"comparisons":8,"exchanges":[[1,2],[2,4]],"closedForm":{"count":2,"split":2,"leftMisplaced":[1],"rightMisplaced":[2]},"steps":[["i-passes",1,4],["i-stops",1,4],["j-passes",1,3],["j-passes",1,2],["j-stops",1,2],["exchange",1,2],["i-passes",2,2],["i-stops",2,2],["j-stops",2,2],["meet",2,2],["pivot",2,2]]},
{"low":3,"high":4,"depth":1,"frame":1,"pivot":7,"index":3,"comparisons":3,"exchanges":[[3,4]],"closedForm":{"count":0,"split":3,"leftMisplaced":[],"rightMisplaced":[]},"steps":[["i-stops",3,4],["j-passes",3,3],["j-stops",3,3],["meet",3,3],["pivot",3,3]]},
{"low":0,"high":1,"depth":1,"frame":0,"pivot":1,"index":0,"comparisons":3,"exchanges":[[0,1]],"closedForm":{"count":0,"split":0,"leftMisplaced":[],"rightMisplaced":[]},"steps":[["i-stops",0,1],["j-passes",0,0],["j-stops",0,0],["meet",0,0],["pivot",0,0]]}
],
"sorted":[1,3,4,7,9],
"summary":{"calls":3,"comparisons":14,"exchanges":4,"greatestDepth":1,"greatestStack":2}}
)";

// A call per line, each column as wide as its widest cell.
constexpr char callsOfWideValue[] = R"(depth  frame  low  high       pivot  index  exchanges
    0      0    0     4  2147483647      4          1
    1      0    0     3           3      0          1
    2      0    1     3           5      1          1
    3      0    2     3          12      3          1

sorted: 3 5 7 12 2147483647
4 partition calls, 18 comparisons, 4 exchanges, greatest depth 3, call stack at most 1 frame deep
)";

TEST(Trace, WritesWhatTheGoldenOutputsSay) {
    for (const auto& [args, expected] :
         {std::pair{std::vector<std::string>{"--json", "3", "7", "1", "9", "4"}, jsonOfExample},
          std::pair{std::vector<std::string>{"--calls", "5", "12", "7", "3", "2147483647"},
                    callsOfWideValue}}) {
        const CommandRun run = runTrace(args);
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(run.out, expected);
    }
}

// The steps of 3 1 2 on a terminal: the pivot, i and j coloured too, the
// columns as wide as without colour.
constexpr char colouredSteps[] =
    "  start                            [\x1b[1;32mi>3\x1b[0m 1 \x1b[1;33m(2)<j\x1b[0m]  0  2\r\n"
    "  i stops on 3                     [\x1b[1;32mi>3\x1b[0m 1 \x1b[1;33m(2)<j\x1b[0m]  0  2\r\n"
    "  j passes 2, stops on 1           [\x1b[1;32mi>3\x1b[0m \x1b[1;36m1<j\x1b[0m "
    "\x1b[1;33m(2)\x1b[0m]  0  1\r\n"
    "  exchange 3 and 1                 [\x1b[1;32mi>1\x1b[0m \x1b[1;36m3<j\x1b[0m "
    "\x1b[1;33m(2)\x1b[0m]  0  1\r\n"
    "  i passes 1, stops where j is     [1 \x1b[1;32mi>3<j\x1b[0m \x1b[1;33m(2)\x1b[0m]  1  1\r\n"
    "  j stops where i is               [1 \x1b[1;32mi>3<j\x1b[0m \x1b[1;33m(2)\x1b[0m]  1  1\r\n"
    "  exchange the pivot into index 1  [1 \x1b[1;33mi>(2)<j\x1b[0m 3]  1  1\r\n";

// Colour goes only to a terminal, and not there where NO_COLOR is set and
// not empty; script(1) gives the program a terminal.
TEST(Trace, ColoursOnlyATerminal) {
    const std::string command = std::string(QUICKSORT_TRACE_PATH) + " 3 1 2";
    for (const auto& [noColour, coloured] :
         {std::pair{"", true}, std::pair{"NO_COLOR= ", true}, std::pair{"NO_COLOR=1 ", false},
          std::pair{"NO_COLOR=\xc3\xa9 ", false}}) {
        const CommandRun run = runCommand(
            {"/bin/sh", "-c", std::string("script -qec '") + noColour + command + "' /dev/null"});
        if (run.exitStatus == 127) {
            GTEST_SKIP() << "script(1) is not there (Debian package bsdutils)";
        }
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(run.out.find(colouredSteps) != std::string::npos, coloured)
            << noColour << run.out;
        EXPECT_EQ(run.out.find('\x1b') != std::string::npos, coloured) << noColour;
        EXPECT_EQ(run.out.find("[i>3 1 (2)<j]") != std::string::npos, !coloured) << noColour;
    }
}

TEST(Trace, ShowsEveryStepOfTheFirstCall) {
    for (const auto& [args, expected] :
         {std::pair{std::vector<std::string>{"3", "7", "1", "9", "4"}, firstCallOfExample},
          std::pair{std::vector<std::string>{"4", "4", "1", "4", "2", "4"}, firstCallOfEquals},
          std::pair{
              std::vector<std::string>{"1", "2", "3", "4", "9", "5", "8", "10", "11", "12", "6"},
              firstRowsOfEleven}}) {
        const CommandRun run = runTrace(args);
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(run.out.substr(0, std::strlen(expected)), expected);
        EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << "colour in piped output";
    }
}

TEST(Trace, SumsUpAtTheEnd) {
    const CommandRun small = runTrace({"3", "7", "1", "9", "4"});
    EXPECT_NE(small.out.find("\nsorted: 1 3 4 7 9\n3 partition calls, 14 comparisons, 4 exchanges, "
                             "greatest depth 1, call stack at most 2 frames deep\n"),
              std::string::npos)
        << small.out;
    EXPECT_EQ(runTrace({"5"}).out,
              "sorted: 5\n0 partition calls, 0 comparisons, 0 exchanges, greatest depth 0, call "
              "stack at most 1 frame deep\n");
    const CommandRun one = runTrace({"2", "1"});
    EXPECT_NE(one.out.find("\n1 partition call, 3 comparisons, 1 exchange, greatest depth 0, call "
                           "stack at most 1 frame deep\n"),
              std::string::npos)
        << one.out;
    const CommandRun large = runTrace({"--random", "65"});
    ASSERT_EQ(large.exitStatus, 0);
    EXPECT_EQ(large.out.rfind("depth  frame  low  high  pivot  index  exchanges\n", 0), 0U)
        << "more than 64 values are traced call by call";
    EXPECT_NE(large.out.find("\n65 values, sorted\n"), std::string::npos);
    const CommandRun listed = runTrace({"--random", "64"});
    ASSERT_EQ(listed.exitStatus, 0);
    EXPECT_EQ(listed.out.rfind("partition(0, 63) at depth 0, pivot ", 0), 0U)
        << "up to 64 values are traced step by step";
    EXPECT_NE(listed.out.find("\nsorted: "), std::string::npos) << "and listed";
    const CommandRun options = runTrace({"-9", "-0", "5"});
    EXPECT_NE(options.out.find("\nsorted: -9 0 5\n"), std::string::npos)
        << "values that look like options are values";
}

TEST(Trace, ReadsStandardInputAsArguments) {
    const CommandRun fromArgs = runTrace({"--", "-3", "7,", "2147483647", "-2147483648,4"});
    const CommandRun fromInput = runTrace({}, " -3\n7 ,\t2147483647 \n-2147483648,4");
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
    EXPECT_EQ(run.out.rfind("{\"version\":2,", 0), 0U);
    EXPECT_NE(run.out.find(",\"seed\":4294967295,"), std::string::npos);
    EXPECT_NE(runTrace({"--random", "3", "--json"}).out.find(",\"seed\":1,"), std::string::npos)
        << "the seed is 1 when none is given";
    const CommandRun one = runTrace({"--random", "1", "--seed", "0", "--json"});
    ASSERT_EQ(one.exitStatus, 0) << one.err;
    EXPECT_NE(one.out.find(",\"seed\":0,\n\"calls\":[\n\n],"), std::string::npos) << one.out;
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
    for (const char* option : {"--random", "--seed", "--demo", "--steps", "--calls", "--measure",
                               "--sizes", "--json", "--html", "--svg", "--help", "--"}) {
        EXPECT_NE(run.out.find(std::string(" ") + option + " "), std::string::npos) << option;
    }
    EXPECT_EQ(runTrace({"-h"}).out, run.out);
}

struct BadInput {
    std::vector<std::string> args;
    std::string input;
    std::string message;
};

TEST(Trace, RejectsBadInputWithOneLineAndStatusTwo) {
    const std::string prefix = "quicksort-trace: ";
    const std::string range = "outside int (-2147483648 to 2147483647): ";
    const std::string badSizes =
        "--sizes takes MIN..MAX, two numbers from 2 to 100000, the first at most the second, not ";
    const std::vector<BadInput> cases = {
        {{"abc"}, "", "not an integer: 'abc'"},
        {{"1", "1.5"}, "", "not an integer: '1.5'"},
        {{"0x10"}, "", "not an integer: '0x10'"},
        {{"3,,4"}, "", "a comma with no value before it"},
        {{}, ", 3", "a comma with no value before it"},
        {{"3", ","}, "", "a comma with no value after it"},
        {{}, "1 2 \xd9\xa3", "not an integer: '\xd9\xa3'"},
        {{},
         "1\x01"
         "2",
         "not an integer: '1\\x012'"},
        {{}, "1\x7f", "not an integer: '1\\x7f'"},
        {{"1 2"}, "", "not an integer: '1 2'"},
        {{"1", ""}, "", "not an integer: ''"},
        {{"-5x"}, "", "not an integer: '-5x'"},
        {{"+5"}, "", "not an integer: '+5'"},
        {{"-x"}, "", "unknown option -x (see --help)"},
        {{"--random", "5", "--seed", "99999999999999999999"},
         "",
         "--seed takes a number from 0 to 4294967295, not 99999999999999999999"},
        {{"--random", "5", "--seed", "4294967296"},
         "",
         "--seed takes a number from 0 to 4294967295, not 4294967296"},
        {{}, "1 2 \xe2\x80\xaex\xff", "not an integer: '\\xe2\\x80\\xaex\\xff'"},
        {{"-"}, "", "unknown option - (see --help)"},
        {{"--", "-"}, "", "not an integer: '-'"},
        {{"2147483648"}, "", range + "'2147483648'"},
        {{"-2147483649"}, "", range + "'-2147483649'"},
        {{}, "1 2 x\x1b[2J", "not an integer: 'x\\x1b[2J'"},
        {{}, " \n\t", "no values to sort"},
        {{}, std::string(50, '1') + " x", range + "'" + std::string(40, '1') + "'..."},
        {{"--frobnicate"}, "", "unknown option --frobnicate (see --help)"},
        {{"--random"}, "", "option --random needs a value"},
        {{"--html"}, "", "option --html needs a file name"},
        {{"--html", "--json", "1"}, "", "option --html needs a file name"},
        {{"--html", "-h", "1"}, "", "option --html needs a file name"},
        {{"--random", "+5"}, "", "--random: not an integer: '+5'"},
        {{"--calls", "--steps", "1"}, "", "--steps and --calls cannot be given together"},
        {{"--demo", "5"}, "", "values, --random and --demo cannot be given together"},
        {{"--html", "", "1"}, "", "option --html needs a file name, not an empty one"},
        {{"--random", "5", "--random", "6"}, "", "--random cannot be given twice"},
        {{"-h", "--help"}, "", "--help cannot be given twice"},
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
        {{"--json", "--html", "x.html", "1"},
         "",
         "--json, --html and --svg cannot be given together"},
        {{"--svg", "-", "--html", "-", "1"},
         "",
         "--json, --html and --svg cannot be given together"},
        {{"--svg"}, "", "option --svg needs a file name"},
        {{"--svg", "", "1"}, "", "option --svg needs a file name, not an empty one"},
        {{"--svg", "-", "--random", "65"}, "", "--svg draws at most 64 values, not 65; use --html"},
        {{"--measure", "bogus"},
         "",
         "--measure: no shape 'bogus' (the shapes: random, ascending, descending, equal, few, "
         "organ, nearly, values)"},
        {{"--measure", "random,"},
         "",
         "--measure: no shape '' (the shapes: random, ascending, descending, equal, few, organ, "
         "nearly, values)"},
        {{"--measure", "random,random"}, "", "--measure names random twice"},
        {{"--measure"}, "", "option --measure needs a list of shapes"},
        {{"--sizes", "2..5", "1"}, "", "--sizes goes with --measure"},
        {{"--measure", "random", "--sizes", "5"}, "", badSizes + "'5'"},
        {{"--measure", "random", "--sizes", "1..5"}, "", badSizes + "'1..5'"},
        {{"--measure", "random", "--sizes", "16..100001"}, "", badSizes + "'16..100001'"},
        {{"--measure", "random", "--sizes", "64..32"}, "", badSizes + "'64..32'"},
        {{"--measure", "random", "3", "1"}, "", "values go with --measure's shape values"},
        {{"--measure", "values"}, "", "no values to sort"},
        {{"--measure", "random", "--calls"},
         "",
         "--measure writes text, --json or --svg, of its shapes or the values given; --random, "
         "--demo, --steps, --calls and --html go with a trace"},
        {{"--measure", "equal", "--sizes", "50000..100000"},
         "",
         "--measure: equal at 100000 values would take up to 5000299992 comparisons, four times "
         "those at 50000, past the budget of 4000000000; measure smaller sizes"},
        {{"--csv", "1"}, "", "--csv goes with --grade"},
        {{"--grade"}, "", "--grade needs the result files to grade"},
        {{"--grade", "--json", "a.json"},
         "",
         "--grade reads result files and writes text or --csv; --random, --demo, --steps, "
         "--calls, --measure, --json, --html and --svg go with a trace"},
        {{"--steps", "--random", "20000"},
         "",
         "the step trace of these 20000 values takes more than 200000 steps; use --calls"},
        {{"--html", "/nonexistent/dir/page.html", "1", "2"},
         "",
         "cannot write /nonexistent/dir/page.html: the folder /nonexistent/dir does not exist"},
        {{},
         "3\xc2\xa0"
         "1",
         "not an integer: '3\\xc2\\xa0"
         "1'"},
        {{"12345678901x"}, "", "not an integer: '12345678901x'"},
        {{std::string(40, '1') + "123x"}, "", "not an integer: '" + std::string(40, '1') + "'..."},
    };
    for (const BadInput& bad : cases) {
        const CommandRun run = runTrace(bad.args, bad.input);
        EXPECT_EQ(run.exitStatus, 2) << bad.message;
        EXPECT_EQ(run.err, prefix + bad.message + "\n");
        EXPECT_EQ(run.out, "") << bad.message;
    }
}

// Input past either limit, or a token that is not an integer and longer
// than its message shows, ends the reading there: endless input is refused
// in bounded memory. Where SIGPIPE is ignored, the producers complain of the
// closed pipe; that is theirs.
TEST(Trace, StopsReadingAtTheFirstValuePastTheLimit) {
    // Values spread by a multiplier, so that sorting the 100000 taken is
    // quick; equal or sorted values would take quadratic time.
    std::string input;
    for (long long k = 0; k < 100000; ++k) {
        input += std::to_string(k * 7919 % 100003) + " ";
    }
    EXPECT_EQ(runTrace({"--calls"}, input).exitStatus, 0) << "100000 values are taken";
    const CommandRun run = runTrace({"--calls"}, input + "1");
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.err, "quicksort-trace: more than 100000 values\n");
    const CommandRun directory =
        runCommand({"/bin/sh", "-c", std::string(QUICKSORT_TRACE_PATH) + " < /"});
    EXPECT_EQ(directory.exitStatus, 2);
    EXPECT_EQ(directory.err, "quicksort-trace: cannot read standard input: Is a directory\n");
    const std::string program = QUICKSORT_TRACE_PATH;
    std::string nulBytes;
    for (int k = 0; k < 40; ++k) {
        nulBytes += "\\x00";
    }
    const std::string tooLong = "more than " + std::to_string(trace::byteLimit) + " bytes of input";
    for (const auto& [pipeline, message] :
         {std::pair{"yes 1 2>/dev/null | " + program, std::string("more than 100000 values")},
          std::pair{program + " < /dev/zero", "not an integer: '" + nulBytes + "'..."},
          std::pair{"yes 1 2>/dev/null | tr -d '\\n' 2>/dev/null | " + program, tooLong},
          std::pair{"yes '' 2>/dev/null | " + program, tooLong},
          std::pair{
              "(head -c 1000000000 /dev/zero | tr '\\0' ' '; echo 1 2) 2>/dev/null | " + program,
              tooLong}}) {
        const CommandRun endless = runCommand({"/bin/sh", "-c", pipeline});
        EXPECT_EQ(endless.exitStatus, 2) << pipeline;
        EXPECT_EQ(endless.err, "quicksort-trace: " + message + "\n") << pipeline;
        std::printf("%s: at most %ld KB resident\n", pipeline.c_str(), endless.peakKilobytes);
    }
}

// Runs quicksort-trace with input on a pipe whose writer stays open, and
// returns the status it exits with, or -1 if it is still waiting for more
// input after a minute: bad input ends the reading as soon as it is known.
int exitWithInputLeftOpen(const std::string& input) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        ADD_FAILURE() << "cannot make a pipe: " << std::strerror(errno);
        return -1;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[0], STDIN_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl(QUICKSORT_TRACE_PATH, QUICKSORT_TRACE_PATH, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[0]);
    EXPECT_EQ(write(pipeFds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    int status = -1;
    for (int wait = 0; wait < 6000 && waitpid(pid, &status, WNOHANG) == 0; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!WIFEXITED(status)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        close(pipeFds[1]);
        return -1;
    }
    close(pipeFds[1]);
    return WEXITSTATUS(status);
}

// The reader takes each piece as it arrives: an error at the last byte of a
// full read, or in a few bytes, ends the program while the writer waits.
TEST(Trace, EndsAtBadInputWhileTheWriterStaysOpen) {
    constexpr std::size_t readSize = 1 << 16;
    for (const std::string& input :
         {std::string(readSize - 1, ' ') + ",", std::string("3 x,"),
          std::string(readSize - 2, ' ') + "x,", std::string(readSize, '1') + ","}) {
        EXPECT_EQ(exitWithInputLeftOpen(input), 2) << input.size() << " bytes";
    }
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

mode_t modeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status.st_mode;
}

// The names in folder that the program did not mean to leave there: its
// temporary files.
std::vector<std::string> temporaryFiles(const std::string& folder) {
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(".quicksort-trace.", 0) == 0) {
            left.push_back(entry.path().filename());
        }
    }
    return left;
}

// Notes path's inode in folder, so that a check can tell a file replaced
// from one rewritten in place.
void noteInode(const std::string& folder, const std::string& path) {
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0) << path;
    writeText(folder + "inode", std::to_string(status.st_ino));
}

bool sameInode(const std::string& folder, const std::string& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return readFile(folder + "inode") == std::to_string(status.st_ino);
}

// Links link1 to linkN in folder, each to the next and the last to
// target.html, which is not there; returns link1.
std::string linkChain(const std::string& folder, int links) {
    for (int k = 1; k <= links; ++k) {
        const std::string next = k == links ? "target.html" : "link" + std::to_string(k + 1);
        symlink(next.c_str(), (folder + "link" + std::to_string(k)).c_str());
    }
    return folder + "link1";
}

// One case of --html FILE: what is at FILE before (made in folder), and
// what must hold after the run.
struct FileCase {
    const char* what;
    std::function<std::string(const std::string& folder)> make;  // returns FILE
    int status;
    std::string message;  // after "quicksort-trace: ", as withPath takes it
    std::function<void(const std::string& folder, const std::string& page)> check;
};

// message with FILE for path and FOLDER for the folder that holds it.
std::string withPath(std::string message, const std::string& path) {
    for (const auto& [name, text] :
         {std::pair{"FILE", path}, std::pair{"FOLDER", path.substr(0, path.rfind('/'))}}) {
        if (const std::size_t at = message.find(name); at != std::string::npos) {
            message.replace(at, std::string_view(name).size(), text);
        }
    }
    return message;
}

TEST(Trace, WritesThePageWhereverThePathLeads) {
    const bool root = geteuid() == 0;
    const std::vector<FileCase> cases = {
        {"a new file, with the mode any new file gets",
         [](const std::string& folder) { return folder + "page.html"; }, 0, "",
         [](const std::string& folder, const std::string& page) {
             EXPECT_EQ(readFile(folder + "page.html"), page);
             const mode_t mask = umask(0);
             umask(mask);
             EXPECT_EQ(modeOf(folder + "page.html") & 0777, 0666 & ~mask);
         }},
        {"a regular file, replaced whole with its mode kept",
         [](const std::string& folder) {
             writeText(folder + "page.html", "old");
             chmod((folder + "page.html").c_str(), 0640);
             noteInode(folder, folder + "page.html");
             return folder + "page.html";
         },
         0, "",
         [](const std::string& folder, const std::string& page) {
             EXPECT_EQ(readFile(folder + "page.html"), page);
             EXPECT_EQ(modeOf(folder + "page.html") & 07777, 0640U);
             EXPECT_FALSE(sameInode(folder, folder + "page.html")) << "not a new file";
         }},
        {"a symbolic link, whose target is written",
         [](const std::string& folder) {
             writeText(folder + "target.html", "old");
             symlink("target.html", (folder + "link.html").c_str());
             return folder + "link.html";
         },
         0, "",
         [](const std::string& folder, const std::string& page) {
             EXPECT_TRUE(S_ISLNK(modeOf(folder + "link.html")));
             EXPECT_EQ(readFile(folder + "target.html"), page);
         }},
        {"a symbolic link up and across, from its own folder",
         [](const std::string& folder) {
             std::filesystem::create_directory(folder + "links");
             std::filesystem::create_directory(folder + "pages");
             symlink("../pages/page.html", (folder + "links/link.html").c_str());
             return folder + "links/link.html";
         },
         0, "",
         [](const std::string& folder, const std::string& page) {
             EXPECT_EQ(readFile(folder + "pages/page.html"), page);
         }},
        {"a symbolic link to no file yet, whose target is made",
         [](const std::string& folder) {
             symlink("new.html", (folder + "link.html").c_str());
             return folder + "link.html";
         },
         0, "",
         [](const std::string& folder, const std::string& page) {
             EXPECT_TRUE(S_ISLNK(modeOf(folder + "link.html")));
             EXPECT_EQ(readFile(folder + "new.html"), page);
         }},
        {"a chain of 40 symbolic links, as many as the kernel follows",
         [](const std::string& folder) { return linkChain(folder, 40); }, 0, "",
         [](const std::string& folder, const std::string& page) {
             EXPECT_EQ(readFile(folder + "target.html"), page);
         }},
        {"a chain of 41 symbolic links, refused",
         [](const std::string& folder) { return linkChain(folder, 41); }, 2,
         "cannot write FILE: Too many levels of symbolic links",
         [](const std::string& folder, const std::string& /*page*/) {
             EXPECT_FALSE(std::filesystem::exists(folder + "target.html"));
         }},
        {"a path through a regular file, refused",
         [](const std::string& folder) {
             writeText(folder + "file", "old");
             return folder + "file/page.html";
         },
         2, "cannot write FILE: Not a directory",
         [](const std::string& folder, const std::string& /*page*/) {
             EXPECT_EQ(readFile(folder + "file"), "old");
         }},
        {"a hard link, which stays one, emptied first",
         [](const std::string& folder) {
             writeText(folder + "a.html", std::string(1 << 20, 'x'));
             link((folder + "a.html").c_str(), (folder + "b.html").c_str());
             noteInode(folder, folder + "a.html");
             return folder + "a.html";
         },
         0, "",
         [](const std::string& folder, const std::string& page) {
             EXPECT_EQ(readFile(folder + "b.html"), page);
             EXPECT_TRUE(sameInode(folder, folder + "a.html"));
         }},
        {"a read-only file, refused untouched, even by root",
         [](const std::string& folder) {
             writeText(folder + "page.html", "old");
             chmod((folder + "page.html").c_str(), 0444);
             return folder + "page.html";
         },
         2, "cannot write FILE: Permission denied",
         [](const std::string& folder, const std::string& /*page*/) {
             EXPECT_EQ(readFile(folder + "page.html"), "old");
             EXPECT_EQ(modeOf(folder + "page.html") & 07777, 0444U);
         }},
        {"a directory, refused",
         [](const std::string& folder) {
             std::filesystem::create_directory(folder + "page.html");
             return folder + "page.html";
         },
         2, "cannot write FILE: Is a directory",
         [](const std::string& folder, const std::string& /*page*/) {
             EXPECT_TRUE(std::filesystem::is_empty(folder + "page.html"));
         }},
        {"a name of 255 bytes",
         [](const std::string& folder) { return folder + std::string(250, 'p') + ".html"; }, 0, "",
         [](const std::string& folder, const std::string& page) {
             EXPECT_EQ(readFile(folder + std::string(250, 'p') + ".html"), page);
         }},
        {"a folder that is not there",
         [](const std::string& folder) { return folder + "missing/page.html"; }, 2,
         "cannot write FILE: the folder FOLDER does not exist",
         [](const std::string& /*folder*/, const std::string& /*page*/) {}},
        {"a socket, which no file can be opened on",
         [](const std::string& folder) {
             std::string path = folder + "socket";
             const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             path.copy(address.sun_path, sizeof address.sun_path - 1);
             EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
             close(fd);
             return path;
         },
         2, std::string("cannot write FILE: ") + std::strerror(ENXIO),
         [](const std::string& folder, const std::string& /*page*/) {
             EXPECT_TRUE(S_ISSOCK(modeOf(folder + "socket")));
         }},
        {"a FIFO, written straight into for its reader",
         [](const std::string& folder) {
             mkfifo((folder + "fifo").c_str(), 0600);
             return folder + "fifo";
         },
         0, "",
         [](const std::string& folder, const std::string& page) {
             EXPECT_TRUE(S_ISFIFO(modeOf(folder + "fifo")));
             EXPECT_EQ(readFile(folder + "read"), page);
         }},
    };
    std::vector<FileCase> all = cases;
    // A character device node of the test's own, with the numbers of
    // /dev/null, then of /dev/full: only root may make one.
    if (root) {
        all.push_back({"a character device, written straight into",
                       [](const std::string& folder) {
                           mknod((folder + "null").c_str(), S_IFCHR | 0666, makedev(1, 3));
                           return folder + "null";
                       },
                       0, "",
                       [](const std::string& folder, const std::string& /*page*/) {
                           EXPECT_TRUE(S_ISCHR(modeOf(folder + "null")));
                       }});
        all.push_back({"a file of another owner, replaced whole with its owner kept",
                       [](const std::string& folder) {
                           writeText(folder + "page.html", "old");
                           EXPECT_EQ(chown((folder + "page.html").c_str(), 12345, 12345), 0);
                           noteInode(folder, folder + "page.html");
                           return folder + "page.html";
                       },
                       0, "",
                       [](const std::string& folder, const std::string& page) {
                           EXPECT_EQ(readFile(folder + "page.html"), page);
                           struct stat status {};
                           EXPECT_EQ(stat((folder + "page.html").c_str(), &status), 0);
                           EXPECT_EQ(status.st_uid, 12345U);
                           EXPECT_EQ(status.st_gid, 12345U);
                           EXPECT_FALSE(sameInode(folder, folder + "page.html"));
                       }});
        all.push_back({"a character device that fails, a write error",
                       [](const std::string& folder) {
                           mknod((folder + "full").c_str(), S_IFCHR | 0666, makedev(1, 7));
                           return folder + "full";
                       },
                       1, std::string("write error: ") + std::strerror(ENOSPC),
                       [](const std::string& folder, const std::string& /*page*/) {
                           EXPECT_TRUE(S_ISCHR(modeOf(folder + "full")));
                       }});
    } else {
        std::printf("skipped the character device cases: only root can make a device node\n");
    }
    const std::vector<std::string> values = {"3", "7", "1", "9", "4"};
    // The page and the picture go by the same rules.
    for (const std::string option : {"--html", "--svg"}) {
        SCOPED_TRACE(option);
        std::vector<std::string> toStandardOutput = {option, "-"};
        toStandardOutput.insert(toStandardOutput.end(), values.begin(), values.end());
        const CommandRun standard = runTrace(toStandardOutput);
        ASSERT_EQ(standard.exitStatus, 0) << standard.err;
        const std::string& page = standard.out;
        EXPECT_EQ(page.rfind(option == "--html" ? "<!DOCTYPE html>" : "<svg ", 0), 0U)
            << option << " - writes to standard output";
        for (const FileCase& fileCase : all) {
            SCOPED_TRACE(fileCase.what);
            const ScratchFolder folder;
            const std::string path = fileCase.make(folder.path());
            std::vector<std::string> args = {option, path};
            args.insert(args.end(), values.begin(), values.end());
            // A FIFO's reader runs beside the program, as a shell's would.
            std::thread reader;
            std::error_code unreadable;  // a loop of links has no status
            if (std::filesystem::is_fifo(path, unreadable)) {
                reader = std::thread(
                    [&] { writeText(folder.path() + "read", readFile(folder.path() + "fifo")); });
            }
            const CommandRun run = runTrace(args);
            if (reader.joinable()) {
                reader.join();
            }
            EXPECT_EQ(run.exitStatus, fileCase.status);
            EXPECT_EQ(run.err, fileCase.status == 0
                                   ? ""
                                   : "quicksort-trace: " + withPath(fileCase.message, path) + "\n");
            EXPECT_EQ(run.out, "");
            fileCase.check(folder.path(), page);
            EXPECT_EQ(temporaryFiles(folder.path()), std::vector<std::string>{});
        }
    }
}

// The README's picture is the program's own, as it draws it today.
TEST(Trace, DrawsTheReadmePicture) {
    const CommandRun run = runTrace({"--svg", "-", "3", "7", "1", "9", "4"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, readFile(QUICKSORT_SOURCE_DIR "/docs/trace.svg"))
        << "remake docs/trace.svg with quicksort-trace --svg docs/trace.svg 3 7 1 9 4";
}

// page with the text of its WebAssembly module left out, and whether it had
// any: the module's bytes are the compiler's, which may differ between
// builds that trace alike.
std::pair<std::string, bool> withoutModule(std::string page) {
    const std::string opening = "<script type=\"application/wasm+base64\" id=\"module\">";
    const std::size_t from = page.find(opening);
    if (from == std::string::npos) {
        return {page, false};
    }
    const std::size_t start = from + opening.size();
    const std::size_t end = page.find("</script>", start);
    const bool any = page.find_first_not_of(" \n", start) < end;
    return {page.erase(start, end - start), any};
}

// The page the README opens is the program's own page of its example, as
// the build writes it today, and carries a module.
TEST(Trace, KeepsTheReadmePageCurrent) {
    const CommandRun run = runTrace({"--html", "-", "3", "7", "1", "9", "4"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const auto [committed, hasModule] =
        withoutModule(readFile(QUICKSORT_SOURCE_DIR "/docs/quicksort-trace.html"));
    EXPECT_TRUE(hasModule) << "docs/quicksort-trace.html needs the page's module";
    EXPECT_EQ(withoutModule(run.out).first, committed)
        << "remake docs/quicksort-trace.html with quicksort-trace --html "
           "docs/quicksort-trace.html 3 7 1 9 4, from a build with the module";
}

// A page names the program that made it, with its version, which the
// results saved from it carry.
TEST(Trace, NamesItsVersionInThePage) {
    const CommandRun run = runTrace({"--html", "-", "3", "1", "2"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(
        run.out.find("<meta name=\"generator\" content=\"quicksort-trace " QUICKSORT_VERSION "\">"),
        std::string::npos);
}

// For each index's cell in a picture, the key time from which it shows the
// value there as in its final place (its fill's last change).
std::vector<std::string> doneTimes(const std::string& svg) {
    std::vector<std::string> times;
    for (std::size_t at = svg.find("<rect class=\"cell\""); at != std::string::npos;
         at = svg.find("<rect class=\"cell\"", at + 1)) {
        const std::size_t keys = svg.find("keyTimes=\"", at) + 10;
        const std::size_t end = svg.find('"', keys);
        const std::string list = svg.substr(keys, end - keys);
        times.push_back(list.substr(list.rfind(';') + 1));
    }
    return times;
}

// The key time of a picture's last frame, the sorted values.
double sortedTime(const std::string& svg) {
    const std::string from = "keyTimes=\"0.00000;";
    const std::size_t keys = svg.find(from, svg.find("Sorted: every value")) + from.size();
    return std::stod(svg.substr(keys, svg.find('"', keys) - keys));
}

// A value is shown in its final place from its call's pivot on, alone beside
// the pivot on either side too, or at the end where no call places it; by
// call, each frame is a call with its pivot placed.
TEST(Trace, DrawsEachValueDoneWhenItsCallPlacesIt) {
    const CommandRun three = runTrace({"--svg", "-", "1", "3", "2"});
    ASSERT_EQ(three.exitStatus, 0) << three.err;
    const std::vector<std::string> done = doneTimes(three.out);
    ASSERT_EQ(done.size(), 3U);
    EXPECT_LT(std::stod(done[1]), sortedTime(three.out)) << "the pivot's place, before the end";
    EXPECT_EQ(done[0], done[1]) << "the part of one value left of the pivot";
    EXPECT_EQ(done[2], done[1]) << "and right of it";
    const CommandRun one = runTrace({"--svg", "-", "5"});
    ASSERT_EQ(one.exitStatus, 0) << one.err;
    EXPECT_NE(one.out.find("values=\"#ffffff;#dfe8d8\""), std::string::npos)
        << "one value, done once sorted";
    EXPECT_NE(one.out.find("Nothing to partition: the values are sorted already."),
              std::string::npos);
    const CommandRun calls = runTrace({"--svg", "-", "--calls", "3", "7", "1", "9", "4"});
    ASSERT_EQ(calls.exitStatus, 0) << calls.err;
    for (const char* frame : {"partition(0, 4): the pivot 4 lands at index 2",
                              "partition(3, 4): the pivot 7 lands at index 3",
                              "partition(0, 1): the pivot 1 lands at index 0"}) {
        EXPECT_NE(calls.out.find(frame), std::string::npos) << frame;
    }
    EXPECT_EQ(calls.out.find("i starts"), std::string::npos) << "no steps by call";
    EXPECT_LT(std::stod(doneTimes(calls.out)[2]), sortedTime(calls.out)) << "by call too";
    EXPECT_EQ(runTrace({"--svg", "-", "--random", "64"}).exitStatus, 0) << "64 values are drawn";
    EXPECT_EQ(runTrace({"--svg", "-", "2147483647", "-2147483648"}).exitStatus, 0)
        << "the ends of int, whose span no int holds";
    // Equal values get the tallest bar there is, and no taller.
    const auto tallest = [](const std::string& svg) {
        const std::string bar = "\" width=\"18\" height=\"";
        int most = 0;
        for (std::size_t at = svg.find(bar); at != std::string::npos; at = svg.find(bar, at + 1)) {
            most = std::max(most, std::stoi(svg.substr(at + bar.size())));
        }
        return most;
    };
    EXPECT_EQ(tallest(runTrace({"--svg", "-", "4", "4", "4"}).out),
              tallest(runTrace({"--svg", "-", "1", "2", "4"}).out));
    for (const char* mark : {"visibility=\"hidden\">i</text>", "visibility=\"hidden\">j</text>"}) {
        EXPECT_NE(calls.out.find(mark), std::string::npos) << "by call, never shown: " << mark;
    }
}

// The number attribute="..." holds in the tag that starts at, or -1.
int attributeOf(const std::string& svg, std::size_t at, const std::string& attribute) {
    const std::size_t from = svg.find(" " + attribute + "=\"", at);
    return from == std::string::npos || from > svg.find('>', at)
               ? -1
               : std::stoi(svg.substr(from + attribute.size() + 3));
}

// Each value's cell holds its widest value's digits, at about 0.64 em each
// in Debian's sans-serif (DejaVu Sans) at 13 pixels, beside its neighbours
// without overlap, and the rows stay within 900 pixels.
TEST(Trace, DrawsWideValuesWithinTheirCells) {
    constexpr double digitWidth = 0.64 * 13;
    for (const int value : {100, -2000, 1234567, -2147483000}) {
        for (const int count : {3, 20, 64}) {
            SCOPED_TRACE(std::to_string(count) + " values like " + std::to_string(value));
            std::vector<std::string> args = {"--svg", "-", "--calls"};
            for (int k = 0; k < count; ++k) {
                args.push_back(std::to_string(value - k));
            }
            const CommandRun run = runTrace(args);
            ASSERT_EQ(run.exitStatus, 0) << run.err;
            const std::string& svg = run.out;
            const int width = attributeOf(svg, 0, "width");
            EXPECT_LE(width, 900);
            const double widest = static_cast<double>(std::to_string(value - count + 1).size());
            std::vector<std::pair<int, int>> cells;  // y and x of each
            const std::string cell = "<rect class=\"cell\"";
            for (std::size_t at = svg.find(cell); at != std::string::npos;
                 at = svg.find(cell, at + 1)) {
                const int x = attributeOf(svg, at, "x");
                const int cellWidth = attributeOf(svg, at, "width");
                EXPECT_GE(cellWidth, widest * digitWidth) << "at x " << x;
                EXPECT_GE(x, 0);
                EXPECT_LE(x + cellWidth, width);
                cells.emplace_back(attributeOf(svg, at, "y"), x);
            }
            ASSERT_EQ(cells.size(), static_cast<std::size_t>(count));
            std::sort(cells.begin(), cells.end());
            for (std::size_t k = 1; k < cells.size(); ++k) {
                if (cells[k].first == cells[k - 1].first) {
                    EXPECT_GE(cells[k].second - cells[k - 1].second, widest * digitWidth)
                        << "cells at " << cells[k - 1].second << " and " << cells[k].second;
                }
            }
        }
    }
}

// A measurement of ascending values and the values given: every column as
// text and JSON, the std::sort beside it named as the library it is.
constexpr char measureTextOfExample[] =
    R"(shape       n  calls  comparisons  exchanges  depth  log2 n  stack  ratio  std::sort
ascending   4      3           12          3      2     2.0      1      -          6
ascending   8      7           42          7      6     3.0      1   3.50         14
ascending  16     15          150         15     14     4.0      1   3.57         30
values      5      3           14          4      1     2.3      2      -          9

ratio: the comparisons over those at half the size (about 2 where they grow as
n log n, 4 where they grow as n squared); depth: the tree's deepest level;
std::sort: the comparisons of PEER on the same values
)";

constexpr char measureJsonOfExample[] =
    R"({"version":1,"kind":"measure","peer":"PEER","budget":4000000000,
"rows":[
{"shape":"ascending","n":4,"calls":3,"comparisons":12,"exchanges":3,"depth":2,"stack":1,"ratio":null,"peer":6},
{"shape":"ascending","n":8,"calls":7,"comparisons":42,"exchanges":7,"depth":6,"stack":1,"ratio":3.50,"peer":14},
{"shape":"ascending","n":16,"calls":15,"comparisons":150,"exchanges":15,"depth":14,"stack":1,"ratio":3.57,"peer":30},
{"shape":"values","n":5,"calls":3,"comparisons":14,"exchanges":4,"depth":1,"stack":2,"ratio":null,"peer":9}
]}
)";

std::string withPeer(std::string text) {
    const std::size_t at = text.find("PEER");
    return text.replace(at, 4, trace::peerName());
}

TEST(Trace, MeasuresTheShapesAsTextJsonAndAPlot) {
    const std::vector<std::string> example = {
        "--measure", "ascending,values", "--sizes", "4..16", "3", "7", "1", "9", "4"};
    const CommandRun text = runTrace(example);
    EXPECT_EQ(text.exitStatus, 0) << text.err;
    EXPECT_EQ(text.out, withPeer(measureTextOfExample));
    std::vector<std::string> json = example;
    json.emplace_back("--json");
    EXPECT_EQ(runTrace(json).out, withPeer(measureJsonOfExample));
    EXPECT_EQ(runTrace({"--measure", "ascending,values", "--sizes", "4..16"}, "3 7 1 9 4").out,
              text.out)
        << "the values from standard input";
    // The least size there is, as both bounds, and the greatest.
    const std::string two = runTrace({"--measure", "ascending", "--sizes", "2..2", "--json"}).out;
    EXPECT_NE(two.find("{\"shape\":\"ascending\",\"n\":2,\"calls\":1,\"comparisons\":3,"),
              std::string::npos)
        << two;
    EXPECT_EQ(runTrace({"--measure", "random", "--sizes", "100000..100000"}).exitStatus, 0);
    std::vector<std::string> plot = example;
    plot.insert(plot.end(), {"--svg", "-"});
    const std::string svg = runTrace(plot).out;
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0U);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    EXPECT_EQ(svg.find("<script"), std::string::npos);
    int points = 0;
    for (std::size_t at = svg.find("<circle"); at != std::string::npos;
         at = svg.find("<circle", at + 1)) {
        ++points;
    }
    EXPECT_EQ(points, 4) << "a point for each row";
    const std::string lastPoint =
        "<title>ascending, n 16: 150 comparisons, 15 exchanges, 15 calls, depth 14, ratio 3.57; "
        "std::sort 30</title>";
    for (const std::string& label :
         {std::string("n(n-1)/2"), std::string("log2(n!)"), std::string("ascending: quickSort"),
          std::string("values: quickSort"), lastPoint}) {
        EXPECT_NE(svg.find(label), std::string::npos) << label;
    }
    EXPECT_NE(svg.find(trace::peerName()), std::string::npos);
}

// docs/measure.svg, which docs/quicksort-trace.md shows, is the program's own
// plot, as it draws it today.
TEST(Trace, DrawsTheDocumentedPlot) {
    const CommandRun run = runTrace({"--measure", "random,ascending,few,nearly", "--svg", "-"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, readFile(QUICKSORT_SOURCE_DIR "/docs/measure.svg"))
        << "remake docs/measure.svg with quicksort-trace --measure random,ascending,few,nearly "
           "--svg docs/measure.svg";
}

// The page carries everything it needs: its placeholders are all filled, and
// it refers to nothing off the disk.
TEST(Trace, WritesASelfContainedPage) {
    const CommandRun run = runTrace({"--html", "-", "3", "7", "1", "9", "4"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::string& html = run.out;
    EXPECT_NE(html.find("\"input\":[3,7,1,9,4]"), std::string::npos);
    for (const char* placeholder :
         {"/* page.css */", "/* scripts */", "/* trace.json */", "/* trace.wasm */"}) {
        EXPECT_EQ(html.find(placeholder), std::string::npos) << placeholder;
    }
    // One script, the bundle of the modules, whole: it keeps their strict
    // mode, and holds the first module and the entry, which the build puts
    // in different pieces of the program's strings.
    const std::size_t script = html.find("<script>\n'use strict';\n(() => {\n");
    ASSERT_NE(script, std::string::npos);
    EXPECT_EQ(html.find("<script>", script + 1), std::string::npos);
    const std::size_t end = html.find("})();\n</script>\n", script);
    ASSERT_NE(end, std::string::npos);
    for (const char* code : {"boxes: document.getElementById(\"boxes\")", "window.tracePage = {"}) {
        const std::size_t at = html.find(code, script);
        EXPECT_TRUE(at != std::string::npos && at < end) << code;
    }
    // The policy names the script and the style by their hashes, filled in.
    EXPECT_NE(html.find("script-src 'sha256-"), std::string::npos);
    EXPECT_NE(html.find("style-src 'sha256-"), std::string::npos);
    EXPECT_EQ(html.find("_HASH@"), std::string::npos);
    for (const char* external : {"src=\"http", "href=\"http", "@import", "url("}) {
        EXPECT_EQ(html.find(external), std::string::npos) << external;
    }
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

// quicksort-trace under strace, with calls traced and inject done to them
// (strace's -e inject: an error, a return value or a signal); strace ends
// as the program does, by the same status or signal.
CommandRun underStrace(const std::string& calls, const std::string& inject,
                       const std::vector<std::string>& args) {
    std::vector<std::string> command = {QUICKSORT_STRACE_PATH,
                                        "-o",
                                        "/dev/null",
                                        "-E",
                                        "ASAN_OPTIONS=detect_leaks=0",
                                        "-e",
                                        "trace=" + calls,
                                        "-e",
                                        "inject=" + calls + ":" + inject,
                                        QUICKSORT_TRACE_PATH};
    command.insert(command.end(), args.begin(), args.end());
    return runCommand(command);
}

bool haveStrace() { return !std::string(QUICKSORT_STRACE_PATH).empty(); }

// What is at the page's path before a run: nothing, a file of its own, or
// one with a second name, which is rewritten in place.
enum class Before { nothing, file, linked };

// What a page holds before it is written: longer than any new page here,
// so that a rewrite in place that stops early leaves some of it behind.
const std::string oldPage = "old" + std::string(std::size_t{1} << 20, 'o');

// Makes page as before says, holding oldPage; its second name is page + "2".
void makeBefore(Before before, const std::string& page) {
    if (before != Before::nothing) {
        writeText(page, oldPage);
    }
    if (before == Before::linked) {
        link(page.c_str(), (page + "2").c_str());
    }
}

// How many close calls quicksort-trace makes with args up to and including
// that of its temporary file, as strace's when= counts them; 0 if it makes
// none.
int closesUpToTheTemporary(const std::vector<std::string>& args) {
    const ScratchFolder folder;
    std::vector<std::string> command = {
        QUICKSORT_STRACE_PATH,         "-o", folder.path() + "log", "-E",
        "ASAN_OPTIONS=detect_leaks=0", "-e", "trace=openat,close",  QUICKSORT_TRACE_PATH};
    command.insert(command.end(), args.begin(), args.end());
    runCommand(command);
    std::istringstream log(readFile(folder.path() + "log"));
    int closes = 0;
    std::string temporaryClose;
    for (std::string line; std::getline(log, line);) {
        if (line.find(".quicksort-trace.") != std::string::npos) {
            temporaryClose = "close(" + line.substr(line.rfind('=') + 2) + ")";
        } else if (line.rfind("close(", 0) == 0) {
            ++closes;
            if (!temporaryClose.empty() && line.rfind(temporaryClose, 0) == 0) {
                return closes;
            }
        }
    }
    return 0;
}

// System calls that fail, or are cut short, under strace: the text's write,
// and each step of writing a page, which then leaves the old file as it was
// and no temporary file, unless the message says otherwise; a write
// interrupted, or that wrote nothing, is tried again.
TEST(Trace, ReportsASystemCallThatFails) {
    if (!haveStrace()) {
        GTEST_SKIP() << "strace not found (Debian package strace)";
    }
    const CommandRun text = underStrace("write", "error=EIO:when=1", {"--random", "3000"});
    EXPECT_EQ(text.exitStatus, 1);
    EXPECT_EQ(text.err, std::string("quicksort-trace: write error: ") + std::strerror(EIO) + "\n");
    struct Injected {
        const char* calls;
        std::string inject;
        Before before;
        int status;
        std::string message;  // as withPath takes it
        bool whole = true;    // the page is left old or new, not part of either
    };
    const std::string cannotWrite = "cannot write FILE: ";
    const ScratchFolder elsewhere;
    writeText(elsewhere.path() + "page.html", "old");
    const int temporaryClose =
        closesUpToTheTemporary({"--html", elsewhere.path() + "page.html", "3", "1", "2"});
    ASSERT_GT(temporaryClose, 0) << "no temporary file was closed";
    std::vector<Injected> cases = {
        {"write", "error=ENOSPC:when=1", Before::nothing, 1, cannotWrite + std::strerror(ENOSPC)},
        {"write", "error=EPERM:when=1", Before::file, 1, cannotWrite + std::strerror(EPERM)},
        {"write", "error=EINTR:when=1", Before::file, 0, ""},
        {"write", "retval=0:when=1", Before::file, 0, ""},
        {"fchmod", "error=EPERM", Before::file, 1,
         std::string("cannot set the mode of the new FILE: ") + std::strerror(EPERM)},
        {"close", "error=EIO:when=" + std::to_string(temporaryClose), Before::file, 1,
         cannotWrite + std::strerror(EIO)},
        {"rename", "error=EIO", Before::file, 1,
         std::string("cannot rename the temporary file to FILE: ") + std::strerror(EIO)},
        // A file with a second name is rewritten in place, once its space is
        // reserved; without a reservation the rewrite goes ahead.
        {"fallocate", "error=ENOSPC", Before::linked, 1, cannotWrite + std::strerror(ENOSPC)},
        {"fallocate", "error=EDQUOT", Before::linked, 1, cannotWrite + std::strerror(EDQUOT)},
        {"fallocate", "error=EOPNOTSUPP", Before::linked, 0, ""},
        {"write", "error=EIO:when=1", Before::linked, 1, cannotWrite + std::strerror(EIO)},
        {"ftruncate", "error=EIO", Before::linked, 1,
         cannotWrite + std::strerror(EIO) + "; it now holds neither its old content nor the new",
         false},
    };
    // Only root gives the new file the old one's owner.
    if (geteuid() == 0) {
        cases.push_back(
            {"fchown", "error=EPERM", Before::file, 1,
             std::string("cannot give the new FILE its owner: ") + std::strerror(EPERM)});
    }
    const CommandRun expected = runTrace({"--html", "-", "3", "1", "2"});
    for (Injected& injected : cases) {
        SCOPED_TRACE(std::string(injected.calls) + " " + injected.inject);
        const ScratchFolder folder;
        const std::string page = folder.path() + "page.html";
        makeBefore(injected.before, page);
        const CommandRun run =
            underStrace(injected.calls, injected.inject, {"--html", page, "3", "1", "2"});
        EXPECT_EQ(run.exitStatus, injected.status);
        EXPECT_EQ(run.err, injected.status == 0
                               ? ""
                               : "quicksort-trace: " + withPath(injected.message, page) + "\n");
        EXPECT_EQ(temporaryFiles(folder.path()), std::vector<std::string>{});
        if (injected.status == 0) {
            EXPECT_EQ(readFile(page), expected.out);
        } else if (injected.before == Before::nothing) {
            EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "something was left behind";
        } else if (injected.whole) {
            EXPECT_TRUE(readFile(page) == oldPage) << "the old page changed";
        }
        if (injected.before == Before::linked) {
            EXPECT_TRUE(readFile(page + "2") == readFile(page))
                << "the names share the file no more";
        }
    }
}

// With a partition that departs from the scan, the program says so and
// exits with status 3, and writes nothing, whatever the output asked for.
TEST(Trace, ReportsABrokenPartitionAndWritesNothing) {
    const ScratchFolder folder;
    for (const std::vector<std::string>& output : {std::vector<std::string>{},
                                                   {"--calls"},
                                                   {"--json"},
                                                   {"--svg", "-"},
                                                   {"--html", folder.path() + "page.html"}}) {
        std::vector<std::string> command = {QUICKSORT_TRACE_BROKEN_PATH};
        command.insert(command.end(), output.begin(), output.end());
        for (const char* value : {"3", "7", "1", "9", "4"}) {
            command.emplace_back(value);
        }
        const CommandRun run = runCommand(command);
        EXPECT_EQ(run.exitStatus, 3) << command[1];
        EXPECT_EQ(run.err,
                  "quicksort-trace: internal error: partition(0, 4) differs from the two-index "
                  "scan\n");
        EXPECT_EQ(run.out, "");
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "a page was written";
}

// The statuses --help lists, each number with its line, are the ones the
// program exits with in each case it names; and it states the input's
// limits as the reader keeps them.
TEST(Trace, HelpStatesTheStatusesItExitsWith) {
    const std::string help = runTrace({"--help"}).out;
    std::istringstream lines(help.substr(help.find("Exit status:")));
    std::set<int> listed;
    for (std::string line; std::getline(lines, line);) {
        if (line.size() > 4 && line.compare(0, 2, "  ") == 0 && std::isdigit(line[2]) != 0) {
            listed.insert(line[2] - '0');
        }
    }
    EXPECT_EQ(listed, (std::set<int>{0, 1, 2, 3}));
    EXPECT_NE(help.find(std::to_string(trace::byteLimit) + " bytes"), std::string::npos);
    EXPECT_NE(help.find("at most " + std::to_string(trace::valueLimit)), std::string::npos);
    const ScratchFolder folder;
    mkdir((folder.path() + "folder").c_str(), 0755);
    const std::string tracePath = QUICKSORT_TRACE_PATH;
    const std::vector<std::pair<int, std::vector<std::string>>> cases = {
        {0, {tracePath, "3", "1", "2"}},
        {0, {tracePath, "--html", folder.path() + "page.html", "3", "1", "2"}},
        {1, {tracePath, "--html", "/dev/full", "3", "1", "2"}},
        {2, {tracePath, "3", "x"}},
        {2, {tracePath, "--html", folder.path() + "missing/page.html", "3", "1", "2"}},
        {2, {tracePath, "--svg", folder.path() + "folder", "3", "1", "2"}},
        {3, {QUICKSORT_TRACE_BROKEN_PATH, "3", "1", "2"}},
    };
    for (const auto& [status, command] : cases) {
        EXPECT_EQ(runCommand(command).exitStatus, status) << command[1] << " " << command[2];
    }
}

// With standard input closed, the temporary file may be descriptor 0, and
// is written like any other.
TEST(Trace, WritesAPageWithStandardInputClosed) {
    const ScratchFolder folder;
    const CommandRun run = runCommand({"/bin/sh", "-c",
                                       std::string("exec ") + QUICKSORT_TRACE_PATH + " --html '" +
                                           folder.path() + "page.html' 3 1 2 <&-"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(readFile(folder.path() + "page.html"), runTrace({"--html", "-", "3", "1", "2"}).out);
    EXPECT_EQ(temporaryFiles(folder.path()), std::vector<std::string>{});
}

// A signal that ends the program while it writes a page leaves no temporary
// file and a page either old or whole, and the program ends by that signal:
// strace sends it as the page's first write starts, which is mid-page for
// a file replaced (its temporary file is written) and for one rewritten in
// place (the signal waits). One the program was started ignoring stays
// ignored.
TEST(Trace, EndsBySignalLeavingNoTemporaryFile) {
    if (!haveStrace()) {
        GTEST_SKIP() << "strace not found (Debian package strace)";
    }
    const std::string page = runTrace({"--html", "-", "3", "1", "2"}).out;
    for (const auto& [signal, name] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGINT, "SIGINT"},
                                       std::pair{SIGHUP, "SIGHUP"}}) {
        for (const Before before : {Before::nothing, Before::file, Before::linked}) {
            SCOPED_TRACE(std::string(name) + ", before " +
                         std::to_string(static_cast<int>(before)));
            const ScratchFolder folder;
            const std::string path = folder.path() + "page.html";
            makeBefore(before, path);
            const CommandRun run = underStrace("write", std::string("signal=") + name + ":when=1",
                                               {"--html", path, "3", "1", "2"});
            EXPECT_EQ(run.signal, signal);
            EXPECT_EQ(temporaryFiles(folder.path()), std::vector<std::string>{});
            if (before == Before::nothing) {
                EXPECT_FALSE(std::filesystem::exists(path));
            } else if (before == Before::file) {
                EXPECT_TRUE(readFile(path) == oldPage) << "the old page changed";
            } else {
                EXPECT_TRUE(readFile(path) == page) << "the rewrite did not finish first";
                EXPECT_TRUE(readFile(path + "2") == page) << "its second name";
            }
        }
    }
    const ScratchFolder folder;
    const CommandRun ignored =
        runCommand({"/bin/sh", "-c",
                    "trap '' HUP; exec " + std::string(QUICKSORT_STRACE_PATH) +
                        " -o /dev/null -E ASAN_OPTIONS=detect_leaks=0 -e trace=write -e "
                        "inject=write:signal=SIGHUP:when=1 " +
                        QUICKSORT_TRACE_PATH + " --html '" + folder.path() + "page.html' 3 1 2"});
    EXPECT_EQ(ignored.exitStatus, 0) << ignored.err;
    EXPECT_EQ(readFile(folder.path() + "page.html"), page);
}

// A small file system of its own, mounted for a test and unmounted after.
class SmallDisk {
public:
    explicit SmallDisk(std::size_t bytes) {
        mkdir(path().c_str(), 0755);
        if (mount("tmpfs", path().c_str(), "tmpfs", 0, ("size=" + std::to_string(bytes)).c_str()) !=
            0) {
            error_ = std::strerror(errno);
        }
    }
    ~SmallDisk() {
        if (error_.empty()) {
            umount(path().c_str());
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    // Why it could not be mounted, or "".
    const std::string& error() const { return error_; }
    std::string path() const { return folder_.path() + "disk/"; }

private:
    ScratchFolder folder_;
    std::string error_;
};

// On a full disk the page is not written, and what was there stays byte for
// byte: a file replaced whole, one with a second name (rewritten in place,
// once the space is reserved, which counts the space the file holds
// already) and one reached by a symbolic link.
TEST(Trace, LeavesThePageAsItWasOnAFullDisk) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can mount the small file system these cases need";
    }
    const std::string page = runTrace({"--html", "-", "3", "7", "1", "9", "4"}).out;
    const std::size_t size = page.size();
    struct DiskCase {
        const char* what;
        std::size_t oldSize;  // the old file's
        bool linked;          // it has a second name
        bool throughLink;     // the program is given a symbolic link to it
        int status;
    };
    // Each disk holds twice the page, with half the page free besides the
    // old file.
    for (const DiskCase& diskCase : {
             DiskCase{"a file replaced whole", size / 4, false, false, 1},
             DiskCase{"a file with a second name", size / 4, true, false, 1},
             DiskCase{"a symbolic link's target", size / 4, false, true, 1},
             DiskCase{"a second name, with room beside the old blocks", size * 3 / 4, true, false,
                      0},
             DiskCase{"a file replaced whole, without that room", size * 3 / 4, false, false, 1},
         }) {
        SCOPED_TRACE(diskCase.what);
        const SmallDisk disk(2 * size);
        if (!disk.error().empty()) {
            GTEST_SKIP() << "cannot mount a small file system: " << disk.error();
        }
        const std::string old = std::string(diskCase.oldSize / 2, 'o') +
                                std::string(diskCase.oldSize - diskCase.oldSize / 2, 'x');
        writeText(disk.path() + "filler", std::string(2 * size - size / 2 - old.size(), 'f'));
        writeText(disk.path() + "old.html", old);
        if (diskCase.linked) {
            link((disk.path() + "old.html").c_str(), (disk.path() + "other.html").c_str());
        }
        std::string target = disk.path() + "old.html";
        if (diskCase.throughLink) {
            symlink("old.html", (disk.path() + "link.html").c_str());
            target = disk.path() + "link.html";
        }
        const CommandRun run = runTrace({"--html", target, "3", "7", "1", "9", "4"});
        EXPECT_EQ(run.exitStatus, diskCase.status);
        const std::string expected = diskCase.status == 0 ? page : old;
        EXPECT_EQ(run.err, diskCase.status == 0 ? ""
                                                : "quicksort-trace: cannot write " + target + ": " +
                                                      std::strerror(ENOSPC) + "\n");
        EXPECT_TRUE(readFile(disk.path() + "old.html") == expected) << "the file changed";
        if (diskCase.linked) {
            EXPECT_TRUE(readFile(disk.path() + "other.html") == expected) << "its second name";
        }
        EXPECT_EQ(temporaryFiles(disk.path()), std::vector<std::string>{});
    }
}

// Only "-" alone is standard output: a relative name that sorts before it
// is a file like any other.
TEST(Trace, WritesAFileNamedLikeNoOther) {
    const ScratchFolder folder;
    const CommandRun run = runCommand(
        {"/bin/sh", "-c",
         "cd '" + folder.path() + "' && " + QUICKSORT_TRACE_PATH + " --html +page.html 1"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(readFile(folder.path() + "+page.html").rfind("<!DOCTYPE html>", 0), 0U);
}

// The project's documents: the README, CONTRIBUTING.md and docs/*.md.
std::vector<std::filesystem::path> documents() {
    const std::filesystem::path source(QUICKSORT_SOURCE_DIR);
    std::vector<std::filesystem::path> found{source / "README.md", source / "CONTRIBUTING.md"};
    for (const auto& entry : std::filesystem::directory_iterator(source / "docs")) {
        if (entry.path().extension() == ".md") {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Every block of the documents that starts with "$ quicksort-trace ARGS",
// with or without "| head -n N", is what the program prints for ARGS, on
// standard output or, for bad input, on standard error.
TEST(Trace, DocumentsShowWhatTheProgramPrints) {
    const std::string command = "$ quicksort-trace ";
    int blocks = 0;
    for (const std::filesystem::path& path : documents()) {
        std::ifstream document(path);
        ASSERT_TRUE(document) << "cannot read " << path;
        for (std::string line; std::getline(document, line);) {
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
            for (std::string next; std::getline(document, next) && next != "```";) {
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
            EXPECT_EQ(shown, expected) << path.filename() << ": " << line;
            ++blocks;
        }
    }
    EXPECT_GT(blocks, 0) << "no document shows a run of quicksort-trace";
}

}  // namespace
