/*
 * Turns the command line into one Options value, or ends the run with a message. parseOptions
 * walks argv once: plain arguments gather in values, while takeOption looks an option up first
 * among the outputs' rows and then in optionTakers, whose entries draw their own values from the
 * shared Arguments cursor. A fault within one option ends the run at once through refuse;
 * combinations are judged by checkConflicts only after the whole line is read, so options may come
 * in any order. The values and the set of given options are views into argv, not copies, so argv
 * must outlive the Options.
 */
#include "program/options.h"

#include "core/input.h"
#include "core/statuses.h"
#include "program/outputs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace trace {

// Callers rely on this not returning: the code after a call takes the tested value as good.
// std::exit does not unwind the stack, so destructors of the callers' local objects do not run.
void refuse(const std::string& message) {
    std::fprintf(stderr, "quicksort-trace: %s\n", message.c_str());
    std::exit(badInput);
}

// The fixed text is cut in two after the Output heading so that the rows of outputs() land under
// it in table order. Nothing is put between rows, so each row's help must end with its own line
// break.
std::string usageText() {
    std::string text = R"(usage: quicksort-trace [OPTION]... [--] [VALUE]...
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

Compare, instead of a trace:
  --compare IDEA  the library's quicksort and one that holds a misconception
                (see quicksort-trace(1), MISCONCEPTIONS), step by step side
                by side on the values given (up to 64): where they part,
                each one's counts, and where the other goes wrong; with
                --svg FILE, a picture of where they part

Audit, instead of a trace:
  --audit LINK [NAME]...  for an exercise link in predict or partition, the
                places each misconception has to show on its values, for
                each learner named where it draws values per learner

Output, instead of text on standard output:
)";
    for (const Output& output : outputs()) {
        text += output.help;
    }
    // The second part opens with --scorm-version, directly after the last row, so that it reads as
    // one more entry of the output list.
    return text + R"(  --scorm-version V  the package's SCORM: 1.2 (if not given) or 2004 (4th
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
}

// Needs options.shapes to be set, since it is dereferenced without a test; callers check for
// --measure first.
bool measuresGivenValues(const Options& options) {
    return std::find(options.shapes->begin(), options.shapes->end(), Shape::values) !=
           options.shapes->end();
}

namespace {

bool looksLikeValue(std::string_view arg) {
    // One digit after the minus is enough, so -5 and also -5x count as values here; whether the
    // rest is a number is left to the code that reads it. A lone - fails the length test.
    return arg.size() > 1 && arg[0] == '-' && arg[1] >= '0' && arg[1] <= '9';
}

// "-" alone names standard output, and "-5" is a number, not an option.
bool looksLikeOption(std::string_view arg) {
    // Thus -h, --seed and -- are options, while -, -5 and the empty argument are not.
    return arg.size() > 1 && arg[0] == '-' && !looksLikeValue(arg);
}

// The number text gives option, from lowest to highest, or the run fails.
long long optionNumber(std::string_view option, std::string_view text, long long lowest,
                       long long highest) {
    long long number = 0;
    // The complaint comes back as text and the result through number; an empty complaint means
    // that number lies within the bounds.
    const std::string wrong = readOptionNumber(option, text, lowest, highest, number);
    if (!wrong.empty()) {
        refuse(wrong);
    }
    return number;
}

// The arguments after the program's name, one at a time.
class Arguments {
public:
    Arguments(int argc, char** argv) : argc_(argc), argv_(argv) {}
    bool done() const { return next_ == argc_; }
    // Needs done() to be false. Each call moves the cursor on, so an option's value taken here is
    // not seen again by parseOptions.
    std::string_view take() { return argv_[next_++]; }
    // The value of option, the next argument, or the run fails; what says
    // what the value is ("a value", "a file name"). An option in its place
    // is an option forgotten, not a value.
    std::string_view valueOf(std::string_view option, const char* what = "a value") {
        // done() must be tested first: past the last argument argv holds a null pointer, from
        // which no string_view can be made. In "--random --demo" the value is refused as missing,
        // but in "--random -5" the -5 is handed over and optionNumber's range refuses it.
        if (done() || looksLikeOption(argv_[next_])) {
            refuse("option " + std::string(option) + " needs " + what);
        }
        return take();
    }

private:
    int argc_;
    char** argv_;
    // Index of the next argument to take; starting at 1 passes over the program's name, and argc_
    // means that none is left.
    int next_ = 1;
};

// The shapes of --measure's comma list, each named once, or the run fails.
std::vector<Shape> shapesOf(std::string_view list) {
    std::vector<Shape> shapes;
    std::string names;
    // The list of valid names is joined before parsing, ready for the refusal below.
    for (const auto& [shape, name] : shapeNames()) {
        names += (names.empty() ? "" : ", ") + std::string(name);
    }
    // The bound is <= so that an empty list, or the end of "few,", still yields an empty name to
    // look up instead of being passed over. For "few,organ", of 9 characters, the first comma is
    // at 3 and from becomes 4; then find fails, min gives 9, the name is "organ", and from becomes
    // 10, which ends the loop.
    for (std::size_t from = 0; from <= list.size();) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        const std::string_view name = list.substr(from, comma - from);
        const std::optional<Shape> shape = shapeNamed(name);
        if (!shape) {
            refuse("--measure: no shape " + quoted(name) + " (the shapes: " + names + ")");
        }
        if (std::find(shapes.begin(), shapes.end(), *shape) != shapes.end()) {
            refuse("--measure names " + std::string(name) + " twice");
        }
        // The order of the list is kept, and runMeasure hands the shapes to measure in that order.
        shapes.push_back(*shape);
        from = comma + 1;
    }
    return shapes;
}

