#include "program/grade_run.h"

#include "core/input.h"
#include "core/statuses.h"
#include "grading/exercise.h"
#include "grading/result.h"
#include "grading/result_files.h"
#include "program/input_given.h"
#include "program/outputs.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace trace {

namespace {

// Why a file whose records replay does not check out here: another
// version's page, which may ask other questions or record them otherwise,
// or a file that is not the exercise's; "" where it does.
std::string problemBeyondReplay(const Grade& grade, const std::optional<Exercise>& exercise) {
    if (grade.page != QUICKSORT_TRACE_PAGE) {
        return "made by " + quoted(grade.page) +
               ", which this build, " QUICKSORT_TRACE_PAGE ", does not grade";
    }
    return exercise ? exerciseProblem(*exercise, grade) : "";
}

}  // namespace

int runGrade(const Options& options) {
    const std::optional<Exercise> exercise = exerciseGiven(options);
    std::vector<std::string> files;
    std::vector<Grade> graded;
    bool allChecked = true;
    for (const std::string_view name : options.values) {
        files.emplace_back(name);
        std::string problem;
        const std::optional<std::string> text = resultFile(files.back(), problem);
        graded.push_back(text ? gradeResult(*text) : Grade{});
        if (!text) {
            graded.back().problem = problem;
        } else if (graded.back().problem.empty()) {
            graded.back().problem = problemBeyondReplay(graded.back(), exercise);
        }
        allChecked = allChecked && graded.back().problem.empty();
        // The summary counts only the files that check out: it names each
        // other, with what --grade alone would say of it.
        if (options.summary && !graded.back().problem.empty()) {
            std::fprintf(stderr, "quicksort-trace: %s: left out of the summary: %s\n",
                         escaped(files.back()).c_str(), escaped(graded.back().problem).c_str());
        }
    }
    const std::string grades = options.summary ? classSummary(graded, options.csv)
                               : options.csv   ? gradesCsv(files, graded)
                                               : gradesText(files, graded);
    const int written = writeOutput("-", madeOf(grades));
    return written != EXIT_SUCCESS ? written : allChecked ? EXIT_SUCCESS : badInput;
}

}  // namespace trace
