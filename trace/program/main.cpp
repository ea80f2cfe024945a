// quicksort-trace: shows the library's quicksort at work on given values,
// step by step or call by call, as text, JSON or an animated page.

#include "observed_sort.h"
#include "program/program.h"

int main(int argc, char** argv) {
    return trace::runProgram(argc, argv, quicksort_internal::observedQuickSort);
}
