#include "program/program.h"

#include "core/input.h"
#include "core/measure.h"
#include "core/statuses.h"
#include "core/trace.h"
#include "demo_data.h"
#include "grading/exercise.h"
#include "grading/result.h"
#include "output/file_output.h"
#include "output/html_output.h"
#include "output/json_output.h"
#include "output/measure_output.h"
#include "output/measure_plot.h"
#include "output/scorm_package.h"
#include "output/svg_output.h"
#include "output/text_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using trace::badInput;
using trace::internalError;

constexpr char usage[] = R"(usage: quicksort-trace [OPTION]... [--] [VALUE]...
Shows the library's quicksort sorting the values given, or the values read
from standard input when none are given. Values are ints in decimal,
separated by white space, by one comma, or by both: 3 7 1, 3,7,1, 3, 7, 1.

Input, instead of values:
  --random N    N values of rand() % 10000 (N from 1 to 100000), drawn after
                srand(S) in index order, as quicksort-demo draws them
  --seed S      with --random, the seed S (0 to 4294967295); 1 if not given
  --demo        quicksort-demo's own data for the current second

Detail:
  --steps       every step of every partition call (the default for up to 64
                values)
  --calls       one line per partition call (the default above 64 values)

Measure, instead of a trace:
  --measure SHAPES  count the sort's calls, comparisons and exchanges on each
                shape of a comma list at sizes doubling, beside std::sort's
                comparisons: random, ascending, descending, equal, few (16
                distinct values), organ (up then down), nearly (sorted, a
                pair exchanged for each 64 values), and values (the values
                given, once)
  --sizes MIN..MAX  the sizes, doubling from MIN to at most MAX (2 to 100000;
                16..100000 if not given)

Grade, instead of a trace:
  --grade       the values are result files the page saved at the end of
                Predict or Partition it yourself (- for standard input):
                each is replayed against the library's trace of its values,
                one line a file
  --csv         with --grade, the lines as comma-separated values
  --summary     with --grade, the class's figures in place of a line a file:
                each question's answers and right ones, the mistakes by kind
  --exercise LINK  with --grade, the exercise link (or its part after
                #) each file must be a result of, in values, mode, Ask and
                title; values drawn per learner are drawn again from the
                name each file holds; with --html or --scorm, the exercise
                the page holds, whatever its address says

Output, instead of text on standard output:
  --json        the whole trace as one JSON document (with --measure, the
                rows)
  --html FILE   a self-contained page that plays the trace, written to FILE
                (- for standard output)
  --svg FILE    an animated SVG picture of the trace that plays by itself, for
                up to 64 values, written to FILE (- for standard output); with
                --measure, the plot of comparisons against n
  --scorm FILE  with --exercise, the exercise as a SCORM package (a zip) for a
                course system, whose page reports each learner's score
  --scorm-version V  the package's SCORM: 1.2 (if not given) or 2004 (4th
                edition)

  -h, --help    show this help and exit
  --            end the options: every argument after it is a value

Values are read from at most 13000000 bytes, and at most 100000 are taken.

Exit status:
  0  the trace was written
  1  writing failed (a full disk, a failing device); a file being replaced
     keeps its old content
  2  bad values or options, or an output file refused before anything was
     written (a folder that does not exist, a directory, a file you may not
     write); with --grade, a result file that does not check out
  3  partition differed from the two-index scan: an internal error
)";

struct Options {
    std::vector<std::string_view> values;
    std::optional<long long> randomCount;
    std::optional<unsigned> seed;
    bool demo = false;
    std::optional<trace::Detail> detail;
    bool json = false;
    std::optional<std::string> htmlPath;
    std::optional<std::string> svgPath;
    std::optional<std::string> scormPath;
    std::optional<trace::ScormVersion> scormVersion;
    std::optional<std::vector<trace::Shape>> shapes;  // for --measure
    std::optional<std::pair<int, int>> sizes;
    bool grade = false;                   // the values are result files
    std::optional<std::string> exercise;  // the link each must be a result of
    bool summary = false;                 // the class's figures, not a line a file
    bool standardInputNamed = false;      // "-" among them, before any "--"
    bool csv = false;
    bool help = false;
    std::set<std::string_view> given;  // the options seen, each at most once
};

// Says what is wrong on standard error and ends with status 2.
[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "quicksort-trace: %s\n", message.c_str());
    std::exit(badInput);
}

bool looksLikeValue(std::string_view arg) {
    return arg.size() > 1 && arg[0] == '-' && arg[1] >= '0' && arg[1] <= '9';
}

