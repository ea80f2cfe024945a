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

// The grade of the result file named file, with why it does not check out
// where it does not.
Grade gradeOf(const std::string& file, const std::optional<Exercise>& exercise) {
    std::string problem;
    const std::optional<std::string> text = resultFile(file, problem);
    Grade grade = text ? gradeResult(*text) : Grade{};
    if (!text) {
        grade.problem = problem;
    } else if (grade.problem.empty()) {
        grade.problem = problemBeyondReplay(grade, exercise);
    }
    return grade;
}

}  // namespace

int runGrade(const Options& options) {
    const std::optional<Exercise> exercise = exerciseGiven(options);
    using Form = GradeReport::Form;
    const Form form = options.summary ? (options.csv ? Form::summaryCsv : Form::summary)
                      : options.csv   ? Form::csv
                                      : Form::text;
    bool allChecked = true;
    // Standard output takes the producer once, so each file is read, graded
    // and let go as the report takes it: memory stays bounded by one file's
    // bytes, whatever the number of files.
    const int written = writeOutput("-", [&](const Sink& sink) {
        GradeReport report(form, sink);
        for (const std::string_view name : options.values) {
            const std::string file(name);
            const Grade grade = gradeOf(file, exercise);
            allChecked = allChecked && grade.problem.empty();
            // The summary counts only the files that check out: it names
            // each other, with what --grade alone would say of it.
            if (options.summary && !grade.problem.empty()) {
                std::fprintf(stderr, "quicksort-trace: %s: left out of the summary: %s\n",
                             escaped(file).c_str(), escaped(grade.problem).c_str());
            }
            report.add(file, grade);
        }
        report.finish();
    });
    return written != EXIT_SUCCESS ? written : allChecked ? EXIT_SUCCESS : badInput;
}

}  // namespace trace
