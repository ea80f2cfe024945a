// Writes lower_case_table.h, Unicode's simple lower-case mapping as this
// node knows it: every code point whose toLowerCase() is one other code
// point, in runs that share one offset and step. Run it when the table
// should follow a newer Unicode: node trace/core/make_lower_case_table.mjs
// > trace/core/lower_case_table.h

const mapped = [];
for (let point = 0; point < 0x110000; point++) {
  if (point >= 0xd800 && point < 0xe000) continue;
  const lower = [...String.fromCodePoint(point).toLowerCase()];
  if (lower.length === 1 && lower[0].codePointAt(0) !== point) mapped.push([point, lower[0].codePointAt(0) - point]);
}

// Runs of code points step apart (1 or 2) that share one offset.
const runs = [];
for (let k = 0; k < mapped.length;) {
  const [first, offset] = mapped[k];
  const gap = k + 1 < mapped.length && mapped[k + 1][1] === offset ? mapped[k + 1][0] - first : 0;
  const step = gap === 1 || gap === 2 ? gap : 1;
  let end = k + 1;
  while (end < mapped.length && mapped[end][1] === offset && mapped[end][0] - mapped[end - 1][0] === step && gap !== 0) end++;
  runs.push([first, mapped[end - 1][0], offset, step]);
  k = end;
}

const hex = (point) => `0x${point.toString(16).toUpperCase().padStart(4, '0')}`;
const lines = runs.map(([first, last, offset, step]) => `    {${hex(first)}, ${hex(last)}, ${offset}, ${step}},`);
process.stdout.write(`#ifndef QUICKSORT_TRACE_LOWER_CASE_TABLE_H
#define QUICKSORT_TRACE_LOWER_CASE_TABLE_H

// Made by make_lower_case_table.mjs from Unicode ${process.versions.unicode}; do not edit.

#include <array>

namespace trace {

// Code points first to last, step apart, each lower-cased by adding offset.
struct LowerCaseRun {
    char32_t first;
    char32_t last;
    int offset;
    int step;
};

constexpr const char* lowerCaseUnicode = "${process.versions.unicode}";

// In order of first; no two runs overlap.
// clang-format off
constexpr std::array<LowerCaseRun, ${runs.length}> lowerCaseRuns{{
${lines.join('\n')}
}};
// clang-format on

}  // namespace trace

#endif
`);
