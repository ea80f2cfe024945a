#include "grading/result.h"

#include "core/input.h"
#include "core/trace.h"
#include "grading/json_input.h"
#include "output/measure_output.h"
#include "output/text_output.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>

namespace trace {

namespace {

// Predict's kinds of question, in the page's order.
constexpr std::array<std::string_view, 5> questionKinds = {"i-stop", "j-stop", "exchange", "pivot",
                                                           "range"};


// A record read off the file.
struct Record {
    std::string kind;  // Predict's kind, or Partition it yourself's move
    int call = 0;
    int step = 0;
    std::vector<int> answer;
    bool answered = false;  // not skipped
    bool right = false;
    long long milliseconds = 0;
};

std::optional<std::vector<int>> intsOf(const JsonValue* value) {
    if (value == nullptr || value->kind != JsonValue::Kind::array) {
        return std::nullopt;
    }
    std::vector<int> ints;
    for (const JsonValue& item : value->items) {
        if (!item.isInt()) {
            return std::nullopt;
        }
        ints.push_back(static_cast<int>(item.number));
    }
    return ints;
}

std::string stringOf(const JsonValue& object, std::string_view name) {
    const JsonValue* value = object.member(name);
    return value != nullptr && value->kind == JsonValue::Kind::string ? value->string : "";
}

std::vector<int> sorted(std::vector<int> indices) {
    std::sort(indices.begin(), indices.end());
    return indices;
}

// The parts one after another, separator between each two. (Appended,
// since g++ 12 warns wrongly of a short literal added to a string here.)
std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) {
            text += separator;
        }
        text += part;
    }
    return text;
}

std::vector<std::string> numbers(const std::vector<int>& values) {
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (const int value : values) {
        texts.push_back(std::to_string(value));
    }
    return texts;
}

std::string indicesText(const std::vector<int>& indices) {
    std::string text = "[";
    text += joined(numbers(indices), ", ");
    return text + "]";
}

// The record value holds, or nothing, with problem saying why it is not one.
std::optional<Record> recordOf(const JsonValue& value, bool predict, std::string& problem) {
    Record record;
    const JsonValue* kind = value.member(predict ? "kind" : "move");
    const JsonValue* right = value.member("right");
    const JsonValue* milliseconds = value.member("ms");
    if (value.kind != JsonValue::Kind::object || kind == nullptr ||
        kind->kind != JsonValue::Kind::string || right == nullptr ||
        right->kind != JsonValue::Kind::boolean || milliseconds == nullptr ||
        !milliseconds->isInt() || milliseconds->number < 0) {
        problem = predict ? "is not an object with kind, right and ms"
                          : "is not an object with move, right and ms";
        return std::nullopt;
    }
    record.kind = kind->string;
    record.right = right->boolean;
    record.milliseconds = static_cast<long long>(milliseconds->number);
    const JsonValue* answer = value.member("answer");
    record.answered = answer != nullptr && answer->kind != JsonValue::Kind::null;
    if (record.answered) {
        const std::optional<std::vector<int>> indices = intsOf(answer);
        if (!indices) {
            problem = "has an answer that is not a list of indices";
            return std::nullopt;
        }
        record.answer = *indices;
    } else if (!predict) {
        problem = "has no answer";
        return std::nullopt;
    }
    if (predict) {
        const JsonValue* call = value.member("call");
        const JsonValue* step = value.member("step");
        if (call == nullptr || !call->isInt() || step == nullptr || !step->isInt()) {
            problem = "has no call and step";
            return std::nullopt;
        }
        record.call = static_cast<int>(call->number);
        record.step = static_cast<int>(step->number);
    }
    return record;
}

// What the trace says the answer to a Predict question of record's kind is,
// asked in call before its step (-1 before its start); nothing where no
// such question can be asked there.
std::optional<std::vector<int>> truthOf(const Trace& trace, const Record& record) {
    if (record.call < 0 || record.call >= static_cast<int>(trace.calls.size())) {
        return std::nullopt;
    }
    const Call& call = trace.calls[static_cast<std::size_t>(record.call)];
    if (record.kind == "range") {
        return record.call > 0 && record.step == -1
                   ? std::optional{std::vector{call.low, call.high}}
                   : std::nullopt;
    }
    // A pivot is asked at a call's first step, or at the call where the page
    // shows calls whole; the scan's questions at a step of it.
    if (record.kind == "pivot") {
        return record.step >= -1 && record.step < static_cast<int>(call.steps.size())
                   ? std::optional{std::vector{call.index}}
                   : std::nullopt;
    }
    if (record.step < 0 || record.step >= static_cast<int>(call.steps.size())) {
        return std::nullopt;
    }
    const StepKind wanted = record.kind == "i-stop"   ? StepKind::iStops
                            : record.kind == "j-stop" ? StepKind::jStops
                                                      : StepKind::exchange;
    for (auto s = static_cast<std::size_t>(record.step); s < call.steps.size(); ++s) {
        const Step& step = call.steps[s];
        if (step.kind == wanted) {
            return wanted == StepKind::iStops   ? std::vector{step.i}
                   : wanted == StepKind::jStops ? std::vector{step.j}
                                                : std::vector{step.i, step.j};
        }
    }
    return std::nullopt;
}

