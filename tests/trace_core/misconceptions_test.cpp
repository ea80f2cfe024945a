// The misconceptions as answers: the one model of the scan answers as the
// trace does where it holds no idea, each idea answers as worked out by
// hand on small inputs, no two ideas answer alike everywhere, and a
// learner's answers are diagnosed by the rule: two supports and more
// supports than contradictions.

#include "core/misconceptions.h"
#include "core/question_kinds.h"
#include "core/trace.h"
#include "core/variant_sort.h"
#include "grading/diagnosis.h"
#include "grading/questions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using trace::Misconception;
using trace::Question;
using namespace trace::question;

// Inputs with equal values, ties of parts, two values, sorted and reversed
// runs, and a random draw.
std::vector<std::vector<int>> inputs() {
    std::vector<std::vector<int>> all = {
        {3, 7, 1, 9, 4}, {4, 4, 1, 4, 2, 4},    {2, 1},
        {1, 2},          {1, 2, 3, 4, 5, 6},    {6, 5, 4, 3, 2, 1},
        {5, 5, 5, 5},    {9, 2, 8, 1, 7, 3, 5}, {6, 5, 4, 3, 2, 1, 9, 8, 7, 0}};
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> value(0, 9);
    std::vector<int> drawn(40);
    std::generate(drawn.begin(), drawn.end(), [&] { return value(rng); });
    all.push_back(drawn);
    return all;
}

// Every place a question may be asked at some Ask setting, by steps or by
// calls, once each.
std::vector<Question> everyPlace(const trace::Trace& trace) {
    std::set<std::tuple<std::size_t, int, int>> seen;
    std::vector<Question> places;
    for (const bool byStep : {true, false}) {
        for (const int ask : {1, 2, 4}) {
            for (const Question& q : trace::pageQuestions(trace.calls, byStep, ask)) {
                if (seen.insert({q.kind, q.call, q.step}).second) {
                    places.push_back(q);
                }
            }
        }
    }
    return places;
}

// The answer the trace itself gives: the next stop of i or of j, the next
// exchange (none where i and j meet first), the pivot's place, the call.
std::vector<int> traceAnswer(const trace::Trace& trace, const Question& q) {
    const trace::Call& call = trace.calls[static_cast<std::size_t>(q.call)];
    if (q.kind == pivot) {
        return {call.index};
    }
    if (q.kind == range) {
        return {call.low, call.high};
    }
    for (auto s = static_cast<std::size_t>(q.step); s < call.steps.size(); ++s) {
        const trace::Step& step = call.steps[s];
        if (q.kind == iStop && step.kind == trace::StepKind::iStops) {
            return {step.i};
        }
        if (q.kind == jStop && step.kind == trace::StepKind::jStops) {
            return {step.j};
        }
        if (q.kind == exchange && step.kind == trace::StepKind::exchange) {
            return {step.i, step.j};
        }
        if (q.kind == exchange && step.kind == trace::StepKind::meet) {
            return {};
        }
    }
    ADD_FAILURE() << "no answer in call " << q.call << " from step " << q.step;
    return {};
}

