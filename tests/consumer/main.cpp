// Sorts a few values with the installed library; exits 1 if they come out
// wrong. Plain C++11, as a user's compiler may default to an older standard
// than the library's own build.

#include <quicksort.h>

#include <algorithm>
#include <cstdio>

int main() {
    int values[] = {3, 7, 1, 9, 4, -2, 4};
    const int sorted[] = {-2, 1, 3, 4, 4, 7, 9};
    const int count = sizeof values / sizeof values[0];
    qs(values, 0, count - 1);
    if (!std::equal(values, values + count, sorted)) {
        std::fprintf(stderr, "consumer: qs left the values out of order\n");
        return 1;
    }
    std::puts("consumer: sorted");
    return 0;
}
