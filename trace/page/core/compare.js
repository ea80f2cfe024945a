// Compare: what the page shows of the other sort, one that holds a
// misconception, beside the library's at each step, from the module's
// comparison of the two (core/tracer.js compareWith).

// The other's event at the page's position: its sentence, its values
// after it, and its i and j (-1 where none); before the first step, the
// values as given; past its last event, its end: sorted, or where it went
// wrong.
export function otherAt(run, input, position) {
  if (position < 0) return { says: 'the values as given', values: input, i: -1, j: -1 };
  if (position < run.other.length) return run.other[position];
  const last = run.other.at(-1) ?? { values: input };
  return {
    says: run.fault === '' ? 'sorted' : run.fault,
    values: last.values,
    i: -1,
    j: -1,
  };
}

// Whether the library and the other part at the page's position.
export function partsAt(run, position) {
  return run.parted !== null && run.parted === position;
}
