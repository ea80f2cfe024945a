// Printing the grades: a line a file in columns, or comma-separated values.

#include "grading/result.h"

#include "core/input.h"
#include "core/text.h"
#include "grading/grade_words.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

namespace trace {

namespace {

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

// The file's mode by name, "" where it names none the grader takes.
std::string modeText(const Grade& grade) {
    return grade.mode ? std::string(nameOf(*grade.mode)) : "";
}

std::string resultCounts(const Grade& grade) {
    std::string text;
    if (grade.mode == Mode::predict) {
        std::vector<std::string> kinds;
        for (std::size_t k = 0; k < questionKinds.size(); ++k) {
            // A question skipped is a question not answered right: the score
            // is of every question asked.
            if (grade.asked[k] + grade.skipped[k] > 0) {
                kinds.push_back(
                    std::string(questionKinds[k]) + " " + std::to_string(grade.right[k]) + "/" +
                    std::to_string(grade.asked[k] + grade.skipped[k]) +
                    (grade.skipped[k] > 0 ? " (" + std::to_string(grade.skipped[k]) + " skipped)"
                                          : std::string()));
            }
        }
        text.append(std::to_string(sum(grade.right))).append(" of ");
        text.append(std::to_string(sum(grade.asked) + sum(grade.skipped))).append(" right");
        if (const int skipped = sum(grade.skipped); skipped > 0) {
            text.append(", ").append(std::to_string(skipped)).append(" skipped");
        }
        return kinds.empty() ? text : text.append(": ").append(joined(kinds, ", "));
    }
    // A file that checks out reaches the sorted end.
    text.append("sorted, ").append(std::to_string(grade.callsDone)).append(" of ");
    text.append(std::to_string(grade.calls)).append(" calls, ");
    text.append(std::to_string(grade.cleanCalls)).append(" with no move refused; mistakes: ");
    for (std::size_t k = 0; k < mistakeNames.size(); ++k) {
        text.append(k > 0 ? ", " : "").append(mistakeNames[k]).append(" ");
        text.append(std::to_string(grade.mistakes[k]));
    }
    return text;
}

// "; diagnosed: i-passes-equal, left-part-first", or "" where the answers
// follow no misconception.
std::string diagnosedText(const Grade& grade) {
    std::vector<std::string> ideas;
    for (std::size_t k = 0; k < misconceptionCount; ++k) {
        if (verdictOf(grade.diagnosis[k]) == Verdict::diagnosed) {
            ideas.emplace_back(misconceptionWords[k].id);
        }
    }
    return ideas.empty() ? "" : "; diagnosed: " + joined(ideas, ", ");
}

std::string resultText(const Grade& grade) { return resultCounts(grade) + diagnosedText(grade); }

// A field as CSV holds it, from text that may come from a learner's file:
// escaped, so that no control byte reaches the sheet and no line break
// ends a row; marked as text with a leading ' where a spreadsheet would
// read it as a formula; quoted where it holds a comma or a quote, with each
// quote doubled.
std::string csvField(const std::string& text) {
    const std::string shown = escaped(text);
    std::string field =
        !shown.empty() && std::string_view("=+-@").find(shown.front()) != std::string_view::npos
            ? "'"
            : "";
    field += shown;
    if (field.find_first_of(",\"") == std::string::npos) {
        return field;
    }
    std::string quoted = "\"";
    for (const char c : field) {
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    }
    return quoted + "\"";
}

// How often Predict asked, as the Ask setting: "1", "2" or "4"; empty for
// Partition it yourself, which asks nothing.
std::string askText(const Grade& grade) {
    return grade.mode == Mode::predict && grade.ask > 0 ? std::to_string(grade.ask) : "";
}

// What the text output says of a file that does not check out.
std::string failureText(const std::string& problem) {
    std::string text = "does not check out: ";
    text += escaped(problem);
    return text;
}

// A file's line of the text, its cells. The file's name, its learner's and
// what its records say are shown escaped (none may move the cursor or
// forge a line), and cut short: a line holds no more than a few hundred
// bytes, whatever the file brings.
std::vector<std::string> textLine(const std::string& file, const Grade& grade) {
    const bool ok = grade.problem.empty();
    return {escaped(file),
            grade.name.empty() ? "-" : quoted(grade.name),
            grade.title.empty() ? "-" : quoted(grade.title),
            modeText(grade).empty() ? "-" : modeText(grade),
            askText(grade).empty() ? "-" : askText(grade),
            grade.values.empty() ? "-" : valuesText(grade.values),
            ok ? resultText(grade) : failureText(grade.problem),
            ok ? durationText(grade.milliseconds) : "-"};
}

const std::vector<std::string> textHeadings = {"file", "name",   "title",  "mode",
                                               "ask",  "values", "result", "time"};

// The CSV's header line. Of the questions asked, those answered (right or
// not) and those skipped.
std::string csvHeader() {
    std::string csv = "file,name,title,mode,ask,values,right,answered,skipped,";
    for (const std::string_view kind : questionKinds) {
        csv.append(kind).append(" right,").append(kind).append(" answered,");
    }
    csv += "calls done,calls,calls with no move refused,";
    for (const std::string_view kind : mistakeKinds) {
        csv.append(kind).append(" mistakes,");
    }
    for (const MisconceptionWords& words : misconceptionWords) {
        csv.append(words.id).append(",");
    }
    return csv + "seconds,problem\r\n";
}

// A file's line of the CSV, every field whole.
std::string csvLine(const std::string& file, const Grade& grade) {
    const bool predict = grade.mode == Mode::predict && grade.problem.empty();
    const bool partition = grade.mode == Mode::partition && grade.problem.empty();
    const auto count = [](bool shown, int value) { return shown ? std::to_string(value) : ""; };
    const std::string values = joined(numbers(grade.values), " ");
    std::vector<std::string> fields = {file,
                                       grade.name,
                                       grade.title,
                                       modeText(grade),
                                       askText(grade),
                                       values,
                                       count(predict, sum(grade.right)),
                                       count(predict, sum(grade.asked)),
                                       count(predict, sum(grade.skipped))};
    for (std::size_t kind = 0; kind < questionKinds.size(); ++kind) {
        fields.push_back(count(predict, predict ? grade.right[kind] : 0));
        fields.push_back(count(predict, predict ? grade.asked[kind] : 0));
    }
    fields.push_back(count(partition, grade.callsDone));
    fields.push_back(count(partition, grade.calls));
    fields.push_back(count(partition, grade.cleanCalls));
    for (const int made : grade.mistakes) {
        fields.push_back(count(partition, made));
    }
    for (const Evidence& evidence : grade.diagnosis) {
        fields.emplace_back(predict || partition ? verdictName(verdictOf(evidence)) : "");
    }
    fields.push_back(
        grade.problem.empty() ? fixedText(static_cast<double>(grade.milliseconds) / 1000, 1) : "");
    fields.push_back(grade.problem);
    std::vector<std::string> cells;
    cells.reserve(fields.size());
    for (const std::string& field : fields) {
        cells.push_back(csvField(field));
    }
    return joined(cells, ",") + "\r\n";
}

}  // namespace

// The class's figures over the files that check out, by question in the
// order the page asks (by the step it comes before, then kind; call and
// step as the page numbers them), and the mistakes. Where Predict's files
// hold other values (drawn for each learner), a question at one call and
// step is another question in each, so they are summed by kind alone.
struct GradeReport::ClassTally {
    std::map<std::tuple<int, int, std::size_t>, std::pair<int, int>> questions;  // answered, right
    std::array<int, mistakeKinds.size()> mistakes{};
    int partitions = 0;
    std::optional<std::vector<int>> predictValues;  // the first Predict file's
    bool valuesDiffer = false;
    int files = 0;
    // Of the files, by misconception: those diagnosed with it, and those
    // whose values and questions gave it no place.
    std::array<std::pair<int, int>, misconceptionCount> ideas{};

