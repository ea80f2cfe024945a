#include "core/exercise_link.h"

#include "core/input.h"
#include "page_rules.h"

#include <algorithm>
#include <array>
#include <map>

namespace trace {

namespace {

// The value of one hex digit in either case, so 'b' and 'B' both give 11; -1 marks any other
// character, which decodedField relies on to refuse an escape.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// Whether text is well-formed UTF-8 throughout.
bool isUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t size = utf8At(text, at).size;
        // A size of 0 marks bytes that form no character. Returning here also keeps the loop from
        // standing still, as at would not advance.
        if (size == 0) {
            return false;
        }
        at += size;
    }
    return true;
}

// What follows the link's #, or the whole link, without one.
std::string_view fragmentOf(std::string_view link) {
    // Only the first # counts; a later one stays in the fragment. The result is a view into link,
    // so it is usable only as long as the link's text is.
    const std::size_t hash = link.find('#');
    return hash == std::string_view::npos ? link : link.substr(hash + 1);
}

// The fields of a fragment as written, by name; a part without = is left
// out, and of a name given twice the last counts.
std::map<std::string, std::string, std::less<>> fieldsOf(std::string_view fragment) {
    // The transparent std::less<> lets LinkReader look a name up by string_view without building a
    // string.
    std::map<std::string, std::string, std::less<>> fields;
    while (!fragment.empty()) {
        const std::size_t end = fragment.find('&');
        const std::string_view part = fragment.substr(0, end);
        const std::size_t equals = part.find('=');
        if (equals != std::string_view::npos) {
            // The split is at the first =, so title=a=b gives the name title and the value a=b.
            // Names are kept undecoded, so one written with % escapes does not match the plain
            // name.
            fields[std::string(part.substr(0, equals))] = std::string(part.substr(equals + 1));
        }
        // After a trailing & the rest is an empty view, which ends the loop without adding a
        // field.
        fragment = end == std::string_view::npos ? std::string_view() : fragment.substr(end + 1);
    }
    return fields;
}

// text as a whole number from lowest to highest, in decimal digits without
// a sign or a leading zero; nothing where it is not one.
std::optional<long long> wholeNumber(std::string_view text, long long lowest, long long highest) {
    // Ten digits at most keep the sum below within long long, whatever the range asked for. "0"
    // passes, while "007", "+7" and "" do not.
    if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0') ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    long long number = 0;
    for (const char digit : text) {
        number = number * 10 + (digit - '0');
    }
    return number >= lowest && number <= highest ? std::optional<long long>(number) : std::nullopt;
}

// Whether XML 1.0, and so a course system's manifest, can hold the
// character.
bool xmlHolds(char32_t code) {
    // The gaps between the ranges leave out most control characters, the surrogates from 0xd800 to
    // 0xdfff, and 0xfffe and 0xffff.
    return code == 0x9 || code == 0xa || code == 0xd || (code >= 0x20 && code <= 0xd7ff) ||
           (code >= 0xe000 && code <= 0xfffd) || (code >= 0x10000 && code <= 0x10ffff);
}

// A code point as Unicode names it: U+ and at least four hex digits.
std::string codePointName(char32_t code) {
    constexpr char hex[] = "0123456789ABCDEF";
    std::string digits;
    // Takes hex digits from the low end and puts each in front. The size test pads short codes and
    // makes zero come out as well: 0x1 gives U+0001, 0 gives U+0000 and 0x1f600 gives U+1F600.
    for (; code != 0 || digits.size() < 4; code >>= 4) {
        digits.insert(digits.begin(), hex[code & 0xf]);
    }
    return "U+" + digits;
}

// What is wrong with a title, well-formed UTF-8, in words; "" for none.
std::string titleProblem(std::string_view title) {
    std::size_t characters = 0;
    // Counts characters rather than bytes, so a two-byte letter adds one towards the limit. The
    // step is the character's size, so malformed text, with a size of 0, would never get to the
    // end; decodedField has checked the title before it comes here.
    for (std::size_t at = 0; at < title.size(); ++characters) {
        const Utf8Character character = utf8At(title, at);
        if (!xmlHolds(character.code)) {
            return "title holds " + codePointName(character.code) +
                   ", a character that a course system's XML cannot hold";
        }
        at += character.size;
    }
    if (characters > rules::longestTitle) {
        return "title is " + std::to_string(characters) + " characters long, more than " +
               std::to_string(rules::longestTitle);
    }
    return "";
}

// The most values an exercise in mode may hold.
std::size_t valueLimitOf(std::string_view mode) {
    const bool boxes =
        std::find(rules::boxModes.begin(), rules::boxModes.end(), mode) != rules::boxModes.end();
    return boxes ? rules::boxLimit : rules::pageValueLimit;
}

// The names, one after another with commas between.
template <std::size_t Count>
std::string listOf(const std::array<std::string_view, Count>& names) {
    std::string list;
    for (const std::string_view name : names) {
        if (!list.empty()) {
            list += ", ";
        }
        list += name;
    }
    return list;
}

