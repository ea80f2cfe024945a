/*
 * Turns a trace into one looping, animated SVG. StepMaker replays the recorded calls on an order
 * of input indices and keeps a snapshot for every step; Clock turns step numbers into fractions of
 * the loop. Picture draws in layers, mapping the snapshots to one attribute value a step, writing
 * the first as the plain attribute and the changes as a discrete animation. All animations share
 * one duration, which keeps the layers in step. The replay has to finish before the clock is made
 * or the finished cells are asked for.
 */
#include "output/svg_output.h"

#include "picture_colours.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace trace {

namespace {

namespace colours = pictureColours;

// What one step shows: which input value stands at each index, the call's
// range, i, j and the pivot (none before the first call and once sorted),
// and its sentence.
struct StepShown {
    std::vector<int> order;  // order[k]: the index in the input of the value now at k
    bool marked = false;
    int low = 0;
    int high = 0;
    int i = -1;  // -1 where the step shows no scan
    int j = -1;
    // Read only while marked is true; otherwise it may hold a stale index.
    int pivotAt = 0;
    std::string says;
};

// Milliseconds each step is shown, and the sorted values at the end.
constexpr int stepMs = 900;
constexpr int holdMs = 3000;

// Sizes, in the picture's pixels.
constexpr int margin = 12;
// Heights within a row, measured for the first one; yOf adds the shift for later rows. Only
// sayLine belongs to the picture as a whole and goes below the last row.
constexpr int barTop = 36;
constexpr int barBottom = 100;
constexpr int valueLine = 116;
constexpr int indexLine = 131;
constexpr int markLine = 148;
constexpr int sayLine = 174;
constexpr int height = 188;
constexpr int leastWidth = 600;
// The widest a picture grows, about a README's width: more values go on
// further rows, each this far below the one before.
constexpr int widestPicture = 900;
// A cell spans 32 to 135 and the marks sit at 148, so the next row's cell, from 164, clears them.
constexpr int rowStep = 132;

std::string number(int value) { return std::to_string(value); }

std::string named(const Call& call) {
    return "partition(" + number(call.low) + ", " + number(call.high) + ")";
}

// The steps of trace in order: the input, each step (or each call), the
// sorted values.
class StepMaker {
public:
    explicit StepMaker(const Trace& trace) : trace_(trace) {
        // Starts as the identity. Following input indices instead of values keeps equal values
        // apart, so that each bar has one path through the steps.
        for (std::size_t k = 0; k < trace.input.size(); ++k) {
            now_.order.push_back(static_cast<int>(k));
        }
        // The largest size_t stands for "not placed yet": any real step is smaller, so std::min
        // replaces it.
        doneFrom_.assign(trace.input.size(), static_cast<std::size_t>(-1));
        now_.says = trace.calls.empty()
                        ? "There is nothing to partition: one value is sorted as it stands, and "
                          "quickSort makes no partition call."
                        : "quickSort(0, " + number(static_cast<int>(trace.input.size()) - 1) +
                              ") on " + number(static_cast<int>(trace.input.size())) + " values";
        // Step 0 is the untouched input. It also means steps_ is never empty, which the calls of
        // front() and the clock rely on.
        steps_.push_back(now_);
    }

    // To be run once, since it advances now_ and appends to steps_; a second run would replay the
    // exchanges on values already sorted. What it returns is a copy, and steps_ stays for doneFrom
    // to measure.
    std::vector<StepShown> steps() {
        for (const Call& call : trace_.calls) {
            if (trace_.detail == Detail::steps) {
                addSteps(call);
            } else {
                addCall(call);
            }
        }
        // Clears the range, pivot and scan marks, which would otherwise carry over from the last
        // call.
        now_.marked = false;
        now_.i = now_.j = -1;
        now_.says = "Sorted: every value is in its final place.";
        steps_.push_back(now_);
        return steps_;
    }

    // For each index, the first step from which it holds its final value:
    // the step where its call places the pivot, for the pivot's index and a
    // part of one value beside it; the sorted step for the rest.
    std::vector<std::size_t> doneFrom() const {
        // Valid after steps() only, when the last entry is the sorted step. With 10 steps, an
        // index never placed by a call gets 9.
        std::vector<std::size_t> done = doneFrom_;
        for (std::size_t& f : done) {
            f = std::min(f, steps_.size() - 1);
        }
        return done;
    }

private:
    int valueAt(int k) const { return trace_.input[now_.order[k]]; }

    void exchange(int a, int b) { std::swap(now_.order[a], now_.order[b]); }

