#ifndef QUICKSORT_DRAWN_VALUES_H
#define QUICKSORT_DRAWN_VALUES_H

// The data quicksort-demo sorts, so that quicksort-trace --demo draws exactly
// the same. Not installed.

#include <cstdlib>
#include <ctime>
#include <vector>

namespace quicksort_demo {

constexpr int elementCount = 10000;
constexpr int valueModulus = 10000;

// Seeds the generator from the calendar time, so runs within the same second
// produce the same data; returns the seed.
inline unsigned seedGenerator() {
    const auto seed = static_cast<unsigned>(std::time(nullptr));
    std::srand(seed);
    return seed;
}

// Sets values[0..count) in index order to draws of rand() reduced to
// 0..valueModulus - 1.
inline void fillRandom(int* values, int count) {
    for (int i = 0; i < count; ++i) {
        values[i] = std::rand() % valueModulus;
    }
}

// count values drawn by fillRandom after srand(seed): those quicksort-trace
// --random count --seed seed traces, and an exercise link draws.
inline std::vector<int> drawnValues(int count, unsigned seed) {
    std::vector<int> values(static_cast<std::size_t>(count));
    std::srand(seed);
    fillRandom(values.data(), count);
    return values;
}

}  // namespace quicksort_demo

#endif
