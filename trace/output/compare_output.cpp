/*
 * Runs the library's quicksort and one that holds a misconception on the same values, finds the
 * first event where they differ, and writes the result as text, JSON or SVG. Each of the three
 * writers builds a Comparison, whose constructor does the shared work: runVariant makes the calls,
 * eventsOf replays them into sentences and arrays, and std::mismatch finds the parting. The
 * writers then only read it, so the three formats agree on where the runs part, the counts and the
 * fault.
 */
#include "output/compare_output.h"

#include "core/text.h"
#include "core/variant_sort.h"
#include "picture_colours.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace trace {

namespace {

// One event of a run as the page plays it: a call's start, or one of its
// steps; what it says, and the values after it.
struct Event {
    // Where this is true, step is only a default and its i and j mean nothing, so readers test
    // start before using them.
    bool start = false;
    Step step{};
    std::string says;
    // A full copy of the array for each event, so that two events can be compared, or one drawn,
    // without replaying the run. The memory used grows as events times values.
    std::vector<int> after;
};

// k must be an index into values, as nothing checks it here. For values 5 3 8 and k 1 it gives "3
// at 1".
std::string at(const std::vector<int>& values, int k) {
    return std::to_string(values[static_cast<std::size_t>(k)]) + " at " + std::to_string(k);
}

// What step of call says, on the values before it.
std::string stepWords(const Call& call, const Step& step, const std::vector<int>& values) {
    switch (step.kind) {
        case StepKind::iPasses:
            // The step holds i after it has moved on, so the value passed is one to its left: with
            // i at 3, the sentence names the value at 2.
            return "i passes " + at(values, step.i - 1);
        case StepKind::iStops:
            return "i stops on " + at(values, step.i);
        case StepKind::jPasses:
            // The mirror of i: j moves down, so the value it has just passed is one to its right.
            return "j passes " + at(values, step.j + 1);
        case StepKind::jStops:
            return step.i == step.j ? "j stops where i is, at " + std::to_string(step.j)
                                    : "j stops on " + at(values, step.j);
        case StepKind::exchange:
            // Names the two values as they stand before they change places, so this has to be
            // called before the swap is made.
            return "exchange " + at(values, step.i) + " and " + at(values, step.j);
        case StepKind::meet:
            return step.i == step.j ? "i and j meet at " + std::to_string(step.i)
                                    : "i at " + std::to_string(step.i) + " and j at " +
                                          std::to_string(step.j) + " have crossed";
        case StepKind::pivot:
            // The pivot still stands at call.high before this step, and step.i is the place it is
            // about to take.
            return "the pivot " + std::to_string(values[static_cast<std::size_t>(call.high)]) +
                   " goes to " + std::to_string(step.i);
    }
    // Each case above returns, so only a kind outside those named gets here.
    return "";
}

// The events of calls made on input, in order.
std::vector<Event> eventsOf(const std::vector<Call>& calls, std::vector<int> values) {
    // values was taken by copy and serves as the working array. It is carried from one call to the
    // next, because each call starts on what the earlier ones left.
    std::vector<Event> events;
    for (const Call& call : calls) {
        events.push_back(
            {true,
             {},
             "partition(" + std::to_string(call.low) + ", " + std::to_string(call.high) + ")",
             values});
        for (const Step& step : call.steps) {
            // The words come first, since stepWords reads the array as it was before the step; the
            // swap below then makes it the array after.
            std::string says = stepWords(call, step, values);
            // Only these two kinds move values. After any other step the event repeats the array
            // unchanged.
            if (step.kind == StepKind::exchange) {
                std::swap(values[static_cast<std::size_t>(step.i)],
                          values[static_cast<std::size_t>(step.j)]);
            } else if (step.kind == StepKind::pivot) {
                std::swap(values[static_cast<std::size_t>(step.i)],
                          values[static_cast<std::size_t>(call.high)]);
            }
            events.push_back({false, step, std::move(says), values});
        }
    }
    return events;
}

// The Step itself is not compared. Two events that read alike and leave the same values count as
// the same, so a change to the wording in stepWords can move the place where the runs part.
bool sameEvent(const Event& a, const Event& b) {
    return a.start == b.start && a.says == b.says && a.after == b.after;
}

// The counts of a run, and how it ends, as cells of the table.
std::vector<std::string> countsOf(const VariantRun& run) {
    // The order here must match the names in Comparison::counts, which pairs them by position.
    return {std::to_string(run.calls.size()), std::to_string(run.comparisons),
            std::to_string(run.exchanges), std::to_string(run.greatestDepth),
            run.fault.empty() ? "sorted" : "goes wrong"};
}

}  // namespace