// The two bounds of --sizes MIN..MAX, or the run fails.
std::pair<int, int> sizesOf(std::string_view text) {
    const std::size_t dots = text.find("..");
    // One message serves every way the text can be wrong, so it states the whole rule and quotes
    // the text as given.
    const auto wrong = [text]() {
        refuse("--sizes takes MIN..MAX, two numbers from 2 to " + std::to_string(greatestSize) +
               ", the first at most the second, not " + quoted(text));
    };
    long long least = 0;
    long long greatest = 0;
    // The tests run in this order because the substrings make sense only once the dots are found,
    // and least > greatest only once both numbers are read. For "16..100" dots is 2, so the parts
    // are "16" and "100". Equal bounds pass. The option name is left empty because the returned
    // complaints are only tested, not shown.
    if (dots == std::string_view::npos ||
        !readOptionNumber("", text.substr(0, dots), 2, greatestSize, least).empty() ||
        !readOptionNumber("", text.substr(dots + 2), 2, greatestSize, greatest).empty() ||
        least > greatest) {
        wrong();
    }
    // Both numbers were held between 2 and greatestSize above, so narrowing them to int keeps
    // their values.
    return {static_cast<int>(least), static_cast<int>(greatest)};
}

// This clash is caught here and not in conflicts() because both options write the same field: by
// the time the whole line is read, the first choice would be overwritten. A repeat of the same
// option does not get this far, as takeOption refuses it.
void setDetail(Options& options, Detail detail) {
    if (options.detail.has_value() && *options.detail != detail) {
        refuse("--steps and --calls cannot be given together");
    }
    options.detail = detail;
}

using OptionTaker = void (*)(Options& options, std::string_view option, Arguments& arguments);

// Sets an output's path, which must not be empty.
// A name that reads as a value ("3", "-5") is taken for a value forgotten
// after the option, not a file: ./3 names that file.
void takePath(std::string& path, std::string_view option, Arguments& arguments) {
    // A lone - comes through valueOf as a value, which lets it name standard output.
    path = std::string(arguments.valueOf(option, "a file name"));
    if (path.empty()) {
        refuse("option " + std::string(option) + " needs a file name, not an empty one");
    }
    // Any result but notInteger counts as a value, even one that reports some other error with the
    // number. In "--svg 3 7 1" the 3 would otherwise silently become the file and only 7 and 1
    // would be sorted.
    if (long long number = 0; parseInteger(path, number) != InputError::notInteger) {
        refuse("option " + std::string(option) + " needs a file name, and " + quoted(path) +
               " reads as a value; to write a file of that name, give ./" + path);
    }
}

