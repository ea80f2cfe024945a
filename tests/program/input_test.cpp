// Runs the built quicksort-trace on input it refuses: one line that says what
// was wrong, status 2, and an end to the reading as soon as the fault is known.

#include "core/input.h"
#include "program/trace_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using quicksort_tests::CommandRun;
using quicksort_tests::runCommand;
using quicksort_tests::runTrace;

// One refused run: the arguments, the text on standard input and the message expected. The cases
// below are brace lists in this field order, so moving a field changes what each case means.
struct BadInput {
    std::vector<std::string> args;
    std::string input;
    // Held without the program's prefix and the closing newline, which the loop adds before it
    // compares.
    std::string message;
};

TEST(Trace, RejectsBadInputWithOneLineAndStatusTwo) {
    const std::string prefix = "quicksort-trace: ";
    // Shared start of the messages for whole numbers that int cannot hold. The cases 2147483648
    // and -2147483649 lie one past either end.
    const std::string range = "outside int (-2147483648 to 2147483647): ";
    // Shared by four cases that break the rule in different ways: 5 has no two bounds, 1..5 starts
    // below 2, 16..100001 ends above 100000, and 64..32 runs backwards.
    const std::string badSizes =
        "--sizes takes MIN..MAX, two numbers from 2 to 100000, the first at most the second, not ";
    // Some literals are cut in two because a hex escape takes in all hex digits after it: "\x01"
    // and "2" joined would be one escape. Control bytes are expected back as \x and two digits, so
    // byte 1 between 1 and 2 reads '1\x012'. A quoted token is cut after 40 bytes: fifty 1s come
    // back as forty and three dots. A stray letter outranks size, so 12345678901x is not an
    // integer rather than out of range.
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
         "--json, --html, --svg and --scorm cannot be given together"},
        {{"--svg", "-", "--html", "-", "1"},
         "",
         "--json, --html, --svg and --scorm cannot be given together"},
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
         "--demo, --steps, --calls, --html and --scorm go with a trace"},
        {{"--measure", "equal", "--sizes", "50000..100000"},
         "",
         "--measure: equal at 100000 values would take up to 5000299992 comparisons, four times "
         "those at 50000, past the budget of 4000000000; measure smaller sizes"},
        {{"--csv", "1"}, "", "--csv goes with --grade"},
        {{"--grade"}, "", "--grade needs the result files to grade"},
        {{"--grade", "--json", "a.json"},
         "",
         "--grade reads result files and writes text or --csv; --random, --demo, --steps, "
         "--calls, --measure, --json, --html, --svg and --scorm go with a trace"},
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
        {{"3, 7, 1"},
         "",
         "one argument holds 3 values: '3, 7, 1'; give each as an argument of its own, as in "
         "'3 7 1', or the argument without spaces"},
        {{"3 x"}, "", "not an integer: '3 x'"},
        {{"--html", "3", "1", "2"},
         "",
         "option --html needs a file name, and '3' reads as a value; to write a file of that "
         "name, give ./3"},
        {{"--svg", "-5", "3", "1"},
         "",
         "option --svg needs a file name, and '-5' reads as a value; to write a file of that "
         "name, give ./-5"},
        {{std::string(40, '1') + "123x"}, "", "not an integer: '" + std::string(40, '1') + "'..."},
    };
    for (const BadInput& bad : cases) {
        const CommandRun run = runTrace(bad.args, bad.input);
        EXPECT_EQ(run.exitStatus, 2) << bad.message;
        // The whole of standard error is compared, not searched, so a second line or a missing
        // newline fails the case too.
        EXPECT_EQ(run.err, prefix + bad.message + "\n");
        // Nothing of a trace may come out before the refusal, even where good values stand ahead
        // of the bad one, as in 1 2 x.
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
    // 7919 and 100003 share no factor, so the values are all different: k = 0, 1, 13 give 0, 7919
    // and 102947 - 100003 = 2944. The space after each number also ends the last one, so that the
    // "1" appended below is value 100001 and not one more digit of value 100000.
    for (long long k = 0; k < 100000; ++k) {
        input += std::to_string(k * 7919 % 100003) + " ";
    }
    EXPECT_EQ(runTrace({"--calls"}, input).exitStatus, 0) << "100000 values are taken";
    const CommandRun run = runTrace({"--calls"}, input + "1");
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.err, "quicksort-trace: more than 100000 values\n");
    // The shell can open a folder for reading, so the fault shows first when the program reads
    // from it. This checks that a failed read is reported as such and not taken for empty input.
    const CommandRun directory =
        runCommand({"/bin/sh", "-c", std::string(QUICKSORT_TRACE_PATH) + " < /"});
    EXPECT_EQ(directory.exitStatus, 2);
    EXPECT_EQ(directory.err, "quicksort-trace: cannot read standard input: Is a directory\n");
    const std::string program = QUICKSORT_TRACE_PATH;
    // Each NUL byte is shown as four characters, so the message quotes 160 characters for 40
    // bytes: the cut counts bytes of input, not characters shown.
    std::string nulBytes;
    for (int k = 0; k < 40; ++k) {
        nulBytes += "\\x00";
    }
    // Built from the reader's own constant, so the expected text follows when the limit changes.
    const std::string tooLong = "more than " + std::to_string(trace::byteLimit) + " bytes of input";
    // Each input runs into a different stop. Endless lines of 1 pass the count of values; NUL
    // bytes are one token that can no longer be an integer. The digits without newlines could
    // still be a number, and the blank lines hold no value at all, so just the byte limit ends
    // those two. The last input is finite, but its values come after a billion spaces, past the
    // byte limit.
    for (const auto& [pipeline, message] :
         {std::pair{"yes 1 2>/dev/null | " + program, std::string("more than 100000 values")},
          std::pair{program + " < /dev/zero", "not an integer: '" + nulBytes + "'..."},
          std::pair{"yes 1 2>/dev/null | tr -d '\\n' 2>/dev/null | " + program, tooLong},
          std::pair{"yes '' 2>/dev/null | " + program, tooLong},
          std::pair{
              "(head -c 1000000000 /dev/zero | tr '\\0' ' '; echo 1 2) 2>/dev/null | " + program,
              tooLong}}) {
        // A pipeline's status in sh is that of its last command, which is why the program stands
        // last: the producers' own statuses do not count.
        const CommandRun endless = runCommand({"/bin/sh", "-c", pipeline});
        EXPECT_EQ(endless.exitStatus, 2) << pipeline;
        EXPECT_EQ(endless.err, "quicksort-trace: " + message + "\n") << pipeline;
        // The peak is printed for the log and not compared with a bound here.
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
    // The child becomes the program; the parent keeps the write end and so decides alone when the
    // input ends.
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[0], STDIN_FILENO);
        close(pipeFds[0]);
        // A write end left open in the child would go with it into the program, which would then
        // hold its own input open.
        close(pipeFds[1]);
        // Both outputs are dropped, as the exit status is all that this function reports.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // The cast gives the end of the variable argument list the type of a pointer, which a bare
        // null constant need not have there.
        execl(QUICKSORT_TRACE_PATH, QUICKSORT_TRACE_PATH, static_cast<char*>(nullptr));
        // Reached when execl fails. _exit leaves out the exit handlers and buffered output copied
        // from the test process, and 127 differs from the 2 the caller expects.
        _exit(127);
    }
    close(pipeFds[0]);
    // The write blocks until the pipe has taken all bytes, so an input larger than the pipe holds
    // needs the child to be reading by then.
    EXPECT_EQ(write(pipeFds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    // If the wait runs out, waitpid has left this -1 alone, and WIFEXITED is false for it, which
    // leads to the branch that kills the child.
    int status = -1;
    // 6000 waits of 10 ms make the minute. WNOHANG returns 0 while the child still runs, so the
    // loop ends soon after it exits.
    for (int wait = 0; wait < 6000 && waitpid(pid, &status, WNOHANG) == 0; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!WIFEXITED(status)) {
        // A child still waiting is killed and then reaped, so that no process outlives the test.
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        close(pipeFds[1]);
        return -1;
    }
    // Closed after the exit has been seen. Closed earlier, it would give the program an end of
    // input, which ends the reading as well, and the status would prove nothing.
    close(pipeFds[1]);
    return WEXITSTATUS(status);
}

// The reader takes each piece as it arrives: an error at the last byte of a
// full read, or in a few bytes, ends the program while the writer waits.
TEST(Trace, EndsAtBadInputWhileTheWriterStaysOpen) {
    constexpr std::size_t readSize = 1 << 16;
    // Each input ends in a comma, which settles the fault without more input. With 65535 spaces
    // the comma is byte 65536, the last of a full read, and has no value before it. After x it
    // ends a token that is no integer. After 65536 digits it is the first byte past a full read,
    // and ends a number too large for int.
    for (const std::string& input :
         {std::string(readSize - 1, ' ') + ",", std::string("3 x,"),
          std::string(readSize - 2, ' ') + "x,", std::string(readSize, '1') + ","}) {
        EXPECT_EQ(exitWithInputLeftOpen(input), 2) << input.size() << " bytes";
    }
}

}  // namespace