    // Snapshots now_ by copy and leaves it as it is, so the order and the marks carry into the
    // next step unless changed.
    void add(std::string says) {
        now_.says = std::move(says);
        steps_.push_back(now_);
    }

    // Call it after add, so that the last step is the one showing the pivot land. A part of one
    // value gets no call of its own and is final at the same moment: for low 2, high 6 and index
    // 3, index 2 is done too, while 4 to 6 wait for a later call. An index equal to low or high
    // leaves no part on that side.
    void placed(const Call& call) {
        const std::size_t now = steps_.size() - 1;
        const auto finalAt = [&](int k) { doneFrom_[k] = std::min(doneFrom_[k], now); };
        finalAt(call.index);
        if (call.index - 1 == call.low) {
            finalAt(call.low);
        }
        if (call.index + 1 == call.high) {
            finalAt(call.high);
        }
    }

    void mark(const Call& call, int i, int j, int pivotAt) {
        now_.marked = true;
        now_.low = call.low;
        now_.high = call.high;
        now_.i = i;
        now_.j = j;
        now_.pivotAt = pivotAt;
    }

    void addCall(const Call& call) {
        // All of the call's exchanges happen before its single snapshot, so the bars jump straight
        // to the partitioned order.
        for (const auto& [a, b] : call.exchanges) {
            exchange(a, b);
        }
        mark(call, -1, -1, call.index);
        add(named(call) + ": the pivot " + number(call.pivot) + " lands at index " +
            number(call.index));
        placed(call);
    }

    void addSteps(const Call& call) {
        const std::string pivot = number(call.pivot);
        // j starts on the pivot, which stays at high, and outlined there, until the last exchange
        // of the call.
        mark(call, call.low, call.high, call.high);
        add(named(call) + ": the pivot is " + pivot + "; i starts at " + number(call.low) +
            ", j at " + number(call.high));
        for (const Step& step : call.steps) {
            // When the two indices are equal, the scan ended because they met and not on a
            // comparison, so the sentence names no value.
            const bool met = step.i == step.j;
            mark(call, step.i, step.j, call.high);
            switch (step.kind) {
                case StepKind::iPasses:
                    // The recorded i is the one after the move, so the value passed is one to its
                    // left; for j it is one to its right.
                    add("i passes " + number(valueAt(step.i - 1)) + ": less than the pivot " +
                        pivot);
                    break;
                case StepKind::iStops:
                    add(met ? "i stops where j is"
                            : "i stops on " + number(valueAt(step.i)) +
                                  ": not less than the pivot " + pivot);
                    break;
                case StepKind::jPasses:
                    // With high at 7, j's first move takes it to 6, and what it passed at 7 is the
                    // pivot, not a value to compare.
                    add(step.j + 1 == call.high ? "j passes the pivot " + pivot + " itself"
                                                : "j passes " + number(valueAt(step.j + 1)) +
                                                      ": not less than the pivot " + pivot);
                    break;
                case StepKind::jStops:
                    add(met ? "j stops where i is"
                            : "j stops on " + number(valueAt(step.j)) + ": less than the pivot " +
                                  pivot);
                    break;
                case StepKind::exchange:
                    // Exchanged before the snapshot, so the picture shows the result. The sentence
                    // therefore reads j first: with 9 at i and 2 at j beforehand, it says
                    // "exchange 9 and 2".
                    exchange(step.i, step.j);
                    add("exchange " + number(valueAt(step.j)) + " and " + number(valueAt(step.i)));
                    break;
                case StepKind::meet:
                    add("i and j meet at " + number(step.i));
                    break;
                case StepKind::pivot:
                    // Brings the pivot from high to where the scans met, then marks again so that
                    // the outline moves with it. placed has to come last, as it reads the number
                    // of the step just added.
                    exchange(step.i, call.high);
                    mark(call, step.i, step.j, call.index);
                    add("the pivot " + pivot + " lands at index " + number(call.index));
                    placed(call);
                    break;
            }
        }
    }

    // A reference, so the trace must outlive this object.
    const Trace& trace_;
    StepShown now_;
    std::vector<StepShown> steps_;
    std::vector<std::size_t> doneFrom_;
};

// The times of the steps as fractions of the whole loop, for keyTimes.
class Clock {
public:
    // Each step but the last takes stepMs, the last holdMs: 11 steps make 10 * 900 + 3000 = 12000.
    // At least one step is needed, as steps - 1 is unsigned and would wrap.
    explicit Clock(std::size_t steps)
        : total_(static_cast<long long>(steps - 1) * stepMs + holdMs) {}