namespace {

// The two runs on values, their events, and where they part.
struct Comparison {
    // Members are initialised in the order they are declared, not in that of the constructor's
    // list. The two runs must stay above ours and theirs, which are built from their calls.
    VariantRun scan;
    VariantRun wrong;
    std::vector<Event> ours;
    std::vector<Event> theirs;
    std::optional<std::size_t> parted;  // the first event that differs
    std::string title;
    std::string says;  // where they part, in a sentence

    Comparison(const std::vector<int>& values, Misconception idea)
        : scan(runVariant(values, std::nullopt)),
          wrong(runVariant(values, idea)),
          ours(eventsOf(scan.calls, values)),
          theirs(eventsOf(wrong.calls, values)),
          title("The library's quicksort, and a quicksort in which " +
                std::string(wordsOf(idea).idea) + ", on " + joined(numbers(values), " ") + ".") {
        // Given both ends, mismatch stops at the end of the shorter run. If the library has 9
        // events and the other has 12 that begin with the same 9, mine is at the end and parted is
        // 9.
        const auto [mine, other] =
            std::mismatch(ours.begin(), ours.end(), theirs.begin(), theirs.end(), sameEvent);
        // Both at their ends means the same length and the same events throughout. parted then
        // stays empty, which the writers take as never parting.
        if (mine == ours.end() && other == theirs.end()) {
            says = "They take the same steps on these values: none of them lets the idea show.";
            return;
        }
        parted = static_cast<std::size_t>(mine - ours.begin());
        // parted counts from 0 and the sentence from 1, so a parted of 9 is told as step 10. A
        // side with no event left there is given as "sorted".
        says = "They part at step " + std::to_string(*parted + 1) +
               ". The library: " + (mine == ours.end() ? "sorted" : mine->says) +
               ". The other: " + (other == theirs.end() ? "sorted" : other->says) + ".";
    }

    // Each count of the two, as rows: its name, the library's, the other's.
    std::vector<std::vector<std::string>> counts() const {
        // The three lists are indexed together by the length of names, so a count added to
        // countsOf needs its name here, and the other way round.
        const std::vector<std::string> mine = countsOf(scan);
        const std::vector<std::string> other = countsOf(wrong);
        const std::vector<std::string> names = {"partition calls", "comparisons", "exchanges",
                                                "greatest depth", "the end"};
        std::vector<std::vector<std::string>> rows;
        for (std::size_t k = 0; k < names.size(); ++k) {
            rows.push_back({names[k], mine[k], other[k]});
        }
        return rows;
    }

    std::string faultText() const {
        // faultCall counts from 0 and is printed from 1. The empty string tells the writers that
        // there is no fault to show.
        return wrong.fault.empty()
                   ? ""
                   : "The other goes wrong in call " + std::to_string(wrong.faultCall + 1) + ": " +
                         wrong.fault + ".";
    }
};

}  // namespace

std::string compareText(const std::vector<int>& values, Misconception idea) {
    const Comparison compared(values, idea);
    const std::vector<Event>& ours = compared.ours;
    const std::vector<Event>& theirs = compared.theirs;
    std::string text = compared.title + "\n" + compared.says + "\n";
    // Where the runs never part, the length stands in for the index. No row then equals parted, so
    // no mark is written, and the search for differing values below ends at once.
    const std::size_t parted = compared.parted.value_or(ours.size());
    // The steps side by side, up to a few past where they part.
    const std::size_t shown = std::min(std::max(ours.size(), theirs.size()), parted + 4);
    std::vector<std::vector<std::string>> rows;
    // With a longer run of 20 events and parted at 5, shown is 9: the rows are steps 1 to 9, of
    // which step 6 is the parting and three follow it. A run that has already ended leaves its
    // cell blank.
    for (std::size_t k = 0; k < shown; ++k) {
        rows.push_back({std::to_string(k + 1), k < ours.size() ? ours[k].says : "",
                        k < theirs.size() ? theirs[k].says : "",
                        k == parted ? "<- they part" : ""});
    }
    if (!rows.empty()) {
        text += "\n" + columnsText({"step", "library", "the other", ""}, rows, 4);
    }
    // The values, where they first differ.
    for (std::size_t k = parted; k < ours.size() && k < theirs.size(); ++k) {
        // Runs can part in what they say while their arrays are still equal, so the search goes on
        // from the parting. Nothing earlier needs a look, as events before it have equal arrays.
        if (ours[k].after != theirs[k].after) {
            text += "\nThe values first differ after step " + std::to_string(k + 1) +
                    ":\nlibrary    " + joined(numbers(ours[k].after), " ") + "\nthe other  " +
                    joined(numbers(theirs[k].after), " ") + "\n";
            break;
        }
    }
    text += "\n" + columnsText({"", "library", "the other"}, compared.counts(), 1);
    const std::string fault = compared.faultText();
    return fault.empty() ? text : text + fault + "\n";
}

