/*
 * Turns the text of one saved result into a Grade by passing it through a fixed chain: JSON
 * parsing, header, records, a fresh trace of the values, replay, then the summary. The first stage
 * to fail ends the chain, and the Grade comes back holding what was filled in so far.
 */
#include "grading/result.h"

#include "core/trace.h"
#include "grading/json_input.h"
#include "grading/replay.h"
#include "grading/result_reader.h"

#include <algorithm>
#include <optional>

namespace trace {

Grade gradeResult(std::string_view text) {
    Grade grade;
    // A byte order mark, which some editors write, says nothing.
    if (text.starts_with("\xef\xbb\xbf")) {
        text.remove_prefix(3);
    }
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        grade.problem = "empty";
        return grade;
    }
    std::string error;
    const std::optional<JsonValue> root = parseJson(text, error);
    if (!root) {
        // parseJson also refuses a repeated member name, which is valid JSON, so the prefix of
        // error decides the wording.
        grade.problem =
            error.starts_with(nameTwice)
                ? "it gives " + error + ": JSON allows that, but a result names each member once"
                : "not JSON: " + error;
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
    const bool predict = grade.mode == Mode::predict;
    std::vector<Record> records;
    for (std::size_t r = 0; r < list->items.size(); ++r) {
        std::string problem;
        std::optional<Record> record = recordOf(list->items[r], predict, problem);
        if (!record) {
            grade.problem = "record " + std::to_string(r + 1) + " " + problem;
            return grade;
        }
        // The page times each record from the same start, as it comes.
        if (record->milliseconds < grade.milliseconds) {
            grade.problem =
                "record " + std::to_string(r + 1) + " is timed before the one before it";
            return grade;
        }
        // Starting from 0, this ends as the last record's time. Equal times pass: 500, 500 is
        // accepted, but 500, 400 stops at record 2.
        grade.milliseconds = record->milliseconds;
        records.push_back(*record);
    }
    // Replay looks for its answers in each call's steps, so the trace is made with them.
    const Trace trace = traceSort(grade.values, Detail::steps);
    if (trace.status != Status::ok) {
        grade.problem = trace.status == Status::tooManySteps
                            ? describeStepBudget(grade.values.size())
                            : describeMismatch(trace);
        return grade;
    }
    replayRecords(trace, records, grade);
    // An earlier problem is kept, since totals from a replay cut short would not match the summary
    // anyway. A missing summary counts as a mismatch.
    if (grade.problem.empty()) {
        grade.problem = summaryProblem(root->member("summary"), grade);
    }
    return grade;
}

}  // namespace trace