TEST(Misconceptions, TheModelWithNoIdeaAnswersAsTheTrace) {
    for (const std::vector<int>& values : inputs()) {
        const trace::Trace trace = trace::traceSort(values, trace::Detail::steps);
        for (const Question& q : everyPlace(trace)) {
            std::optional<std::vector<int>> model =
                trace::modelAnswer(q.kind, trace, q.call, q.step, std::nullopt);
            ASSERT_TRUE(model) << q.kind << " in call " << q.call << " before step " << q.step;
            std::vector<int> expected = traceAnswer(trace, q);
            std::sort(model->begin(), model->end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(*model, expected) << q.kind << " in call " << q.call << " before step "
                                        << q.step << " of " << values.size() << " values";
        }
    }
}

// Worked by hand. 4 4 1 4 2 4: the pivot 4 has three equal values; the first
// exchange is (0, 4), the second (1, 2), and the pivot lands at 2, leaving
// [0, 1] and [3, 5]. 3 7 1 9 4: parts [0, 1] and [3, 4], a tie.
struct WrongCase {
    Misconception idea;
    std::vector<int> values;
    Kind kind;
    int call;
    int step;
    std::vector<int> answer;
};

TEST(Misconceptions, EachIdeaAnswersAsWorkedByHand) {
    const std::vector<int> equal = {4, 4, 1, 4, 2, 4};
    const std::vector<int> readme = {3, 7, 1, 9, 4};
    const std::vector<WrongCase> cases = {
        // i passes 2 4 1 4 up to j at 4, where the scan stops on 4 at 1.
        {Misconception::iPassesEqual, equal, iStop, 0, 4, {4}},
        {Misconception::iPassesEqual, equal, iStop, 2, 0, {5}},
        // From 4, i at 1: the 4 at index 4 stops j, where the scan passes it.
        {Misconception::jStopsOnEqual, equal, jStop, 0, 6, {4}},
        {Misconception::jStopsOnPivot, readme, jStop, 0, 2, {4}},
        // 9 7 in [3, 4]: j stopping on the pivot makes an exchange of a meet.
        {Misconception::jStopsOnPivot, readme, exchange, 1, 0, {3, 4}},
        // j past i at 5 in [4, 6] of 9 2 8 1 7 3 5, to the 3 at 4.
        {Misconception::jPassesI, {9, 2, 8, 1, 7, 3, 5}, jStop, 1, 2, {4}},
        // The first value 3 has one value less than it, 1.
        {Misconception::firstValuePivot, readme, pivot, 0, 0, {1}},
        {Misconception::placeCountsEqual, equal, pivot, 0, 0, {5}},
        // The one index takes the next smaller value, 1 at 2, not the last, 2 at 4.
        {Misconception::oneIndexScan, equal, jStop, 0, 1, {2}},
        // Where i and j meet at 2, j would go on to 1 at 1.
        {Misconception::exchangeAfterMeeting, equal, exchange, 0, 10, {1, 2}},
        {Misconception::leftPartFirst, readme, range, 1, -1, {0, 1}},
        // Parts [1, 5] and [7, 9] of 6 5 4 3 2 1 9 8 7 0 after its 0 goes first.
        {Misconception::leftPartFirst, {6, 5, 4, 3, 2, 1, 9, 8, 7, 0}, range, 2, -1, {1, 5}},
        {Misconception::leftFirstOnTie, readme, range, 1, -1, {0, 1}},
        {Misconception::rangeHoldsPivot, equal, range, 1, -1, {0, 2}},
        // [3, 5] was kept by the first call, whose pivot is at 2.
        {Misconception::rangeHoldsPivot, equal, range, 2, -1, {2, 5}},
    };
    std::set<Misconception> shown;
    for (const WrongCase& c : cases) {
        const trace::Trace trace = trace::traceSort(c.values, trace::Detail::steps);
        EXPECT_EQ(trace::wrongAnswer(c.idea, c.kind, trace, c.call, c.step), c.answer)
            << trace::wordsOf(c.idea).id << ", kind " << c.kind << " in call " << c.call
            << " before step " << c.step;
        shown.insert(c.idea);
    }
    EXPECT_EQ(shown.size(), trace::misconceptionCount) << "a case for every idea";
    // Where the idea's answer is the scan's, it gives none: no probe.
    const trace::Trace trace = trace::traceSort(readme, trace::Detail::steps);
    EXPECT_EQ(trace::wrongAnswer(Misconception::iPassesEqual, iStop, trace, 0, 0), std::nullopt);
    EXPECT_EQ(trace::wrongAnswer(Misconception::leftFirstOnTie, pivot, trace, 0, 0), std::nullopt);
}

// Ideas that answer alike at every place would be one idea: each pair
// parts somewhere on the inputs.
TEST(Misconceptions, NoTwoIdeasAnswerAlikeEverywhere) {
    std::vector<trace::Trace> traces;
    for (const std::vector<int>& values : inputs()) {
        traces.push_back(trace::traceSort(values, trace::Detail::steps));
    }
    for (std::size_t a = 0; a < trace::misconceptionCount; ++a) {
        for (std::size_t b = a + 1; b < trace::misconceptionCount; ++b) {
            bool parted = false;
            for (const trace::Trace& trace : traces) {
                for (const Question& q : everyPlace(trace)) {
                    parted = parted || trace::wrongAnswer(static_cast<Misconception>(a), q.kind,
                                                          trace, q.call, q.step) !=
                                           trace::wrongAnswer(static_cast<Misconception>(b), q.kind,
                                                              trace, q.call, q.step);
                }
            }
            EXPECT_TRUE(parted) << trace::misconceptionWords[a].id << " and "
                                << trace::misconceptionWords[b].id;
        }
    }
}

TEST(Diagnosis, NamesAnIdeaOnTwoSupportsAndMoreThanItsContradictions) {
    struct Case {
        trace::Evidence evidence;
        trace::Verdict verdict;
    };
    for (const Case& c : std::vector<Case>{
             {{0, 0, 0}, trace::Verdict::notExercised},
             {{3, 0, 0}, trace::Verdict::unanswered},
             {{3, 0, 2}, trace::Verdict::contradicted},
             {{3, 1, 0}, trace::Verdict::supported},
             {{4, 2, 2}, trace::Verdict::supported},
             {{4, 2, 1}, trace::Verdict::diagnosed},
             {{2, 2, 0}, trace::Verdict::diagnosed},
         }) {
        EXPECT_EQ(trace::verdictOf(c.evidence), c.verdict)
            << c.evidence.places << " places, " << c.evidence.supports << " supports, "
            << c.evidence.contradictions << " contradictions";
    }
}

// A learner answering every question as an idea would (the scan's answer
// where the idea gives that) is diagnosed with it wherever the questions
// give it two places; an honest learner with nothing; one slip is no idea.
TEST(Diagnosis, FindsTheIdeaALearnerAnswersBy) {
    const std::vector<int> values = {4, 4, 1, 4, 2, 4, 3, 4, 1, 4};
    const trace::Trace trace = trace::traceSort(values, trace::Detail::steps);
    const std::vector<Question> asked = trace::pageQuestions(trace.calls, true, 1);
    const auto answersBy = [&](std::optional<Misconception> idea, std::size_t slips) {
        std::vector<trace::Probe> probes;
        for (const Question& q : asked) {
            // Where the idea gives no answer (j run out of the range), the
            // learner gives the scan's.
            std::vector<int> answer =
                trace::modelAnswer(q.kind, trace, q.call, q.step, idea)
                    .value_or(*trace::modelAnswer(q.kind, trace, q.call, q.step, std::nullopt));
            if (!idea && slips > 0) {
                if (const auto wrong = trace::wrongAnswer(Misconception::iPassesEqual, q.kind,
                                                          trace, q.call, q.step)) {
                    answer = *wrong;
                    --slips;
                }
            }
            probes.push_back({q.kind, q.call, q.step, answer});
        }
        return trace::diagnose(trace, asked, probes);
    };
    std::size_t exercised = 0;
    for (std::size_t k = 0; k < trace::misconceptionCount; ++k) {
        const auto idea = static_cast<Misconception>(k);
        const trace::Diagnosis diagnosis = answersBy(idea, 0);
        if (diagnosis[k].places < 2) {
            continue;
        }
        ++exercised;
        EXPECT_EQ(trace::verdictOf(diagnosis[k]), trace::Verdict::diagnosed)
            << trace::wordsOf(idea).id;
    }
    EXPECT_GE(exercised, 3U);
    for (const trace::Evidence& evidence : answersBy(std::nullopt, 0)) {
        EXPECT_NE(trace::verdictOf(evidence), trace::Verdict::diagnosed);
        EXPECT_EQ(evidence.supports, 0);
    }
    const trace::Diagnosis slipped = answersBy(std::nullopt, 1);
    EXPECT_EQ(slipped[0].supports, 1);
    EXPECT_EQ(trace::verdictOf(slipped[0]), trace::Verdict::supported);
}

}  // namespace