    void count(const Grade& grade);
    std::string summary(bool csv) const;
    std::vector<std::vector<std::string>> rowsByKind() const;
    std::vector<std::vector<std::string>> rowsByQuestion() const;
    std::vector<std::vector<std::string>> mistakeRows() const;
    std::vector<std::vector<std::string>> ideaRows() const;
};

void GradeReport::ClassTally::count(const Grade& grade) {
    if (!grade.problem.empty()) {
        return;
    }
    ++files;
    for (std::size_t k = 0; k < misconceptionCount; ++k) {
        const Verdict verdict = verdictOf(grade.diagnosis[k]);
        ideas[k].first += verdict == Verdict::diagnosed ? 1 : 0;
        ideas[k].second += verdict == Verdict::notExercised ? 1 : 0;
    }
    if (grade.mode == Mode::predict) {
        valuesDiffer = valuesDiffer || (predictValues && *predictValues != grade.values);
        if (!predictValues) {
            predictValues = grade.values;
        }
    }
    for (const Answered& answer : grade.answers) {
        const auto kind = static_cast<std::size_t>(
            std::find(questionKinds.begin(), questionKinds.end(), answer.kind) -
            questionKinds.begin());
        auto& [answered, right] = questions[{answer.before, answer.call, kind}];
        answered += answer.answered ? 1 : 0;
        right += answer.right ? 1 : 0;
    }
    if (grade.mode == Mode::partition) {
        ++partitions;
        for (std::size_t k = 0; k < mistakeKinds.size(); ++k) {
            mistakes[k] += grade.mistakes[k];
        }
    }
}

using Rows = std::vector<std::vector<std::string>>;

// Each kind asked, answered or skipped: its answers and those right.
Rows GradeReport::ClassTally::rowsByKind() const {
    std::array<std::optional<std::pair<int, int>>, questionKinds.size()> byKind{};
    for (const auto& [place, counts] : questions) {
        auto& sums = byKind[std::get<2>(place)];
        sums = std::pair{counts.first + (sums ? sums->first : 0),
                         counts.second + (sums ? sums->second : 0)};
    }
    Rows rows;
    for (std::size_t kind = 0; kind < questionKinds.size(); ++kind) {
        if (byKind[kind]) {
            rows.push_back({std::string(questionKinds[kind]), std::to_string(byKind[kind]->first),
                            std::to_string(byKind[kind]->second)});
        }
    }
    return rows;
}

Rows GradeReport::ClassTally::rowsByQuestion() const {
    Rows rows;
    for (const auto& [place, counts] : questions) {
        const auto& [before, call, kind] = place;
        rows.push_back({std::string(questionKinds[kind]), std::to_string(call + 1),
                        std::to_string(before), std::to_string(counts.first),
                        std::to_string(counts.second)});
    }
    return rows;
}

Rows GradeReport::ClassTally::mistakeRows() const {
    Rows rows;
    for (std::size_t k = 0; k < mistakeNames.size() && partitions > 0; ++k) {
        rows.push_back({std::string(mistakeNames[k]), std::to_string(partitions),
                        std::to_string(mistakes[k])});
    }
    return rows;
}

Rows GradeReport::ClassTally::ideaRows() const {
    Rows rows;
    for (std::size_t k = 0; k < misconceptionCount && files > 0; ++k) {
        rows.push_back({std::string(misconceptionWords[k].id), std::to_string(ideas[k].first),
                        std::to_string(ideas[k].second)});
    }
    return rows;
}

std::string GradeReport::ClassTally::summary(bool csv) const {
    // Each table that has rows, a blank line between two.
    std::vector<std::string> tables;
    const auto add = [&tables, csv](const std::vector<std::string>& headings, const Rows& rows) {
        if (rows.empty()) {
            return;
        }
        if (!csv) {
            tables.push_back(columnsText(headings, rows, 1));
            return;
        }
        std::string text = joined(headings, ",") + "\r\n";
        for (const std::vector<std::string>& row : rows) {
            text.append(joined(row, ",")).append("\r\n");
        }
        tables.push_back(text);
    };
    if (valuesDiffer) {
        add({"question (by kind: the files' values differ)", "answers", "right"}, rowsByKind());
    } else {
        add({"question", "call", "before step", "files answering", "answered right"},
            rowsByQuestion());
    }
    add({"mistakes in", "partition files", "mistakes made"}, mistakeRows());
    add({"misconception", "files diagnosed", "files that could not show it"}, ideaRows());
    return joined(tables, csv ? "\r\n" : "\n");
}

GradeReport::GradeReport(Form form, Sink sink) : form_(form), sink_(std::move(sink)) {
    if (form_ == Form::summary || form_ == Form::summaryCsv) {
        tally_ = std::make_unique<ClassTally>();
    } else if (form_ == Form::csv) {
        sink_(csvHeader());
    }
}

GradeReport::~GradeReport() = default;

void GradeReport::add(const std::string& file, const Grade& grade) {
    switch (form_) {
        case Form::text:
            lines_.push_back(textLine(file, grade));
            break;
        case Form::csv:
            sink_(csvLine(file, grade));
            break;
        case Form::summary:
        case Form::summaryCsv:
            tally_->count(grade);
            break;
    }
}

void GradeReport::finish() {
    if (form_ == Form::text) {
        sink_(columnsText(textHeadings, lines_, 7));
    } else if (tally_) {
        sink_(tally_->summary(form_ == Form::summaryCsv));
    }
}

namespace {

// The report of form on files[k] graded[k], whole.
std::string reportOf(GradeReport::Form form, const std::vector<std::string>& files,
                     const std::vector<Grade>& graded) {
    return madeWhole([&](const Sink& sink) {
        GradeReport report(form, sink);
        for (std::size_t k = 0; k < graded.size(); ++k) {
            report.add(files.empty() ? "" : files[k], graded[k]);
        }
        report.finish();
    });
}

}  // namespace

std::string gradesText(const std::vector<std::string>& files, const std::vector<Grade>& graded) {
    return reportOf(GradeReport::Form::text, files, graded);
}

std::string gradesCsv(const std::vector<std::string>& files, const std::vector<Grade>& graded) {
    return reportOf(GradeReport::Form::csv, files, graded);
}

std::string classSummary(const std::vector<Grade>& graded, bool csv) {
    return reportOf(csv ? GradeReport::Form::summaryCsv : GradeReport::Form::summary, {}, graded);
}

}  // namespace trace
