// quicksort-trace over quickSort's loop with a partition broken on purpose:
// after each call of two values or more it exchanges the range's two ends.
// The program must see that the calls depart from the scan, say so and exit
// with status 3, as it would if the library's partition went wrong.

#include "program/program.h"
#include "quicksort.h"
#include "sort_internal.h"

#include <utility>

namespace {

struct BrokenPartition {
    static int partition(int* array, int low, int high, const int* /*sortEnd*/) {
        const int p = ::partition(array, low, high);
        std::swap(array[low], array[high]);
        return p;
    }
};

void brokenSort(int* array, int low, int high, quicksort_internal::SortObserver& observer) {
    quicksort_internal::quickSortWith<BrokenPartition>(array, low, high, observer);
}

}  // namespace

int main(int argc, char** argv) { return trace::runProgram(argc, argv, brokenSort); }