// Reads the link's fields one by one, each decoded, noting the first that
// is wrong.
class LinkReader {
public:
    // The fields are copied out of the fragment, so the reader does not depend on the link's text
    // afterwards.
    explicit LinkReader(std::string_view fragment) : fields_(fieldsOf(fragment)) {}

    bool has(std::string_view name) const { return fields_.find(name) != fields_.end(); }

    // The field decoded, or fallback where the link does not give it; a
    // field that does not decode is the link's problem.
    std::string field(std::string_view name, std::string_view fallback = "") {
        // A field given with nothing after its = is found and yields "", not the fallback.
        const auto found = fields_.find(name);
        if (found == fields_.end()) {
            return std::string(fallback);
        }
        std::optional<std::string> text = decodedField(found->second);
        if (!text) {
            wrong(std::string(name) + "=" + escaped(found->second) +
                  " is not UTF-8 text in % escapes");
            return "";
        }
        return *text;
    }

    // Notes the link's first problem, in words after "its".
    void wrong(std::string problem) {
        // Later problems are dropped, so callers may go on checking after a failure. An empty
        // problem changes nothing, which lets exerciseLinkOf pass titleProblem's result straight
        // in.
        if (problem_.empty()) {
            problem_ = std::move(problem);
        }
    }

    bool ok() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }

private:
    std::map<std::string, std::string, std::less<>> fields_;
    std::string problem_;
};

// The misconceptions reveal= names, all or a list of ids, which only an
// exercise that saves a result can show.
void readReveal(LinkReader& link, ExerciseLink& exercise) {
    // Needs exercise.draw to be set already, as the list is stored inside it; readValues calls
    // this only after filling the draw.
    const std::string names = link.field("reveal");
    if (!savesResult(exercise.mode)) {
        link.wrong("reveal= goes with mode=predict or mode=partition, which ask");
        return;
    }
    std::vector<Misconception>& reveal = exercise.draw->reveal;
    if (names == "all") {
        for (std::size_t k = 0; k < misconceptionCount; ++k) {
            reveal.push_back(static_cast<Misconception>(k));
        }
        return;
    }
    std::string_view unknown;
    if (std::optional<std::vector<Misconception>> named = misconceptionsNamed(names, unknown)) {
        reveal = std::move(*named);
    } else {
        link.wrong("reveal=" + escaped(names) + " names " + quoted(unknown) +
                   ", which is none of all, " + misconceptionIds());
    }
}

// The link's values, listed or drawn, for an exercise in its mode.
void readValues(LinkReader& link, ExerciseLink& exercise) {
    const std::string mode(nameOf(exercise.mode));
    const std::size_t limit = valueLimitOf(mode);
    const std::string takes = " the most values mode=" + mode + " takes";
    if (!link.has("random")) {
        // These three only qualify a draw, so without random= they are refused rather than
        // ignored.
        if (link.has("seed") || link.has("per") || link.has("reveal")) {
            link.wrong("seed=, per= and reveal= go with random=");
        }
        // Without values= the exercise is on the values of the page it is
        // opened on.
        if (!link.has("values")) {
            return;
        }
        const std::string text = link.field("values");
        const Values listed = parseValues(text, limit);
        if (listed.error != InputError::none) {
            link.wrong("values are not what mode=" + mode +
                       " takes: " + describe(listed.error, listed.token, limit));
        }
        // Stored even when the list was wrong; exerciseLinkOf then drops the whole exercise.
        exercise.values = listed.values;
        return;
    }
    if (link.has("values")) {
        link.wrong("values= and random= cannot both be given");
    }
    const std::string random = link.field("random");
    const std::string seed = link.field("seed", "1");
    const std::string per = link.field("per", "learner");
    const std::optional<long long> count = wholeNumber(random, 1, static_cast<long long>(limit));
    // The upper bound is the largest std::uint32_t, so the cast below keeps every accepted seed
    // exactly.
    const std::optional<long long> drawnSeed = wholeNumber(seed, 0, 4294967295LL);
    if (!count) {
        link.wrong("random=" + escaped(random) + " is not a whole number from 1 to " +
                   std::to_string(limit) + "," + takes);
    } else if (!drawnSeed) {
        link.wrong("seed=" + escaped(seed) + " is not a whole number from 0 to 4294967295");
    } else if (per != "learner") {
        link.wrong("per=" + escaped(per) + " should be per=learner");
    }
    // The fallbacks 0 and 1 are reached only when a problem has been noted, so they never leave
    // exerciseLinkOf. per falls back to "learner" to pass the check above, which is why has() and
    // not its text decides whether the draw is per learner.
    exercise.draw = Draw{static_cast<int>(count.value_or(0)),
                         static_cast<std::uint32_t>(drawnSeed.value_or(1)),
                         link.has("per"),
                         {}};
    if (link.ok() && link.has("reveal")) {
        readReveal(link, exercise);
    }
}

}  // namespace

