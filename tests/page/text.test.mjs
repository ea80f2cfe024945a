// The page's words for counts, and the grammar of typed indices (text.js).

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { counted, sameIndices, togglePick, typedIndices } from '../../trace/page/core/text.js';

test('indices typed: whole numbers by spaces or commas, nothing else', () => {
  const cases = [
    ['3', [3]],
    ['2 5', [2, 5]],
    ['2,5', [2, 5]],
    [' 2 , 5 ', [2, 5]],
    ['2,,5', [2, 5]],
    [',2', [2]],
    ['2,', [2]],
    ['2\t5\n', [2, 5]],
    ['007', [7]],
    ['', null],
    ['   ', null],
    [',', null],
    ['-1', null],
    ['1.5', null],
    ['0x10', null],
    ['2 a', null],
    ['a2', null],
    ['2a', null],
    ['+3', null],
  ];
  for (const [text, indices] of cases)
    assert.deepEqual(typedIndices(text), indices, JSON.stringify(text));
});

test('the same indices in any order, the lists left as they were; counts with their nouns', () => {
  const picked = [5, 2];
  const answer = [2, 5];
  assert.equal(sameIndices(picked, answer), true);
  assert.deepEqual(picked, [5, 2], 'the pick keeps its order');
  assert.equal(sameIndices([10, 9], [9, 10]), true, 'numbers, not strings, in order');
  assert.equal(sameIndices([2, 2], [2, 5]), false);
  assert.equal(sameIndices([1, 23], [12, 3]), false, 'each index apart');
  assert.equal(sameIndices([12, 34], [1, 234]), false, 'each index apart');
  assert.equal(sameIndices([2], [2, 5]), false);
  assert.deepEqual(
    [0, 1, 2].map((n) => counted(n, 'exchange')),
    ['0 exchanges', '1 exchange', '2 exchanges'],
  );
});

test("a pick adds its index to the field's, or takes it out again", () => {
  const cases = [
    ['', 3, [3]],
    ['3', 2, [3, 2]],
    ['3', 3, []],
    ['1', 2, [1, 2]],
    ['1 2', 1, [2]],
    ['abc', 4, [4]],
    ['2,5', 5, [2]],
  ];
  for (const [text, k, picked] of cases)
    assert.deepEqual(togglePick(text, k), picked, `${JSON.stringify(text)} then ${k}`);
});
