// Runs the built quicksort-trace --measure: its table as text and JSON, and its
// plot.

#include "core/measure.h"
#include "program/trace_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using quicksort_tests::CommandRun;
using quicksort_tests::readFile;
using quicksort_tests::runTrace;

// A measurement of ascending values and the values given: every column as
// text and JSON, the std::sort beside it named as the library it is.
constexpr char measureTextOfExample[] =
    R"(shape       n  calls  comparisons  exchanges  depth  log2 n  stack  ratio  std::sort  one-index  first-value
ascending   4      3           12          3      2     2.0      1      -          6          6           12
ascending   8      7           42          7      6     3.0      1   3.50         14         28           42
ascending  16     15          150         15     14     4.0      1   3.57         30        120          150
values      5      3           14          4      1     2.3      2      -          9          6           15

ratio: the comparisons over those at half the size (about 2 where they grow as
n log n, 4 where they grow as n squared); depth: the tree's deepest level;
std::sort: the comparisons of PEER on the same values;
one-index and first-value: those of quicksort with the one-index scan, and with
each range's first value as its pivot (- past 100000000 comparisons)
)";

// The same four rows as the text above. Where no row has half the size, at 4 and at the 5 given
// values, ratio is null, as the text has a dash; otherwise it is rounded to two places: 42/12 =
// 3.50 and 150/42 = 3.57. The log2 n column has no field here.
constexpr char measureJsonOfExample[] =
    R"({"version":2,"kind":"measure","peer":"PEER","budget":4000000000,
"rows":[
{"shape":"ascending","n":4,"calls":3,"comparisons":12,"exchanges":3,"depth":2,"stack":1,"ratio":null,"peer":6,"oneIndex":6,"firstValue":12},
{"shape":"ascending","n":8,"calls":7,"comparisons":42,"exchanges":7,"depth":6,"stack":1,"ratio":3.50,"peer":14,"oneIndex":28,"firstValue":42},
{"shape":"ascending","n":16,"calls":15,"comparisons":150,"exchanges":15,"depth":14,"stack":1,"ratio":3.57,"peer":30,"oneIndex":120,"firstValue":150},
{"shape":"values","n":5,"calls":3,"comparisons":14,"exchanges":4,"depth":1,"stack":2,"ratio":null,"peer":9,"oneIndex":6,"firstValue":15}
]}
)";

// Puts the name of the library this build uses where the expected text says PEER, since that name
// can differ between builds. It changes the first PEER it finds, and each text has one. A text
// without it makes replace throw, as the position found is then past the end.
std::string withPeer(std::string text) {
    const std::size_t at = text.find("PEER");
    return text.replace(at, 4, trace::peerName());
}

TEST(Trace, MeasuresTheShapesAsTextJsonAndAPlot) {
    // The range 4..16 is walked by doubling: 4, 8 and 16. It does not touch the shape values,
    // whose single row has the size of the five numbers at the end.
    const std::vector<std::string> example = {
        "--measure", "ascending,values", "--sizes", "4..16", "3", "7", "1", "9", "4"};
    const CommandRun text = runTrace(example);
    EXPECT_EQ(text.exitStatus, 0) << text.err;
    EXPECT_EQ(text.out, withPeer(measureTextOfExample));
    // A copy, because the plain arguments are used again for the plot below.
    std::vector<std::string> json = example;
    json.emplace_back("--json");
    EXPECT_EQ(runTrace(json).out, withPeer(measureJsonOfExample));
    EXPECT_EQ(runTrace({"--measure", "ascending,values", "--sizes", "4..16"}, "3 7 1 9 4").out,
              text.out)
        << "the values from standard input";
    // The least size there is, as both bounds, and the greatest.
    const std::string two = runTrace({"--measure", "ascending", "--sizes", "2..2", "--json"}).out;
    // Two ascending values take one partition of three comparisons. The comma at the end of the
    // searched text keeps 3 from matching a longer number such as 30.
    EXPECT_NE(two.find("{\"shape\":\"ascending\",\"n\":2,\"calls\":1,\"comparisons\":3,"),
              std::string::npos)
        << two;
    // Just the status is checked: the point is that the upper bound itself is accepted, for a
    // shape that stays within the budget of comparisons.
    EXPECT_EQ(runTrace({"--measure", "random", "--sizes", "100000..100000"}).exitStatus, 0);
    std::vector<std::string> plot = example;
    plot.insert(plot.end(), {"--svg", "-"});
    const std::string svg = runTrace(plot).out;
    // rfind with position 0 can match at the very start alone, so nothing may come before the svg
    // element.
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0U);
    // The closing tag is six characters and the newline the seventh: the plot is whole, with
    // nothing after it.
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    EXPECT_EQ(svg.find("<script"), std::string::npos);
    int points = 0;
    // Each search starts one past the last match, so that no circle is counted twice.
    for (std::size_t at = svg.find("<circle"); at != std::string::npos;
         at = svg.find("<circle", at + 1)) {
        ++points;
    }
    // Three sizes of ascending and the one row of values.
    EXPECT_EQ(points, 4) << "a point for each row";
    // The figures are those of the n 16 row in the table above, so the plot and the table have to
    // agree.
    const std::string lastPoint =
        "<title>ascending, n 16: 150 comparisons, 15 exchanges, 15 calls, depth 14, ratio 3.57; "
        "std::sort 30</title>";
    // The two formulas label the curves the counts are held against; the others name the series
    // and one point.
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
    // Stops here on a failed run, so that its message is shown rather than a comparison of a whole
    // plot with nothing.
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, readFile(QUICKSORT_SOURCE_DIR "/docs/measure.svg"))
        << "remake docs/measure.svg with quicksort-trace --measure random,ascending,few,nearly "
           "--svg docs/measure.svg";
}

// The learner's own values, one of them and two: axes whose scale still
// holds, and a point only where there is a partition to count; and the
// row of one value.
TEST(Trace, DrawsThePlotOfAFewValues) {
    for (const auto& [values, file] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"7"}, "one-value.svg"}, {{"3", "1"}, "two-values.svg"}}) {
        std::vector<std::string> args = {"--measure", "values", "--svg", "-"};
        // The values go last, after the options, as a learner would type them.
        args.insert(args.end(), values.begin(), values.end());
        const CommandRun run = runTrace(args);
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        // Compared as whole text, so a moved axis or label fails as surely as a wrong count.
        EXPECT_EQ(run.out, readFile(QUICKSORT_SOURCE_DIR "/tests/program/plots/" + file))
            << "remake tests/program/plots/" << file << " if the plot changed on purpose";
    }
    // Its row: log2 of 1 is 0.0, not -0.0.
    const std::string table = runTrace({"--measure", "values", "7"}).out;
    // The table ends at the first blank line. Adding 1 to where it is found keeps the newline of
    // the last row and drops the notes that follow.
    EXPECT_EQ(table.substr(0, table.find("\n\n") + 1),
              "shape   n  calls  comparisons  exchanges  depth  log2 n  stack  ratio  std::sort  "
              "one-index  first-value\n"
              "values  1      0            0          0      0     0.0      1      -          0  "
              "        0            0\n");
}

}  // namespace
