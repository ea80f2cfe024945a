#include "core/misconceptions.h"

#include "core/question_kinds.h"

#include <algorithm>
#include <utility>

namespace trace {

namespace {

using Idea = std::optional<Misconception>;
using Answer = std::optional<std::vector<int>>;

using namespace question;

// Where the scan stands when a question is asked: the values as they are
// then, the call's range, and i and j.
struct Place {
    std::vector<int> values;
    int low = 0;
    int high = 0;
    int i = 0;
    int j = 0;
};

// The place before step of call (-1 and 0 both the call's start): every
// earlier call's exchanges made, and the call's steps before step.
Place placeOf(const Trace& trace, int call, int step) {
    const auto c = static_cast<std::size_t>(call);
    Place place{trace.input, trace.calls[c].low, trace.calls[c].high, 0, 0};
    std::vector<int>& a = place.values;
    for (std::size_t earlier = 0; earlier < c; ++earlier) {
        for (const auto& [x, y] : trace.calls[earlier].exchanges) {
            std::swap(a[static_cast<std::size_t>(x)], a[static_cast<std::size_t>(y)]);
        }
    }
    place.i = place.low;
    place.j = place.high;
    const std::vector<Step>& steps = trace.calls[c].steps;
    for (int s = 0; s < step && s < static_cast<int>(steps.size()); ++s) {
        const Step& done = steps[static_cast<std::size_t>(s)];
        if (done.kind == StepKind::exchange) {
            std::swap(a[static_cast<std::size_t>(done.i)], a[static_cast<std::size_t>(done.j)]);
        }
        place.i = done.i;
        place.j = done.j;
    }
    return place;
}

// Where i stops from where it stands: on the first value it does not pass
// (the scan's, not less than the pivot, stops it by j at the latest), or
// where j is.
int iStopOf(const Place& at, Idea idea) {
    const std::vector<int>& a = at.values;
    const int pivotValue = a[static_cast<std::size_t>(at.high)];
    int k = at.i;
    while (k < at.j && iPassesValue(idea, a[static_cast<std::size_t>(k)], pivotValue)) {
        ++k;
    }
    return k;
}

// Where j stops from where it stands with i at i: on the first value it
// does not pass, or where i is; nothing where it runs out of the range.
std::optional<int> jStopOf(const Place& at, int i, Idea idea) {
    const std::vector<int>& a = at.values;
    const auto value = [&a](int k) { return a[static_cast<std::size_t>(k)]; };
    const int pivotValue = value(at.high);
    int k = at.j;
    if (idea == Misconception::jPassesI) {
        while (k >= at.low && jPassesValue(idea, k == at.high, value(k), pivotValue)) {
            --k;
        }
        return k >= at.low ? std::optional<int>(k) : std::nullopt;
    }
    if (idea == Misconception::oneIndexScan) {
        // The one index runs forward from i to each smaller value.
        for (int forward = i + 1; forward <= k; ++forward) {
            if (value(forward) < pivotValue) {
                return forward;
            }
        }
        return i;
    }
    while (i < k && jPassesValue(idea, k == at.high, value(k), pivotValue)) {
        --k;
    }
    return k;
}

// The next two values exchanged, from the start of i's run; none where i
// and j meet first.
Answer exchangeOf(const Place& at, Idea idea) {
    const int i = iStopOf(at, idea);
    const std::optional<int> j = jStopOf(at, i, idea);
    if (!j) {
        return std::nullopt;
    }
    if (i < *j) {
        return std::vector{i, *j};
    }
    if (idea == Misconception::exchangeAfterMeeting) {
        // j goes on past the meeting place to a smaller value, to exchange.
        const std::optional<int> beyond = jStopOf(at, i, Misconception::jPassesI);
        return beyond && *beyond < i ? Answer{{*beyond, i}} : std::nullopt;
    }
    return std::vector<int>{};
}

// Where the pivot lands: just after the values of the range less than it.
Answer pivotOf(const Place& at, Idea idea) {
    const auto first = at.values.begin() + at.low;
    const auto last = at.values.begin() + at.high;
    if (idea == Misconception::firstValuePivot) {
        const int value = *first;
        return std::vector{at.low +
                           static_cast<int>(std::count_if(first + 1, last + 1,
                                                          [value](int v) { return v < value; }))};
    }
    const int value = *last;
    const bool counting = idea == Misconception::placeCountsEqual;
    return std::vector{at.low + static_cast<int>(std::count_if(first, last, [=](int v) {
                           return v < value || (counting && v == value);
                       }))};
}

// The range quickSort partitions in call, asked before it starts: the
// smaller part of the call before where that leaves two parts to sort (the
// right one on a tie), else the range its loop kept.
Answer rangeOf(const Trace& trace, int call, Idea idea) {
    const Call& next = trace.calls[static_cast<std::size_t>(call)];
    const Call& before = trace.calls[static_cast<std::size_t>(call) - 1];
    const int left = before.index - before.low;
    const int right = before.high - before.index;
    const bool twoParts = left >= 2 && right >= 2;
    if (twoParts && ((idea == Misconception::leftPartFirst && left >= right) ||
                     (idea == Misconception::leftFirstOnTie && left == right))) {
        return std::vector{before.low, before.index - 1};
    }
    if (idea == Misconception::rangeHoldsPivot) {
        // The pivot beside the range: the call before's, or that of the call
        // that kept the range for its loop.
        for (int k = call - 1; k >= 0; --k) {
            const Call& maker = trace.calls[static_cast<std::size_t>(k)];
            if (maker.index + 1 == next.low && maker.high == next.high) {
                return std::vector{maker.index, next.high};
            }
            if (maker.low == next.low && maker.index - 1 == next.high) {
                return std::vector{next.low, maker.index};
            }
        }
    }
    return std::vector{next.low, next.high};
}

// The answer to a question of kind at the place at, in call (which a
// range question needs), as the scan gives it where idea is empty.
Answer answerAt(std::size_t kind, const Trace& trace, int call, const Place& at, Idea idea) {
    switch (kind) {
        case iStop:
            return std::vector{iStopOf(at, idea)};
        case jStop: {
            const std::optional<int> j = jStopOf(at, at.i, idea);
            return j ? Answer{{*j}} : std::nullopt;
        }
        case exchange:
            return exchangeOf(at, idea);
        case pivot:
            return pivotOf(at, idea);
        case range:
            return call > 0 ? rangeOf(trace, call, idea) : std::nullopt;
        default:
            return std::nullopt;
    }
}

// wrong, sorted, where it is an answer and not right's; else nothing.
Answer unlessRight(Answer wrong, const Answer& right) {
    if (!wrong || !right) {
        return std::nullopt;
    }
    std::sort(wrong->begin(), wrong->end());
    return wrong == right ? std::nullopt : wrong;
}

// The scan's answer at the place at, sorted.
Answer rightAt(std::size_t kind, const Trace& trace, int call, const Place& at) {
    Answer right = answerAt(kind, trace, call, at, std::nullopt);
    if (right) {
        std::sort(right->begin(), right->end());
    }
    return right;
}

bool inTrace(const Trace& trace, int call) {
    return call >= 0 && call < static_cast<int>(trace.calls.size());
}

}  // namespace

std::string misconceptionIds() {
    std::string ids;
    for (const MisconceptionWords& words : misconceptionWords) {
        ids.append(ids.empty() ? "" : ", ").append(words.id);
    }
    return ids;
}

std::optional<std::vector<Misconception>> misconceptionsNamed(std::string_view list,
                                                              std::string_view& unknown) {
    std::vector<Misconception> named;
    for (std::size_t from = 0; from <= list.size();) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        const std::string_view id = list.substr(from, comma - from);
        const std::optional<Misconception> idea = misconceptionNamed(id);
        if (!idea) {
            unknown = id;
            return std::nullopt;
        }
        named.push_back(*idea);
        from = comma + 1;
    }
    return named;
}

Answer modelAnswer(std::size_t kind, const Trace& trace, int call, int step, Idea idea) {
    return inTrace(trace, call) ? answerAt(kind, trace, call, placeOf(trace, call, step), idea)
                                : std::nullopt;
}

Answer wrongAnswer(Misconception idea, std::size_t kind, const Trace& trace, int call, int step) {
    if (!inTrace(trace, call)) {
        return std::nullopt;
    }
    const Place at = placeOf(trace, call, step);
    return unlessRight(answerAt(kind, trace, call, at, idea), rightAt(kind, trace, call, at));
}

WrongAnswers wrongAnswers(std::size_t kind, const Trace& trace, int call, int step) {
    WrongAnswers answers{};
    if (!inTrace(trace, call)) {
        return answers;
    }
    // One place and one right answer for every idea.
    const Place at = placeOf(trace, call, step);
    const Answer right = rightAt(kind, trace, call, at);
    for (std::size_t k = 0; k < misconceptionCount; ++k) {
        answers[k] =
            unlessRight(answerAt(kind, trace, call, at, static_cast<Misconception>(k)), right);
    }
    return answers;
}

}  // namespace trace
