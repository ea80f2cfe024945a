// quicksort-trace: shows the library's quicksort at work on given values,
// step by step or call by call, as text, JSON or an animated page.

#include "demo_data.h"
#include "html_output.h"
#include "input.h"
#include "json_output.h"
#include "text_output.h"
#include "trace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// fail exits with badInput; main returns internalError when the trace reports a mismatch.
constexpr int badInput = 2;
constexpr int internalError = 3;

// The numbers below are plain text, so a change to trace::valueLimit, trace::listedValues or the
// default seed in inputOf has to be made here too.
constexpr char usage[] = R"(usage: quicksort-trace [OPTION]... [--] [VALUE]...
Shows the library's quicksort sorting the values given, or the values read
from standard input (separated by white space) when none are given.

Input, instead of values:
  --random N    N values of rand() % 10000 (N from 1 to 100000), drawn after
                srand(S) in index order, as quicksort-demo draws them
  --seed S      with --random, the seed S (0 to 4294967295); 1 if not given
  --demo        quicksort-demo's own data for the current second

Detail:
  --steps       every step of every partition call (the default for up to 64
                values)
  --calls       one line per partition call (the default above 64 values)

Output, instead of text on standard output:
  --json        the whole trace as one JSON document
  --html FILE   a self-contained page that plays the trace, written to FILE

  --help        show this help and exit
  --            end the options: every argument after it is a value

Exit status: 0 on success, 1 if the output could not be written, 2 for bad
input, 3 if partition ever differed from the two-index scan.
)";

// The command line as given. An empty optional means that the option was absent, which
// checkConflicts and the defaults in inputOf and main depend on.
struct Options {
    // Views into argv, whose strings last as long as the program runs.
    std::vector<std::string_view> values;
    std::optional<long long> randomCount;
    std::optional<unsigned> seed;
    bool demo = false;
    std::optional<trace::Detail> detail;
    bool json = false;
    std::optional<std::string> htmlPath;
    bool help = false;
};

// Says what is wrong on standard error and ends with status 2.
[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "quicksort-trace: %s\n", message.c_str());
    std::exit(badInput);
}

// A minus followed by a digit is a value, so -5 needs no "--" before it. -5x counts as one too and
// is refused later as not an integer, while a lone "-" goes to takeOption as an unknown option.
bool looksLikeValue(std::string_view arg) {
    return arg.size() > 1 && arg[0] == '-' && arg[1] >= '0' && arg[1] <= '9';
}

// The number text gives option, from lowest to highest, or the run fails.
long long optionNumber(std::string_view option, std::string_view text, long long lowest,
                       long long highest) {
    long long number = 0;
    const trace::InputError error = trace::parseInteger(text, number);
    if (error == trace::InputError::notInteger) {
        fail(std::string(option) + ": " + trace::describe(error, text));
    }
    // A number too big even for long long arrives as outsideInt and is reported here, so the
    // message gives the option's own range and not that of int.
    if (error != trace::InputError::none || number < lowest || number > highest) {
        fail(std::string(option) + " takes a number from " + std::to_string(lowest) + " to " +
             std::to_string(highest) + ", not " + std::string(text));
    }
    return number;
}

// The arguments after the program's name, one at a time.
class Arguments {
public:
    Arguments(int argc, char** argv) : argc_(argc), argv_(argv) {}
    bool done() const { return next_ == argc_; }
    // Call only while done() is false. Each call moves on by one, so a value taken through valueOf
    // is not seen again by the loop in parseOptions.
    std::string_view take() { return argv_[next_++]; }
    // The value of option, the next argument, or the run fails.
    std::string_view valueOf(std::string_view option) {
        if (done()) {
            fail("option " + std::string(option) + " needs a value");
        }
        // The next argument is the value even if it starts with '-': "--seed -1" reaches
        // optionNumber and fails there on the range.
        return take();
    }

private:
    int argc_;
    char** argv_;
    int next_ = 1;
};

// Giving the same option twice is accepted; only a second, different choice fails.
void setDetail(Options& options, trace::Detail detail) {
    if (options.detail.has_value() && *options.detail != detail) {
        fail("--steps and --calls cannot be given together");
    }
    options.detail = detail;
}