using OptionTaker = void (*)(Options& options, std::string_view option, Arguments& arguments);

// Each option but the outputs and what taking it does, with its value from
// arguments where it has one.
constexpr std::pair<std::string_view, OptionTaker> optionTakers[] = {
    {"--help", [](Options& o, std::string_view, Arguments&) { o.help = true; }},
    {"--random",
     [](Options& o, std::string_view option, Arguments& a) {
         o.randomCount =
             optionNumber(option, a.valueOf(option), 1, static_cast<long long>(valueLimit));
     }},
    {"--seed",
     [](Options& o, std::string_view option, Arguments& a) {
         // The upper bound is the greatest 32-bit unsigned number, so the cast loses nothing where
         // unsigned has 32 bits.
         o.seed = static_cast<unsigned>(optionNumber(option, a.valueOf(option), 0, 4294967295LL));
     }},
    {"--demo", [](Options& o, std::string_view, Arguments&) { o.demo = true; }},
    {"--steps", [](Options& o, std::string_view, Arguments&) { setDetail(o, Detail::steps); }},
    {"--calls", [](Options& o, std::string_view, Arguments&) { setDetail(o, Detail::calls); }},
    {"--grade", [](Options& o, std::string_view, Arguments&) { o.grade = true; }},
    {"--csv", [](Options& o, std::string_view, Arguments&) { o.csv = true; }},
    {"--summary", [](Options& o, std::string_view, Arguments&) { o.summary = true; }},
    {"--exercise", [](Options& o, std::string_view option,
                      Arguments& a) { o.exercise = std::string(a.valueOf(option, "a link")); }},
    {"--compare",
     [](Options& o, std::string_view option, Arguments& a) {
         const std::string_view id = a.valueOf(option, "a misconception");
         // The lookup result goes straight into the option; an unknown name leaves it empty, and
         // the refusal follows before anything can read it as "not given".
         o.compare = misconceptionNamed(id);
         if (!o.compare) {
             refuse("--compare takes one of " + misconceptionIds() + ", not " + quoted(id));
         }
     }},
    {"--audit", [](Options& o, std::string_view option,
                   Arguments& a) { o.audit = std::string(a.valueOf(option, "a link")); }},
    {"--measure", [](Options& o, std::string_view option,
                     Arguments& a) { o.shapes = shapesOf(a.valueOf(option, "a list of shapes")); }},
    {"--sizes", [](Options& o, std::string_view option,
                   Arguments& a) { o.sizes = sizesOf(a.valueOf(option)); }},
    {"--scorm-version",
     [](Options& o, std::string_view option, Arguments& a) {
         const std::string_view name = a.valueOf(option, "1.2 or 2004");
         o.scormVersion = scormVersionNamed(name);
         if (!o.scormVersion) {
             refuse("--scorm-version takes 1.2 or 2004, not " + quoted(name));
         }
     }},
};

// Takes one option, with its value if it has one; returns false for "--".
bool takeOption(Options& options, std::string_view option, Arguments& arguments) {
    // Tested before the bookkeeping below, so -- is not recorded among the given options.
    if (option == "--") {
        return false;
    }
    // The short form is renamed before it is recorded, so "-h --help" counts as the same option
    // given twice.
    if (option == "-h") {
        option = "--help";
    }
    // insert reports false in second when the option is already in the set. The set is also what
    // outputsGiven counts from later.
    if (!options.given.insert(option).second) {
        refuse(std::string(option) + " cannot be given twice");
    }
    if (const Output* output = outputNamed(option)) {
        // A second output overwrites the first here without complaint; both flags stay in given,
        // and the check for several outputs finds them there.
        options.output = output;
        if (output->takesPath) {
            takePath(options.outputPath, option, arguments);
        }
        return true;
    }
    const auto* taker = std::find_if(std::begin(optionTakers), std::end(optionTakers),
                                     [option](const auto& entry) { return entry.first == option; });
    if (taker == std::end(optionTakers)) {
        // Since refuse does not return, taker points at a real entry from here on.
        refuse("unknown option " + std::string(option) + " (see --help)");
    }
    // The taker may consume the next argument as its value, which moves the cursor that
    // parseOptions loops on.
    taker->second(options, option, arguments);
    return true;
}