std::string compareJson(const std::vector<int>& values, Misconception idea) {
    const Comparison compared(values, idea);
    // The parted written here counts from 0, unlike the step number inside says.
    std::string json =
        "{\"title\":" + jsonString(compared.title) + ",\"says\":" + jsonString(compared.says) +
        ",\"parted\":" + (compared.parted ? std::to_string(*compared.parted) : "null") +
        ",\"other\":[";
    for (std::size_t k = 0; k < compared.theirs.size(); ++k) {
        // Only the other's events are written out in full; of the library's run the JSON has the
        // counts and what says tells.
        const Event& event = compared.theirs[k];
        json.append(k == 0 ? "{" : ",{")
            .append("\"says\":")
            .append(jsonString(event.says))
            .append(",\"values\":[")
            .append(joined(numbers(event.after), ","))
            .append("],\"i\":")
            .append(std::to_string(event.start ? -1 : event.step.i))
            .append(",\"j\":")
            .append(std::to_string(event.start ? -1 : event.step.j))
            .append("}");
    }
    json += "],\"counts\":[";
    const std::vector<std::vector<std::string>> counts = compared.counts();
    // Each row holds exactly three cells, as counts builds them: the name, the library's figure,
    // the other's.
    for (std::size_t k = 0; k < counts.size(); ++k) {
        json.append(k == 0 ? "[" : ",[")
            .append(jsonString(counts[k][0]))
            .append(",")
            .append(jsonString(counts[k][1]))
            .append(",")
            .append(jsonString(counts[k][2]))
            .append("]");
    }
    return json + "],\"fault\":" + jsonString(compared.faultText()) + "}";
}

namespace {

// The picture's measures, in pixels: boxes of a row, and the lines.
constexpr int boxSize = 40;
// A box and its gap make a column 44 wide, the step by which runPicture places boxes.
constexpr int boxGap = 4;
constexpr int boxesPerRow = 16;
constexpr int margin = 16;
// Also the room left under each row of boxes, where the small index of each box is written.
constexpr int lineHeight = 22;

// The values of one run where the two part, a row of boxes at most
// boxesPerRow long, i and j outlined, its sentence below; returns the
// markup and moves top past it.
std::string runPicture(const std::string& label, const Event& event, int& top) {
    // The y of SVG text is its baseline, not its top edge, hence the offsets added to top here and
    // below.
    std::string svg = "<text x=\"" + std::to_string(margin) + "\" y=\"" + std::to_string(top + 16) +
                      "\" font-weight=\"bold\">" + xmlText(label) + "</text>\n";
    top += lineHeight;
    const auto count = static_cast<int>(event.after.size());
    for (int k = 0; k < count; ++k) {
        // Boxes wrap after boxesPerRow: k 17 is column 1 of row 1, so x is 16 + 44 = 60 and y is
        // 62 below top.
        const int x = margin + (k % boxesPerRow) * (boxSize + boxGap);
        const int y = top + (k / boxesPerRow) * (boxSize + lineHeight);
        // A call's start has no i and j; without this test its default Step could outline a box
        // that means nothing.
        const bool marked = !event.start && (k == event.step.i || k == event.step.j);
        // Where i and j are on the same box, i is tested first and its colour is the one shown.
        const char* stroke = !marked             ? pictureColours::quiet
                             : k == event.step.i ? pictureColours::i
                                                 : pictureColours::j;
        svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
               std::to_string(boxSize) + "\" height=\"" + std::to_string(boxSize) + "\" fill=\"" +
               pictureColours::outside + "\" stroke=\"" + stroke + "\" stroke-width=\"" +
               (marked ? "3" : "1") + "\"/>\n<text x=\"" + std::to_string(x + boxSize / 2) +
               "\" y=\"" + std::to_string(y + 25) + "\" text-anchor=\"middle\">" +
               std::to_string(event.after[static_cast<std::size_t>(k)]) + "</text>\n<text x=\"" +
               std::to_string(x + boxSize / 2) + "\" y=\"" + std::to_string(y + boxSize + 14) +
               "\" text-anchor=\"middle\" font-size=\"11\" fill=\"" + pictureColours::quiet +
               "\">" + std::to_string(k) + "</text>\n";
    }
    // Rounds up, so that a partly filled row takes its full height: 16 values make 1 row, 17 make
    // 2.
    const int rows = (count + boxesPerRow - 1) / boxesPerRow;
    top += rows * (boxSize + lineHeight);
    svg += "<text x=\"" + std::to_string(margin) + "\" y=\"" + std::to_string(top + 14) + "\">" +
           xmlText(event.says) + "</text>\n";
    top += lineHeight + 16;
    return svg;
}

}  // namespace

