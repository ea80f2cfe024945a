#ifndef QUICKSORT_TRACE_OPTIONS_H
#define QUICKSORT_TRACE_OPTIONS_H

// quicksort-trace's options: what each takes, which go together, and the
// --help text, with the outputs' rows of program/outputs.h among them.

#include "core/measure.h"
#include "core/misconceptions.h"
#include "core/trace.h"
#include "output/scorm_package.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trace {

struct Output;

struct Options {
    std::vector<std::string_view> values;
    std::optional<long long> randomCount;
    std::optional<unsigned> seed;
    bool demo = false;
    std::optional<Detail> detail;
    const Output* output = nullptr;  // null for text on standard output
    std::string outputPath;          // where output takes a path
    std::optional<ScormVersion> scormVersion;
    std::optional<std::vector<Shape>> shapes;  // for --measure
    std::optional<std::pair<int, int>> sizes;
    bool grade = false;                    // the values are result files
    std::optional<std::string> exercise;   // the link each must be a result of
    bool summary = false;                  // the class's figures, not a line a file
    std::optional<std::string> audit;      // the exercise link whose places to write
    std::optional<Misconception> compare;  // the idea whose sort to set beside the library's
    bool standardInputNamed = false;       // "-" among them, before any "--"
    bool csv = false;
    bool help = false;
    std::set<std::string_view> given;  // the options seen, each at most once
};

// Says what is wrong on standard error and ends with status 2.
[[noreturn]] void refuse(const std::string& message);

// The options and values of argv[1..argc), or the run is refused: an
// option unknown, given twice, without its value or with one that does not
// go with it.
Options parseOptions(int argc, char** argv);

// The text of --help.
std::string usageText();

// Whether --measure's shapes take the values given.
bool measuresGivenValues(const Options& options);

}  // namespace trace

#endif