    std::string duration() const { return std::to_string(total_) + "ms"; }

    std::string keyTime(std::size_t step) const {
        char text[16];
        // Step 5 of those 11 starts at 4500 / 12000, written 0.37500. Step 0 gives 0, where a
        // keyTimes list has to begin, and the last step stays below 1, leaving its value on show
        // until the loop restarts.
        std::snprintf(text, sizeof text, "%.5f",
                      static_cast<double>(step) * stepMs / static_cast<double>(total_));
        return text;
    }

    // An animation of attribute through valueAt (one value a step), naming
    // only the steps where the value changes; "" where it never does.
    std::string discrete(const char* element, const std::string& attribute,
                         const std::vector<std::string>& valueAt) const {
        // For visible, visible, hidden over three steps (4800 ms in all), the times become
        // 0.00000;0.37500 and the values visible;hidden. Both lists need the same number of
        // entries, hence the shared loop.
        std::string times;
        std::string values;
        for (std::size_t f = 0; f < valueAt.size(); ++f) {
            if (f > 0 && valueAt[f] == valueAt[f - 1]) {
                continue;
            }
            if (f > 0) {
                times += ';';
                values += ';';
            }
            times += keyTime(f);
            values += valueAt[f];
        }
        // No separator means one entry: the value never changes, and the plain attribute already
        // shows it.
        if (times.find(';') == std::string::npos) {
            return "";
        }
        // Made a std::string so that == below compares the text and not two pointers.
        const std::string name = element;
        const char* const type = name == "animateTransform" ? " type=\"translate\"" : "";
        return "<" + name + " attributeName=\"" + attribute + "\"" + type +
               " calcMode=\"discrete\" dur=\"" + duration() +
               "\" repeatCount=\"indefinite\" keyTimes=\"" + times + "\" values=\"" + values +
               "\"/>";
    }

private:
    long long total_;
};

// The same attribute for every step, made by valueOf(step, its index).
template <typename Of>
std::vector<std::string> perStep(const std::vector<StepShown>& steps, Of valueOf) {
    std::vector<std::string> values;
    values.reserve(steps.size());
    for (std::size_t f = 0; f < steps.size(); ++f) {
        values.push_back(valueOf(steps[f], f));
    }
    return values;
}

// These three are passed as function pointers to visibleWhere and scanMark. A result of -1 hides
// the mark, so an unmarked step has to give it whatever pivotAt holds.
int pivotIndex(const StepShown& step) { return step.marked ? step.pivotAt : -1; }
int iIndex(const StepShown& step) { return step.i; }
int jIndex(const StepShown& step) { return step.j; }

// The picture of one trace, drawn a layer at a time: the cells, the marks,
// the values and the sentences, each animated through the steps.
class Picture {
public:
    // Members are initialized in the order they are declared, and this list depends on it: maker_
    // first, then its steps, then the clock that counts them.
    explicit Picture(const Trace& trace)
        : trace_(trace), maker_(trace), steps_(maker_.steps()), clock_(steps_.size()) {
        const std::vector<int>& input = trace.input;
        std::size_t widest = 1;
        for (const int value : input) {
            widest = std::max(widest, number(value).size());
        }
        // Allows 8 pixels a character and 10 to spare: three characters need 34 and get the least,
        // 36; four get 42.
        cell_ = std::max(36, static_cast<int>(widest) * 8 + 10);
        const int n = static_cast<int>(input.size());
        // As few rows as fit the widest picture, the values spread evenly
        // over them.
        const int fit = std::max(1, (widestPicture - 2 * margin) / cell_);
        // Both divisions round up. With cells of 36, 24 fit, so 50 values take 3 rows of 17
        // columns and a width of 24 + 612 = 636. The lower bound of 1 keeps an empty input from
        // making xOf and yOf divide by zero.
        rows_ = std::max(1, (n + fit - 1) / fit);
        columns_ = std::max(1, (n + rows_ - 1) / rows_);
        width_ = std::max(leastWidth, 2 * margin + columns_ * cell_);
        left_ = (width_ - columns_ * cell_) / 2;
        // On an empty input min_element returns the end iterator, which must not be dereferenced.
        if (n > 0) {
            lowest_ = *std::min_element(input.begin(), input.end());
            highest_ = *std::max_element(input.begin(), input.end());
        }
    }

