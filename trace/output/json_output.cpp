/*
 * Turns a trace into JSON by appending to a text buffer that is handed to the sink whenever it has
 * grown large enough, so a long trace need not be held whole as text. writeJson sets the order:
 * the leading fields and the input, then the calls through writeCall, then the sorted values and
 * the summary. The builder checks no nesting, so its callers must balance the brackets and place
 * the commas themselves.
 */
#include "output/json_output.h"

#include <cstddef>
#include <string>
#include <vector>

namespace trace {

namespace {

// Writes a JSON text into a sink: numbers, arrays of them and fixed names,
// passed on in pieces of about spillSize bytes.
class Json {
public:
    explicit Json(const Sink& sink) : sink_(sink) {}

    // Appended without escaping, so text must already be valid JSON where it lands.
    Json& raw(const char* text) {
        text_ += text;
        return *this;
    }
    Json& number(long long value) {
        text_ += std::to_string(value);
        return *this;
    }
    Json& field(const char* name) {
        text_ += '"';
        text_ += name;
        text_ += "\":";
        return *this;
    }
    // The values 3, 1, 2 become [3,1,2], and an empty vector []. Nothing is spilled in here, so a
    // long array is buffered whole and a piece can far exceed spillSize.
    Json& numbers(const std::vector<int>& values) {
        text_ += '[';
        for (std::size_t k = 0; k < values.size(); ++k) {
            separate(k).number(values[k]);
        }
        text_ += ']';
        return *this;
    }
    // A comma before every item but the first.
    Json& separate(std::size_t item) {
        if (item > 0) {
            text_ += ',';
        }
        return *this;
    }
    // Passes the text made so far on, once there is enough of it.
    void spill() {
        if (text_.size() >= spillSize) {
            finish();
        }
    }
    // Passes on all the text made so far.
    void finish() {
        sink_(text_);
        text_.clear();
    }

private:
    // A threshold of 65536 bytes, tested only where spill is called, not an upper limit.
    static constexpr std::size_t spillSize = 1 << 16;
    // Held by reference, so the sink must outlive this object.
    const Sink& sink_;
    std::string text_;
};

void writeCall(Json& json, const Call& call, bool withSteps) {
    json.raw("{").field("low").number(call.low);
    json.raw(",").field("high").number(call.high);
    json.raw(",").field("depth").number(call.depth);
    json.raw(",").field("frame").number(call.frame);
    json.raw(",").field("pivot").number(call.pivot);
    json.raw(",").field("index").number(call.index);
    json.raw(",").field("comparisons").number(call.comparisons);
    json.raw(",").field("exchanges").raw("[");
    for (std::size_t k = 0; k < call.exchanges.size(); ++k) {
        // The pairs (2, 5) and (3, 4) come out as [[2,5],[3,4]].
        json.separate(k).raw("[").number(call.exchanges[k].first).raw(",");
        json.number(call.exchanges[k].second).raw("]");
    }
    const ClosedForm& form = call.closedForm;
    json.raw("],").field("closedForm").raw("{").field("count").number(form.count);
    json.raw(",").field("split").number(form.split);
    json.raw(",").field("leftMisplaced").numbers(form.leftMisplaced);
    json.raw(",").field("rightMisplaced").numbers(form.rightMisplaced).raw("}");
    // Without steps the key is left out altogether, not written as an empty array.
    if (withSteps) {
        json.raw(",").field("steps").raw("[");
        for (std::size_t k = 0; k < call.steps.size(); ++k) {
            const Step& step = call.steps[k];
            // A step is a bare array to keep it short, such as ["exchange",2,5].
            json.separate(k).raw("[\"").raw(stepName(step.kind)).raw("\",");
            json.number(step.i).raw(",").number(step.j).raw("]");
            // One call can hold many steps, so waiting until the call ends could let the buffer
            // grow far past the threshold.
            json.spill();
        }
        json.raw("]");
    }
    json.raw("}");
}

}  // namespace

const char* stepName(StepKind kind) {
    switch (kind) {
        case StepKind::iPasses:
            return "i-passes";
        case StepKind::iStops:
            return "i-stops";
        case StepKind::jPasses:
            return "j-passes";
        case StepKind::jStops:
            return "j-stops";
        case StepKind::exchange:
            return "exchange";
        case StepKind::meet:
            return "meet";
        case StepKind::pivot:
            return "pivot";
    }
    // Reached only if kind holds none of the values above.
    return "";
}

void writeJson(const Trace& trace, const Sink& sink) {
    const bool withSteps = trace.detail == Detail::steps;
    Json json(sink);
    json.raw("{").field("version").number(jsonVersion);
    json.raw(",").field("detail").raw(withSteps ? "\"steps\"" : "\"calls\"");
    json.raw(",").field("input").numbers(trace.input);
    // A trace without a seed has no such key, rather than a null.
    if (trace.seed) {
        json.raw(",").field("seed").number(*trace.seed);
    }
    json.raw(",\n").field("calls").raw("[\n");
    for (std::size_t k = 0; k < trace.calls.size(); ++k) {
        json.raw(k == 0 ? "" : ",\n");
        writeCall(json, trace.calls[k], withSteps);
        json.spill();
    }
    json.raw("\n],\n").field("sorted").numbers(trace.sorted);
    json.raw(",\n").field("summary").raw("{").field("calls").number(
        static_cast<long long>(trace.calls.size()));
    json.raw(",").field("comparisons").number(trace.comparisons);
    json.raw(",").field("exchanges").number(trace.exchanges);
    json.raw(",").field("greatestDepth").number(trace.greatestDepth);
    json.raw(",").field("greatestStack").number(trace.greatestStack).raw("}}\n");
    // No destructor flushes the buffer, so without this the tail still below the threshold would
    // be lost.
    json.finish();
}

std::string jsonOf(const Trace& trace) {
    return madeWhole([&trace](const Sink& sink) { writeJson(trace, sink); });
}

}  // namespace trace
