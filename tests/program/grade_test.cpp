// quicksort-trace --grade run whole on files a learner hands in: what it
// reads, what it refuses without waiting, and what it costs.

#include "trace_program.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <fstream>
#include <string>

namespace {

using quicksort_tests::runTrace;

// A result of 3 7 1 9 4 by Predict at every chance, every answer right.
const std::string wholeRun =
    R"({"kind":"quicksort-trace result","version":1,"page":"quicksort-trace 1.0.0","name":"Ada",)"
    R"("title":"","mode":"predict","ask":1,"values":[3,7,1,9,4],"records":[)"
    R"({"ms":1,"kind":"pivot","call":0,"step":0,"answer":[2],"right":true},)"
    R"({"ms":2,"kind":"j-stop","call":0,"step":2,"answer":[2],"right":true},)"
    R"({"ms":3,"kind":"i-stop","call":0,"step":6,"answer":[2],"right":true},)"
    R"({"ms":4,"kind":"range","call":1,"step":-1,"answer":[3,4],"right":true},)"
    R"({"ms":5,"kind":"exchange","call":1,"step":0,"answer":[],"right":true},)"
    R"({"ms":6,"kind":"range","call":2,"step":-1,"answer":[0,1],"right":true},)"
    R"({"ms":7,"kind":"pivot","call":2,"step":0,"answer":[0],"right":true},)"
    R"({"ms":8,"kind":"j-stop","call":2,"step":1,"answer":[0],"right":true}],)"
    R"("summary":{"right":8,"asked":8,"skipped":0}})";

void write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Standard input as "-", a pipe as bash's <(...) makes one, a byte order
// mark, and what a file must not be: a device, a FIFO no one writes to
// (read as empty at once, not waited on), too large, JSON with a name
// given twice, which JavaScript and this reader would read apart, or a
// result of another version's page.
TEST(Grade, ReadsWhatALearnerHandsInAndRefusesTheRestAtOnce) {
    const quicksort_tests::ScratchFolder folder;
    const std::string& dir = folder.path();
    write(dir + "bom.json", "\xef\xbb\xbf" + wholeRun);
    write(dir + "twice.json", wholeRun.substr(0, wholeRun.size() - 1) + R"(,"name":"Bob"})");
    write(dir + "large.json", std::string((1 << 19) + 1, ' '));
    std::string older = wholeRun;
    older.replace(older.find("quicksort-trace 1.0.0"), 21, "quicksort-trace 0.9.0");
    write(dir + "older.json", older);
    ASSERT_EQ(mkfifo((dir + "fifo").c_str(), 0600), 0);
    const quicksort_tests::CommandRun read =
        runTrace({"--grade", "--csv", "-", dir + "bom.json"}, wholeRun);
    EXPECT_EQ(read.exitStatus, 0) << read.out << read.err;
    // Standard input's name, -, is marked as text, as any cell a sheet could
    // take for a formula.
    EXPECT_NE(read.out.find("\r\n'-,Ada,,predict,1,3 7 1 9 4,8,8,0,"), std::string::npos)
        << read.out;
    EXPECT_NE(read.out.find("bom.json,Ada,"), std::string::npos) << read.out;
    const quicksort_tests::CommandRun piped =
        quicksort_tests::runCommand({"/bin/bash", "-c", "\"$0\" --grade <(cat \"$1\")",
                                     QUICKSORT_TRACE_PATH, dir + "bom.json"});
    EXPECT_EQ(piped.exitStatus, 0) << piped.out << piped.err;
    EXPECT_NE(piped.out.find("'Ada'"), std::string::npos) << piped.out;
    for (const auto& [file, problem] : std::vector<std::pair<std::string, std::string>>{
             {"twice.json", "it gives the member name 'name' twice at byte"},
             {"large.json", "more than 524288 bytes, more than a result holds"},
             {"fifo", "empty"},
             {"/dev/zero", "not a regular file or a pipe"},
             {"missing.json", std::string("cannot read it: ") + std::strerror(ENOENT)},
             // Another version's page may ask otherwise.
             {"older.json",
              "made by 'quicksort-trace 0.9.0', which this build, "
              "quicksort-trace " QUICKSORT_VERSION ", does not grade"},
         }) {
        const quicksort_tests::CommandRun run =
            runTrace({"--grade", file.front() == '/' ? file : dir + file});
        EXPECT_EQ(run.exitStatus, 2) << file;
        EXPECT_NE(run.out.find("does not check out: " + problem), std::string::npos) << run.out;
    }
}

// The class summary counts the files that check out and names each other
// on standard error, with what --grade alone says of it; with only such
// files it sums nothing but still names them.
TEST(Grade, SummaryNamesEachFileItLeavesOut) {
    const quicksort_tests::ScratchFolder folder;
    const std::string& dir = folder.path();
    write(dir + "good.json", wholeRun);
    write(dir + "notaresult.json", "{}");
    const std::string missing = dir + "missing.json";
    const quicksort_tests::CommandRun alone =
        runTrace({"--grade", dir + "notaresult.json", missing});
    const quicksort_tests::CommandRun summary =
        runTrace({"--grade", "--summary", dir + "good.json", dir + "notaresult.json", missing});
    EXPECT_EQ(summary.exitStatus, 2);
    EXPECT_NE(summary.out, "");
    const quicksort_tests::CommandRun bad =
        runTrace({"--grade", "--summary", dir + "notaresult.json", missing});
    EXPECT_EQ(bad.exitStatus, 2);
    for (const auto& [file, problem] : std::vector<std::pair<std::string, std::string>>{
             {dir + "notaresult.json", "not a quicksort-trace result"},
             {missing, std::string("cannot read it: ") + std::strerror(ENOENT)},
         }) {
        EXPECT_NE(alone.out.find("does not check out: " + problem), std::string::npos) << alone.out;
        std::string named = "quicksort-trace: " + file;
        named.append(": left out of the summary: ").append(problem).append("\n");
        EXPECT_NE(summary.err.find(named), std::string::npos) << summary.err;
        EXPECT_NE(bad.err.find(named), std::string::npos) << bad.err;
    }
    EXPECT_EQ(summary.err.find("good.json"), std::string::npos) << summary.err;
}

// A file whose read fails is named with the reason, and the files after it
// are graded still; a read interrupted by a signal is no failure.
TEST(Grade, SaysWhyAFileCannotBeReadAndGoesOn) {
    if (!quicksort_tests::haveStrace()) {
        GTEST_SKIP() << "strace not found (Debian package strace)";
    }
    const quicksort_tests::ScratchFolder folder;
    const std::string failing = folder.path() + "failing.json";
    const std::string good = folder.path() + "good.json";
    write(failing, wholeRun);
    write(good, wholeRun);
    // Only the reads of that one file fail.
    const quicksort_tests::CommandRun run = quicksort_tests::underStrace(
        "read", "error=EIO", {"--grade", "--csv", failing, good}, failing);
    EXPECT_EQ(run.exitStatus, 2) << run.err;
    EXPECT_NE(run.out.find(
                  std::string("failing.json,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,cannot read it: ") +
                  std::strerror(EIO)),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("good.json,Ada,,predict,1,3 7 1 9 4,8,8,0,"), std::string::npos)
        << run.out;
    // A read that a signal interrupts is made again.
    const quicksort_tests::CommandRun interrupted = quicksort_tests::underStrace(
        "read", "error=EINTR:when=1", {"--grade", "--csv", failing}, failing);
    EXPECT_EQ(interrupted.exitStatus, 0) << interrupted.out << interrupted.err;
    EXPECT_NE(interrupted.out.find("failing.json,Ada,,predict,1,3 7 1 9 4,8,8,0,"),
              std::string::npos)
        << interrupted.out;
}

}  // namespace
