#include "grading/replay.h"

#include "core/question_kinds.h"
#include "grading/diagnosis.h"
#include "grading/grade_words.h"
#include "grading/questions.h"

#include <algorithm>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

namespace trace {

namespace {

std::vector<int> sorted(std::vector<int> indices) {
    std::sort(indices.begin(), indices.end());
    return indices;
}

using Answer = std::optional<std::vector<int>>;

// The answer to a question of the scan asked in call before step from: what
// the first step of kind wanted from there holds; nothing where there is no
// such step. The round's exchange is asked where i and j meet first too,
// and then its answer is no index.
Answer firstStepOf(const Call& call, int from, StepKind wanted) {
    if (from < 0 || from >= static_cast<int>(call.steps.size())) {
        return std::nullopt;
    }
    for (auto s = static_cast<std::size_t>(from); s < call.steps.size(); ++s) {
        const Step& step = call.steps[s];
        if (wanted == StepKind::exchange && step.kind == StepKind::meet) {
            return std::vector<int>{};
        }
        if (step.kind == wanted) {
            return wanted == StepKind::iStops   ? std::vector{step.i}
                   : wanted == StepKind::jStops ? std::vector{step.j}
                                                : std::vector{step.i, step.j};
        }
    }
    return std::nullopt;
}

// What the trace says the answer to each kind of Predict's question is,
// asked in call before record's step (-1 before its start); nothing where no
// such question can be asked there. In questionKinds' order.
using Truth = Answer (*)(const Call& call, const Record& record);
constexpr std::pair<std::string_view, Truth> truths[] = {
    {"i-stop",
     [](const Call& call, const Record& r) { return firstStepOf(call, r.step, StepKind::iStops); }},
    {"j-stop",
     [](const Call& call, const Record& r) { return firstStepOf(call, r.step, StepKind::jStops); }},
    {"exchange", [](const Call& call,
                    const Record& r) { return firstStepOf(call, r.step, StepKind::exchange); }},
    // A pivot is asked at a call's first step, or at the call where the page
    // shows calls whole.
    {"pivot",
     [](const Call& call, const Record& r) {
         return r.step >= -1 && r.step < static_cast<int>(call.steps.size()) ? Answer{{call.index}}
                                                                             : std::nullopt;
     }},
    {"range",
     [](const Call& call, const Record& r) {
         return r.call > 0 && r.step == -1 ? Answer{{call.low, call.high}} : std::nullopt;
     }},
};

constexpr bool inKindsOrder() {
    for (std::size_t k = 0; k < questionKinds.size(); ++k) {
        if (truths[k].first != questionKinds[k]) {
            return false;
        }
    }
    return std::size(truths) == questionKinds.size();
}
static_assert(inKindsOrder(), "a truth for each of questionKinds, in its order");

// The trace's answer to record's question, or nothing where the trace has
// no place for it.
Answer truthOf(const Trace& trace, const Record& record) {
    if (record.call < 0 || record.call >= static_cast<int>(trace.calls.size())) {
        return std::nullopt;
    }
    const auto* const truth =
        std::find_if(std::begin(truths), std::end(truths),
                     [&record](const auto& entry) { return entry.first == record.kind; });
    return truth == std::end(truths)
               ? std::nullopt
               : truth->second(trace.calls[static_cast<std::size_t>(record.call)], record);
}

// "pivot before step 3": a question the page asks, by the page's number
// of the step it comes before.
std::string questionText(const Question& question) {
    return std::string(questionKinds[question.kind]) + " before step " +
           std::to_string(question.before);
}

// "kind 'pivot', call 0, step 1": the question a record says it answers,
// in the fields of the file.
std::string recordedText(const std::string& kind, int call, int step) {
    return "kind " + quoted(kind) + ", call " + std::to_string(call) + ", step " +
           std::to_string(step);
}

// The questions records answer, one a record, as the page would ask them.
std::vector<Question> questionsOf(const std::vector<Record>& records) {
    std::vector<Question> recorded;
    for (const Record& record : records) {
        const auto kind = static_cast<std::size_t>(
            std::find(questionKinds.begin(), questionKinds.end(), record.kind) -
            questionKinds.begin());
        recorded.push_back({kind, record.call, record.step});
    }
    return recorded;
}

// The page's questions at Ask setting ask that recorded are, one to one:
// bySteps, those of the trace shown by steps, or those of the trace shown
// by calls (as a page made with --calls shows it); nothing where recorded
// is neither whole run.
std::optional<std::vector<Question>> runOf(const Trace& trace,
                                           const std::vector<Question>& recorded,
                                           const std::vector<Question>& bySteps, int ask) {
    if (recorded == bySteps) {
        return bySteps;
    }
    std::vector<Question> byCalls = pageQuestions(trace.calls, false, ask);
    return recorded == byCalls ? std::optional(std::move(byCalls)) : std::nullopt;
}

// Why records, answering recorded, are not asked, the whole run the page
// asks at Ask setting ask on the trace shown by steps.
std::string runProblem(const std::vector<Record>& records, const std::vector<Question>& recorded,
                       const std::vector<Question>& asked, int ask) {
    const auto [differs, expected] =
        std::mismatch(recorded.begin(), recorded.end(), asked.begin(), asked.end());
    const auto k = static_cast<std::size_t>(differs - recorded.begin());
    const std::string at = "at ask " + std::to_string(ask);
    const std::string of = std::to_string(asked.size()) + " questions the page asks " + at;
    if (expected == asked.end()) {
        return "record " + std::to_string(k + 1) + " is past the " + of;
    }
    if (differs == recorded.end()) {
        return "it stops after " + std::to_string(k) + " of the " + of + ": the next is " +
               questionText(*expected);
    }
    const Record& record = records[k];
    return "record " + std::to_string(k + 1) + " is out of place: " + at + " the page's question " +
           std::to_string(k + 1) + " is " + questionText(*expected) + ", but the record's is " +
           recordedText(record.kind, record.call, record.step);
}

// Predict's answers against the trace: each asked where the trace allows,
// each graded as the file says, and together the page's whole run.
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
            grade.problem = where + "asks a question (" +
                            recordedText(record.kind, record.call, record.step) +
                            " in the file) that the trace has no place for";
            return;
        }
        const auto k = static_cast<std::size_t>(kind - questionKinds.begin());
        const bool right = record.answered && sorted(record.answer) == sorted(*truth);
        grade.answers.push_back({record.kind, record.call, record.step, record.answered, right});
        if (!record.answered) {
            ++grade.skipped[k];
            continue;
        }
        if (right != record.right) {
            grade.problem = where + "says " + indicesText(record.answer) + " is " +
                            (record.right ? "right" : "wrong") + ", but the trace's answer is " +
                            indicesText(*truth);
            return;
        }
        ++grade.asked[k];
        grade.right[k] += right ? 1 : 0;
    }
    const std::vector<Question> recorded = questionsOf(records);
    std::vector<Probe> probes;
    for (std::size_t r = 0; r < records.size(); ++r) {
        if (records[r].answered) {
            probes.push_back(
                {recorded[r].kind, records[r].call, records[r].step, records[r].answer});
        }
    }
    if (!records.empty() && records.back().answered) {
        grade.lastIdeas = ideasAnswering(trace, probes.back());
    }
    const std::vector<Question> bySteps = pageQuestions(trace.calls, true, grade.ask);
    const std::optional<std::vector<Question>> run = runOf(trace, recorded, bySteps, grade.ask);
    // A run not whole (the page's own, part way) is diagnosed on the places
    // of the trace shown by steps.
    grade.diagnosis = diagnose(trace, run ? *run : bySteps, probes);
    if (!run) {
        grade.problem = runProblem(records, recorded, bySteps, grade.ask);
        return;
    }
    for (std::size_t r = 0; r < records.size(); ++r) {
        grade.answers[r].before = (*run)[r].before;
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

// Whether the page asks for move now; Restart may come at any point.
bool asked(const Replay& replay, const std::string& move) {
    using Phase = Replay::Phase;
    if (move == "restart") {
        return true;
    }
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
    if (record.kind == "restart") {
        return true;
    }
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

// The kind of mistake a wrong move is, as an index into mistakeKinds: the
// pivot placed while an exchange is left is a mistake in the exchanges, and
// a restart is never wrong.
std::size_t mistakeOf(const std::string& move) {
    const std::string_view kind =
        move == "place-pivot" ? std::string_view("exchange") : std::string_view(move);
    return static_cast<std::size_t>(std::find(mistakeKinds.begin(), mistakeKinds.end(), kind) -
                                    mistakeKinds.begin());
}

// Moves replay on by the right move record makes. Restart begins the sort
// again at the first call; the mistakes made before it stay counted.
void moveOn(const Trace& trace, Replay& replay, const Record& record, Grade& grade) {
    using Phase = Replay::Phase;
    if (record.kind == "restart") {
        replay = {};
        grade.callsDone = 0;
    } else if (record.kind == "exchange") {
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

// record's move, where replay stands, as the answer to the question of
// that place: "place the pivot" says i and j meet first.
Probe probeOf(const Trace& trace, const Replay& replay, const Record& record) {
    const int call = static_cast<int>(replay.call);
    switch (replay.phase) {
        case Replay::Phase::exchange: {
            const Question round = roundPlace(trace, call, static_cast<int>(replay.made));
            return {round.kind, call, round.step,
                    record.kind == "place-pivot" ? std::vector<int>{} : record.answer};
        }
        case Replay::Phase::pivot:
            return {question::pivot, call, 0, record.answer};
        default:
            return {question::range, call + 1, -1, record.answer};
    }
}

// Why record's move, where replay stands, is not one the page records so;
// "" where it is.
std::string moveProblem(const Trace& trace, const Replay& replay, const Record& record) {
    if (!asked(replay, record.kind)) {
        return "makes the move " + record.kind + ", which the page does not ask for there";
    }
    const bool right = movesAsTheTrace(trace, replay, record);
    if (right != record.right) {
        return "says its " + record.kind + " " + indicesText(record.answer) + " is " +
               (record.right ? "right" : "wrong") + ", but the trace makes it " +
               (right ? "right" : "wrong");
    }
    return "";
}

// Partition it yourself's moves replayed as the page's checker makes them:
// exchanges in the scan's order, the pivot's place, the next range; a wrong
// move is a mistake of its kind and moves nothing.
void gradePartition(const Trace& trace, const std::vector<Record>& records, Grade& grade) {
    Replay replay;
    std::set<std::size_t> refusedCalls;
    if (trace.calls.empty()) {
        replay.phase = Replay::Phase::sorted;
    }
    grade.calls = static_cast<int>(trace.calls.size());
    std::vector<Probe> probes;
    std::set<std::tuple<Replay::Phase, std::size_t, std::size_t>> probed;
    for (std::size_t r = 0; r < records.size(); ++r) {
        const Record& record = records[r];
        if (const std::string problem = moveProblem(trace, replay, record); !problem.empty()) {
            grade.problem = "record " + std::to_string(r + 1) + " " + problem;
            return;
        }
        // The first move at each place is the learner's idea of it; a move
        // tried again after a refusal, or after Restart, is not.
        if (record.kind != "restart") {
            const Probe probe = probeOf(trace, replay, record);
            if (probed.insert({replay.phase, replay.call, replay.made}).second) {
                probes.push_back(probe);
            }
            if (r + 1 == records.size()) {
                grade.lastIdeas = ideasAnswering(trace, probe);
            }
        }
        // The record is right or wrong as the trace says. A call with a
        // move refused stays out of the score, whatever a restart does.
        if (record.right) {
            moveOn(trace, replay, record, grade);
        } else {
            ++grade.mistakes[mistakeOf(record.kind)];
            refusedCalls.insert(replay.call);
        }
    }
    grade.cleanCalls = grade.calls - static_cast<int>(refusedCalls.size());
    grade.diagnosis = diagnose(trace, partitionPlaces(trace), probes);
    // The page saves a result at the sorted end only.
    if (replay.phase != Replay::Phase::sorted) {
        grade.problem = "it ends before the sorted end, with " + std::to_string(grade.callsDone) +
                        " of " + std::to_string(grade.calls) + " calls done";
    }
}

}  // namespace

void replayRecords(const Trace& trace, const std::vector<Record>& records, Grade& grade) {
    if (grade.mode == Mode::predict) {
        gradePredict(trace, records, grade);
    } else {
        gradePartition(trace, records, grade);
    }
}

std::string summaryProblem(const JsonValue* summary, const Grade& grade) {
    const auto count = [](const JsonValue* object, std::string_view name) {
        const JsonValue* value = object == nullptr ? nullptr : object->member(name);
        return value != nullptr && value->isInt() ? static_cast<int>(value->number) : -1;
    };
    std::string said;
    bool agrees = false;
    if (grade.mode == Mode::predict) {
        agrees = count(summary, "right") == sum(grade.right) &&
                 count(summary, "asked") == sum(grade.asked) &&
                 count(summary, "skipped") == sum(grade.skipped);
        said = "right " + std::to_string(sum(grade.right)) + ", asked " +
               std::to_string(sum(grade.asked)) + ", skipped " + std::to_string(sum(grade.skipped));
    } else {
        const JsonValue* mistakes = summary == nullptr ? nullptr : summary->member("mistakes");
        agrees = count(summary, "calls") == grade.callsDone;
        said = "calls " + std::to_string(grade.callsDone) + ", mistakes ";
        for (std::size_t k = 0; k < mistakeKinds.size(); ++k) {
            agrees = agrees && count(mistakes, mistakeKinds[k]) == grade.mistakes[k];
            said += (k == 0                         ? ""
                     : k + 1 == mistakeKinds.size() ? " and "
                                                    : ", ") +
                    std::to_string(grade.mistakes[k]);
        }
    }
    return agrees ? "" : "its summary is not what its records come to (" + said + ")";
}

}  // namespace trace
