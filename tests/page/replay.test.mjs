// The page's replay of a trace (core/events.js, core/playback.js) and what it says of
// each step (sentences.js), against quicksort-trace's JSON replayed from
// its format alone, for a spread of inputs.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { treePath } from '../../trace/page/core/events.js';
import {
  marksOf,
  makeView,
  moveTo,
  valuesAfter,
  valuesBeforeCall,
} from '../../trace/page/core/playback.js';
import {
  closedFormText,
  countsSoFar,
  describe,
  positionText,
  saysText,
  stackLines,
  treeLines,
} from '../../trace/page/core/sentences.js';
import { expectedSteps, traceOf } from './model.mjs';

const ascending = Array.from({ length: 30 }, (_, k) => String(k));
const inputs = [
  ['3', '7', '1', '9', '4'],
  ['4', '4', '1', '4', '2', '4'],
  ['9', '8', '7', '6', '5', '4', '3', '2', '1'],
  ascending,
  ascending.slice().reverse(),
  new Array(20).fill('5'),
  ['42'],
  ['2', '1'],
  ['-2147483648', '2147483647', '0', '-1', '2147483647'],
  ['--random', '40', '--seed', '5'],
  ['--random', '64', '--seed', '3'],
  ['--random', '500', '--seed', '9', '--calls'],
  ['--random', '200', '--seed', '2', '--steps'],
  ['--random', '2000', '--seed', '1'],
];

// The step view stands at, as the steps of the model give it.
function stepOf(view) {
  const marks = marksOf(view);
  return {
    array: view.array.slice(),
    ...countsSoFar(view),
    marks: marks && { i: marks.i, j: marks.j, pivot: marks.pivotAt },
  };
}

function expectedOf(step, byStep) {
  const marks = step.sorted
    ? null
    : { i: byStep ? step.i : undefined, j: byStep ? step.j : undefined, pivot: step.pivot };
  return { array: step.array, comparisons: step.comparisons, exchanges: step.exchanges, marks };
}

test("every step forward and back is the JSON's, and the counts end at its summary", () => {
  for (const args of inputs) {
    const trace = traceOf(args);
    const steps = expectedSteps(trace);
    const view = makeView(trace);
    const where = args.join(' ').slice(0, 40);
    assert.equal(view.events.length, steps.length, `${where}: one event per step`);
    assert.deepEqual(stepOf(view).array, trace.input, `${where}: the input before the first event`);
    assert.deepEqual(view.lastSwaps, [], `${where}: nothing to slide before the first event`);
    for (let p = 0; p < steps.length; p++) {
      moveTo(view, p);
      const step = steps[p];
      const now = stepOf(view);
      // By call the events name the pivot's index as both i and j.
      if (!view.byStep && now.marks) Object.assign(now.marks, { i: undefined, j: undefined });
      assert.deepEqual(now, expectedOf(step, view.byStep), `${where}: step ${p}`);
      if (step.kind === 'start')
        assert.deepEqual(
          valuesBeforeCall(view, step.call),
          step.array,
          `${where}: the array before call ${step.call}`,
        );
    }
    if (steps.length > 0) {
      assert.deepEqual(view.array, trace.sorted, `${where}: the replay ends sorted`);
      assert.deepEqual(countsSoFar(view), {
        comparisons: trace.summary.comparisons,
        exchanges: trace.summary.exchanges,
      });
    }
    for (let p = steps.length - 1; p >= -1; p -= 7) {
      moveTo(view, p);
      assert.deepEqual(
        view.array,
        p < 0 ? trace.input : steps[p].array,
        `${where}: back at step ${p}`,
      );
    }
    if (steps.length > 1) {
      const exchange = view.events.findIndex((event) => event.swaps.length > 0);
      moveTo(view, exchange - 1);
      moveTo(view, exchange);
      assert.deepEqual(
        view.lastSwaps,
        view.events[exchange].swaps,
        "the last swaps are the step's own, to slide",
      );
      assert.ok(view.lastSwaps.length > 0);
      moveTo(view, -1);
      assert.deepEqual(view.lastSwaps, [], 'and none before the start');
    }
    assert.deepEqual(
      [view.lowest, view.highest],
      [Math.min(...trace.input), Math.max(...trace.input)],
      "the bars' scale",
    );
    // Forward again after stepping back: the events are as they were.
    for (let p = 0; p < steps.length; p += 5) {
      moveTo(view, p);
      assert.deepEqual(view.array, steps[p].array, `${where}: forward again at step ${p}`);
      if (view.byStep) {
        const before = valuesBeforeCall(view, steps[p].call).slice();
        valuesAfter(view, p);
        assert.deepEqual(
          valuesBeforeCall(view, steps[p].call),
          before,
          `${where}: the array after a step leaves the one before its call`,
        );
      }
    }
    moveTo(view, steps.length + 5);
    assert.equal(view.position, steps.length - 1, 'a position past the end is the end');
    moveTo(view, -9);
    assert.equal(view.position, -1, 'and one before the start, the start');
  }
});

