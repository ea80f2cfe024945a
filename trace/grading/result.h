#ifndef QUICKSORT_TRACE_RESULT_H
#define QUICKSORT_TRACE_RESULT_H

// A learner's result, as the page saves it at the end of Predict or of
// Partition it yourself, graded by replaying its answers or moves against
// the library's own trace of its values. The format is quicksort-trace(1)'s
// RESULTS. No I/O and no exceptions.

#include "core/modes.h"
#include "grading/diagnosis.h"
#include "output/sink.h"
#include "page_rules.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trace {

// The result format's version; it changes whenever a field is added or
// changes meaning.
constexpr int resultVersion = 1;

// Whether ask is one of Predict's Ask settings: a question at every place
// that has one (1), at every other (2), or at every fourth (4).
constexpr bool isAskSetting(int ask) { return ask == 1 || ask == 2 || ask == 4; }

using rules::mistakeKinds;
using rules::mistakeNames;
using rules::questionKinds;

// One of Predict's questions as a file answered it: where it was asked, as
// a call and the step of it that comes next, and how.
struct Answered {
    std::string kind;
    int call = 0;
    int step = 0;
    bool answered = false;  // not skipped
    bool right = false;
    int before = 0;  // the page's number of the step it was asked before
};

// What one result file comes to: who, on what, how well, in how long; or
// where its record departs from what the library's trace allows.
struct Grade {
    std::string name;
    std::string title;
    std::optional<Mode> mode;  // nothing where the file names no mode the grader takes
    std::string page;          // the program that made the page, as the file names it
    int ask = 0;               // how often Predict asked: 1, 2 or 4
    std::vector<int> values;
    // Predict: right of asked, and skipped, by kind of question, in the
    // page's order of kinds (i-stop, j-stop, exchange, pivot, range).
    std::vector<int> right;
    std::vector<int> asked;
    std::vector<int> skipped;
    std::vector<Answered> answers;  // each question, in the file's order
    // Partition it yourself: the calls done of all, the calls with no move
    // refused (the score), and mistakes by kind.
    int callsDone = 0;
    int calls = 0;
    int cleanCalls = 0;
    std::array<int, mistakeKinds.size()> mistakes{};  // in the order of mistakeKinds
    long long milliseconds = 0;                       // from the first step to the last record
    Diagnosis diagnosis{};                 // what the answers or moves say of each misconception
    std::vector<Misconception> lastIdeas;  // those whose answer the last record's is
    std::string problem;                   // empty where the file checks out
};

// Reads text as a result and replays it against the library's trace.
Grade gradeResult(std::string_view text);

// One line per file, in columns; files[k] was graded[k].
std::string gradesText(const std::vector<std::string>& files, const std::vector<Grade>& graded);

// The same as comma-separated values for a spreadsheet, with a header.
std::string gradesCsv(const std::vector<std::string>& files, const std::vector<Grade>& graded);

// The class's figures over the files that check out, in columns or as CSV:
// for each question of Predict (its call, step and kind), how many files
// answered it and how many right; for each kind of Partition it yourself's
// mistakes, how many there were in all, over how many files.
std::string classSummary(const std::vector<Grade>& graded, bool csv);

// --grade's report, made a file at a time: each file's grade is taken as it
// is made and may then be let go, so that the report holds no file's
// records. The CSV writes each file's line at once; the text holds its
// lines, each a few hundred bytes at most, to align their columns at the
// end; the summary holds its counts alone.
class GradeReport {
public:
    enum class Form { text, csv, summary, summaryCsv };
    GradeReport(Form form, Sink sink);
    GradeReport(const GradeReport&) = delete;
    GradeReport& operator=(const GradeReport&) = delete;
    ~GradeReport();
    void add(const std::string& file, const Grade& grade);
    // Writes what is held, once every file is added.
    void finish();

private:
    struct ClassTally;
    Form form_;
    Sink sink_;
    std::vector<std::vector<std::string>> lines_;
    std::unique_ptr<ClassTally> tally_;
};

}  // namespace trace

#endif
