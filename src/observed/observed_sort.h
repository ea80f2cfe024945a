#ifndef QUICKSORT_OBSERVED_SORT_H
#define QUICKSORT_OBSERVED_SORT_H

// quickSort observed: the one way quicksort-trace reaches the library's
// insides. It sees the very loop and partitions that quickSort runs on the
// path it chose, and every partition call before and after it. Not
// installed.

#include <type_traits>

namespace quicksort_internal {

// Any observer, reached through two plain function pointers, so that one
// instantiation of the loop in each path's file serves every observer
// (quicksort-trace's recorder, the tests'). Not virtual functions: UBSan
// checks a virtual call's dynamic type by probing memory with a write() of
// its own, which a test that makes the program's first write fail would hit
// instead. The members are those of NoObserver (sort_internal.h).
class SortObserver {
public:
    template <typename Observer>
    requires(!std::is_same_v<Observer, SortObserver>) explicit SortObserver(Observer& observer)
        : observer_(&observer), before_(before<Observer>), after_(after<Observer>) {}

    void beforePartition(const int* array, int low, int high, int depth, int frame) const {
        before_(observer_, array, low, high, depth, frame);
    }
    void afterPartition(const int* array, int low, int high, int p) const {
        after_(observer_, array, low, high, p);
    }

private:
    template <typename Observer>
    static void before(void* observer, const int* array, int low, int high, int depth, int frame) {
        static_cast<Observer*>(observer)->beforePartition(array, low, high, depth, frame);
    }
    template <typename Observer>
    static void after(void* observer, const int* array, int low, int high, int p) {
        static_cast<Observer*>(observer)->afterPartition(array, low, high, p);
    }

    void* observer_;
    void (*before_)(void* observer, const int* array, int low, int high, int depth, int frame);
    void (*after_)(void* observer, const int* array, int low, int high, int p);
};

// quickSort on the path it chose, observed: the loop and the partitions it
// runs, for quicksort-trace.
void observedQuickSort(int* array, int low, int high, SortObserver& observer);

}  // namespace quicksort_internal

#endif