// Counts kinds of source, not values: "3 7 1" is one source, and "3 7 --demo" is two.
int sourcesGiven(const Options& o) {
    return static_cast<int>(!o.values.empty()) + static_cast<int>(o.randomCount.has_value()) +
           static_cast<int>(o.demo);
}

// Counted from the given flags because options.output remembers only the last one.
int outputsGiven(const Options& o) {
    return static_cast<int>(
        std::count_if(outputs().begin(), outputs().end(),
                      [&o](const Output& output) { return o.given.contains(output.flag); }));
}

// Whether options ask for a trace of their own, which --grade and --measure
// make none of.
bool asksForATrace(const Options& o) { return o.randomCount || o.demo || o.detail; }

// The flags of the outputs that pass keep, as a list in words: "--a, --b
// or --c", with "and" or "or" before the last.
std::string outputFlags(bool (*keep)(const Output&), const char* last) {
    std::vector<std::string_view> flags;
    for (const Output& output : outputs()) {
        if (keep(output)) {
            flags.push_back(output.flag);
        }
    }
    std::string list;
    for (std::size_t k = 0; k < flags.size(); ++k) {
        // The joiner goes before each flag but the first, and the final one is last. With " or ",
        // the flags --json and --svg become "--json or --svg"; a single flag stands alone, because
        // k == 0 is tested first.
        list += (k == 0 ? "" : k + 1 == flags.size() ? last : ", ") + std::string(flags[k]);
    }
    return list;
}

// These five tests share one signature so that outputFlags can pick rows by them for a message and
// outputIs can apply the same test to the chosen row.
bool anyOutput(const Output& /*output*/) { return true; }
bool goesWithMeasure(const Output& output) { return output.ofMeasure != nullptr; }
bool notWithMeasure(const Output& output) { return output.ofMeasure == nullptr; }
bool holdsExercise(const Output& output) { return output.holdsExercise; }
bool needsExercise(const Output& output) { return output.needsExercise; }

// Whether the output given passes test.
bool outputIs(const Options& o, bool (*test)(const Output&)) {
    // With no output option the answer is false whatever the test, so plain text is never the
    // reason for a conflict.
    return o.output != nullptr && test(*o.output);
}

// holds is a plain function pointer, so the tests capture nothing and see only the Options;
// message is an owned string because some are put together from the outputs' rows.
struct Conflict {
    bool (*holds)(const Options& options);
    std::string message;
};