namespace {

// Without a misconception the run is the library's sort: the same calls,
// in the same order, with the same steps, exchanges and comparisons.
TEST(VariantSort, WithNoIdeaIsTheLibrarysSort) {
    for (const std::vector<int>& values : inputs()) {
        const trace::Trace library = trace::traceSort(values, trace::Detail::steps);
        const trace::VariantRun run = trace::runVariant(values, std::nullopt);
        EXPECT_EQ(run.fault, "");
        EXPECT_EQ(run.values, library.sorted);
        EXPECT_EQ(run.comparisons, library.comparisons);
        EXPECT_EQ(run.exchanges, library.exchanges);
        EXPECT_EQ(run.greatestDepth, library.greatestDepth);
        ASSERT_EQ(run.calls.size(), library.calls.size()) << values.size() << " values";
        for (std::size_t c = 0; c < run.calls.size(); ++c) {
            const trace::Call& ours = run.calls[c];
            const trace::Call& theirs = library.calls[c];
            EXPECT_EQ(std::tie(ours.low, ours.high, ours.depth, ours.frame, ours.pivot, ours.index,
                               ours.comparisons, ours.exchanges),
                      std::tie(theirs.low, theirs.high, theirs.depth, theirs.frame, theirs.pivot,
                               theirs.index, theirs.comparisons, theirs.exchanges))
                << "call " << c << " of " << values.size() << " values";
            ASSERT_EQ(ours.steps.size(), theirs.steps.size()) << "call " << c;
            for (std::size_t s = 0; s < ours.steps.size(); ++s) {
                EXPECT_EQ(std::tie(ours.steps[s].kind, ours.steps[s].i, ours.steps[s].j),
                          std::tie(theirs.steps[s].kind, theirs.steps[s].i, theirs.steps[s].j))
                    << "call " << c << ", step " << s;
            }
        }
    }
}

// Each idea's run, by hand: those that still sort, and where the others go
// wrong.
TEST(VariantSort, EachIdeaSortsOrGoesWrongWhereItShould) {
    const std::vector<int> equal = {4, 4, 1, 4, 2, 4};
    struct Case {
        Misconception idea;
        std::vector<int> values;
        std::string fault;  // "" where it sorts
    };
    const std::vector<Case> cases = {
        {Misconception::iPassesEqual, equal, ""},
        // i and j both stop on the 4s at 1 and 4, and exchange them for ever.
        {Misconception::jStopsOnEqual, equal,
         "it never ends: partition(0, 5) goes round and round, at i 1 and j 4"},
        {Misconception::firstValuePivot, equal, ""},
        {Misconception::oneIndexScan, equal, ""},
        {Misconception::leftPartFirst, {6, 5, 4, 3, 2, 1, 9, 8, 7, 0}, ""},
        {Misconception::leftFirstOnTie, {3, 7, 1, 9, 4}, ""},
        // j stops on high again and again, exchanging 7 and 4 there.
        {Misconception::jStopsOnPivot,
         {3, 7, 1, 9, 4},
         "it never ends: partition(0, 4) goes round and round, at i 1 and j 4"},
        // i stops on 2 at 0, and j finds nothing less than 1 below it.
        {Misconception::jPassesI, {2, 1}, "j runs past low, out of partition(0, 1)'s range"},
        // Met at 2, j goes on to 1 at 1 and exchanges it with 7 there.
        {Misconception::exchangeAfterMeeting,
         {3, 7, 1, 9, 4},
         "partition(0, 4) leaves 7 at 1 left of 4 at 2, which is no partition"},
        // The pivot stays at 5 after the equal values: a partition still.
        {Misconception::placeCountsEqual, equal, ""},
        {Misconception::rangeHoldsPivot,
         {5, 5, 5},
         "it never ends: after 16 partition calls it is still at partition(0, 2)"},
    };
    for (const Case& c : cases) {
        const trace::VariantRun run = trace::runVariant(c.values, c.idea);
        EXPECT_EQ(run.fault, c.fault) << trace::wordsOf(c.idea).id;
        if (c.fault.empty()) {
            std::vector<int> sorted = c.values;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(run.values, sorted) << trace::wordsOf(c.idea).id;
            EXPECT_EQ(run.faultCall, -1);
        } else {
            EXPECT_GE(run.faultCall, 0) << trace::wordsOf(c.idea).id;
        }
    }
}

}  // namespace

namespace {

// Counted without steps, for Measure, a run compares as it does recorded;
// the one-index scan takes n (n - 1) / 2 on sorted values; past its budget
// it gives no count.
TEST(VariantSort, CountsForMeasureAsItRecords) {
    for (const std::vector<int>& values : inputs()) {
        for (const Misconception idea :
             {Misconception::oneIndexScan, Misconception::firstValuePivot}) {
            EXPECT_EQ(trace::variantComparisons(values, idea, 1'000'000),
                      trace::runVariant(values, idea).comparisons)
                << trace::wordsOf(idea).id << " on " << values.size() << " values";
        }
    }
    std::vector<int> sorted(300);
    std::iota(sorted.begin(), sorted.end(), 0);
    EXPECT_EQ(trace::variantComparisons(sorted, Misconception::oneIndexScan, 1'000'000),
              300 * 299 / 2);
    EXPECT_EQ(trace::variantComparisons(sorted, Misconception::oneIndexScan, 300 * 299 / 2 - 1),
              std::nullopt);
}

}  // namespace
