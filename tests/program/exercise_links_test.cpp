// The shared table of exercise links (tests/trace_core/exercise_links.json), which the
// page's tests read too, through the program's reading of them: the
// exercise each sets, and quicksort-trace --html --exercise, which makes a
// page of each good link and refuses each bad one with the page's words.

#include "core/exercise_link.h"
#include "grading/json_input.h"
#include "trace_program.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using quicksort_tests::CommandRun;
using quicksort_tests::runTrace;
using quicksort_tests::ScratchFolder;

// Whether two JSON values are alike: the same kind, members in the same
// order, the same numbers, strings and items.
bool sameJson(const trace::JsonValue& a, const trace::JsonValue& b) {
    if (a.kind != b.kind || a.boolean != b.boolean || a.number != b.number ||
        a.string != b.string || a.names != b.names || a.items.size() != b.items.size()) {
        return false;
    }
    for (std::size_t k = 0; k < a.items.size(); ++k) {
        if (!sameJson(a.items[k], b.items[k])) {
            return false;
        }
    }
    return true;
}

const trace::JsonValue& linkTable() {
    static const trace::JsonValue table = [] {
        std::string error;
        const std::optional<trace::JsonValue> read = trace::parseJson(
            quicksort_tests::readFile(QUICKSORT_SOURCE_DIR "/tests/trace_core/exercise_links.json"),
            error);
        EXPECT_TRUE(read) << error;
        return read.value_or(trace::JsonValue{});
    }();
    return table;
}

TEST(ExerciseLinks, TheProgramReadsEveryLinkOfTheTableAsThePageDoes) {
    ASSERT_FALSE(linkTable().items.empty());
    for (const trace::JsonValue& row : linkTable().items) {
        const std::string& name = row.member("name")->string;
        const std::string& link = row.member("link")->string;
        const trace::JsonValue* refusal = row.member("error");
        std::string error;
        const std::optional<trace::ExerciseLink> exercise = trace::exerciseLinkOf(link, error);
        if (refusal != nullptr) {
            EXPECT_FALSE(exercise) << name;
            EXPECT_EQ(error, refusal->string) << name;
            continue;
        }
        const trace::JsonValue& expected = *row.member("exercise");
        if (expected.kind == trace::JsonValue::Kind::null) {
            EXPECT_FALSE(exercise) << name;
            EXPECT_EQ(error, "") << name;
            continue;
        }
        ASSERT_TRUE(exercise) << name << ": " << error;
        std::string wrong;
        const std::optional<trace::JsonValue> read =
            trace::parseJson(trace::exerciseJson(*exercise), wrong);
        ASSERT_TRUE(read) << name << ": " << wrong;
        EXPECT_TRUE(sameJson(*read, expected)) << name << ": " << trace::exerciseJson(*exercise);
    }
}

// Every good link makes a page; every other is refused with the page's
// sentence, or with the program's where the link sets no exercise or, on
// the values of the page it is opened on, none the program could make.
TEST(ExerciseLinks, HtmlMakesAPageOfEveryGoodLinkAndRefusesTheOthers) {
    const ScratchFolder folder;
    const std::string page = folder.path() + "page.html";
    for (const trace::JsonValue& row : linkTable().items) {
        const std::string& name = row.member("name")->string;
        const CommandRun run = runTrace({"--html", page, "--exercise", row.member("link")->string});
        const trace::JsonValue* refusal = row.member("error");
        const trace::JsonValue* exercise = row.member("exercise");
        if (refusal != nullptr) {
            EXPECT_EQ(run.exitStatus, 2) << name;
            EXPECT_EQ(run.err, "quicksort-trace: --exercise: " + refusal->string + "\n") << name;
        } else if (exercise->kind == trace::JsonValue::Kind::null) {
            EXPECT_EQ(run.exitStatus, 2) << name;
            EXPECT_EQ(run.err,
                      "quicksort-trace: --exercise: the link sets no exercise: it has no "
                      "exercise=1\n")
                << name;
        } else if (exercise->member("values")->kind == trace::JsonValue::Kind::array &&
                   exercise->member("values")->items.empty()) {
            EXPECT_EQ(run.exitStatus, 2) << name << ": the page's own values, which it has none of";
        } else {
            EXPECT_EQ(run.exitStatus, 0) << name << ": " << run.err;
        }
    }
}

}  // namespace