// "-" alone names standard output, and "-5" is a number, not an option.
bool looksLikeOption(std::string_view arg) {
    return arg.size() > 1 && arg[0] == '-' && !looksLikeValue(arg);
}

// The number text gives option, from lowest to highest, or the run fails.
long long optionNumber(std::string_view option, std::string_view text, long long lowest,
                       long long highest) {
    long long number = 0;
    const std::string wrong = trace::readOptionNumber(option, text, lowest, highest, number);
    if (!wrong.empty()) {
        fail(wrong);
    }
    return number;
}

// The arguments after the program's name, one at a time.
class Arguments {
public:
    Arguments(int argc, char** argv) : argc_(argc), argv_(argv) {}
    bool done() const { return next_ == argc_; }
    std::string_view take() { return argv_[next_++]; }
    // The value of option, the next argument, or the run fails; what says
    // what the value is ("a value", "a file name"). An option in its place
    // is an option forgotten, not a value.
    std::string_view valueOf(std::string_view option, const char* what = "a value") {
        if (done() || looksLikeOption(argv_[next_])) {
            fail("option " + std::string(option) + " needs " + what);
        }
        return take();
    }

private:
    int argc_;
    char** argv_;
    int next_ = 1;
};

// The shapes of --measure's comma list, each named once, or the run fails.
std::vector<trace::Shape> shapesOf(std::string_view list) {
    std::vector<trace::Shape> shapes;
    std::string names;
    for (const auto& [shape, name] : trace::shapeNames()) {
        names += (names.empty() ? "" : ", ") + std::string(name);
    }
    for (std::size_t from = 0; from <= list.size();) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        const std::string_view name = list.substr(from, comma - from);
        const std::optional<trace::Shape> shape = trace::shapeNamed(name);
        if (!shape) {
            fail("--measure: no shape " + trace::quoted(name) + " (the shapes: " + names + ")");
        }
        if (std::find(shapes.begin(), shapes.end(), *shape) != shapes.end()) {
            fail("--measure names " + std::string(name) + " twice");
        }
        shapes.push_back(*shape);
        from = comma + 1;
    }
    return shapes;
}

// The two bounds of --sizes MIN..MAX, or the run fails.
std::pair<int, int> sizesOf(std::string_view text) {
    const std::size_t dots = text.find("..");
    const auto wrong = [text]() {
        fail("--sizes takes MIN..MAX, two numbers from 2 to " +
             std::to_string(trace::greatestSize) + ", the first at most the second, not " +
             trace::quoted(text));
    };
    long long least = 0;
    long long greatest = 0;
    if (dots == std::string_view::npos ||
        !trace::readOptionNumber("", text.substr(0, dots), 2, trace::greatestSize, least).empty() ||
        !trace::readOptionNumber("", text.substr(dots + 2), 2, trace::greatestSize, greatest)
             .empty() ||
        least > greatest) {
        wrong();
    }
    return {static_cast<int>(least), static_cast<int>(greatest)};
}

void setDetail(Options& options, trace::Detail detail) {
    if (options.detail.has_value() && *options.detail != detail) {
        fail("--steps and --calls cannot be given together");
    }
    options.detail = detail;
}

using OptionTaker = void (*)(Options& options, std::string_view option, Arguments& arguments);

// Sets --html's or --svg's path, which must not be empty.
void takePath(std::optional<std::string>& path, std::string_view option, Arguments& arguments) {
    path = std::string(arguments.valueOf(option, "a file name"));
    if (path->empty()) {
        fail("option " + std::string(option) + " needs a file name, not an empty one");
    }
}

