/*
 * Turns the parsed JSON of a result file into typed values, refusing whatever does not have the
 * expected shape. readHeader checks the fields around the records and fills a Grade; recordOf does
 * the same for a single record, and is told by predict which of the two record shapes to expect.
 * Both stop at the first wrong field and return its description in words, through grade.problem or
 * problem. Missing fields arrive as null pointers from member, so each check tests for null before
 * it looks at a kind or a number.
 */
#include "grading/result_reader.h"

#include "core/input.h"

namespace trace {

namespace {

// Takes null, so the result of member can be passed straight in. One item that is not an int
// refuses the whole list, while an empty array gives an empty vector rather than nothing; a caller
// that needs at least one value has to test for that.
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

// A missing field and one that is not a string both give "", so a caller cannot tell either from a
// string that is really empty.
std::string stringOf(const JsonValue& object, std::string_view name) {
    const JsonValue* value = object.member(name);
    return value != nullptr && value->kind == JsonValue::Kind::string ? value->string : "";
}

// Why field of a record, member or null where it is missing, is not what
// it must be (what); "" where it is.
std::string fieldProblem(const char* field, const JsonValue* member, bool holds, const char* what) {
    // Absence is reported before holds is looked at: a record without ms gives "has no ms, a whole
    // number of milliseconds, 0 or more".
    if (member == nullptr) {
        return std::string("has no ") + field + ", " + what;
    }
    return holds ? "" : std::string("gives ") + field + " a value that is not " + what;
}

}  // namespace

std::optional<Record> recordOf(const JsonValue& value, bool predict, std::string& problem) {
    Record record;
    if (value.kind != JsonValue::Kind::object) {
        problem = "is not an object";
        return std::nullopt;
    }
    const char* const kindName = predict ? "kind" : "move";
    const JsonValue* kind = value.member(kindName);
    const JsonValue* right = value.member("right");
    const JsonValue* milliseconds = value.member("ms");
    // All three messages are built before the loop looks at the first, so each condition has to
    // guard its own pointer against null. Where several fields are wrong, the earliest in this
    // list is the one reported.
    for (const std::string& wrong : {
             fieldProblem(kindName, kind, kind != nullptr && kind->kind == JsonValue::Kind::string,
                          predict ? "the kind of question, as a string" : "the move, as a string"),
             fieldProblem("right", right,
                          right != nullptr && right->kind == JsonValue::Kind::boolean,
                          "true or false"),
             fieldProblem(
                 "ms", milliseconds,
                 milliseconds != nullptr && milliseconds->isInt() && milliseconds->number >= 0,
                 "a whole number of milliseconds, 0 or more"),
         }) {
        if (!wrong.empty()) {
            problem = wrong;
            return std::nullopt;
        }
    }
    // The loop has returned unless all three pointers are set and of the right kind, which is why
    // they are dereferenced here without a test.
    record.kind = kind->string;
    record.right = right->boolean;
    record.milliseconds = static_cast<long long>(milliseconds->number);
    // A missing answer and a null one both count as skipped. That is accepted where predict is
    // true and refused below where it is not. An empty list is an answer, not a skip.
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
    // Only these records carry call and step; in the others both stay 0. They need only be ints
    // here, with no check of their range.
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
    const JsonValue* ask = root.member("ask");
    if (ask == nullptr || !ask->isInt() || !isAskSetting(static_cast<int>(ask->number))) {
        grade.problem = "its ask is not 1, 2 or 4";
        return false;
    }
    // From here on grade is filled as the checks go, so a false return can leave it partly
    // written; it is to be used only after true.
    grade.ask = static_cast<int>(ask->number);
    grade.page = stringOf(root, "page");
    grade.name = stringOf(root, "name");
    grade.title = stringOf(root, "title");
    grade.mode = modeNamed(stringOf(root, "mode"));
    if (grade.mode != Mode::predict && grade.mode != Mode::partition) {
        grade.problem = "its mode is neither predict nor partition";
        return false;
    }
    const std::optional<std::vector<int>> values = intsOf(root.member("values"));
    // The order matters: values is dereferenced only once it is known to hold a list. The empty
    // list, which intsOf lets through, is refused here.
    if (!values || values->empty() || values->size() > pageValueLimit) {
        grade.problem = "its values are not 1 to " + std::to_string(pageValueLimit) + " ints";
        return false;
    }
    grade.values = *values;
    return true;
}

}  // namespace trace
