// Runs the built quicksort-trace and checks what it prints: the text and the
// JSON of a trace, its colours, the summary, the values it draws, --demo, and
// --help.

#include "core/input.h"
#include "program/trace_program.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using quicksort_tests::CommandRun;
using quicksort_tests::jsonArray;
using quicksort_tests::runCommand;
using quicksort_tests::runTrace;
using quicksort_tests::ScratchFolder;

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

// Whole outputs are compared, so a change in a field, a space or a line break shows here.
TEST(Trace, WritesWhatTheGoldenOutputsSay) {
    // The example's totals follow from its calls: 8 + 3 + 3 = 14 comparisons and 2 + 1 + 1 = 4
    // exchanges. In the second case the greatest int is the first pivot and sets the width of its
    // column at ten digits; its ranges of 5, 4, 3 and 2 values cost 6 + 5 + 4 + 3 = 18
    // comparisons.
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
    // The prefix is a shell assignment for that one command. An empty NO_COLOR counts as not set,
    // and any text in it turns colour off, also where its bytes are not ASCII.
    for (const auto& [noColour, coloured] :
         {std::pair{"", true}, std::pair{"NO_COLOR= ", true}, std::pair{"NO_COLOR=1 ", false},
          std::pair{"NO_COLOR=\xc3\xa9 ", false}}) {
        // With -e script passes on the status of the command it runs, so a failed trace is seen
        // below; -q leaves out its own messages, and the record it would keep goes to /dev/null.
        // The terminal turns each newline into \r\n, which is why the expected rows end that way.
        const CommandRun run = runCommand(
            {"/bin/sh", "-c", std::string("script -qec '") + noColour + command + "' /dev/null"});
        // The shell exits with 127 when it cannot find a command.
        if (run.exitStatus == 127) {
            GTEST_SKIP() << "script(1) is not there (Debian package bsdutils)";
        }
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        // Checks both ways at once: the coloured rows have to be there when colour is due and
        // absent when it is not.
        EXPECT_EQ(run.out.find(colouredSteps) != std::string::npos, coloured)
            << noColour << run.out;
        // Looks for an escape anywhere, so colour outside the step rows counts too.
        EXPECT_EQ(run.out.find('\x1b') != std::string::npos, coloured) << noColour;
        // With colour, an escape stands between the bracket and i, so this plain form of the array
        // appears in uncoloured output alone.
        EXPECT_EQ(run.out.find("[i>3 1 (2)<j]") != std::string::npos, !coloured) << noColour;
    }
}