// Each option and what taking it does, with its value from arguments where
// it has one.
constexpr std::pair<std::string_view, OptionTaker> optionTakers[] = {
    {"--help", [](Options& o, std::string_view, Arguments&) { o.help = true; }},
    {"--random",
     [](Options& o, std::string_view option, Arguments& a) {
         o.randomCount =
             optionNumber(option, a.valueOf(option), 1, static_cast<long long>(trace::valueLimit));
     }},
    {"--seed",
     [](Options& o, std::string_view option, Arguments& a) {
         o.seed = static_cast<unsigned>(optionNumber(option, a.valueOf(option), 0, 4294967295LL));
     }},
    {"--demo", [](Options& o, std::string_view, Arguments&) { o.demo = true; }},
    {"--steps",
     [](Options& o, std::string_view, Arguments&) { setDetail(o, trace::Detail::steps); }},
    {"--calls",
     [](Options& o, std::string_view, Arguments&) { setDetail(o, trace::Detail::calls); }},
    {"--grade", [](Options& o, std::string_view, Arguments&) { o.grade = true; }},
    {"--csv", [](Options& o, std::string_view, Arguments&) { o.csv = true; }},
    {"--summary", [](Options& o, std::string_view, Arguments&) { o.summary = true; }},
    {"--exercise", [](Options& o, std::string_view option,
                      Arguments& a) { o.exercise = std::string(a.valueOf(option, "a link")); }},
    {"--measure", [](Options& o, std::string_view option,
                     Arguments& a) { o.shapes = shapesOf(a.valueOf(option, "a list of shapes")); }},
    {"--sizes", [](Options& o, std::string_view option,
                   Arguments& a) { o.sizes = sizesOf(a.valueOf(option)); }},
    {"--json", [](Options& o, std::string_view, Arguments&) { o.json = true; }},
    {"--html",
     [](Options& o, std::string_view option, Arguments& a) { takePath(o.htmlPath, option, a); }},
    {"--svg",
     [](Options& o, std::string_view option, Arguments& a) { takePath(o.svgPath, option, a); }},
    {"--scorm",
     [](Options& o, std::string_view option, Arguments& a) { takePath(o.scormPath, option, a); }},
    {"--scorm-version",
     [](Options& o, std::string_view option, Arguments& a) {
         const std::string_view name = a.valueOf(option, "1.2 or 2004");
         o.scormVersion = trace::scormVersionNamed(name);
         if (!o.scormVersion) {
             fail("--scorm-version takes 1.2 or 2004, not " + trace::quoted(name));
         }
     }},
};

// Takes one option, with its value if it has one; returns false for "--".
bool takeOption(Options& options, std::string_view option, Arguments& arguments) {
    if (option == "--") {
        return false;
    }
    if (option == "-h") {
        option = "--help";
    }
    if (!options.given.insert(option).second) {
        fail(std::string(option) + " cannot be given twice");
    }
    const auto* taker = std::find_if(std::begin(optionTakers), std::end(optionTakers),
                                     [option](const auto& entry) { return entry.first == option; });
    if (taker == std::end(optionTakers)) {
        fail("unknown option " + std::string(option) + " (see --help)");
    }
    taker->second(options, option, arguments);
    return true;
}

// Whether --measure's shapes take the values given.
bool measuresGivenValues(const Options& options) {
    return std::find(options.shapes->begin(), options.shapes->end(), trace::Shape::values) !=
           options.shapes->end();
}

int sourcesGiven(const Options& o) {
    return static_cast<int>(!o.values.empty()) + static_cast<int>(o.randomCount.has_value()) +
           static_cast<int>(o.demo);
}

int outputsGiven(const Options& o) {
    return static_cast<int>(o.json) + static_cast<int>(o.htmlPath.has_value()) +
           static_cast<int>(o.svgPath.has_value()) + static_cast<int>(o.scormPath.has_value());
}

// Whether options ask for a trace of their own, which --grade and --measure
// make none of.
bool asksForATrace(const Options& o) { return o.randomCount || o.demo || o.detail; }

// The options that do not go together, each with what the run says then, in
// the order they are checked: the first that holds ends the run.
constexpr std::pair<bool (*)(const Options&), const char*> conflicts[] = {
    // "-" names standard input as a result file; among values it is no number.
    {[](const Options& o) { return o.standardInputNamed && !o.grade; },
     "unknown option - (see --help)"},
    {[](const Options& o) { return sourcesGiven(o) > 1; },
     "values, --random and --demo cannot be given together"},
    {[](const Options& o) { return o.seed && !o.randomCount; }, "--seed goes with --random"},
    {[](const Options& o) { return outputsGiven(o) > 1; },
     "--json, --html, --svg and --scorm cannot be given together"},
    {[](const Options& o) { return o.csv && !o.grade; }, "--csv goes with --grade"},
    {[](const Options& o) { return o.exercise && !o.grade && !o.htmlPath && !o.scormPath; },
     "--exercise goes with --grade, --html or --scorm"},
    {[](const Options& o) { return o.scormPath && !o.exercise; },
     "--scorm needs --exercise, the link of the exercise it packages"},
    {[](const Options& o) { return o.scormVersion && !o.scormPath; },
     "--scorm-version goes with --scorm"},
    {[](const Options& o) { return o.exercise && !o.grade && sourcesGiven(o) > 0; },
     "--exercise fixes the values; values, --random and --demo cannot be given with it"},
    {[](const Options& o) { return o.summary && !o.grade; }, "--summary goes with --grade"},
    {[](const Options& o) {
         return o.grade && (asksForATrace(o) || outputsGiven(o) > 0 || o.shapes);
     },
     "--grade reads result files and writes text or --csv; --random, --demo, --steps, --calls, "
     "--measure, --json, --html, --svg and --scorm go with a trace"},
    {[](const Options& o) { return o.grade && o.values.empty(); },
     "--grade needs the result files to grade"},
    {[](const Options& o) { return !o.grade && o.sizes && !o.shapes; },
     "--sizes goes with --measure"},
    {[](const Options& o) {
         return !o.grade && o.shapes && (asksForATrace(o) || o.htmlPath || o.scormPath);
     },
     "--measure writes text, --json or --svg, of its shapes or the values given; --random, "
     "--demo, --steps, --calls, --html and --scorm go with a trace"},
    {[](const Options& o) {
         return !o.grade && o.shapes && !measuresGivenValues(o) && !o.values.empty();
     },
     "values go with --measure's shape values"},
};

