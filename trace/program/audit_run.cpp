/*
 * Checks how well an exercise's values can show each misconception. The link is parsed into an
 * Exercise, the values become columns, one shared or one per named learner, and the places counted
 * on each column fill a table with a row per misconception. The text is built whole before it is
 * written, so a link or learner that is refused leaves no partial table on the output. The code
 * after each refusal relies on refuse not returning.
 */
#include "program/audit_run.h"

#include "core/text.h"
#include "grading/diagnosis.h"
#include "grading/exercise.h"
#include "grading/grade_words.h"
#include "output/sink.h"
#include "program/outputs.h"

#include <string>
#include <vector>

namespace trace {

namespace {

// The values of each column: the exercise's, or each named learner's.
struct Column {
    // For shared values the label is "values" and the heading "places"; for a learner both are the
    // escaped name.
    std::string label;  // what the line of its values begins with
    std::string heading;
    std::vector<int> values;
};

// One column for values common to all learners, or one per name in the order given; a name list
// that does not fit the kind of link is refused either way.
std::vector<Column> columnsOf(const Options& options, const Exercise& exercise) {
    if (exercise.values.empty() && !exercise.draw) {
        refuse("--audit: the link lists no values and draws none; give values= or random=");
    }
    if (!exercise.draw || !exercise.draw->perLearner) {
        if (!options.values.empty()) {
            refuse("--audit: the link's values are the same for every learner; name no learners");
        }
        return {{"values", "places", exercise.values}};
    }
    if (options.values.empty()) {
        refuse("--audit: the link draws values for each learner; name the learners after it");
    }
    std::vector<Column> columns;
    // The draw uses the name as given; just the printed copies are escaped, since an altered name
    // could draw other values.
    for (const std::string_view name : options.values) {
        std::optional<std::vector<int>> values = learnerValues(exercise, name);
        if (!values) {
            refuse("--audit: for " + quoted(name) + ", " + revealFailure(exercise.draw->count));
        }
        columns.push_back({escaped(name), escaped(name), std::move(*values)});
    }
    return columns;
}

// The last line: whether every misconception reveal= names has two places
// in every column, else the first that has not.
std::string revealLine(const Exercise& exercise, const std::vector<Column>& columns,
                       const std::vector<std::array<int, misconceptionCount>>& places) {
    // Goes through reveal= first and columns second, so with counts 3 and 1 for the first idea it
    // names the second column and looks no further.
    for (const Misconception idea :
         exercise.draw ? exercise.draw->reveal : std::vector<Misconception>{}) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (places[c][static_cast<std::size_t>(idea)] < 2) {
                return std::string(wordsOf(idea).id) + ", which reveal= names, has fewer than " +
                       "two places in " + columns[c].heading + "\n";
            }
        }
    }
    if (!exercise.draw || exercise.draw->reveal.empty()) {
        return "";
    }
    return "every misconception reveal= names has two places or more in every column\n";
}

}  // namespace

int runAudit(const Options& options) {
    std::string error;
    const std::optional<Exercise> exercise = exerciseOf(*options.audit, error);
    if (!exercise) {
        refuse("--audit: " + error);
    }
    if (!savesResult(exercise->mode)) {
        refuse("--audit: mode=" + std::string(nameOf(exercise->mode)) +
               " asks nothing; the link needs mode=predict or mode=partition");
    }
    const std::vector<Column> columns = columnsOf(options, *exercise);
    std::vector<std::string> headings = {"misconception"};
    std::vector<std::array<int, misconceptionCount>> places;
    for (const Column& column : columns) {
        headings.push_back(column.heading);
        places.push_back(placesOn(column.values, exercise->mode, exercise->ask));
    }
    std::vector<std::vector<std::string>> rows;
    // Turns the counts, held by column, into rows by misconception: two learners give rows of
    // three cells, matching the three headings. The order of misconceptionWords must agree with
    // the enum values revealLine indexes by.
    for (std::size_t k = 0; k < misconceptionCount; ++k) {
        rows.push_back({std::string(misconceptionWords[k].id)});
        for (const std::array<int, misconceptionCount>& column : places) {
            rows.back().push_back(std::to_string(column[k]));
        }
    }
    // Each column's values first, so that a teacher sees what was drawn.
    std::string text;
    for (const Column& column : columns) {
        text += column.label + ": " + joined(numbers(column.values), " ") + "\n";
    }
    text += columnsText(headings, rows, 1) + revealLine(*exercise, columns, places);
    return writeOutput("-", madeOf(text));
}

}  // namespace trace
