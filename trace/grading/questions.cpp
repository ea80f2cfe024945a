#include "grading/questions.h"

#include "core/question_kinds.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

namespace trace {

namespace {

using namespace question;

// An event of the page's replay: a call's start, or one of its steps; by
// calls, the call whole.
struct Event {
    int call;
    bool start;
    StepKind step;
    int i;
    int j;
};

std::vector<Event> eventsOf(const std::vector<Call>& calls, bool byStep) {
    std::vector<Event> events;
    for (std::size_t c = 0; c < calls.size(); ++c) {
        const Call& call = calls[c];
        const int at = static_cast<int>(c);
        events.push_back({at, true, StepKind::pivot, call.low, call.high});
        if (byStep) {
            for (const Step& step : call.steps) {
                events.push_back({at, false, step.kind, step.i, step.j});
            }
        }
    }
    return events;
}

bool isStep(const Event& event, StepKind kind) { return !event.start && event.step == kind; }

// Whether event p starts a run of one index's scan (i's where passes and
// stops are i's kinds) that can go more than one way: i and j have not met.
bool startsOpenRun(const std::vector<Event>& events, std::size_t p, StepKind passes,
                   StepKind stops) {
    if (!isStep(events[p], passes) && !isStep(events[p], stops)) {
        return false;
    }
    const Event& before = events[p - 1];
    return !isStep(before, passes) && before.i < before.j;
}

// The position of the stop that ends the run starting at p.
std::size_t stopOfRun(const std::vector<Event>& events, std::size_t p, StepKind stops) {
    while (!isStep(events[p], stops)) {
        ++p;
    }
    return p;
}

// Whether the question on the range after call c - 1 is asked: where that
// call leaves two parts to sort, or none, so that the answer is not forced.
bool rangeAsked(const Call& before) {
    const int left = before.index - before.low;
    const int right = before.high - before.index;
    return (left >= 2 && right >= 2) || (left < 2 && right < 2);
}

struct Candidate {
    Kind kind;
    std::size_t jRun;  // for an exchange, where j's run of its round starts
};

// The questions the page could ask at event p, in its order.
std::vector<Candidate> candidatesAt(const std::vector<Event>& events, std::size_t p,
                                    const std::vector<Call>& calls, bool byStep) {
    const Event& event = events[p];
    std::vector<Candidate> here;
    if (event.start) {
        if (event.call > 0 && rangeAsked(calls[static_cast<std::size_t>(event.call) - 1])) {
            here.push_back({range, 0});
        }
        if (!byStep) {
            here.push_back({pivot, 0});
        }
        return here;
    }
    if (events[p - 1].start) {
        here.push_back({pivot, 0});
    }
    if (startsOpenRun(events, p, StepKind::iPasses, StepKind::iStops)) {
        here.push_back({iStop, 0});
        here.push_back({exchange, stopOfRun(events, p, StepKind::iStops) + 1});
    }
    if (startsOpenRun(events, p, StepKind::jPasses, StepKind::jStops)) {
        here.push_back({jStop, 0});
    }
    return here;
}

using Candidates = std::vector<std::pair<std::size_t, std::vector<Candidate>>>;

// Of the options at p, the kind asked least so far, and of those the kind
// the trace offers least; none where only a moot question is left.
const Candidate* soonest(const std::vector<Candidate>& options, std::size_t p,
                         const std::array<int, kinds>& seen, const std::array<int, kinds>& offered,
                         const std::set<std::size_t>& mootJ) {
    const Candidate* best = nullptr;
    for (const Candidate& option : options) {
        if (option.kind == jStop && mootJ.contains(p)) {
            continue;
        }
        if (best == nullptr || seen[option.kind] < seen[best->kind] ||
            (seen[option.kind] == seen[best->kind] && offered[option.kind] < offered[best->kind])) {
            best = &option;
        }
    }
    return best;
}

}  // namespace

std::vector<Question> pageQuestions(const std::vector<Call>& calls, bool byStep, int every) {
    const std::vector<Event> events = eventsOf(calls, byStep);
    // Every question the trace allows, by position, in the page's order.
    Candidates candidates;
    std::array<int, kinds> offered{};
    std::vector<std::size_t> firstOfCall;
    for (std::size_t p = 0; p < events.size(); ++p) {
        if (events[p].start) {
            firstOfCall.push_back(p);
        }
        std::vector<Candidate> here = candidatesAt(events, p, calls, byStep);
        for (const Candidate& candidate : here) {
            ++offered[candidate.kind];
        }
        if (!here.empty()) {
            candidates.emplace_back(p, std::move(here));
        }
    }
    // Each kind at its first chance, and otherwise every `every`-th place.
    // An exchange asked makes the question on j's stop in its round moot.
    std::vector<Question> chosen;
    std::array<int, kinds> seen{};
    std::set<std::size_t> mootJ;
    int places = 0;
    for (const auto& [p, options] : candidates) {
        const Candidate* best = soonest(options, p, seen, offered, mootJ);
        if (best == nullptr) {
            continue;
        }
        const bool everyTh = places++ % every == 0;
        if (!everyTh && seen[best->kind] > 0) {
            continue;
        }
        ++seen[best->kind];
        const int call = events[p].call;
        chosen.push_back({best->kind, call,
                          static_cast<int>(p - firstOfCall[static_cast<std::size_t>(call)]) - 1,
                          static_cast<int>(p) + 1});
        if (best->kind == exchange) {
            mootJ.insert(best->jRun);
        }
    }
    return chosen;
}

}  // namespace trace