std::optional<std::string> decodedField(std::string_view text) {
    std::string bytes;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] != '%') {
            bytes += text[k];
            continue;
        }
        // Both digits must lie inside the text: "%41" gives 4 * 16 + 1 = 65, the letter A, while
        // "%4" at the end fails. A bad first digit makes low -1 too, so one test covers both.
        const int high = k + 2 < text.size() ? hexDigit(text[k + 1]) : -1;
        const int low = high >= 0 ? hexDigit(text[k + 2]) : -1;
        if (low < 0) {
            return std::nullopt;
        }
        bytes += static_cast<char>(high * 16 + low);
        k += 2;
    }
    // Checked only once all bytes are joined, since a character may span several escapes: %C3%A9
    // is one letter, but %C3 alone is refused. A + stays a plus sign.
    return isUtf8(bytes) ? std::optional<std::string>(bytes) : std::nullopt;
}

std::optional<ExerciseLink> exerciseLinkOf(std::string_view link, std::string& error) {
    const std::string_view fragment = fragmentOf(link);
    LinkReader reader(fragment);
    // Clearing first lets the caller tell two empty results apart: error stays empty for a link
    // without exercise=, and holds a sentence for an exercise link that is wrong.
    error.clear();
    if (!reader.has("exercise")) {
        return std::nullopt;
    }
    ExerciseLink exercise;
    exercise.fragment = std::string(fragment);
    const std::string marked = reader.field("exercise");
    if (reader.ok() && marked != "1") {
        reader.wrong("exercise=" + escaped(marked) + " should be exercise=1");
    }
    const std::string mode = reader.field("mode", "watch");
    if (reader.ok() && !modeNamed(mode)) {
        reader.wrong("mode=" + escaped(mode) + " is not one of " + listOf(rules::modeNames));
    }
    // Watch stands in for an unknown mode so that reading can go on; the noted problem still
    // rejects the link.
    exercise.mode = modeNamed(mode).value_or(Mode::watch);
    const std::string ask = reader.field("ask", "2");
    if (reader.ok() && std::find(rules::askSettings.begin(), rules::askSettings.end(), ask) ==
                           rules::askSettings.end()) {
        reader.wrong("ask=" + escaped(ask) + " is not one of " + listOf(rules::askSettings));
    }
    // ask can be empty or unlisted once a problem is noted, so its first character is read only on
    // a good link: "2" gives 2.
    exercise.ask = reader.ok() ? ask[0] - '0' : 2;
    exercise.title = reader.field("title");
    if (reader.ok()) {
        reader.wrong(titleProblem(exercise.title));
    }
    // Set only when the link gives it, so that exerciseJson can write null for no mastery and 0
    // for mastery=0.
    if (reader.has("mastery")) {
        const std::string mastery = reader.field("mastery");
        const std::optional<long long> percent = wholeNumber(mastery, 0, 100);
        if (reader.ok() && !percent) {
            reader.wrong("mastery=" + escaped(mastery) + " is not a whole number from 0 to 100");
        }
        exercise.mastery = static_cast<int>(percent.value_or(0));
    }
    if (reader.ok()) {
        readValues(reader, exercise);
    }
    if (!reader.ok()) {
        error = "This exercise link cannot be followed: its " + reader.problem() + ".";
        return std::nullopt;
    }
    return exercise;
}

// Exactly one of values and draw carries data and the other is null. An exercise with neither
// listed nor drawn values gets an empty values array and a null draw. ask is written as a string,
// mastery as a number.
std::string exerciseJson(const ExerciseLink& exercise) {
    std::string json =
        "{\"mode\":" + jsonString(nameOf(exercise.mode)) + ",\"ask\":\"" +
        std::to_string(exercise.ask) + "\",\"title\":" + jsonString(exercise.title) +
        ",\"mastery\":" + (exercise.mastery ? std::to_string(*exercise.mastery) : "null") +
        ",\"values\":";
    if (exercise.draw) {
        json += "null,\"draw\":{\"random\":" + std::to_string(exercise.draw->count) +
                ",\"seed\":" + std::to_string(exercise.draw->seed) +
                ",\"perLearner\":" + (exercise.draw->perLearner ? "true" : "false") +
                ",\"reveal\":[";
        for (std::size_t k = 0; k < exercise.draw->reveal.size(); ++k) {
            json.append(k == 0 ? "" : ",").append(jsonString(wordsOf(exercise.draw->reveal[k]).id));
        }
        return json + "]}}";
    }
    json += "[";
    for (std::size_t k = 0; k < exercise.values.size(); ++k) {
        if (k > 0) {
            json += ',';
        }
        json += std::to_string(exercise.values[k]);
    }
    return json + "],\"draw\":null}";
}

}  // namespace trace