// Predict's answers against the trace: each asked where the trace allows,
// each graded as the file says.
void gradePredict(const Trace& trace, const std::vector<Record>& records, Grade& grade) {
    grade.right.assign(questionKinds.size(), 0);
    grade.asked.assign(questionKinds.size(), 0);
    grade.skipped.assign(questionKinds.size(), 0);
    for (std::size_t r = 0; r < records.size(); ++r) {
        const Record& record = records[r];
        const std::string where = "record " + std::to_string(r + 1) + " ";
        const auto* const kind = std::find(questionKinds.begin(), questionKinds.end(), record.kind);
        const std::optional<std::vector<int>> truth = truthOf(trace, record);
        if (kind == questionKinds.end() || !truth) {
            grade.problem = where + "asks a question (" + record.kind + " in call " +
                            std::to_string(record.call) + " before step " +
                            std::to_string(record.step) + ") that the trace has no place for";
            return;
        }
        const auto k = static_cast<std::size_t>(kind - questionKinds.begin());
        if (!record.answered) {
            ++grade.skipped[k];
            continue;
        }
        const bool right = sorted(record.answer) == sorted(*truth);
        if (right != record.right) {
            grade.problem = where + "says " + indicesText(record.answer) + " is " +
                            (record.right ? "right" : "wrong") + ", but the trace's answer is " +
                            indicesText(*truth);
            return;
        }
        ++grade.asked[k];
        grade.right[k] += right ? 1 : 0;
    }
}

// Where Partition it yourself stands in the trace as its moves are
// replayed, as the page's checker moves on.
struct Replay {
    enum class Phase { exchange, pivot, range, sorted };
    Phase phase = Phase::exchange;
    std::size_t call = 0;
    std::size_t made = 0;  // of the call's exchanges, the pivot's not counted
};

// Whether the page asks for move now.
bool asked(const Replay& replay, const std::string& move) {
    using Phase = Replay::Phase;
    if (move == "exchange" || move == "place-pivot") {
        return replay.phase == Phase::exchange;
    }
    return (move == "pivot" && replay.phase == Phase::pivot) ||
           (move == "range" && replay.phase == Phase::range);
}

// Whether record's move is the trace's, where replay stands.
bool movesAsTheTrace(const Trace& trace, const Replay& replay, const Record& record) {
    const Call& call = trace.calls[replay.call];
    const std::size_t exchanges = call.exchanges.size() - 1;
    if (record.kind == "exchange") {
        return replay.made < exchanges && record.answer.size() == 2 &&
               sorted(record.answer) ==
                   sorted({call.exchanges[replay.made].first, call.exchanges[replay.made].second});
    }
    if (record.kind == "place-pivot") {
        return replay.made == exchanges;
    }
    if (record.kind == "pivot") {
        return record.answer == std::vector{call.index};
    }
    const Call& next = trace.calls[replay.call + 1];
    return sorted(record.answer) == std::vector{next.low, next.high};
}

// Moves replay on by the right move record makes.
void moveOn(const Trace& trace, Replay& replay, const Record& record, Grade& grade) {
    using Phase = Replay::Phase;
    if (record.kind == "exchange") {
        ++replay.made;
    } else if (record.kind == "place-pivot") {
        replay.phase = Phase::pivot;
    } else if (record.kind == "pivot") {
        ++grade.callsDone;
        replay.phase = replay.call + 1 < trace.calls.size() ? Phase::range : Phase::sorted;
    } else {
        replay = {Phase::exchange, replay.call + 1, 0};
    }
}

// Partition it yourself's moves replayed as the page's checker makes them:
// exchanges in the scan's order, the pivot's place, the next range; a wrong
// move is a mistake of its kind and moves nothing.
void gradePartition(const Trace& trace, const std::vector<Record>& records, Grade& grade) {
    Replay replay;
    if (trace.calls.empty()) {
        replay.phase = Replay::Phase::sorted;
    }
    grade.calls = static_cast<int>(trace.calls.size());
    for (std::size_t r = 0; r < records.size(); ++r) {
        const Record& record = records[r];
        const std::string where = "record " + std::to_string(r + 1) + " ";
        if (!asked(replay, record.kind)) {
            grade.problem =
                where + "makes the move " + record.kind + ", which the page does not ask for there";
            return;
        }
        const bool right = movesAsTheTrace(trace, replay, record);
        if (right != record.right) {
            grade.problem = where + "says its " + record.kind + " " + indicesText(record.answer) +
                            " is " + (record.right ? "right" : "wrong") +
                            ", but the trace makes it " + (right ? "right" : "wrong");
            return;
        }
        if (right) {
            moveOn(trace, replay, record, grade);
        } else {
            ++grade.mistakes[record.kind == "pivot" ? 1 : record.kind == "range" ? 2 : 0];
        }
    }
}