void checkConflicts(const Options& options) {
    for (const auto& [holds, message] : conflicts) {
        if (holds(options)) {
            fail(message);
        }
    }
}

Options parseOptions(int argc, char** argv) {
    Options options;
    Arguments arguments(argc, argv);
    bool optionsEnded = false;
    while (!arguments.done()) {
        const std::string_view arg = arguments.take();
        if (optionsEnded || arg.empty() || arg[0] != '-' || looksLikeValue(arg) || arg == "-") {
            options.standardInputNamed =
                options.standardInputNamed || (!optionsEnded && arg == "-");
            options.values.push_back(arg);
        } else {
            optionsEnded = !takeOption(options, arg, arguments);
        }
    }
    checkConflicts(options);
    return options;
}

// The values on standard input, read as each piece arrives, so that reading
// ends as soon as they are known to be bad, though the writer goes on; or
// the run fails.
trace::Values standardInput() {
    trace::ValueReader reader;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            fail(std::string("cannot read standard input: ") + std::strerror(errno));
        }
        if (n == 0 || !reader.feed(std::string_view(buffer, static_cast<std::size_t>(n)))) {
            return reader.finish();
        }
    }
}

// The values of the arguments: each argument is one token, or a value and
// its comma, so one that holds white space, or none at all, is bad.
trace::Values argumentValues(const std::vector<std::string_view>& arguments) {
    trace::ValueReader reader;
    for (const std::string_view argument : arguments) {
        if (argument.empty() || argument.find_first_of(" \t\n\r\v\f") != std::string_view::npos) {
            fail(trace::describe(trace::InputError::notInteger, argument));
        }
        if (!reader.feed(argument) || !reader.feed(" ")) {
            break;
        }
    }
    return reader.finish();
}

struct Input {
    std::vector<int> values;
    std::optional<unsigned> seed;  // for values drawn from the generator
};

// The values to trace, from the arguments, the generator, an exercise or
// standard input. An exercise that draws values for each learner traces
// those drawn from its seed, which its page draws again by name.
Input inputOf(const Options& options, const std::optional<trace::Exercise>& exercise) {
    if (exercise) {
        if (!exercise->draw) {
            return {exercise->values, std::nullopt};
        }
        const trace::Draw& draw = *exercise->draw;
        return {quicksort_demo::drawnValues(draw.count, draw.seed), draw.seed};
    }
    if (options.demo) {
        const unsigned seed = quicksort_demo::seedGenerator();
        return {quicksort_demo::drawnValues(quicksort_demo::elementCount, seed), seed};
    }
    if (options.randomCount) {
        const unsigned seed = options.seed.value_or(1);
        return {quicksort_demo::drawnValues(static_cast<int>(*options.randomCount), seed), seed};
    }
    const trace::Values read =
        options.values.empty() ? standardInput() : argumentValues(options.values);
    if (read.error != trace::InputError::none) {
        fail(trace::describe(read.error, read.token));
    }
    return {read.values, std::nullopt};
}