test('a value is shown done only once it holds its sorted value for good', () => {
  for (const args of inputs) {
    const trace = traceOf(args);
    const steps = expectedSteps(trace);
    const view = makeView(trace);
    view.doneAt.forEach((p, k) => {
      assert.ok(p <= steps.length - 1, `index ${k} is done by the end`);
      for (let q = Math.max(p, 0); q < steps.length; q++) {
        assert.equal(
          steps[q].array[k],
          trace.sorted[k],
          `${args.join(' ').slice(0, 40)}: index ${k}, done at ${p}, at step ${q}`,
        );
      }
    });
    // Done from the first call that places it: as that call's pivot, or as
    // a part of one value beside it; the rest at the sorted end, and
    // everything from the start where nothing is partitioned.
    const expected = new Array(trace.input.length).fill(
      trace.calls.length === 0 ? -1 : steps.length - 1,
    );
    for (const [c, call] of trace.calls.entries()) {
      const end = steps.findIndex(
        (step) => step.call === c && (step.kind === 'pivot' || step.kind === 'call'),
      );
      const placed = [call.index];
      if (call.index - 1 === call.low) placed.push(call.low);
      if (call.index + 1 === call.high) placed.push(call.high);
      for (const k of placed) expected[k] = Math.min(expected[k], end);
    }
    assert.deepEqual(view.doneAt, expected, args.join(' ').slice(0, 40));
  }
});

test("the call stack holds each call's frames, and the tree its ranges", () => {
  for (const args of inputs) {
    const trace = traceOf(args);
    const view = makeView(trace);
    // After a call that leaves two parts to sort, the next partitions the
    // smaller one, the right one when they are equally long.
    trace.calls.slice(0, -1).forEach((call, c) => {
      const left = call.index - call.low;
      const right = call.high - call.index;
      if (left < 2 || right < 2) return;
      const next = trace.calls[c + 1];
      const expected = left < right ? [call.low, call.index - 1] : [call.index + 1, call.high];
      assert.deepEqual(
        [next.low, next.high],
        expected,
        `after partition(${call.low}, ${call.high})`,
      );
      assert.match(
        describe({ ...view, array: [] }, { kind: view.byStep ? 'pivot' : 'call', call: c }),
        new RegExp(
          `recurses into (the smaller part, )?\\[${expected[0]}, ${expected[1]}\\], then loops over \\[`,
        ),
      );
    });
    trace.calls.forEach((call, c) => {
      moveTo(view, view.firstEventOfCall[c]);
      const marks = marksOf(view);
      const lines = stackLines(view, marks);
      assert.equal(lines.length, call.frame + 1, `call ${c}: its frames`);
      assert.deepEqual(
        lines.map((line) => line.current),
        lines.map((_, k) => k === call.frame),
        'the last frame is the current one',
      );
      assert.match(
        lines[call.frame].text,
        new RegExp(`: partition\\(${call.low}, ${call.high}\\) now$`),
      );
      const chain = treePath(view.treeParents, c)
        .slice(0, -1)
        .map((d) => trace.calls[d]);
      assert.deepEqual(
        chain.map((outer) => outer.depth),
        [...Array(call.depth).keys()],
        `call ${c}: one range at each depth above it`,
      );
      for (const outer of chain)
        assert.ok(
          outer.low <= call.low && call.high <= outer.high,
          `call ${c} lies inside the ranges above it`,
        );
      assert.equal(
        treeLines(view, marks).at(-1),
        `depth ${call.depth}: [${call.low}, ${call.high}], pivot ${call.pivot}`,
      );
    });
    if (!args.includes('--random')) continue;
    const n = trace.input.length;
    assert.ok(
      Math.max(...trace.calls.map((call) => call.frame)) + 1 <= Math.floor(Math.log2(n)) + 1,
      `${n} values: log2 n + 1 frames at most`,
    );
  }
  const descending = makeView(traceOf(['9', '8', '7', '6', '5', '4', '3', '2', '1']));
  descending.calls.forEach((_, c) => {
    moveTo(descending, descending.firstEventOfCall[c]);
    assert.equal(
      stackLines(descending, marksOf(descending)).length,
      1,
      'sorting 9 down to 1 takes one frame',
    );
  });
});