int sum(const std::vector<int>& counts) { return std::accumulate(counts.begin(), counts.end(), 0); }

// Why the file's summary is not what its records come to (the page's
// tally, or its calls done and mistakes), or "" where it is.
std::string summaryProblem(const JsonValue* summary, const Grade& grade) {
    const auto count = [](const JsonValue* object, std::string_view name) {
        const JsonValue* value = object == nullptr ? nullptr : object->member(name);
        return value != nullptr && value->isInt() ? static_cast<int>(value->number) : -1;
    };
    std::string said;
    bool agrees = false;
    if (grade.mode == "predict") {
        agrees = count(summary, "right") == sum(grade.right) &&
                 count(summary, "asked") == sum(grade.asked) &&
                 count(summary, "skipped") == sum(grade.skipped);
        said = "right " + std::to_string(sum(grade.right)) + ", asked " +
               std::to_string(sum(grade.asked)) + ", skipped " + std::to_string(sum(grade.skipped));
    } else {
        const JsonValue* mistakes = summary == nullptr ? nullptr : summary->member("mistakes");
        agrees = count(summary, "calls") == grade.callsDone &&
                 count(mistakes, "exchange") == grade.mistakes[0] &&
                 count(mistakes, "pivot") == grade.mistakes[1] &&
                 count(mistakes, "range") == grade.mistakes[2];
        said = "calls " + std::to_string(grade.callsDone) + ", mistakes " +
               std::to_string(grade.mistakes[0]) + ", " + std::to_string(grade.mistakes[1]) +
               " and " + std::to_string(grade.mistakes[2]);
    }
    return agrees ? "" : "its summary is not what its records come to (" + said + ")";
}

// The file's fields around its records, or the first that is wrong.
bool readHeader(const JsonValue& root, Grade& grade) {
    const JsonValue* version = root.member("version");
    if (root.kind != JsonValue::Kind::object ||
        stringOf(root, "kind") != "quicksort-trace result") {
        grade.problem = "not a quicksort-trace result";
        return false;
    }
    if (version == nullptr || !version->isInt() || version->number != resultVersion) {
        grade.problem = "a result of another version than " + std::to_string(resultVersion);
        return false;
    }
    grade.name = stringOf(root, "name");
    grade.title = stringOf(root, "title");
    grade.mode = stringOf(root, "mode");
    if (grade.mode != "predict" && grade.mode != "partition") {
        grade.problem = "its mode is neither predict nor partition";
        return false;
    }
    const std::optional<std::vector<int>> values = intsOf(root.member("values"));
    if (!values || values->empty() || values->size() > pageValueLimit) {
        grade.problem = "its values are not 1 to " + std::to_string(pageValueLimit) + " ints";
        return false;
    }
    grade.values = *values;
    return true;
}

// "45s", "1m 05s".
std::string durationText(long long milliseconds) {
    const long long seconds = (milliseconds + 500) / 1000;
    std::string text;
    if (seconds >= 60) {
        text.append(std::to_string(seconds / 60)).append("m ").append(seconds % 60 < 10 ? "0" : "");
    }
    return text.append(std::to_string(seconds >= 60 ? seconds % 60 : seconds)).append("s");
}

// "3 7 1 9 4", or the first eight and how many in all.
std::string valuesText(const std::vector<int>& values) {
    constexpr std::size_t shown = 8;
    const auto end = values.begin() + static_cast<std::ptrdiff_t>(std::min(shown, values.size()));
    std::string text = joined(numbers({values.begin(), end}), " ");
    if (values.size() > shown) {
        text.append(" ... (").append(std::to_string(values.size())).append(")");
    }
    return text;
}

