// Partition it yourself's checker (checker.js): a sort done by the scan's
// own moves ends sorted with the library's arrangement after every call;
// each kind of wrong move is refused with its hint, counted, and changes
// nothing else.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  answerPartition, askToPlacePivot, partitionTask, startPartition, whyNotPartition,
} from '../../trace/page/checker.js';
import { makeView } from '../../trace/page/view.js';
import { arraysAfterCalls, traceOf } from './model.mjs';

// Makes every call's moves as the JSON gives them; returns the learner's
// array after each call.
function sortByTheScan(view, state) {
  const arrays = [];
  view.calls.forEach((call, c) => {
    assert.equal(state.call, c);
    for (const [a, b] of call.exchanges.slice(0, -1)) {
      assert.equal(answerPartition(view, state, [b, a]).ok, true, `call ${c}: exchange ${a} and ${b}`);
      assert.equal(view.events[state.show].kind, 'exchange', 'the page shows the exchange made');
    }
    assert.equal(askToPlacePivot(view, state).ok, true, `call ${c}: no exchange left`);
    const placed = answerPartition(view, state, [call.index]);
    assert.equal(placed.ok && placed.same, true, `call ${c}: the pivot at ${call.index}`);
    arrays.push(state.own.slice());
    const next = view.calls[c + 1];
    if (next) assert.equal(answerPartition(view, state, [next.high, next.low]).ok, true, `call ${c}: then ${next.low} to ${next.high}`);
  });
  return arrays;
}

test('the scan\'s own moves sort every input, with the library\'s arrangement after each call', () => {
  for (const args of [['3', '7', '1', '9', '4'], ['4', '4', '1', '4', '2', '4'], ['--random', '64', '--seed', '3'],
    new Array(12).fill('7'), ['1', '2', '3', '4', '5', '6']]) {
    const trace = traceOf(args);
    const view = makeView(trace);
    const state = startPartition(view);
    assert.equal(state.show, 0, 'the first call is shown at its start');
    assert.deepEqual(sortByTheScan(view, state), arraysAfterCalls(trace), args.join(' '));
    assert.equal(state.phase, 'sorted');
    assert.equal(state.show, view.events.length - 1, 'the page shows the sorted array');
    assert.deepEqual(state.mistakes, { exchange: 0, pivot: 0, range: 0 });
    assert.equal(partitionTask(view, state).question,
      `Sorted, by you: ${trace.calls.length} call${trace.calls.length === 1 ? '' : 's'} done; mistakes: 0 in exchanges, 0 in pivot places, 0 in next ranges.`);
  }
  const sorted = makeView(traceOf(['42']));
  assert.equal(startPartition(sorted).phase, 'sorted', 'one value is sorted before any move');
});

// Each wrong move of 3 7 1 9 4, in the order a learner could make them,
// with the right move after it; a right move is given as null's hint.
const moves = [
  ['exchange', [0, 2], 'i would stop on 7 at 1: the first value, scanning from the left, not less than the pivot 4.'],
  ['exchange', [1, 3], 'j would stop on 1 at 2: the first value, scanning from the right, less than the pivot 4.'],
  ['place', null, 'the scan has an exchange left. i would stop on 7 at 1: the first value, scanning from the left, not less than the pivot 4.'],
  ['exchange', [2, 1], null],
  ['exchange', [0, 4], 'i and j meet at 2 before they reach another pair: the scan has no exchange left, so place the pivot.'],
  ['place', null, null],
  ['pivot', [3], '2 values of the range are less than the pivot 4, so it goes at 0 + 2.'],
  ['pivot', [2], null],
  ['range', [0, 1], 'the next range is not [0, 1]: partition(0, 4) leaves [3, 4] and [0, 1]; they are equally long, so quickSort recurses into the right one first.'],
  ['range', [4, 3], null],
];

test('every kind of wrong move is refused with its hint, counted, and moves nothing', () => {
  const view = makeView(traceOf(['3', '7', '1', '9', '4']));
  const state = startPartition(view);
  const mistakes = { exchange: 0, pivot: 0, range: 0 };
  for (const [kind, indices, hint] of moves) {
    const before = structuredClone({ ...state, mistakes: null });
    const verdict = kind === 'place' ? askToPlacePivot(view, state) : answerPartition(view, state, indices);
    if (hint === null) {
      assert.equal(verdict.ok, true, `${kind} ${indices} is taken`);
      continue;
    }
    mistakes[kind === 'place' ? 'exchange' : kind]++;
    assert.deepEqual(verdict, { ok: false, said: `Not that: ${hint}` }, `${kind} ${indices}`);
    assert.deepEqual({ ...state, mistakes: null }, before, `${kind} ${indices} moves nothing`);
    assert.deepEqual(state.mistakes, mistakes, 'and is counted as its kind');
  }
  assert.equal(state.call, 1, 'on to the next range');
  // The other reason for a range: the only part left to sort.
  const one = makeView(traceOf(['9', '8', '7', '1']));
  const only = startPartition(one);
  askToPlacePivot(one, only);
  answerPartition(one, only, [0]);
  assert.equal(answerPartition(one, only, [1, 2]).said,
    'Not that: the next range is not [1, 2]: [1, 3] is the only part of partition(0, 3) with more than one value.');
});

test('the tasks of each phase, and the traces the mode cannot take', () => {
  const view = makeView(traceOf(['3', '7', '1', '9', '4']));
  const state = startPartition(view);
  const tasks = [partitionTask(view, state)];
  answerPartition(view, state, [1, 2]);
  askToPlacePivot(view, state);
  tasks.push(partitionTask(view, state));
  answerPartition(view, state, [2]);
  tasks.push(partitionTask(view, state));
  assert.deepEqual(tasks.map(({ title, needed, placePivot }) => [title, needed, placePivot]), [
    ['partition(0, 4), pivot 4', 2, true], ['partition(0, 4), pivot 4', 1, false], ['The next range', 2, false]]);
  assert.equal(tasks[1].question, 'Where does the pivot 4 go? Pick its place, or type the index.');
  assert.equal(whyNotPartition(view), null);
  assert.equal(whyNotPartition(makeView(traceOf(['--random', '65', '--steps']))),
    'This mode works on traces by steps of up to 64 values; this one has 65 values.');
  assert.equal(whyNotPartition(makeView(traceOf(['--calls', '3', '1', '2']))),
    'This mode works on traces by steps of up to 64 values; this one has 3 values, traced by calls.');
});
