#include "core/trace.h"

#include "observed_sort.h"
#include "quicksort.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace trace {

namespace {

// The two-index scan on range, a copy of array[low..high], one step at a
// time: the same comparisons and exchanges as partition's scan
// (src/partition_scan.h), each one recorded in call (steps only when steps is
// not null). Returns the index where the pivot ends. The trace checks every
// call against what the library's partition left, so a fault in either shows.
int scanSteps(std::vector<int>& range, int low, Call& call, std::vector<Step>* steps) {
    const auto record = [steps, low](StepKind kind, int i, int j) {
        if (steps != nullptr) {
            steps->push_back({kind, low + i, low + j});
        }
    };
    const auto exchange = [&range, &call, low](int a, int b) {
        std::swap(range[a], range[b]);
        call.exchanges.emplace_back(low + a, low + b);
    };
    const int high = static_cast<int>(range.size()) - 1;
    const int pivot = range[high];
    const auto lessThanPivot = [&range, &call, pivot](int k) {
        ++call.comparisons;
        return range[k] < pivot;
    };
    int i = 0;
    int j = high;
    while (i < j) {
        // Each scan compares the value it is on before it checks i < j, as
        // partition's scan does, so the comparisons counted are the same.
        while (lessThanPivot(i) && i < j) {
            ++i;
            record(StepKind::iPasses, i, j);
        }
        record(StepKind::iStops, i, j);
        // Where i has reached j, this scan still compares once and stops.
        while (!lessThanPivot(j) && i < j) {
            --j;
            record(StepKind::jPasses, i, j);
        }
        record(StepKind::jStops, i, j);
        if (i < j) {
            exchange(i, j);
            record(StepKind::exchange, i, j);
        }
    }
    record(StepKind::meet, i, j);
    exchange(j, high);
    record(StepKind::pivot, i, j);
    return low + i;
}

// The closed form of partitioning range, a copy of array[low..high].
ClosedForm closedFormOf(const std::vector<int>& range, int low) {
    const int pivot = range.back();
    const auto last = range.end() - 1;
    ClosedForm form;
    form.count =
        static_cast<int>(std::count_if(range.begin(), last, [pivot](int v) { return v < pivot; }));
    form.split = low + form.count;
    for (int k = 0; k < form.count; ++k) {
        if (range[k] >= pivot) {
            form.leftMisplaced.push_back(low + k);
        }
    }
    for (int k = static_cast<int>(range.size()) - 2; k >= form.count; --k) {
        if (range[k] < pivot) {
            form.rightMisplaced.push_back(low + k);
        }
    }
    return form;
}

}  // namespace

bool pairsMatchExchanges(const Call& call) {
    const ClosedForm& form = call.closedForm;
    if (form.leftMisplaced.size() != form.rightMisplaced.size() ||
        form.leftMisplaced.size() + 1 != call.exchanges.size()) {
        return false;
    }
    for (std::size_t k = 0; k < form.leftMisplaced.size(); ++k) {
        if (call.exchanges[k] != std::pair{form.leftMisplaced[k], form.rightMisplaced[k]}) {
            return false;
        }
    }
    return form.split == call.index;
}

std::string describeStepBudget(std::size_t valueCount) {
    return "the step trace of these " + std::to_string(valueCount) + " values takes more than " +
           std::to_string(stepBudget) + " steps";
}

Recorder::Recorder(Trace& trace, long long budget)
    : trace_(trace), budget_(budget), replay_(trace.input) {}

void Recorder::beforePartition(const int* array, int low, int high, int depth, int frame) {
    if (trace_.status != Status::ok) {
        return;
    }
    range_.assign(array + low, array + high + 1);
    // The range holds what the calls before left in it, or something outside
    // their ranges changed it.
    if (!std::equal(range_.begin(), range_.end(), replay_.begin() + low)) {
        trace_.status = Status::mismatch;
        return;
    }
    Call& call = trace_.calls.emplace_back();
    call.low = low;
    call.high = high;
    call.depth = depth;
    call.frame = frame;
    call.pivot = array[high];
    call.closedForm = closedFormOf(range_, low);
    std::vector<Step>* const steps = trace_.detail == Detail::steps ? &call.steps : nullptr;
    call.index = scanSteps(range_, low, call, steps);
    // The steps held at their count, so that a reader who goes past the
    // last reads outside them, where AddressSanitizer sees it.
    call.steps.shrink_to_fit();
    trace_.steps += static_cast<long long>(call.steps.size());
    trace_.comparisons += call.comparisons;
    trace_.exchanges += static_cast<long long>(call.exchanges.size());
    trace_.greatestDepth = std::max(trace_.greatestDepth, depth);
    trace_.greatestStack = std::max(trace_.greatestStack, frame + 1);
    if (trace_.steps > budget_) {
        trace_.status = Status::tooManySteps;
        call.steps.clear();
    }
}

void Recorder::afterPartition(const int* array, int low, int /*high*/, int p) {
    if (trace_.status != Status::ok) {
        return;
    }
    const Call& call = trace_.calls.back();
    if (p != call.index || !std::equal(range_.begin(), range_.end(), array + low) ||
        !pairsMatchExchanges(call)) {
        trace_.status = Status::mismatch;
        trace_.mismatchCall = static_cast<int>(trace_.calls.size()) - 1;
        return;
    }
    std::copy(range_.begin(), range_.end(), replay_.begin() + low);
}

void Recorder::finish() {
    if (trace_.status == Status::ok && replay_ != trace_.sorted) {
        trace_.status = Status::mismatch;
    }
}

Trace traceSort(const std::vector<int>& input, Detail detail, long long budget) {
    return traceSort(input, detail, budget, quicksort_internal::observedQuickSort);
}

Trace traceSort(const std::vector<int>& input, Detail detail, long long budget, ObservedSort sort) {
    Trace trace;
    trace.input = input;
    trace.sorted = input;
    trace.detail = detail;
    Recorder recorder(trace, budget);
    quicksort_internal::SortObserver observer(recorder);
    sort(trace.sorted.data(), 0, static_cast<int>(trace.sorted.size()) - 1, observer);
    recorder.finish();
    return trace;
}

std::string describeMismatch(const Trace& trace) {
    if (trace.mismatchCall < 0) {
        return "internal error: quickSort changed values outside the ranges it partitioned";
    }
    const Call& call = trace.calls[static_cast<std::size_t>(trace.mismatchCall)];
    return "internal error: partition(" + std::to_string(call.low) + ", " +
           std::to_string(call.high) + ") differs from the two-index scan";
}

}  // namespace trace