    std::string svg() const {
        // Digits, minus signs and spaces only, so the title needs no escaping.
        std::string listed;
        for (const int value : trace_.input) {
            listed += listed.empty() ? "" : " ";
            listed += number(value);
        }
        const int tall = height + (rows_ - 1) * rowStep;
        std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                          number(width_) + " " + number(tall) + "\" width=\"" + number(width_) +
                          "\" height=\"" + number(tall) +
                          "\" font-family=\"sans-serif\" font-size=\"13\">\n";
        svg += "<title>quicksort of " + listed + "</title>\n";
        svg +=
            "<desc>Each step of the library's quickSort on these values, then the sorted "
            "values, over and over.</desc>\n";
        svg +=
            "<rect width=\"100%\" height=\"100%\" fill=\"" + std::string(colours::paper) + "\"/>\n";
        svg += "<text x=\"" + number(margin) +
               "\" y=\"20\" font-weight=\"bold\">quicksort, step by step</text>\n";
        // SVG paints in document order: the cells go first as the background, and the outline,
        // marks and bars then lie over them. The shifts of -6 and 6 set i and j 12 pixels apart
        // when they share an index.
        svg += cells() + pivotOutline() + scanMark("i", colours::i, iIndex, -6) +
               scanMark("j", colours::j, jIndex, 6) + values() + sentences();
        return svg + "</svg>\n";
    }

private:
    // Where index k's cell stands: its row's left edge, and how far its row
    // is below the first.
    int xOf(int k) const { return left_ + (k % columns_) * cell_; }
    // With 17 columns, index 20 stands in column 3 of row 1, 132 pixels below the first row.
    int yOf(int k) const { return (k / columns_) * rowStep; }

    std::vector<std::string> visibleWhere(int (*indexOf)(const StepShown&)) const {
        return perStep(steps_, [indexOf](const StepShown& step, std::size_t) {
            return std::string(indexOf(step) >= 0 ? "visible" : "hidden");
        });
    }

    // Each index's cell, outside the call's range, in it or done, and its
    // index below.
    std::string cells() const {
        const std::vector<std::size_t> done = maker_.doneFrom();
        std::string svg;
        for (int k = 0; k < static_cast<int>(trace_.input.size()); ++k) {
            // Done is tested before the range, so a pivot's cell changes colour in the very step
            // it lands, while its call's range is still marked.
            const auto fill = perStep(steps_, [&](const StepShown& step, std::size_t f) {
                if (done[k] <= f) {
                    return std::string(colours::done);
                }
                const bool inRange = step.marked && k >= step.low && k <= step.high;
                return std::string(inRange ? colours::range : colours::outside);
            });
            // One pixel in on each side, which leaves a gap of two between neighbours.
            svg += "<rect class=\"cell\" x=\"" + number(xOf(k) + 1) + "\" y=\"" +
                   number(yOf(k) + barTop - 4) + "\" width=\"" + number(cell_ - 2) +
                   "\" height=\"" + number(indexLine - barTop + 8) + "\" rx=\"3\" fill=\"" +
                   fill.front() + "\">" + clock_.discrete("animate", "fill", fill) + "</rect>\n";
            svg += "<text x=\"" + number(xOf(k) + cell_ / 2) + "\" y=\"" +
                   number(yOf(k) + indexLine) +
                   "\" text-anchor=\"middle\" font-size=\"11\" fill=\"" +
                   std::string(colours::quiet) + "\">" + number(k) + "</text>\n";
        }
        return svg;
    }

    std::string pivotOutline() const {
        // A hidden outline still needs valid coordinates, so -1 is drawn at index 0, where it is
        // not seen.
        const auto x = perStep(steps_, [this](const StepShown& step, std::size_t) {
            return number(xOf(std::max(pivotIndex(step), 0)));
        });
        const auto y = perStep(steps_, [this](const StepShown& step, std::size_t) {
            return number(yOf(std::max(pivotIndex(step), 0)) + barTop - 6);
        });
        const auto visibility = visibleWhere(pivotIndex);
        return "<rect class=\"pivot\" x=\"" + x.front() + "\" y=\"" + y.front() + "\" width=\"" +
               number(cell_) + "\" height=\"" + number(valueLine - barTop + 12) +
               "\" rx=\"4\" fill=\"none\" stroke=\"" + colours::pivot +
               "\" stroke-width=\"3\" visibility=\"" + visibility.front() + "\">" +
               clock_.discrete("animate", "x", x) + clock_.discrete("animate", "y", y) +
               clock_.discrete("animate", "visibility", visibility) + "</rect>\n";
    }

