#include "core/variant_sort.h"

#include <algorithm>
#include <utility>

namespace trace {

namespace {

using Idea = std::optional<Misconception>;

// One run: the values, the calls so far, and the idea every call follows.
class Runner {
public:
    // A run that records its calls and steps, or, where budget is given,
    // one that counts them alone and stops past budget comparisons.
    Runner(const std::vector<int>& input, Idea idea, std::optional<long long> budget = {})
        : idea_(idea), budget_(budget) {
        run_.values = input;
    }

    VariantRun finish() && {
        if (!run_.values.empty()) {
            sortRange(0, static_cast<int>(run_.values.size()) - 1, 0, 0);
        }
        return std::move(run_);
    }

private:
    // quickSort's loop on [low, high]: partition, then the part taken first
    // by recursion and the other by the loop; the library takes the smaller
    // first (the right one on a tie), so that the stack stays logarithmic.
    void sortRange(int low, int high, int depth, int frame) {
        while (low < high && !stuck()) {
            if (static_cast<int>(run_.calls.size()) >= variantCallLimit(run_.values.size())) {
                goWrong("it never ends: after " + std::to_string(run_.calls.size()) +
                        " partition calls it is still at partition(" + std::to_string(low) + ", " +
                        std::to_string(high) + ")");
                return;
            }
            const int at = partitionCall(low, high, depth, frame);
            if (stuck()) {
                return;
            }
            const bool holds = idea_ == Misconception::rangeHoldsPivot;
            const std::pair left{low, holds ? at : at - 1};
            const std::pair right{holds ? at : at + 1, high};
            const int leftSize = left.second - left.first;
            const int rightSize = right.second - right.first;
            const bool leftFirst =
                leftSize < rightSize || idea_ == Misconception::leftPartFirst ||
                (leftSize == rightSize && idea_ == Misconception::leftFirstOnTie);
            const auto [first, later] = leftFirst ? std::pair{left, right} : std::pair{right, left};
            sortRange(first.first, first.second, depth + 1, frame + 1);
            low = later.first;
            high = later.second;
            ++depth;
        }
    }

    // One partition call on [low, high], recorded; returns where its pivot
    // went.
    int partitionCall(int low, int high, int depth, int frame) {
        counted_ = Call{};
        call_ = budget_ ? &counted_ : &run_.calls.emplace_back();
        call_->low = low;
        call_->high = high;
        call_->depth = depth;
        call_->frame = frame;
        run_.greatestDepth = std::max(run_.greatestDepth, depth);
        if (idea_ == Misconception::firstValuePivot) {
            // The first value taken as the pivot, moved where the scan keeps it.
            exchange(low, high);
            step(StepKind::exchange, low, high);
        }
        call_->pivot = value(high);
        const int at = idea_ == Misconception::oneIndexScan ? oneIndexScan(low, high)
                                                            : twoIndexScan(low, high);
        if (!stuck()) {
            call_->index = at;
            checkPartition(low, high, at);
        }
        return at;
    }

    // The library's scan, with the idea's one change to it.
    int twoIndexScan(int low, int high) {
        int i = low;
        int j = high;
        while (i < j && !stuck()) {
            while (iPasses(i) && i < j) {
                ++i;
                step(StepKind::iPasses, i, j);
            }
            step(StepKind::iStops, i, j);
            j = jRun(low, high, i, j);
            if (stuck()) {
                return i;
            }
            step(StepKind::jStops, i, j);
            if (i < j) {
                exchange(i, j);
                step(StepKind::exchange, i, j);
            } else if (i == j && idea_ == Misconception::exchangeAfterMeeting) {
                exchangeBelow(low, i);
                j = std::min(j, i - 1);
            }
        }
        if (stuck()) {
            return i;
        }
        step(StepKind::meet, i, j);
        const int at = idea_ == Misconception::placeCountsEqual ? placeCountingEqual(low, high) : i;
        exchange(at, high);
        step(StepKind::pivot, at, at);
        return at;
    }

    // j's run down from j, with i where it stopped: to the first value less
    // than the pivot, or to i; returns where j stops.
    int jRun(int low, int high, int i, int j) {
        if (idea_ != Misconception::jPassesI) {
            while (jPasses(j, high) && i < j) {
                --j;
                step(StepKind::jPasses, i, j);
            }
            return j;
        }
        // No i < j: j runs on to a smaller value, or out of the range.
        while (j >= low && jPasses(j, high)) {
            --j;
            if (j >= low) {
                step(StepKind::jPasses, i, j);
            }
        }
        if (j < low) {
            goWrong("j runs past low, out of partition(" + std::to_string(low) + ", " +
                    std::to_string(high) + ")'s range");
        }
        return j;
    }

