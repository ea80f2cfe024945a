// quicksort-trace --grade run whole on files a learner hands in: what it
// reads, what it refuses without waiting, and what it costs.

#include "trace_program.h"

#include <sys/stat.h>

#include <fstream>
#include <string>

namespace {

using quicksort_tests::runTrace;

// A result of 3 7 1 9 4 by Predict, one right answer: the pivot's place.
const std::string oneAnswer =
    R"({"kind":"quicksort-trace result","version":1,"page":"quicksort-trace 1.0.0","name":"Ada",)"
    R"("title":"","mode":"predict","ask":1,"values":[3,7,1,9,4],"records":[)"
    R"({"ms":1500,"kind":"pivot","call":0,"step":0,"answer":[2],"right":true}],)"
    R"("summary":{"right":1,"asked":1,"skipped":0}})";

void write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Standard input as "-", a byte order mark, and what a file must not be:
// a FIFO (refused at once, not waited on), too large, or JSON with a name
// given twice, which JavaScript and this reader would read apart.
TEST(Grade, ReadsWhatALearnerHandsInAndRefusesTheRestAtOnce) {
    const quicksort_tests::ScratchFolder folder;
    const std::string& dir = folder.path();
    write(dir + "bom.json", "\xef\xbb\xbf" + oneAnswer);
    write(dir + "twice.json", oneAnswer.substr(0, oneAnswer.size() - 1) + R"(,"name":"Bob"})");
    write(dir + "large.json", std::string((1 << 19) + 1, ' '));
    ASSERT_EQ(mkfifo((dir + "fifo").c_str(), 0600), 0);
    const quicksort_tests::CommandRun read =
        runTrace({"--grade", "--csv", "-", dir + "bom.json"}, oneAnswer);
    EXPECT_EQ(read.exitStatus, 0) << read.out << read.err;
    // Standard input's name, -, is marked as text, as any cell a sheet could
    // take for a formula.
    EXPECT_NE(read.out.find("\r\n'-,Ada,,predict,1,3 7 1 9 4,1,1,0,"), std::string::npos)
        << read.out;
    EXPECT_NE(read.out.find("bom.json,Ada,"), std::string::npos) << read.out;
    for (const auto& [file, problem] : std::vector<std::pair<std::string, std::string>>{
             {"twice.json", "not JSON: the member name 'name' twice at byte"},
             {"large.json", "more than 524288 bytes, more than a result holds"},
             {"fifo", "not a regular file"},
         }) {
        const quicksort_tests::CommandRun run = runTrace({"--grade", dir + file});
        EXPECT_EQ(run.exitStatus, 2) << file;
        EXPECT_NE(run.out.find("does not check out: " + problem), std::string::npos) << run.out;
    }
}

}  // namespace