    // i or j below the value it is on, shifted so that both show on one.
    std::string scanMark(const char* name, const char* colour, int (*indexOf)(const StepShown&),
                         int shift) const {
        const auto x = perStep(steps_, [&](const StepShown& step, std::size_t) {
            return number(xOf(std::max(indexOf(step), 0)) + cell_ / 2 + shift);
        });
        const auto y = perStep(steps_, [&](const StepShown& step, std::size_t) {
            return number(yOf(std::max(indexOf(step), 0)) + markLine);
        });
        const auto visibility = visibleWhere(indexOf);
        return "<text class=\"" + std::string(name) + "\" x=\"" + x.front() + "\" y=\"" +
               y.front() + "\" text-anchor=\"middle\" font-weight=\"bold\" fill=\"" + colour +
               "\" visibility=\"" + visibility.front() + "\">" + name +
               clock_.discrete("animate", "x", x) + clock_.discrete("animate", "y", y) +
               clock_.discrete("animate", "visibility", visibility) + "</text>\n";
    }

    // Each value, as a bar with its number, moving with every exchange.
    std::string values() const {
        std::string svg;
        for (int e = 0; e < static_cast<int>(trace_.input.size()); ++e) {
            // e names a value by its place in the input, and each order is a permutation of those
            // places, so the search always finds it. It is linear and runs for every value at
            // every step.
            const auto at = perStep(steps_, [&](const StepShown& step, std::size_t) {
                const auto k =
                    std::find(step.order.begin(), step.order.end(), e) - step.order.begin();
                return number(xOf(static_cast<int>(k))) + " " + number(yOf(static_cast<int>(k)));
            });
            const int value = trace_.input[e];
            // In double: the span of two ints can pass INT_MAX.
            const double share = highest_ == lowest_
                                     ? 1.0
                                     : (static_cast<double>(value) - lowest_) /
                                           (static_cast<double>(highest_) - lowest_);
            // Even the lowest value keeps a visible bar: of 64 pixels it gets 9, a value halfway
            // up 36 and the highest all 64. Where all values are equal, share is 1 and every bar
            // is full.
            const int bar = static_cast<int>((0.15 + 0.85 * share) * (barBottom - barTop));
            // The bar and its number are placed relative to the cell's corner, so one animated
            // translate on the group moves both.
            svg += "<g class=\"value\" transform=\"translate(" + at.front() + ")\">" +
                   clock_.discrete("animateTransform", "transform", at) + "<rect x=\"" +
                   number(cell_ / 2 - 9) + "\" y=\"" + number(barBottom - bar) +
                   "\" width=\"18\" height=\"" + number(bar) + "\" fill=\"" + colours::bar +
                   "\"/><text x=\"" + number(cell_ / 2) + "\" y=\"" + number(valueLine) +
                   "\" text-anchor=\"middle\">" + number(value) + "</text></g>\n";
        }
        return svg;
    }

    // One sentence a step, each shown in its own time.
    std::string sentences() const {
        std::string svg;
        for (std::size_t f = 0; f < steps_.size(); ++f) {
            // Sentence 2 of 5 steps yields hidden;visible;hidden. Only the first sentence starts
            // out visible, so a viewer that does not animate shows one line and not all of them on
            // top of each other.
            const auto visibility = perStep(steps_, [f](const StepShown&, std::size_t g) {
                return std::string(g == f ? "visible" : "hidden");
            });
            // says enters the markup as it is, so the sentences StepMaker writes must hold no < or
            // &; they spell out "less than" in words.
            svg += "<text class=\"says\" x=\"" + number(margin) + "\" y=\"" +
                   number(sayLine + (rows_ - 1) * rowStep) +
                   "\" font-weight=\"bold\" visibility=\"" + visibility.front() + "\">" +
                   steps_[f].says + clock_.discrete("animate", "visibility", visibility) +
                   "</text>\n";
        }
        return svg;
    }

    const Trace& trace_;
    // Keep maker_, steps_ and clock_ in this order: each is built from the one before.
    StepMaker maker_;
    std::vector<StepShown> steps_;
    Clock clock_;
    int cell_ = 0;
    int rows_ = 1;
    int columns_ = 1;
    int width_ = 0;
    int left_ = 0;
    int lowest_ = 0;
    int highest_ = 0;
};

}  // namespace

// The Picture is a temporary that lives until svg() has returned its string, so its reference to
// trace is not used after the call.
std::string svgOf(const Trace& trace) { return Picture(trace).svg(); }

}  // namespace trace