    // Where i and j meet, the next smaller value below them is exchanged
    // with the value there, as the idea has it.
    void exchangeBelow(int low, int at) {
        for (int k = at - 1; k >= low; --k) {
            if (lessThanPivot(k)) {
                exchange(k, at);
                step(StepKind::exchange, k, at);
                return;
            }
        }
    }

    // The pivot's place as the values of the range not greater than it.
    int placeCountingEqual(int low, int high) {
        const auto first = run_.values.begin() + low;
        const int pivotValue = value(high);
        return low +
               static_cast<int>(std::count_if(first, run_.values.begin() + high,
                                              [pivotValue](int v) { return v <= pivotValue; }));
    }

    // The other textbook partition: one index j runs over the range, and
    // each value less than the pivot is moved forward to i.
    int oneIndexScan(int low, int high) {
        int i = low;
        for (int j = low; j < high; ++j) {
            if (!lessThanPivot(j)) {
                step(StepKind::jPasses, i, j);
                continue;
            }
            step(StepKind::jStops, i, j);
            if (i != j) {
                exchange(i, j);
                step(StepKind::exchange, i, j);
            }
            ++i;
            step(StepKind::iPasses, i, j);
        }
        step(StepKind::meet, i, high);
        exchange(i, high);
        step(StepKind::pivot, i, i);
        return i;
    }

    bool iPasses(int i) {
        compared();
        return iPassesValue(idea_, value(i), call_->pivot);
    }

    bool jPasses(int j, int high) {
        compared();
        return jPassesValue(idea_, j == high, value(j), call_->pivot);
    }

    bool lessThanPivot(int k) {
        compared();
        return value(k) < call_->pivot;
    }

    // Counts one comparison; past the budget, the run stops.
    void compared() {
        ++call_->comparisons;
        ++run_.comparisons;
        if (budget_ && run_.comparisons > *budget_ && !stuck()) {
            goWrong("past the budget of " + std::to_string(*budget_) + " comparisons");
        }
    }

    int value(int k) const { return run_.values[static_cast<std::size_t>(k)]; }

    void exchange(int a, int b) {
        std::swap(run_.values[static_cast<std::size_t>(a)],
                  run_.values[static_cast<std::size_t>(b)]);
        call_->exchanges.emplace_back(a, b);
        ++run_.exchanges;
    }

    // Records a step; a call that takes more steps than any scan of its
    // range could goes round for ever, and the run goes wrong there.
    void step(StepKind kind, int i, int j) {
        if (budget_) {
            return;
        }
        call_->steps.push_back({kind, i, j});
        const std::size_t size = static_cast<std::size_t>(call_->high - call_->low) + 1;
        if (run_.fault.empty() && call_->steps.size() > 4 * size * size + 8) {
            goWrong("it never ends: partition(" + std::to_string(call_->low) + ", " +
                    std::to_string(call_->high) + ") goes round and round, at i " +
                    std::to_string(i) + " and j " + std::to_string(j));
        }
    }

    bool stuck() const { return !run_.fault.empty(); }

    // Whether [low, high] is a partition around the value at at: none left
    // of it greater, none right of it less; else the run goes wrong here.
    void checkPartition(int low, int high, int at) {
        const int pivotValue = value(at);
        for (int k = low; k <= high; ++k) {
            if ((k < at && value(k) > pivotValue) || (k > at && value(k) < pivotValue)) {
                goWrong("partition(" + std::to_string(low) + ", " + std::to_string(high) +
                        ") leaves " + std::to_string(value(k)) + " at " + std::to_string(k) + " " +
                        (k < at ? "left" : "right") + " of " + std::to_string(pivotValue) + " at " +
                        std::to_string(at) + ", which is no partition");
                return;
            }
        }
    }

    void goWrong(std::string fault) {
        run_.fault = std::move(fault);
        run_.faultCall = static_cast<int>(run_.calls.size()) - 1;
    }

    Idea idea_;
    std::optional<long long> budget_;
    VariantRun run_;
    Call counted_;  // the call under way where calls are counted, not kept
    Call* call_ = nullptr;
};

}  // namespace

VariantRun runVariant(const std::vector<int>& input, std::optional<Misconception> idea) {
    return Runner(input, idea).finish();
}

std::optional<long long> variantComparisons(const std::vector<int>& values, Misconception idea,
                                            long long budget) {
    const VariantRun run = Runner(values, idea, budget).finish();
    return run.fault.empty() ? std::optional<long long>(run.comparisons) : std::nullopt;
}

}  // namespace trace
