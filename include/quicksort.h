#ifndef QUICKSORT_H
#define QUICKSORT_H

// In-place quicksort of int arrays. A range is named by the array's element 0
// and two inclusive indices, low and high; a range with low >= high holds at
// most one element and is already sorted. Only array[low..high] is touched.
// low must not be negative; as the indices are ints, the largest range is
// array[0..INT_MAX]. These are C++ functions: a C program cannot link them.

// Sorts array[low..high] into ascending order; the entry the program calls.
void qs(int* array, int low, int high);

// Sorts array[low..high] into ascending order: partitions the range, then
// each part on either side of its pivot, as a recursion would, from a stack
// of the parts left for later, the smaller part sorted first. For a range of
// n elements at most log2(n) parts wait at once, whatever the input. Input
// that is already sorted, or all equal, takes time proportional to n squared.
void quickSort(int* array, int low, int high);

// Needs low < high; it must not be called with low >= high. Partitions
// array[low..high] around the pivot array[high]: returns the index p where
// the pivot ends, with every element before p less than it and every element
// after p not less than it.
int partition(int* array, int low, int high);

#endif