// Takes one option, with its value if it has one; returns false for "--".
bool takeOption(Options& options, std::string_view option, Arguments& arguments) {
    if (option == "--") {
        return false;
    }
    if (option == "--help") {
        options.help = true;
    } else if (option == "--random") {
        options.randomCount = optionNumber(option, arguments.valueOf(option), 1,
                                           static_cast<long long>(trace::valueLimit));
    } else if (option == "--seed") {
        // optionNumber checks the range before the cast, so 4294967296 fails and does not wrap
        // round to seed 0.
        options.seed =
            static_cast<unsigned>(optionNumber(option, arguments.valueOf(option), 0, 4294967295LL));
    } else if (option == "--demo") {
        options.demo = true;
    } else if (option == "--steps" || option == "--calls") {
        setDetail(options, option == "--steps" ? trace::Detail::steps : trace::Detail::calls);
    } else if (option == "--json") {
        options.json = true;
    } else if (option == "--html") {
        options.htmlPath = std::string(arguments.valueOf(option));
    } else {
        fail("unknown option " + std::string(option) + " (see --help)");
    }
    return true;
}

// Runs once all arguments are read, so the order of options does not matter: "--seed 7 --random 5"
// is accepted.
void checkConflicts(const Options& options) {
    // At most one source may be given; with none, inputOf reads standard input.
    const int sources =
        (options.values.empty() ? 0 : 1) + (options.randomCount ? 1 : 0) + (options.demo ? 1 : 0);
    if (sources > 1) {
        fail("values, --random and --demo cannot be given together");
    }
    if (options.seed && !options.randomCount) {
        fail("--seed goes with --random");
    }
    if (options.json && options.htmlPath) {
        fail("--json and --html cannot be given together");
    }
}

Options parseOptions(int argc, char** argv) {
    Options options;
    Arguments arguments(argc, argv);
    bool optionsEnded = false;
    while (!arguments.done()) {
        const std::string_view arg = arguments.take();
        // An empty argument counts as a value, which inputOf then refuses. Testing for it before
        // arg[0] keeps that access inside the view.
        if (optionsEnded || arg.empty() || arg[0] != '-' || looksLikeValue(arg)) {
            options.values.push_back(arg);
        } else {
            optionsEnded = !takeOption(options, arg, arguments);
        }
    }
    // This comes before main looks at help, so conflicting options fail even beside --help.
    checkConflicts(options);
    return options;
}

// Does not seed the generator: inputOf does so before each call, and the same seed must come first
// for the same values to be drawn again.
std::vector<int> drawn(int count) {
    std::vector<int> values(count);
    quicksort_demo::fillRandom(values.data(), count);
    return values;
}

// All of standard input, or the run fails.
std::string standardInput() {
    std::string text;
    char buffer[1 << 16];
    std::size_t n = 0;
    // fread returns 0 at the end of input and on an error alike, so ferror tells them apart after
    // the loop. Appending by count keeps NUL bytes, which parseInteger then refuses.
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
        text.append(buffer, n);
    }
    if (std::ferror(stdin) != 0) {
        fail(std::string("cannot read standard input: ") + std::strerror(errno));
    }
    return text;
}

struct Input {
    std::vector<int> values;
    std::optional<unsigned> seed;  // for values drawn from the generator
};

// The values to trace, from the arguments, the generator or standard input.
Input inputOf(const Options& options) {
    if (options.demo) {
        // Kept as a statement of its own: a braced list is evaluated left to right, so a call
        // inside the one below would come after drawn.
        const unsigned seed = quicksort_demo::seedGenerator();
        return {drawn(quicksort_demo::elementCount), seed};
    }
    if (options.randomCount) {
        const unsigned seed = options.seed.value_or(1);
        std::srand(seed);
        // optionNumber has held the count to trace::valueLimit, so it fits an int.
        return {drawn(static_cast<int>(*options.randomCount)), seed};
    }
    trace::Values read;
    if (!options.values.empty()) {
        // Joining the arguments, "3" and "-1" into "3 -1 ", puts them under the same parser and
        // limit as standard input. The check in the loop is needed first, since an argument "1 2"
        // would become two values and an empty one would vanish.
        std::string joined;
        for (const std::string_view value : options.values) {
            // Each argument is one token, so one with a space in it is bad.
            if (value.empty() || value.find_first_of(" \t\n\r\v\f") != std::string_view::npos) {
                fail(trace::describe(trace::InputError::notInteger, value));
            }
            joined += std::string(value) + " ";
        }
        read = trace::parseValues(joined, false);
    } else {
        read = trace::parseValues(standardInput(), false);
    }
    if (read.error != trace::InputError::none) {
        // parseValues and describe both use the default limit here, so a tooMany message names the
        // limit that was applied.
        fail(trace::describe(read.error, read.token));
    }
    return {read.values, std::nullopt};
}

