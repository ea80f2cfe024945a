// quicksort-trace --compare: the library's sort beside one that holds a
// misconception, on the README's two examples: where each idea parts from
// the scan, and where the wrong ones go wrong.

#include "trace_program.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using quicksort_tests::runTrace;

// Splits on white space, since the stream iterators read as >> does: repeated spaces give no empty
// words, and empty text gives an empty vector. The words stay strings because they become
// command-line arguments.
std::vector<std::string> wordsOf(const std::string& text) {
    std::istringstream in(text);
    // A stream iterator does not convert to a string, so the braces choose the vector's range
    // constructor and not a list of two elements. The default-made iterator marks the end.
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// The line that says where they part, for each idea on each example.
TEST(Compare, SaysWhereEachIdeaPartsFromTheScan) {
    // Step 1 is the first partition call, so step 2 is the earliest parting here. On 3 7 1 9 4 the
    // pivot 4 lands at 2 in step 12, leaving 0 to 1 and 3 to 4; on that tie the library takes the
    // right range, so both left-first ideas part at step 13. On 4 4 1 4 2 4 the pivot also lands
    // at 2, but the left range holds two values and the right three: the library itself starts on
    // the left, and neither idea shows.
    const struct {
        const char* idea;
        // One example has no repeated value and the other holds the pivot's value four times. The
        // ideas about equal values show only on the second.
        const char* values;
        // The whole sentence without its line break. An idea that never shows has a row too, so a
        // false parting fails the test as a missed one does.
        const char* parts;
    } cases[] = {
        {"i-passes-equal", "3 7 1 9 4",
         "They take the same steps on these values: none of them lets the idea show."},
        {"i-passes-equal", "4 4 1 4 2 4",
         "They part at step 2. The library: i stops on 4 at 0. The other: i passes 4 at 0."},
        {"j-stops-on-equal", "3 7 1 9 4",
         "They take the same steps on these values: none of them lets the idea show."},
        {"j-stops-on-equal", "4 4 1 4 2 4",
         "They part at step 8. The library: j passes 4 at 4. The other: j stops on 4 at 4."},
        {"j-stops-on-pivot", "3 7 1 9 4",
         "They part at step 4. The library: j passes 4 at 4. The other: j stops on 4 at 4."},
        {"j-stops-on-pivot", "4 4 1 4 2 4",
         "They part at step 3. The library: j passes 4 at 5. The other: j stops on 4 at 5."},
        {"j-passes-i", "3 7 1 9 4",
         "They part at step 10. The library: j stops where i is, at 2. The other: j passes 7 at "
         "2."},
        {"j-passes-i", "4 4 1 4 2 4",
         "They part at step 14. The library: j stops where i is, at 2. The other: j passes 4 at "
         "2."},
        {"first-value-pivot", "3 7 1 9 4",
         "They part at step 2. The library: i passes 3 at 0. The other: exchange 3 at 0 and 4 at "
         "4."},
        {"first-value-pivot", "4 4 1 4 2 4",
         "They part at step 2. The library: i stops on 4 at 0. The other: exchange 4 at 0 and 4 at "
         "5."},
        {"place-counts-equal", "3 7 1 9 4",
         "They take the same steps on these values: none of them lets the idea show."},
        {"place-counts-equal", "4 4 1 4 2 4",
         "They part at step 16. The library: the pivot 4 goes to 2. The other: the pivot 4 goes to "
         "5."},
        {"one-index-scan", "3 7 1 9 4",
         "They part at step 2. The library: i passes 3 at 0. The other: j stops where i is, at 0."},
        {"one-index-scan", "4 4 1 4 2 4",
         "They part at step 2. The library: i stops on 4 at 0. The other: j passes 4 at 1."},
        {"exchange-after-meeting", "3 7 1 9 4",
         "They part at step 11. The library: i and j meet at 2. The other: exchange 1 at 1 and 7 "
         "at 2."},
        {"exchange-after-meeting", "4 4 1 4 2 4",
         "They part at step 15. The library: i and j meet at 2. The other: exchange 1 at 1 and 4 "
         "at 2."},
        {"left-part-first", "3 7 1 9 4",
         "They part at step 13. The library: partition(3, 4). The other: partition(0, 1)."},
        {"left-part-first", "4 4 1 4 2 4",
         "They take the same steps on these values: none of them lets the idea show."},
        {"left-first-on-tie", "3 7 1 9 4",
         "They part at step 13. The library: partition(3, 4). The other: partition(0, 1)."},
        {"left-first-on-tie", "4 4 1 4 2 4",
         "They take the same steps on these values: none of them lets the idea show."},
        {"range-holds-pivot", "3 7 1 9 4",
         "They part at step 13. The library: partition(3, 4). The other: partition(2, 4)."},
        {"range-holds-pivot", "4 4 1 4 2 4",
         "They part at step 17. The library: partition(0, 1). The other: partition(0, 2)."}};
    for (const auto& [idea, values, parts] : cases) {
        std::vector<std::string> args = {"--compare", idea};
        for (const std::string& value : wordsOf(values)) {
            args.push_back(value);
        }
        const auto run = runTrace(args);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        // The sentence is the second line of the output. With no line break at all, npos + 1 wraps
        // to 0, so the comparison fails with a message where substr could otherwise throw.
        const std::size_t second = run.out.find('\n') + 1;
        EXPECT_EQ(run.out.substr(second, run.out.find('\n', second) - second), parts)
            << idea << " on " << values;
    }
}

// Here the exchange at step 5 moves the pivot 4 away from high. From then on i stops at 1 and j at
// 4 each time, and the same two values change places for ever. The 73 comparisons fit this: one to
// pass 3, then two in each of 36 rounds.
TEST(Compare, SetsTheStepsSideBySideWithTheCountsAndWhereTheOtherGoesWrong) {
    const auto run = runTrace({"--compare", "j-stops-on-pivot", "3", "7", "1", "9", "4"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // The full text is compared, so column widths, blank lines and the order of the counts are all
    // part of what is checked. The other's depth stays 0 because it never leaves its first call.
    EXPECT_EQ(
        run.out,
        "The library's quicksort, and a quicksort in which j stops on the pivot itself at "
        "high, on 3 7 1 9 4.\n"
        "They part at step 4. The library: j passes 4 at 4. The other: j stops on 4 at 4.\n"
        "\n"
        "step  library                     the other\n"
        "1     partition(0, 4)             partition(0, 4)\n"
        "2     i passes 3 at 0             i passes 3 at 0\n"
        "3     i stops on 7 at 1           i stops on 7 at 1\n"
        "4     j passes 4 at 4             j stops on 4 at 4           <- they part\n"
        "5     j passes 9 at 3             exchange 7 at 1 and 4 at 4\n"
        "6     j stops on 1 at 2           i stops on 4 at 1\n"
        "7     exchange 7 at 1 and 1 at 2  j stops on 7 at 4\n"
        "\n"
        "The values first differ after step 5:\n"
        "library    3 7 1 9 4\n"
        "the other  3 4 1 9 7\n"
        "\n"
        "                 library   the other\n"
        "partition calls        3           1\n"
        "comparisons           14          73\n"
        "exchanges              4          36\n"
        "greatest depth         1           0\n"
        "the end           sorted  goes wrong\n"
        "The other goes wrong in call 1: it never ends: partition(0, 4) goes round and round, "
        "at i 1 and j 4.\n");
}

// With --svg, a picture of where they part: the two rows of boxes, one
// above the other, the sentences, the counts and where the other goes wrong.
TEST(Compare, DrawsWhereTheyPartAsAPicture) {
    const quicksort_tests::ScratchFolder folder;
    const std::string file = folder.path() + "compare.svg";
    const auto run =
        runTrace({"--compare", "j-stops-on-pivot", "--svg", file, "3", "7", "1", "9", "4"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // With a file named, the picture goes there alone and standard output stays empty.
    EXPECT_EQ(run.out, "");
    const std::string svg = quicksort_tests::readFile(file);
    EXPECT_TRUE(svg.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\"")) << svg;
    std::size_t boxes = 0;
    // Counts by text, so a box is found only while x is the first attribute of its rect. Starting
    // at + 1 moves the search past the match just counted.
    for (std::size_t at = svg.find("<rect x="); at != std::string::npos;
         at = svg.find("<rect x=", at + 1)) {
        ++boxes;
    }
    EXPECT_EQ(boxes, 10U) << "five values in each of the two rows";
    // The angle brackets tie a phrase to the start or end of an element's text. Without them, "j
    // stops on 4 at 4" would be found in the desc alone, even if the picture lacked its label.
    for (const char* said :
         {"<title>The library&apos;s quicksort, and a quicksort in which j stops",
          "<desc>They part at step 4. The library: j passes 4 at 4. The other: j stops on 4 at 4.",
          ">j stops on 4 at 4<", ">comparisons: library 14, the other 73<",
          ">The other goes wrong in call 1: it never ends"}) {
        EXPECT_NE(svg.find(said), std::string::npos) << said;
    }
}

TEST(Compare, RefusesWhatItCannotCompare) {
    // Values 0 to 64 make 65, one more than the limit, so this case tests the boundary itself.
    std::vector<std::string> many = {"--compare", "one-index-scan"};
    for (int k = 0; k < 65; ++k) {
        many.push_back(std::to_string(k));
    }
    const struct {
        std::vector<std::string> args;
        // Only a part of the message: the first case ends after the first idea's name, so the rest
        // of the list can change without breaking it.
        std::string said;
    } cases[] = {
        {{"--compare", "i-stops", "3", "1"}, "--compare takes one of i-passes-equal, "},
        {{"--compare", "one-index-scan", "--json", "3", "1"},
         "--compare writes text, or --svg, of the values given or --random's, and goes with "
         "nothing else"},
        {{"--compare", "one-index-scan", "--grade", "x.json"},
         "--compare writes text, or --svg, of the values given or --random's, and goes with "
         "nothing else"},
        {many, "--compare shows at most 64 values, not 65"},
    };
    for (const auto& [args, said] : cases) {
        const auto run = runTrace(args);
        EXPECT_EQ(run.exitStatus, 2) << args[1];
        EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
        // A refusal leaves standard output empty, so no part of a comparison comes before the
        // error.
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
