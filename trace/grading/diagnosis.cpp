/*
 * Turns answers given on a recorded sort into evidence for or against each misconception, and
 * picks array values that give chosen misconceptions enough places to show. Evidence is tallied in
 * arrays indexed by the misconception's number, with wrongAnswers supplying what each idea would
 * answer at a place. Counting places needs no answers, so the search for values runs the same
 * tally with an empty probe list, over the questions the mode would ask. Nothing is kept between
 * calls; equal arguments lead to the same draws.
 */
#include "grading/diagnosis.h"

#include "core/question_kinds.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace trace {

std::string_view verdictName(Verdict verdict) {
    constexpr std::array<std::string_view, 5> names = {"not exercised", "unanswered",
                                                       "contradicted", "supported", "diagnosed"};
    return names[static_cast<std::size_t>(verdict)];
}

// The order of the tests matters: two supports against one contradiction is diagnosed, but two
// against two falls through to supported, as does one support against any number of
// contradictions. Evidence with no places is not exercised, whatever its other counts.
Verdict verdictOf(const Evidence& evidence) {
    if (evidence.places == 0) {
        return Verdict::notExercised;
    }
    if (evidence.supports >= 2 && evidence.supports > evidence.contradictions) {
        return Verdict::diagnosed;
    }
    if (evidence.supports > 0) {
        return Verdict::supported;
    }
    return evidence.contradictions > 0 ? Verdict::contradicted : Verdict::unanswered;
}

namespace {

// probe's answer, sorted, as wrong answers are.
std::vector<int> sortedAnswer(const Probe& probe) {
    std::vector<int> answer = probe.answer;
    std::sort(answer.begin(), answer.end());
    return answer;
}

}  // namespace

std::vector<Misconception> ideasAnswering(const Trace& trace, const Probe& probe) {
    const std::vector<int> answer = sortedAnswer(probe);
    const WrongAnswers wrong = wrongAnswers(probe.kind, trace, probe.call, probe.step);
    std::vector<Misconception> ideas;
    for (std::size_t k = 0; k < misconceptionCount; ++k) {
        // An idea with no differing answer here holds an empty optional, which equals no vector,
        // not even the empty answer for "i and j meet first".
        if (wrong[k] == answer) {
            ideas.push_back(static_cast<Misconception>(k));
        }
    }
    return ideas;
}

Diagnosis diagnose(const Trace& trace, const std::vector<Question>& asked,
                   const std::vector<Probe>& probes) {
    Diagnosis diagnosis{};
    for (const Question& question : asked) {
        const WrongAnswers wrong = wrongAnswers(question.kind, trace, question.call, question.step);
        for (std::size_t k = 0; k < misconceptionCount; ++k) {
            // Places come from the questions asked alone, so a probe at a place missing from asked
            // would add support or contradiction without a place.
            diagnosis[k].places += wrong[k] ? 1 : 0;
        }
    }
    for (const Probe& probe : probes) {
        const std::vector<int> answer = sortedAnswer(probe);
        const WrongAnswers wrong = wrongAnswers(probe.kind, trace, probe.call, probe.step);
        for (std::size_t k = 0; k < misconceptionCount; ++k) {
            if (wrong[k]) {
                // One answer can support several ideas that share it, while ideas with no wrong
                // answer at this place are left untouched.
                ++(answer == *wrong[k] ? diagnosis[k].supports : diagnosis[k].contradictions);
            }
        }
    }
    return diagnosis;
}

// With made 0 the loop never runs and the round starts at step 0. If the first exchange is step 2,
// made 1 gives step 3.
Question roundPlace(const Trace& trace, int call, int made) {
    const std::vector<Step>& steps = trace.calls[static_cast<std::size_t>(call)].steps;
    // A round starts at the call's first step, or just after an exchange.
    int step = 0;
    for (int s = 0; made > 0 && s < static_cast<int>(steps.size()); ++s) {
        if (steps[static_cast<std::size_t>(s)].kind == StepKind::exchange) {
            --made;
            step = s + 1;
        }
    }
    return {question::exchange, call, step};
}

std::vector<Question> partitionPlaces(const Trace& trace) {
    std::vector<Question> places;
    for (int c = 0; c < static_cast<int>(trace.calls.size()); ++c) {
        if (c > 0) {
            places.push_back({question::range, c, -1});
        }
        // One round for each exchange of values, and the one where i and j
        // meet; the call's last exchange is the pivot's.
        const auto rounds =
            static_cast<int>(trace.calls[static_cast<std::size_t>(c)].exchanges.size());
        // A call with three exchanges has rounds 0, 1 and 2: two that exchange values, and a last
        // one where the indices meet.
        for (int made = 0; made < rounds; ++made) {
            places.push_back(roundPlace(trace, c, made));
        }
        places.push_back({question::pivot, c, 0});
    }
    return places;
}

std::array<int, misconceptionCount> placesOn(const std::vector<int>& values, Mode mode, int ask) {
    const Trace trace = traceSort(values, Detail::steps);
    const Diagnosis diagnosis = diagnose(
        trace,
        mode == Mode::partition ? partitionPlaces(trace) : pageQuestions(trace.calls, true, ask),
        {});
    std::array<int, misconceptionCount> places{};
    for (std::size_t k = 0; k < misconceptionCount; ++k) {
        places[k] = diagnosis[k].places;
    }
    return places;
}

namespace {

// FNV-1a over the four bytes of each word, least first.
std::uint32_t fnv1a(std::initializer_list<std::uint32_t> words) {
    std::uint32_t hash = 0x811c9dc5U;
    for (const std::uint32_t word : words) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash = (hash ^ ((word >> shift) & 0xffU)) * 0x01000193U;
        }
    }
    return hash;
}

// count values from 0 to spread - 1 by xorshift32 from state (never 0).
std::vector<int> xorshiftValues(int count, int spread, std::uint32_t state) {
    // Shifts and exclusive-ors keep a zero state at zero, which would make every value 0.
    state = state == 0 ? 1 : state;
    std::vector<int> values(static_cast<std::size_t>(count));
    for (int& value : values) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        value = static_cast<int>(state % static_cast<std::uint32_t>(spread));
    }
    return values;
}

}  // namespace

std::optional<std::vector<int>> revealingValues(int count, std::uint32_t seed, Mode mode, int ask,
                                                const std::vector<Misconception>& ideas) {
    // Ten values are drawn from 0 to 4; counts below six use just 0 and 1.
    const int spread = std::max(2, count / 2);
    for (int draw = 0; draw < revealDraws; ++draw) {
        std::vector<int> values =
            xorshiftValues(count, spread, fnv1a({seed, static_cast<std::uint32_t>(draw)}));
        const std::array<int, misconceptionCount> places = placesOn(values, mode, ask);
        // With no ideas the test holds at once, so draw 0 is returned.
        if (std::all_of(ideas.begin(), ideas.end(), [&places](Misconception idea) {
                return places[static_cast<std::size_t>(idea)] >= 2;
            })) {
            return values;
        }
    }
    return std::nullopt;
}

std::string revealFailure(int count) {
    return "no draw of " + std::to_string(count) +
           " values gives each misconception its reveal= names two places to show (" +
           std::to_string(revealDraws) + " draws tried); draw more values with random=";
}

}  // namespace trace
