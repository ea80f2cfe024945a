#ifndef QUICKSORT_PASS_COUNT_H
#define QUICKSORT_PASS_COUNT_H

// Which pass partition's code ran, told to the path's Tag for the tests to
// count: the library's tags are empty and hear nothing, so the shipped code
// keeps no count; a test's tag with a static count(Pass) counts them all
// (tests/support/pass_counts.h). Not installed.

namespace quicksort_internal {

enum class Pass {
    table,        // a short range by the table, value by value
    window,       // a short range by the table, its whole window at once
    oneBlock,     // a range of less than a block besides the pivot, one block's window
    blocks,       // a call of the pass by blocks from both ends
    blockRead,    // a block that pass read
    vector,       // a call of the AVX-512 vector pass
    vectorRound,  // a round of that pass
    batched,      // a call a batch of short ranges made (sort_internal.h)
};

constexpr int passKinds = static_cast<int>(Pass::batched) + 1;

// Tells Isa's tag that pass ran, where the tag counts passes.
template <typename Isa>
[[gnu::always_inline]] inline void passTaken(Pass pass) {
    if constexpr (requires { Isa::PathTag::count(pass); }) {
        Isa::PathTag::count(pass);
    }
}

}  // namespace quicksort_internal

#endif