// Writes text to path through a temporary file beside it, renamed into place
// once complete, so that a failure leaves no half-written file.
void writeFileAtomically(const std::string& path, const std::string& text) {
    // The temporary file has to be in the target's folder because rename cannot cross file
    // systems. mkstemp writes the final name over the X's, so temporary holds the real name from
    // then on.
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        fail("cannot write " + path + ": " + std::strerror(errno));
    }
    std::size_t written = 0;
    while (written < text.size()) {
        // write may take fewer bytes than it is offered, so each round goes on from what has been
        // written.
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            // Saved first, since close and remove may change errno before the message is made.
            const int error = errno;
            close(fd);
            std::remove(temporary.c_str());
            fail("cannot write " + path + ": " + std::strerror(error));
        }
        written += static_cast<std::size_t>(n);
    }
    // mkstemp makes the file private; give it the mode any new file gets.
    const mode_t mask = umask(0);
    // umask gives the old mask only in exchange for a new one, so it is put back at once. A mask
    // of 022 leads to mode 0644.
    umask(mask);
    // The order matters: fchmod needs the open descriptor, and close can still report a failed
    // write, so the rename that replaces the file at path comes last and only if both succeeded.
    if (fchmod(fd, 0666 & ~mask) != 0 || close(fd) != 0 ||
        std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        std::remove(temporary.c_str());
        fail("cannot write " + path + ": " + std::strerror(error));
    }
}

// Writes text to standard output; on failure says why and returns false.
bool writeOutput(const std::string& text) {
    // The count fwrite returns is not needed: a failed write sets the stream's error flag, which
    // ferror reads once fflush has pushed out what was buffered.
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) {
        return true;
    }
    std::fprintf(stderr, "quicksort-trace: write error: %s\n", std::strerror(errno));
    return false;
}

// An empty NO_COLOR counts as unset. Output to a pipe or a file gets no colour, whatever the
// variable holds.
bool wantsColour() {
    const char* const noColour = std::getenv("NO_COLOR");
    return isatty(STDOUT_FILENO) == 1 && (noColour == nullptr || noColour[0] == '\0');
}

}  // namespace

// Works in stages: options, input, trace, output. Bad options or input end the program inside
// their stage, so the later ones can rely on what they get, and standard input is not read until
// the options have passed their checks.
int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    if (options.help) {
        return writeOutput(usage) ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    const Input input = inputOf(options);
    const std::size_t count = input.values.size();
    // A given --steps or --calls wins over the count, so --steps on a long input can still end in
    // tooManySteps below.
    const trace::Detail detail = options.detail.value_or(
        count <= trace::listedValues ? trace::Detail::steps : trace::Detail::calls);
    trace::Trace result = trace::traceSort(input.values, detail);
    // traceSort sees only the values, so the seed is added here, before an output function reads
    // the trace. It stays empty for values from arguments or standard input.
    result.seed = input.seed;
    if (result.status == trace::Status::tooManySteps) {
        fail(trace::describeStepBudget(count) + "; use --calls");
    }
    if (result.status == trace::Status::mismatch) {
        const trace::Call& call = result.calls[result.mismatchCall];
        std::fprintf(stderr,
                     "quicksort-trace: internal error: partition(%d, %d) differs from the "
                     "two-index scan\n",
                     call.low, call.high);
        return internalError;
    }
    // writeFileAtomically ends the program itself on failure, so coming back from it means that
    // the page is in place.
    if (options.htmlPath) {
        writeFileAtomically(*options.htmlPath, trace::htmlOf(result));
        return EXIT_SUCCESS;
    }
    const std::string text =
        options.json ? trace::jsonOf(result) : trace::textOf(result, wantsColour());
    return writeOutput(text) ? EXIT_SUCCESS : EXIT_FAILURE;
}