std::string compareSvg(const std::vector<int>& values, Misconception idea) {
    const Comparison compared(values, idea);
    // Where the two part, or the last step where they never do; an event
    // past one run's end is that run's last.
    const std::size_t at = compared.parted.value_or(compared.ours.size() - 1);
    // If the library's run has no events and the two never part, the subtraction above wraps round
    // to a huge index. That does no harm, because both lists are then empty and the placeholder is
    // returned before at is used. In other cases min keeps the index inside the shorter run.
    const auto eventAt = [at, &values](const std::vector<Event>& events) {
        return events.empty() ? Event{true, {}, "no call", values}
                              : events[std::min(at, events.size() - 1)];
    };
    // top is the height reached so far. Each piece is drawn at it and then moves it down, so the
    // order of the statements below is the order on the picture.
    int top = margin;
    std::string body = "<text x=\"" + std::to_string(margin) + "\" y=\"" +
                       std::to_string(top + 14) + "\" font-weight=\"bold\">" +
                       xmlText(compared.title) + "</text>\n<text x=\"" + std::to_string(margin) +
                       "\" y=\"" + std::to_string(top + 14 + lineHeight) + "\">" +
                       xmlText(compared.says) + "</text>\n";
    top += 2 * lineHeight + 8;
    // runPicture changes top through its reference, so the second call starts below the first
    // picture.
    body += runPicture("library", eventAt(compared.ours), top);
    body += runPicture("the other", eventAt(compared.theirs), top);
    for (const std::vector<std::string>& row : compared.counts()) {
        body += "<text x=\"" + std::to_string(margin) + "\" y=\"" + std::to_string(top) + "\">" +
                xmlText(row[0] + ": library " + row[1] + ", the other " + row[2]) + "</text>\n";
        top += lineHeight;
    }
    if (const std::string fault = compared.faultText(); !fault.empty()) {
        body += "<text x=\"" + std::to_string(margin) + "\" y=\"" + std::to_string(top) + "\">" +
                xmlText(fault) + "</text>\n";
        top += lineHeight;
    }
    // A full row needs 2 * 16 + 16 * 44 = 736, so with these measures the 900 decides; larger
    // boxes or more of them in a row would let the second term take over.
    const int width =
        std::max(900, 2 * margin + std::min(static_cast<int>(values.size()), boxesPerRow) *
                                       (boxSize + boxGap));
    // The frame is written last because its height is known only once the body has moved top to
    // its end. The background comes before body since SVG paints in document order, and would
    // otherwise cover the picture.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
           "\" height=\"" + std::to_string(top + margin) + "\" viewBox=\"0 0 " +
           std::to_string(width) + " " + std::to_string(top + margin) +
           "\" font-family=\"sans-serif\" font-size=\"15\">\n<title>" + xmlText(compared.title) +
           "</title>\n<desc>" + xmlText(compared.says) +
           "</desc>\n<rect width=\"100%\" height=\"100%\" fill=\"" + pictureColours::paper +
           "\"/>\n" + body + "</svg>\n";
}

}  // namespace trace
