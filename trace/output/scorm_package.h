#ifndef QUICKSORT_TRACE_SCORM_PACKAGE_H
#define QUICKSORT_TRACE_SCORM_PACKAGE_H

// An exercise as a SCORM package for a course system: a zip of the manifest,
// imsmanifest.xml, and one SCO, the page (index.html) that holds the
// exercise and reports its learner's result to the course system's runtime.

#include <optional>
#include <string>
#include <string_view>

namespace trace {

enum class ScormVersion { scorm12, scorm2004 };

// The version --scorm-version names ("1.2" or "2004"), or nothing.
std::optional<ScormVersion> scormVersionNamed(std::string_view name);

struct ScormExercise {
    ScormVersion version = ScormVersion::scorm12;
    std::string fragment;        // the exercise link's part after #, which names it
    std::string title;           // the exercise's, perhaps empty
    std::optional<int> mastery;  // the percentage of the score that passes
};

// The manifest of the package of exercise, whose one file is index.html.
std::string manifestOf(const ScormExercise& exercise);

// The package's zip, of the manifest and page; or nothing, with error
// saying why.
std::optional<std::string> scormPackageOf(const ScormExercise& exercise, std::string page,
                                          std::string& error);

}  // namespace trace

#endif