// The options that do not go together, each with what the run says then, in
// the order they are checked: the first that holds ends the run.
std::vector<Conflict> conflicts() {
    return {
        // "-" names standard input as a result file; among values it is no
        // number.
        {[](const Options& o) { return o.standardInputNamed && !o.grade; },
         "unknown option - (see --help)"},
        {[](const Options& o) {
             // --compare is missing from this list because the next entry tests for --audit, so
             // the pair is still refused, with that entry's message.
             return o.audit && (o.grade || o.shapes || o.sizes || asksForATrace(o) || o.seed ||
                                o.output != nullptr || o.exercise || o.csv || o.summary);
         },
         "--audit takes an exercise link and the names of learners, and goes with nothing else"},
        {[](const Options& o) {
             // --svg is the one output let through, and runCompare depends on it: it draws the
             // picture whenever an output is set. --seed is not listed because it may accompany
             // --random; alone, it is refused further down.
             return o.compare &&
                    (o.grade || o.shapes || o.sizes || o.demo || o.detail || o.exercise || o.csv ||
                     o.summary || o.audit || (o.output != nullptr && o.output->flag != "--svg"));
         },
         "--compare writes text, or --svg, of the values given or --random's, and goes with "
         "nothing else"},
        {[](const Options& o) { return sourcesGiven(o) > 1; },
         "values, --random and --demo cannot be given together"},
        {[](const Options& o) { return o.seed && !o.randomCount; }, "--seed goes with --random"},
        {[](const Options& o) { return outputsGiven(o) > 1; },
         outputFlags(anyOutput, " and ") + " cannot be given together"},
        {[](const Options& o) { return o.csv && !o.grade; }, "--csv goes with --grade"},
        {[](const Options& o) { return o.exercise && !o.grade && !outputIs(o, holdsExercise); },
         "--exercise goes with --grade, " + outputFlags(holdsExercise, " or ")},
        {[](const Options& o) { return outputIs(o, needsExercise) && !o.exercise; },
         outputFlags(needsExercise, " and ") +
             " needs --exercise, the link of the exercise it packages"},
        {[](const Options& o) { return o.scormVersion && !outputIs(o, needsExercise); },
         "--scorm-version goes with " + outputFlags(needsExercise, " or ")},
        {[](const Options& o) { return o.exercise && !o.grade && sourcesGiven(o) > 0; },
         "--exercise fixes the values; values, --random and --demo cannot be given with it"},
        {[](const Options& o) { return o.summary && !o.grade; }, "--summary goes with --grade"},
        {[](const Options& o) {
             // --exercise and --csv are left out since both go with --grade. Values are left out
             // too, being the result files themselves.
             return o.grade && (asksForATrace(o) || o.output != nullptr || o.shapes);
         },
         "--grade reads result files and writes text or --csv; --random, --demo, --steps, "
         "--calls, --measure, " +
             outputFlags(anyOutput, " and ") + " go with a trace"},
        {[](const Options& o) { return o.grade && o.values.empty(); },
         "--grade needs the result files to grade"},
        {[](const Options& o) { return !o.grade && o.sizes && !o.shapes; },
         "--sizes goes with --measure"},
        {[](const Options& o) {
             // runMeasure calls the chosen row's ofMeasure without a null test, so rows that have
             // none must be turned away here.
             return !o.grade && o.shapes && (asksForATrace(o) || outputIs(o, notWithMeasure));
         },
         "--measure writes text, " + outputFlags(goesWithMeasure, " or ") +
             ", of its shapes or the values given; --random, --demo, --steps, --calls, " +
             outputFlags(notWithMeasure, " and ") + " go with a trace"},
        {[](const Options& o) {
             // o.shapes must be tested before measuresGivenValues, which dereferences it. For
             // example, "--measure random 3 7" is refused, while "--measure random,values 3 7"
             // passes.
             return !o.grade && o.shapes && !measuresGivenValues(o) && !o.values.empty();
         },
         "values go with --measure's shape values"},
    };
}

void checkConflicts(const Options& options) {
    // Order decides which message is shown when several entries hold, since refuse ends the run at
    // the first.
    for (const auto& [holds, message] : conflicts()) {
        if (holds(options)) {
            refuse(message);
        }
    }
}

}  // namespace

Options parseOptions(int argc, char** argv) {
    Options options;
    Arguments arguments(argc, argv);
    bool optionsEnded = false;
    while (!arguments.done()) {
        const std::string_view arg = arguments.take();
        // Once -- has been seen everything is a value, so that is tested first; arg.empty() must
        // come before arg[0], which an empty argument does not have. In "--seed 7 --random 5" the
        // loop sees only the two options, as their takers consume 7 and 5.
        if (optionsEnded || arg.empty() || arg[0] != '-' || looksLikeValue(arg) || arg == "-") {
            // Only a - before -- is noted; the flag stays set once raised, and conflicts() then
            // accepts it with --grade alone.
            options.standardInputNamed =
                options.standardInputNamed || (!optionsEnded && arg == "-");
            options.values.push_back(arg);
        } else {
            // takeOption returns false just for --, which ends the options for the rest of the
            // loop.
            optionsEnded = !takeOption(options, arg, arguments);
        }
    }
    // Has to wait for the end of the loop, since a later argument can supply what an earlier
    // option needs, as --random does for --seed.
    checkConflicts(options);
    return options;
}

}  // namespace trace
