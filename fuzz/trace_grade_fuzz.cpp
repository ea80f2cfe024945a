// libFuzzer target for quicksort-trace --grade: any bytes, read as a result
// file and graded, then written as text and as CSV under a file name made of
// the same bytes, never crash and never put a byte on the reader's screen or
// sheet that acts on it: a control other than the line breaks that end
// rows, a C1 control, or a mark that reorders text.

#include "acts_on_reader.h"
#include "grading/result.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> files = {text.substr(0, 64)};
    const std::vector<trace::Grade> graded = {trace::gradeResult(text)};
    check(!quicksort_tests::actsOnTheReader(trace::gradesText(files, graded)));
    check(!quicksort_tests::actsOnTheReader(trace::gradesCsv(files, graded)));
    return 0;
}