std::string resultText(const Grade& grade) {
    std::string text;
    if (grade.mode == "predict") {
        std::vector<std::string> kinds;
        for (std::size_t k = 0; k < questionKinds.size(); ++k) {
            if (grade.asked[k] + grade.skipped[k] > 0) {
                kinds.push_back(
                    std::string(questionKinds[k]) + " " + std::to_string(grade.right[k]) + "/" +
                    std::to_string(grade.asked[k]) +
                    (grade.skipped[k] > 0 ? " (" + std::to_string(grade.skipped[k]) + " skipped)"
                                          : std::string()));
            }
        }
        text.append(std::to_string(sum(grade.right))).append(" of ");
        text.append(std::to_string(sum(grade.asked))).append(" right");
        if (const int skipped = sum(grade.skipped); skipped > 0) {
            text.append(", ").append(std::to_string(skipped)).append(" skipped");
        }
        return kinds.empty() ? text : text.append(": ").append(joined(kinds, ", "));
    }
    text.append(grade.callsDone == grade.calls ? "sorted, " : "not finished, ");
    text.append(std::to_string(grade.callsDone)).append(" of ").append(std::to_string(grade.calls));
    text.append(" calls; mistakes: exchanges ").append(std::to_string(grade.mistakes[0]));
    text.append(", pivot places ").append(std::to_string(grade.mistakes[1]));
    return text.append(", next ranges ").append(std::to_string(grade.mistakes[2]));
}

// A field as CSV holds it: quoted where it holds a comma, a quote or a line
// break, with each quote doubled.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    }
    return quoted + "\"";
}

}  // namespace

Grade gradeResult(std::string_view text) {
    Grade grade;
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        grade.problem = "empty";
        return grade;
    }
    std::string error;
    const std::optional<JsonValue> root = parseJson(text, error);
    if (!root) {
        grade.problem = "not JSON: " + error;
        return grade;
    }
    if (!readHeader(*root, grade)) {
        return grade;
    }
    const JsonValue* list = root->member("records");
    if (list == nullptr || list->kind != JsonValue::Kind::array) {
        grade.problem = "it has no records";
        return grade;
    }
    const bool predict = grade.mode == "predict";
    std::vector<Record> records;
    for (std::size_t r = 0; r < list->items.size(); ++r) {
        std::string problem;
        std::optional<Record> record = recordOf(list->items[r], predict, problem);
        if (!record) {
            grade.problem = "record " + std::to_string(r + 1) + " " + problem;
            return grade;
        }
        grade.milliseconds = std::max(grade.milliseconds, record->milliseconds);
        records.push_back(*record);
    }
    const Trace trace = traceSort(grade.values, Detail::steps);
    if (trace.status != Status::ok) {
        grade.problem = trace.status == Status::tooManySteps
                            ? describeStepBudget(grade.values.size())
                            : describeMismatch(trace);
        return grade;
    }
    if (predict) {
        gradePredict(trace, records, grade);
    } else {
        gradePartition(trace, records, grade);
    }
    if (grade.problem.empty()) {
        grade.problem = summaryProblem(root->member("summary"), grade);
    }
    return grade;
}

std::string gradesText(const std::vector<std::string>& files, const std::vector<Grade>& graded) {
    std::vector<std::vector<std::string>> lines;
    for (std::size_t k = 0; k < graded.size(); ++k) {
        const Grade& grade = graded[k];
        const bool ok = grade.problem.empty();
        lines.push_back({files[k], grade.name.empty() ? "-" : quoted(grade.name),
                         grade.mode.empty() ? "-" : grade.mode,
                         grade.values.empty() ? "-" : valuesText(grade.values),
                         ok ? resultText(grade) : "does not check out: " + grade.problem,
                         ok ? durationText(grade.milliseconds) : "-"});
    }
    return columnsText({"file", "name", "mode", "values", "result", "time"}, lines, 5);
}

std::string gradesCsv(const std::vector<std::string>& files, const std::vector<Grade>& graded) {
    std::string csv =
        "file,name,title,mode,values,right,asked,skipped,calls done,calls,exchange mistakes,"
        "pivot mistakes,range mistakes,seconds,problem\r\n";
    for (std::size_t k = 0; k < graded.size(); ++k) {
        const Grade& grade = graded[k];
        const bool predict = grade.mode == "predict" && grade.problem.empty();
        const bool partition = grade.mode == "partition" && grade.problem.empty();
        const auto count = [](bool shown, int value) { return shown ? std::to_string(value) : ""; };
        const std::string values = joined(numbers(grade.values), " ");
        const std::vector<std::string> fields = {
            files[k],
            grade.name,
            grade.title,
            grade.mode,
            values,
            count(predict, sum(grade.right)),
            count(predict, sum(grade.asked)),
            count(predict, sum(grade.skipped)),
            count(partition, grade.callsDone),
            count(partition, grade.calls),
            count(partition, grade.mistakes[0]),
            count(partition, grade.mistakes[1]),
            count(partition, grade.mistakes[2]),
            grade.problem.empty() ? fixedText(static_cast<double>(grade.milliseconds) / 1000, 1)
                                  : "",
            grade.problem};
        std::vector<std::string> cells;
        cells.reserve(fields.size());
        for (const std::string& field : fields) {
            cells.push_back(csvField(field));
        }
        csv.append(joined(cells, ",")).append("\r\n");
    }
    return csv;
}

}  // namespace trace