// Writes text to path by the file rules of file_output.h ("-" is standard
// output); on a refusal exits with status 2, on a failed write says why and
// returns 1.
int writeOutput(const std::string& path, const trace::Producer& produce) {
    const trace::FileResult written = trace::writeOutputFile(path, produce);
    if (written.outcome == trace::FileOutcome::refused) {
        fail(written.message);
    }
    if (written.outcome == trace::FileOutcome::writeError) {
        std::fprintf(stderr, "quicksort-trace: %s\n", written.message.c_str());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

// Measures the shapes, the given values among them, and writes the rows as
// text, JSON or a plot; returns the exit status.
int runMeasure(const Options& options) {
    std::vector<int> values;
    if (measuresGivenValues(options)) {
        const trace::Values read =
            options.values.empty() ? standardInput() : argumentValues(options.values);
        if (read.error != trace::InputError::none) {
            fail(trace::describe(read.error, read.token));
        }
        values = read.values;
    }
    const auto [least, greatest] =
        options.sizes.value_or(std::pair{trace::leastSize, trace::greatestSize});
    const trace::Measurement measurement =
        trace::measure(*options.shapes, trace::doublings(least, greatest), values);
    if (!measurement.error.empty()) {
        fail("--measure: " + measurement.error + "; measure smaller sizes");
    }
    for (const trace::Row& row : measurement.rows) {
        if (!row.count.agrees) {
            std::fprintf(stderr,
                         "quicksort-trace: internal error: partition put a pivot of %s at %d "
                         "values where the scan would not\n",
                         std::string(trace::nameOf(row.shape)).c_str(), row.n);
            return internalError;
        }
    }
    if (options.svgPath) {
        return writeOutput(*options.svgPath, trace::madeOf(trace::plotOf(measurement)));
    }
    return writeOutput("-", trace::madeOf(options.json ? trace::measureJson(measurement)
                                                       : trace::measureText(measurement)));
}

// The bytes of a result file, up to a bound no result of the page's comes
// near (it asks on at most rules::boxLimit values); or why they cannot be
// read.
constexpr std::size_t resultBytes = 1 << 19;

// Reads fd to its end, growing as it reads, or up to one byte past the
// bound; false with errno where a read fails.
bool readBounded(int fd, std::string& text) {
    char buffer[1 << 16];
    while (text.size() <= resultBytes) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            return true;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

// A result file's text, or standard input's for "-". A file is opened
// without waiting, so that a FIFO with no writer is refused rather than
// waited on; only a regular file is read.
std::optional<std::string> resultFile(const std::string& path, std::string& problem) {
    const bool standardInput = path == "-";
    const int fd =
        standardInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem = std::string("cannot read it: ") + std::strerror(errno);
        return std::nullopt;
    }
    struct stat status {};
    if (!standardInput && (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        problem = "not a regular file";
        close(fd);
        return std::nullopt;
    }
    std::string text;
    const bool read = readBounded(fd, text);
    const int error = errno;
    if (!standardInput) {
        close(fd);
    }
    if (!read) {
        problem = std::string("cannot read it: ") + std::strerror(error);
        return std::nullopt;
    }
    if (text.size() > resultBytes) {
        problem = "more than " + std::to_string(resultBytes) + " bytes, more than a result holds";
        return std::nullopt;
    }
    return text;
}

// The exercise --exercise names, if it is given; a link that is not one's
// ends the run.
std::optional<trace::Exercise> exerciseGiven(const Options& options) {
    if (!options.exercise) {
        return std::nullopt;
    }
    std::string error;
    std::optional<trace::Exercise> exercise = trace::exerciseOf(*options.exercise, error);
    if (!exercise) {
        fail("--exercise: " + error);
    }
    if (exercise->values.empty() && !exercise->draw) {
        fail(
            "--exercise: the link lists no values and draws none, so it is an exercise on the "
            "values of the page it is opened on; give values= or random= to make or grade one");
    }
    if ((options.grade || options.scormPath) && !trace::savesResult(*exercise)) {
        fail("--exercise: mode=" + exercise->mode + " saves no result to grade or report; " +
             (options.grade ? "--grade" : "--scorm") +
             " takes an exercise in predict or partition");
    }
    return exercise;
}

// Writes the SCORM package of exercise, whose page plays result.
int writeScorm(const std::string& path, const trace::Trace& result, const trace::Exercise& exercise,
               trace::ScormVersion version) {
    const std::string page = trace::madeWhole(
        [&](const trace::Sink& sink) { trace::writeHtml(result, exercise.fragment, sink); });
    std::string error;
    std::optional<std::string> package = trace::scormPackageOf(
        {version, exercise.fragment, exercise.title, exercise.mastery}, page, error);
    if (!package) {
        fail("--scorm: " + error);
    }
    return writeOutput(path, trace::madeOf(std::move(*package)));
}

// Why a file whose records replay does not check out here: another
// version's page, which may ask other questions or record them otherwise,
// or a file that is not the exercise's; "" where it does.
std::string problemBeyondReplay(const trace::Grade& grade,
                                const std::optional<trace::Exercise>& exercise) {
    if (grade.page != QUICKSORT_TRACE_PAGE) {
        return "made by " + trace::quoted(grade.page) +
               ", which this build, " QUICKSORT_TRACE_PAGE ", does not grade";
    }
    return exercise ? trace::exerciseProblem(*exercise, grade) : "";
}

// Grades each result file with the library's trace and writes one line
// each, as text or CSV; status 2 where any does not check out.
int runGrade(const Options& options) {
    const std::optional<trace::Exercise> exercise = exerciseGiven(options);
    std::vector<std::string> files;
    std::vector<trace::Grade> graded;
    bool allChecked = true;
    for (const std::string_view name : options.values) {
        files.emplace_back(name);
        std::string problem;
        const std::optional<std::string> text = resultFile(files.back(), problem);
        graded.push_back(text ? trace::gradeResult(*text) : trace::Grade{});
        if (!text) {
            graded.back().problem = problem;
        } else if (graded.back().problem.empty()) {
            graded.back().problem = problemBeyondReplay(graded.back(), exercise);
        }
        allChecked = allChecked && graded.back().problem.empty();
        // The summary counts only the files that check out: it names each
        // other, with what --grade alone would say of it.
        if (options.summary && !graded.back().problem.empty()) {
            std::fprintf(stderr, "quicksort-trace: %s: left out of the summary: %s\n",
                         trace::escaped(files.back()).c_str(),
                         trace::escaped(graded.back().problem).c_str());
        }
    }
    const std::string grades = options.summary ? trace::classSummary(graded, options.csv)
                               : options.csv   ? trace::gradesCsv(files, graded)
                                               : trace::gradesText(files, graded);
    const int written = writeOutput("-", trace::madeOf(grades));
    return written != EXIT_SUCCESS ? written : allChecked ? EXIT_SUCCESS : badInput;
}

bool wantsColour() {
    const char* const noColour = std::getenv("NO_COLOR");
    return isatty(STDOUT_FILENO) == 1 && (noColour == nullptr || noColour[0] == '\0');
}

}  // namespace

int trace::runProgram(int argc, char** argv, ObservedSort sort) {
    const Options options = parseOptions(argc, argv);
    if (options.help) {
        return writeOutput("-", trace::madeOf(usage));
    }
    if (options.shapes) {
        return runMeasure(options);
    }
    if (options.grade) {
        return runGrade(options);
    }
    const std::optional<trace::Exercise> exercise = exerciseGiven(options);
    const Input input = inputOf(options, exercise);
    const std::size_t count = input.values.size();
    if (options.svgPath && count > trace::svgValueLimit) {
        fail("--svg draws at most " + std::to_string(trace::svgValueLimit) + " values, not " +
             std::to_string(count) + "; use --html");
    }
    const trace::Detail detail = options.detail.value_or(
        count <= trace::listedValues ? trace::Detail::steps : trace::Detail::calls);
    trace::Trace result = trace::traceSort(input.values, detail, trace::stepBudget, sort);
    result.seed = input.seed;
    if (result.status == trace::Status::tooManySteps) {
        fail(trace::describeStepBudget(count) + "; use --calls");
    }
    if (result.status == trace::Status::mismatch) {
        std::fprintf(stderr, "quicksort-trace: %s\n", trace::describeMismatch(result).c_str());
        return internalError;
    }
    const std::string held = exercise ? exercise->fragment : "";
    if (options.htmlPath) {
        return writeOutput(*options.htmlPath, [&result, &held](const trace::Sink& sink) {
            trace::writeHtml(result, held, sink);
        });
    }
    if (options.scormPath) {
        return writeScorm(*options.scormPath, result, *exercise,
                          options.scormVersion.value_or(trace::ScormVersion::scorm12));
    }
    if (options.svgPath) {
        return writeOutput(*options.svgPath, trace::madeOf(trace::svgOf(result)));
    }
    if (options.json) {
        return writeOutput("-",
                           [&result](const trace::Sink& sink) { trace::writeJson(result, sink); });
    }
    const bool colour = wantsColour();
    return writeOutput("-", [&result, colour](const trace::Sink& sink) {
        trace::writeText(result, colour, sink);
    });
}
