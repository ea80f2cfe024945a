#ifndef QUICKSORT_TRACE_DIAGNOSIS_H
#define QUICKSORT_TRACE_DIAGNOSIS_H

// Which misconceptions (core/misconceptions.h) a learner's answers follow.
// Each answer given at a place where an idea's answer differs from the
// scan's is a probe of that idea: it supports the idea where it is the
// idea's answer, and contradicts it otherwise. An idea is diagnosed on at
// least two supports and more supports than contradictions; one match is a
// slip. The places an idea has come from the values and the questions
// asked alone. No I/O.

#include "core/misconceptions.h"
#include "core/modes.h"
#include "core/trace.h"
#include "grading/questions.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trace {

struct Evidence {
    int places = 0;  // questions or moves asked where the idea's answer is not the scan's
    int supports = 0;
    int contradictions = 0;
};

using Diagnosis = std::array<Evidence, misconceptionCount>;

enum class Verdict : std::uint8_t { notExercised, unanswered, contradicted, supported, diagnosed };

// "not exercised", "unanswered" (places, none answered), "contradicted",
// "supported" (not enough to be diagnosed) or "diagnosed".
std::string_view verdictName(Verdict verdict);

Verdict verdictOf(const Evidence& evidence);

// An answer given at a place of the trace: the question's kind (an index
// into rules::questionKinds), its call and step as a record holds them, and
// the indices answered (none for "i and j meet first").
struct Probe {
    std::size_t kind = 0;
    int call = 0;
    int step = 0;
    std::vector<int> answer;
};

// The ideas whose answer at probe's place is probe's answer, not the scan's.
std::vector<Misconception> ideasAnswering(const Trace& trace, const Probe& probe);

// The evidence of probes, each answered at one of the places asked.
Diagnosis diagnose(const Trace& trace, const std::vector<Question>& asked,
                   const std::vector<Probe>& probes);

// Partition it yourself's places, in order: each round of each call's scan
// (an exchange, or i and j meeting), the pivot's place, and the range
// quickSort takes next. As questions of Predict's kinds.
std::vector<Question> partitionPlaces(const Trace& trace);

// The place of the round of call that comes after made exchanges.
Question roundPlace(const Trace& trace, int call, int made);

// The places each misconception has on values in mode (predict, at Ask
// setting ask, or partition): the questions or moves where its answer is
// not the scan's.
std::array<int, misconceptionCount> placesOn(const std::vector<int>& values, Mode mode, int ask);

// The most draws revealingValues tries.
constexpr int revealDraws = 10000;

// count values, drawn after seed, on which each of ideas has at least two
// places in mode at ask: the first of draws 0, 1, ... that does, each of
// count values from 0 to count / 2 (at least 2, so that values repeat) by
// xorshift32 from FNV-1a of seed's and the draw's four bytes, least first;
// nothing where none of revealDraws does.
std::optional<std::vector<int>> revealingValues(int count, std::uint32_t seed, Mode mode, int ask,
                                                const std::vector<Misconception>& ideas);

// Why no values were drawn for an exercise of count values whose reveal=
// names ideas: the words after "This exercise link cannot be followed: ".
std::string revealFailure(int count);

}  // namespace trace

#endif
