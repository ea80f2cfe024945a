#ifndef QUICKSORT_TRACE_LEARNER_H
#define QUICKSORT_TRACE_LEARNER_H

// An exercise that draws values for each learner: the generator's seed
// comes from the teacher's seed and the learner's name, so that two learners
// trace different values, and the grader draws each file's again from the
// name it holds. The page calls these through its module, so both agree.
// No I/O and no exceptions.

#include <cstdint>
#include <string>
#include <string_view>

namespace trace {

// name with white space (as JavaScript's trim() takes it) trimmed from both
// ends and each run of it within made one space, and every letter
// lower-cased by Unicode's simple lower-case mapping; bytes that are not
// UTF-8 are kept as they stand.
std::string normalisedName(std::string_view name);

// 32-bit FNV-1a of bytes, from hash (the offset basis, where none is given).
constexpr std::uint32_t fnvOffsetBasis = 2166136261U;
std::uint32_t fnv1a(std::string_view bytes, std::uint32_t hash = fnvOffsetBasis);

// The seed a learner's values are drawn after: 32-bit FNV-1a over seed's
// four bytes, least significant first, then the bytes of normalisedName(name).
std::uint32_t learnerSeed(std::uint32_t seed, std::string_view name);

}  // namespace trace

#endif
