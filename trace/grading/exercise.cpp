/*
 * Turns an exercise link into an Exercise and tells where a grade departs from it. exerciseOf
 * splits the fragment into a map of decoded fields, then checks them in turn and stops at the
 * first bad one with error set; a field it does not look up is ignored. setValues takes the listed
 * values or has drawOf check the numbers of a draw. A draw per learner leaves the values empty
 * there, since they depend on a name, and exerciseProblem draws them afresh for each grade.
 */
#include "grading/exercise.h"

#include "core/input.h"
#include "core/learner.h"
#include "demo_data.h"
#include "grading/grade_words.h"

#include <map>

namespace trace {

namespace {

// Gives -1 for a character that is no hex digit, which decoded relies on to tell a malformed
// escape.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// text with each %XX made the byte it stands for, as the page decodes a
// field; a malformed escape stays as it was written.
std::string decoded(std::string_view text) {
    std::string bytes;
    for (std::size_t k = 0; k < text.size(); ++k) {
        // The length test comes first, so neither digit is read past the end: "%41" passes with 2
        // < 3 and gives 4 * 16 + 1 = 65, an 'A', while "%4" is copied as it stands.
        const int high = k + 2 < text.size() && text[k] == '%' ? hexDigit(text[k + 1]) : -1;
        const int low = high >= 0 ? hexDigit(text[k + 2]) : -1;
        if (low >= 0) {
            bytes += static_cast<char>(high * 16 + low);
            // The loop's own ++k takes the third character. Decoded bytes are not looked at again,
            // so "%2541" gives "%41".
            k += 2;
        } else {
            bytes += text[k];
        }
    }
    return bytes;
}

// What follows the link's #, or the whole link, without one.
std::string_view fragmentOf(std::string_view link) {
    const std::size_t hash = link.find('#');
    return hash == std::string_view::npos ? link : link.substr(hash + 1);
}

// The fields of the link's fragment, each decoded; a part without = is left
// out.
std::map<std::string, std::string> fieldsOf(std::string_view link) {
    std::string_view fragment = fragmentOf(link);
    std::map<std::string, std::string> fields;
    while (!fragment.empty()) {
        const std::size_t end = fragment.find('&');
        const std::string_view part = fragment.substr(0, end);
        // Only the first = divides, so "title=a=b" holds "a=b". Splitting comes before decoding,
        // which lets a value carry & and = as %26 and %3D.
        const std::size_t equals = part.find('=');
        if (equals != std::string_view::npos) {
            // The name is kept undecoded, and a repeated name overwrites the earlier value.
            fields[std::string(part.substr(0, equals))] = decoded(part.substr(equals + 1));
        }
        // Without the test for npos, end + 1 would wrap to 0 and the loop would never finish.
        fragment = end == std::string_view::npos ? std::string_view() : fragment.substr(end + 1);
    }
    return fields;
}

using Field = std::optional<std::string>;

// The draw that random=, seed= and per= set, or an error, in words.
std::optional<Draw> drawOf(const std::string& random, const Field& seed, const Field& per,
                           std::string& error) {
    long long count = 0;
    long long drawnSeed = 1;
    std::string wrong = readOptionNumber("random=", random, 1, pageValueLimit, count);
    if (wrong.empty() && seed) {
        // The upper bound is the largest std::uint32_t, so the cast below keeps the seed's value.
        wrong = readOptionNumber("seed=", *seed, 0, 4294967295LL, drawnSeed);
    }
    if (wrong.empty() && per && *per != "learner") {
        wrong = "per= takes learner, not " + quoted(*per);
    }
    if (!wrong.empty()) {
        error = "the link's " + wrong;
        return std::nullopt;
    }
    // A per= other than learner has been refused by now, so its mere presence means per learner.
    return Draw{static_cast<int>(count), static_cast<std::uint32_t>(drawnSeed), per.has_value()};
}

// The exercise's values, from values= or drawn by random=; false with error
// set where the link gives neither, both, or a bad one.
bool setValues(Exercise& exercise, const Field& values, const Field& random, const Field& seed,
               const Field& per, std::string& error) {
    if (random && values) {
        error = "the link gives both values= and random=";
        return false;
    }
    if (random) {
        exercise.draw = drawOf(*random, seed, per, error);
        // Values shared by all are drawn once here; those per learner must wait for a name.
        if (exercise.draw && !exercise.draw->perLearner) {
            exercise.values =
                quicksort_demo::drawnValues(exercise.draw->count, exercise.draw->seed);
        }
        return exercise.draw.has_value();
    }
    // Without random= these two would have no effect, so the link is refused rather than half
    // obeyed.
    if (seed || per) {
        error = "the link's seed= and per= go with random=";
        return false;
    }
    // A link without values= is read as empty text and refused along with a bad list.
    const Values listed = parseValues(values.value_or(""));
    if (listed.error != InputError::none || listed.values.empty()) {
        error = "the link's values are not values the page takes";
        return false;
    }
    exercise.values = listed.values;
    return true;
}

}  // namespace

std::optional<Exercise> exerciseOf(std::string_view link, std::string& error) {
    const std::map<std::string, std::string> fields = fieldsOf(link);
    // An absent field gives an empty optional, which stays distinct from a field present with an
    // empty value.
    const auto field = [&fields](const std::string& name) {
        const auto found = fields.find(name);
        return found == fields.end() ? Field() : found->second;
    };
    Exercise exercise;
    // An empty optional never equals "1", so a missing field is refused here too.
    if (field("exercise") != "1") {
        error = "the link has no exercise=1";
        return std::nullopt;
    }
    exercise.mode = field("mode").value_or("");
    if (exercise.mode != "predict" && exercise.mode != "partition") {
        error = "the link's mode is neither predict nor partition, the modes that save a result";
        return std::nullopt;
    }
    const std::string ask = field("ask").value_or("2");
    // The size test guards ask[0] and refuses "12"; a single digit is turned into its number, '4'
    // - '0' being 4.
    if (ask.size() != 1 || !isAskSetting(ask[0] - '0')) {
        error = "the link's ask is not 1, 2 or 4";
        return std::nullopt;
    }
    exercise.ask = ask[0] - '0';
    if (!setValues(exercise, field("values"), field("random"), field("seed"), field("per"),
                   error)) {
        return std::nullopt;
    }
    exercise.title = field("title").value_or("");
    if (const Field mastery = field("mastery")) {
        long long percent = 0;
        const std::string wrong = readOptionNumber("mastery=", *mastery, 0, 100, percent);
        if (!wrong.empty()) {
            error = "the link's " + wrong;
            return std::nullopt;
        }
        exercise.mastery = static_cast<int>(percent);
    }
    // Kept as written in the link, with its escapes undecoded.
    exercise.fragment = std::string(fragmentOf(link));
    return exercise;
}

// Reports only the first difference, in the order values, mode, ask, title. Values must match in
// order as well as in content.
std::string exerciseProblem(const Exercise& exercise, const Grade& grade) {
    if (exercise.draw && exercise.draw->perLearner) {
        if (normalisedName(grade.name).empty()) {
            return "it has no name, which the exercise draws each learner's values from";
        }
        const std::vector<int> drawn = quicksort_demo::drawnValues(
            exercise.draw->count, learnerSeed(exercise.draw->seed, grade.name));
        if (grade.values != drawn) {
            return "its values are not those drawn for its name, " + joined(numbers(drawn), " ");
        }
    } else if (grade.values != exercise.values) {
        return "its values are not the exercise's, " + joined(numbers(exercise.values), " ");
    }
    if (grade.mode != exercise.mode) {
        return "its mode is not the exercise's, " + exercise.mode;
    }
    // Partition mode asks no questions, so ask is compared for predict alone.
    if (exercise.mode == "predict" && grade.ask != exercise.ask) {
        return "its ask is not the exercise's, " + std::to_string(exercise.ask);
    }
    if (grade.title != exercise.title) {
        return "its title is not the exercise's, " + quoted(exercise.title);
    }
    return "";
}

}  // namespace trace