TEST(Trace, ShowsEveryStepOfTheFirstCall) {
    // In the run of eleven values, j starts on the pivot at index 10 and passes 6, 12, 11, 10 and
    // 8 before it stops on 5. That is five values, the pivot among them, one more than the trace
    // names, so it gives a count instead.
    for (const auto& [args, expected] :
         {std::pair{std::vector<std::string>{"3", "7", "1", "9", "4"}, firstCallOfExample},
          std::pair{std::vector<std::string>{"4", "4", "1", "4", "2", "4"}, firstCallOfEquals},
          std::pair{
              std::vector<std::string>{"1", "2", "3", "4", "9", "5", "8", "10", "11", "12", "6"},
              firstRowsOfEleven}}) {
        const CommandRun run = runTrace(args);
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        // Compares the start of the output, as long as the expected text; the later calls and the
        // summary are left to other tests.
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
    // A single value needs no partition, so the summary is the whole output. The stack still
    // counts one frame, for the sort's own call.
    EXPECT_EQ(runTrace({"5"}).out,
              "sorted: 5\n0 partition calls, 0 comparisons, 0 exchanges, greatest depth 0, call "
              "stack at most 1 frame deep\n");
    // Two values give one call and one exchange, which checks the singular words beside the plural
    // "3 comparisons".
    const CommandRun one = runTrace({"2", "1"});
    EXPECT_NE(one.out.find("\n1 partition call, 3 comparisons, 1 exchange, greatest depth 0, call "
                           "stack at most 1 frame deep\n"),
              std::string::npos)
        << one.out;
    // 65 and 64 stand on either side of the limit at which the default changes from steps to
    // calls. Past it the sorted values are counted and no longer listed.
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
    // An argument of a dash and digits is read as a number even without "--" before it, and -0
    // comes out as 0.
    const CommandRun options = runTrace({"-9", "-0", "5"});
    EXPECT_NE(options.out.find("\nsorted: -9 0 5\n"), std::string::npos)
        << "values that look like options are values";
}

TEST(Trace, ReadsStandardInputAsArguments) {
    // Both ends of int are among the values. A comma may close an argument or join two values
    // within one; the first argument, "--", ends the options.
    const CommandRun fromArgs = runTrace({"--", "-3", "7,", "2147483647", "-2147483648,4"});
    // The same five values with the separators mixed: a space before a comma, a tab after it,
    // newlines, and no newline at the end, so that the end of input has to close the last value.
    const CommandRun fromInput = runTrace({}, " -3\n7 ,\t2147483647 \n-2147483648,4");
    ASSERT_EQ(fromArgs.exitStatus, 0) << fromArgs.err;
    EXPECT_EQ(fromArgs.out, fromInput.out);
}

TEST(Trace, DrawsRandomValuesAsTheDemoDoes) {
    // The greatest seed allowed. It does not fit in int, so it also shows that the seed is neither
    // cut nor printed as a negative number.
    const CommandRun run = runTrace({"--random", "50", "--seed", "4294967295", "--json"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // Seeds this process's own generator alike, so that std::rand here gives the numbers the
    // program drew. That holds while both use the same C library.
    std::srand(4294967295U);
    std::vector<int> expected(50);
    // generate fills from first to last, so the draws keep their order; each is from 0 to 9999.
    std::generate(expected.begin(), expected.end(), [] { return std::rand() % 10000; });
    EXPECT_EQ(jsonArray(run.out, "input"), expected);
    EXPECT_EQ(run.out.rfind("{\"version\":2,", 0), 0U);
    EXPECT_NE(run.out.find(",\"seed\":4294967295,"), std::string::npos);
    EXPECT_NE(runTrace({"--random", "3", "--json"}).out.find(",\"seed\":1,"), std::string::npos)
        << "the seed is 1 when none is given";
    // A seed of 0 has to be kept as given and not replaced by the default of 1. One value makes no
    // partition call, so the list of calls is empty.
    const CommandRun one = runTrace({"--random", "1", "--seed", "0", "--json"});
    ASSERT_EQ(one.exitStatus, 0) << one.err;
    EXPECT_NE(one.out.find(",\"seed\":0,\n\"calls\":[\n\n],"), std::string::npos) << one.out;
}

// Text and pages are written as they are made, so the memory a run holds
// is bounded by its trace, not by its output: the steps of 7,500 values
// (about 2.9 GB of text) and the page of 100,000 fit in 50 MB. A sanitizer's
// shadow memory would count too, and its slower run tells nothing more.
TEST(Trace, WritesLargeOutputsInBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
    // GCC defines the macro tested above, while Clang answers through __has_feature. That one is
    // called in an #if of its own, because a preprocessor without it could not parse the call.
    GTEST_SKIP() << "a sanitizer's memory is not the program's";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "a sanitizer's memory is not the program's";
#endif
#endif
    // 50 * 1024 = 51200, in the kilobytes that peakKilobytes counts.
    constexpr long mostKilobytes = 50L * 1024;
    const std::string program = QUICKSORT_TRACE_PATH;
    // --steps has to be given, as 7500 values would otherwise be traced call by call, with far
    // less text.
    for (const std::string& command : {program + " --random 7500 --steps > /dev/null",
                                       program + " --random 100000 --html /dev/null"}) {
        // exec replaces the shell with the program, so the process started here is the one whose
        // memory is in question.
        const CommandRun run = runCommand({"/bin/sh", "-c", "exec " + command});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        std::printf("%s: at most %ld KB resident\n", command.c_str(), run.peakKilobytes);
        EXPECT_LE(run.peakKilobytes, mostKilobytes) << command;
    }
}

// The sorted array of the traced run equals what quicksort-demo printed,
// for a trace seeded in the second the demo ran in.
TEST(Trace, DemoTracesTheDemosOwnSort) {
    // The demo and the trace have to fall into the same second to share a seed, which cannot be
    // forced, so up to twenty tries are made.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // Read before and after the demo: if both readings agree, the demo ran within that second
        // and took its seed from it.
        const std::time_t before = std::time(nullptr);
        const CommandRun demo = runCommand({QUICKSORT_DEMO_PATH});
        const std::time_t second = std::time(nullptr);
        const CommandRun traced = runTrace({"--demo", "--json"});
        ASSERT_EQ(traced.exitStatus, 0) << traced.err;
        // The trace reports the seed it took, so this also catches a trace that began after the
        // second had passed.
        if (before != second ||
            traced.out.find("\"seed\":" + std::to_string(second) + ",") == std::string::npos) {
            continue;  // the demo or the trace fell into another second
        }
        std::istringstream printed(demo.out);
        // Reads integers parted by white space until the text ends or something else comes.
        const std::vector<int> values{std::istream_iterator<int>(printed),
                                      std::istream_iterator<int>()};
        EXPECT_EQ(jsonArray(traced.out, "sorted"), values);
        // Keeps the comparison above from passing on two empty lists.
        EXPECT_EQ(values.size(), 10000U);
        // One matching try is enough; the failure below is reached when all twenty have missed.
        return;
    }
    FAIL() << "no attempt traced the demo's second";
}

TEST(Trace, HelpListsEveryOption) {
    const CommandRun run = runTrace({"--help"});
    ASSERT_EQ(run.exitStatus, 0);
    for (const char* option : {"--random", "--seed", "--demo", "--steps", "--calls", "--measure",
                               "--sizes", "--json", "--html", "--svg", "--help", "--"}) {
        // The spaces around the option matter: without them "--" would be found within each longer
        // option.
        EXPECT_NE(run.out.find(std::string(" ") + option + " "), std::string::npos) << option;
    }
    EXPECT_EQ(runTrace({"-h"}).out, run.out);
}

// The statuses --help lists, each number with its line, are the ones the
// program exits with in each case it names; and it states the input's
// limits as the reader keeps them.
TEST(Trace, HelpStatesTheStatusesItExitsWith) {
    const std::string help = runTrace({"--help"}).out;
    // Starts at the heading, so that numbers in the text before it are not taken for statuses.
    std::istringstream lines(help.substr(help.find("Exit status:")));
    std::set<int> listed;
    for (std::string line; std::getline(lines, line);) {
        // A status line has two spaces and then its digit, as in "  2" followed by its meaning;
        // lines with anything else in the third place are passed over. One digit is read, so a
        // status of 10 would be taken for 1.
        if (line.size() > 4 && line.compare(0, 2, "  ") == 0 && std::isdigit(line[2]) != 0) {
            listed.insert(line[2] - '0');
        }
    }
    // Compared as a set: a status missing from the help fails, and so does one too many.
    EXPECT_EQ(listed, (std::set<int>{0, 1, 2, 3}));
    EXPECT_NE(help.find(std::to_string(trace::byteLimit) + " bytes"), std::string::npos);
    EXPECT_NE(help.find("at most " + std::to_string(trace::valueLimit)), std::string::npos);
    const ScratchFolder folder;
    // A folder stands where the --svg case below wants to write its file, so that the file cannot
    // be opened.
    mkdir((folder.path() + "folder").c_str(), 0755);
    const std::string tracePath = QUICKSORT_TRACE_PATH;
    // Status 1 is for output that fails while it is written, as on a full device. Status 2 is for
    // what is refused: a bad value, a folder that is not there, or a folder given as the file.
    // Status 3 comes from a separate build of the program, named by its own path.
    const std::vector<std::pair<int, std::vector<std::string>>> cases = {
        {0, {tracePath, "3", "1", "2"}},
        {0, {tracePath, "--html", folder.path() + "page.html", "3", "1", "2"}},
        {1,
         {tracePath, "--html", quicksort_tests::ownDevice("/dev/full", folder.path()), "3", "1",
          "2"}},
        {2, {tracePath, "3", "x"}},
        {2, {tracePath, "--html", folder.path() + "missing/page.html", "3", "1", "2"}},
        {2, {tracePath, "--svg", folder.path() + "folder", "3", "1", "2"}},
        {3, {QUICKSORT_TRACE_BROKEN_PATH, "3", "1", "2"}},
    };
    for (const auto& [status, command] : cases) {
        // The message prints the second and third words of the command, so each case needs at
        // least three.
        EXPECT_EQ(runCommand(command).exitStatus, status) << command[1] << " " << command[2];
    }
}

}  // namespace
