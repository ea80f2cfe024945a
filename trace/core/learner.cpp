/*
 * Derives a 32-bit seed for a learner from a shared seed and a name. The name is first normalised,
 * so that spellings that differ only in letter case or in the amount of white space between words
 * give the same seed. Its UTF-8 is decoded, lowered and encoded one character at a time, then
 * hashed on from the hash of the seed's bytes.
 */
#include "core/learner.h"

#include "core/input.h"
#include "core/lower_case_table.h"

#include <algorithm>

namespace trace {

namespace {

void encode(char32_t point, std::string& out) {
    if (point < 0x80) {
        out += static_cast<char>(point);
        return;
    }
    const std::size_t length = point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
    const unsigned char leads[] = {0, 0, 0xC0, 0xE0, 0xF0};
    // U+00E9 has length 2: the lead is 0xC0 | 3 = 0xC3, and the loop adds 0x80 | 0x29 = 0xA9.
    out += static_cast<char>(leads[length] | point >> (6 * (length - 1)));
    for (std::size_t k = length - 1; k > 0; --k) {
        out += static_cast<char>(0x80 | ((point >> (6 * (k - 1))) & 0x3F));
    }
}

// White space as JavaScript's trim() takes it: Unicode's space separators,
// tab, the line ends and the byte order mark.
bool isWhiteSpace(char32_t point) {
    return (point >= 0x09 && point <= 0x0D) || point == 0x20 || point == 0xA0 || point == 0x1680 ||
           (point >= 0x2000 && point <= 0x200A) || point == 0x2028 || point == 0x2029 ||
           point == 0x202F || point == 0x205F || point == 0x3000 || point == 0xFEFF;
}

// The search relies on the runs being sorted by first and not overlapping.
char32_t lowerCase(char32_t point) {
    // The last run that begins at or before point is the only one that may hold it.
    const auto begun = static_cast<std::size_t>(
        std::upper_bound(lowerCaseRuns.begin(), lowerCaseRuns.end(), point,
                         [](char32_t p, const LowerCaseRun& run) { return p < run.first; }) -
        lowerCaseRuns.begin());
    if (begun == 0) {
        return point;
    }
    const LowerCaseRun& run = lowerCaseRuns[begun - 1];
    // With a step of 2 only every other point from first on is mapped; those between stay as they
    // are.
    const bool inRun =
        point <= run.last && (point - run.first) % static_cast<char32_t>(run.step) == 0;
    return inRun ? static_cast<char32_t>(static_cast<std::int32_t>(point) + run.offset) : point;
}

}  // namespace

std::string normalisedName(std::string_view name) {
    std::string out;
    bool spaceDue = false;  // white space was passed since the last character kept
    for (std::size_t at = 0; at < name.size();) {
        const Utf8Character read = utf8At(name, at);
        // A malformed byte is taken alone, so the loop still advances.
        const std::string_view bytes = name.substr(at, read.size == 0 ? 1 : read.size);
        at += bytes.size();
        if (read.size > 0 && isWhiteSpace(read.code)) {
            // The space is written only once another character follows, so white space at either
            // end vanishes: "  Ann \t Lee " becomes "ann lee".
            spaceDue = !out.empty();
            continue;
        }
        if (spaceDue) {
            out += ' ';
            spaceDue = false;
        }
        if (read.size > 0) {
            encode(lowerCase(read.code), out);
        } else {
            out += bytes;
        }
    }
    return out;
}

// Passing an earlier result as hash continues it, as if both texts were hashed in one call. The
// product wraps modulo 2^32.
std::uint32_t fnv1a(std::string_view bytes, std::uint32_t hash) {
    constexpr std::uint32_t prime = 16777619U;
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * prime;
    }
    return hash;
}

std::uint32_t learnerSeed(std::uint32_t seed, std::string_view name) {
    std::string seedBytes;
    for (int k = 0; k < 4; ++k) {
        // Shifts put the lowest byte first whatever the machine's byte order: 258 gives 02 01 00
        // 00.
        seedBytes += static_cast<char>(static_cast<unsigned char>(seed >> (8 * k)));
    }
    return fnv1a(normalisedName(name), fnv1a(seedBytes));
}

}  // namespace trace
