// Compare's view of the other sort at each step (core/compare.js): before
// the first step the values given, each event's own, and past the other's
// end how it ended.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { otherAt, partsAt } from '../../trace/page/core/compare.js';

const run = {
  parted: 1,
  other: [
    { says: 'partition(0, 1)', values: [2, 1], i: -1, j: -1 },
    { says: 'i stops on 2 at 0', values: [2, 1], i: 0, j: 1 },
  ],
  fault: "j runs past low, out of partition(0, 1)'s range",
};

test("the other's step at each position, and where the two part", () => {
  assert.deepEqual(otherAt(run, [2, 1], -1), {
    says: 'the values as given',
    values: [2, 1],
    i: -1,
    j: -1,
  });
  assert.equal(otherAt(run, [2, 1], 1), run.other[1]);
  assert.deepEqual(otherAt(run, [2, 1], 5), { says: run.fault, values: [2, 1], i: -1, j: -1 });
  assert.equal(otherAt({ ...run, fault: '' }, [2, 1], 2).says, 'sorted');
  assert.deepEqual(
    [0, 1, 2].map((p) => partsAt(run, p)),
    [false, true, false],
  );
  assert.equal(partsAt({ ...run, parted: null }, 0), false);
});