test("the sentences of 3 7 1 9 4's first call, its closed form, and the words before and after", () => {
  const view = makeView(traceOf(['3', '7', '1', '9', '4']));
  assert.equal(saysText(view), 'Press Forward or Play to start.');
  assert.equal(positionText(view), 'step 0 of 25');
  assert.deepEqual(stackLines(view, null), [
    { text: 'quickSort has not started.', current: false },
  ]);
  const said = [];
  for (let p = 0; view.events[p].call === 0; p++) {
    moveTo(view, p);
    said.push(saysText(view));
    if (p === 0)
      assert.deepEqual(closedFormText(view, marksOf(view)), {
        paragraphs: [
          'c = 2: 2 values of the range are less than the pivot 4, so i and j meet at 2.',
          'Left zone [0, 1], misplaced (not less than the pivot): 7 at 1.',
          'Right zone [2, 3], misplaced (less than the pivot): 1 at 2.',
          'Pairs, first from the left with first from the right: exactly the scan\u2019s exchanges.',
        ],
        pairs: [{ text: '7 at 1 with 1 at 2', pair: [1, 2] }],
      });
  }
  assert.deepEqual(said, [
    'partition(0, 4): the pivot is 4, the value at high; i starts at 0, and j at 4, on the pivot itself.',
    'i passes 3: less than the pivot 4.',
    'i stops on 7: not less than the pivot 4.',
    'j passes 4, the pivot itself: j starts on it, and the pivot is not less than itself.',
    'j passes 9: not less than the pivot 4.',
    'j stops on 1: less than the pivot 4.',
    'exchange 7 and 1.',
    'i passes 1: less than the pivot 4.',
    'i stops where j is (it still compares 7 with the pivot first).',
    'j stops where i is (it still compares 7 with the pivot first).',
    'i and j meet at 2: the scan is over.',
    'exchange the pivot 4 into index 2: partition returns 2. The parts are equally long, so the right one goes first: quickSort recurses into [3, 4], then loops over [0, 1].',
  ]);
  moveTo(view, view.events.length - 1);
  assert.equal(
    saysText(view),
    'Sorted: every value is in its final place, and the call stack is empty.',
  );
  assert.equal(positionText(view), 'step 25 of 25');
  assert.deepEqual(stackLines(view, marksOf(view)), [
    { text: 'Empty: quickSort has returned.', current: false },
  ]);
  assert.deepEqual(closedFormText(view, null).paragraphs, ['Every call is done.']);
});

test('every step of every input has its sentence, and a long call lists 16 pairs and a count', () => {
  for (const args of inputs) {
    const view = makeView(traceOf(args));
    for (let p = 0; p < view.events.length; p++) {
      moveTo(view, p);
      const text = describe(view, view.events[p]);
      assert.match(text, /^[a-zA-Z].*[.)]$/, `${args.join(' ').slice(0, 40)}: step ${p}`);
      assert.doesNotMatch(text, /undefined|NaN/);
    }
  }
  const view = makeView(traceOf(['--random', '500', '--seed', '9', '--calls']));
  moveTo(view, 0);
  const { pairs } = closedFormText(view, marksOf(view));
  const count = view.calls[0].closedForm.leftMisplaced.length;
  assert.ok(count > 16);
  assert.equal(pairs.length, 17);
  assert.deepEqual(pairs.at(-1), { text: `and ${count - 16} more pairs`, pair: null });
  assert.match(
    describe(view, view.events[0]),
    /^partition\(0, 499\): the pivot \d+ lands at index \d+, after \d+ exchanges\. /,
  );
  assert.equal(
    saysText(makeView(traceOf(['42']))),
    'There is nothing to partition: one value is sorted as it stands, and quickSort makes no partition call.',
  );
});

test('a trace as deep as it is long: the tree of each call by its parent, and at most twelve lines of it', () => {
  const n = 20000;
  const trace = traceOf([], Array.from({ length: n }, (_, k) => k).join(' '));
  const view = makeView(trace);
  assert.equal(trace.summary.greatestDepth, n - 2);
  assert.deepEqual(
    view.treeParents.slice(0, 4),
    [-1, 0, 1, 2],
    'each call the child of the one before',
  );
  const c = trace.calls.length - 1;
  moveTo(view, view.firstEventOfCall[c]);
  const lines = treeLines(view, marksOf(view));
  assert.deepEqual(lines, [
    `depth 0: [0, ${n - 1}], pivot ${n - 1}`,
    `depth 1: [0, ${n - 2}], pivot ${n - 2}`,
    `depth 2: [0, ${n - 3}], pivot ${n - 3}`,
    `\u2026 ${n - 12} more ranges \u2026`,
    ...Array.from({ length: 8 }, (_, k) => n - 9 + k).map(
      (d) => `depth ${d}: [0, ${n - 1 - d}], pivot ${n - 1 - d}`,
    ),
  ]);
  moveTo(view, view.firstEventOfCall[11]);
  const twelve = treeLines(view, marksOf(view));
  assert.equal(twelve.length, 12);
  assert.ok(
    twelve.every((text) => text.startsWith('depth ')),
    'twelve ranges are listed whole',
  );
  moveTo(view, view.firstEventOfCall[12]);
  assert.equal(treeLines(view, marksOf(view))[3], '\u2026 2 more ranges \u2026');
});
