// Sorts a few values with the installed library; exits 1 if they come out
// wrong.

#include <quicksort.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

int main() {
    int values[] = {3, 7, 1, 9, 4, -2, 4};
    const int sorted[] = {-2, 1, 3, 4, 4, 7, 9};
    qs(values, 0, static_cast<int>(std::size(values)) - 1);
    if (!std::equal(std::begin(values), std::end(values), std::begin(sorted))) {
        std::fprintf(stderr, "consumer: qs left the values out of order\n");
        return 1;
    }
    std::puts("consumer: sorted");
    return 0;
}
