// Partition it yourself's checker (core/partition_checker.js): a sort done by the scan's
// own moves ends sorted with the library's arrangement after every call;
// each kind of wrong move is refused with its hint, counted, and changes
// nothing else.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  answerPartition,
  askToPlacePivot,
  partitionFault,
  partitionTask,
  restartPartition,
  startPartition,
  whyNotPartition,
} from '../../trace/page/core/partition_checker.js';
import { rangeQuestionText } from '../../trace/page/core/questions.js';
import { closedFormText, saysText } from '../../trace/page/core/sentences.js';
import { boxMarks, makeView, marksOf, moveTo } from '../../trace/page/core/playback.js';
import { arraysAfterCalls, traceOf } from './model.mjs';

// Makes every call's moves as the JSON gives them; returns the learner's
// array after each call.
function sortByTheScan(view, state) {
  const arrays = [];
  view.calls.forEach((call, c) => {
    assert.equal(state.call, c);
    for (const [a, b] of call.exchanges.slice(0, -1)) {
      assert.equal(
        answerPartition(view, state, [b, a]).ok,
        true,
        `call ${c}: exchange ${a} and ${b}`,
      );
      assert.equal(view.events[state.show].kind, 'exchange', 'the page shows the exchange made');
    }
    assert.equal(askToPlacePivot(view, state).ok, true, `call ${c}: no exchange left`);
    const placed = answerPartition(view, state, [call.index]);
    const range = arraysAfterCalls(view.trace)
      [c].slice(call.low, call.high + 1)
      .join(' ');
    assert.deepEqual(placed, {
      ok: true,
      good: true,
      same: true,
      said: `Your arrangement ${range} is exactly what partition(${call.low}, ${call.high}) left, and it returns ${call.index}.`,
    });
    arrays.push(state.own.slice());
    const next = view.calls[c + 1];
    if (next)
      assert.equal(
        answerPartition(view, state, [next.high, next.low]).ok,
        true,
        `call ${c}: then ${next.low} to ${next.high}`,
      );
  });
  return arrays;
}

test("the scan's own moves sort every input, with the library's arrangement after each call", () => {
  for (const args of [
    ['3', '7', '1', '9', '4'],
    ['4', '4', '1', '4', '2', '4'],
    ['--random', '64', '--seed', '3'],
    new Array(12).fill('7'),
    ['1', '2', '3', '4', '5', '6'],
  ]) {
    const trace = traceOf(args);
    const view = makeView(trace);
    const state = startPartition(view);
    assert.equal(state.show, 0, 'the first call is shown at its start');
    assert.deepEqual(sortByTheScan(view, state), arraysAfterCalls(trace), args.join(' '));
    assert.equal(state.phase, 'sorted');
    assert.equal(state.show, view.events.length - 1, 'the page shows the sorted array');
    assert.deepEqual(state.mistakes, { exchange: 0, pivot: 0, range: 0 });
    assert.equal(
      partitionTask(view, state).question,
      `Sorted, by you: ${trace.calls.length} call${trace.calls.length === 1 ? '' : 's'} done, ${trace.calls.length} with no move refused; mistakes: 0 in exchanges, 0 in pivot places, 0 in next ranges.`,
    );
  }
  const sorted = startPartition(makeView(traceOf(['42'])));
  assert.deepEqual(
    [sorted.phase, sorted.show],
    ['sorted', -1],
    'one value is sorted before any move, and shown as it is',
  );
});

// Each wrong move of 3 7 1 9 4, and of 3 1 2's second call, in the order
// a learner could make them, each with the right move after it: what the
// page says back, a refusal or (for a right move) its reply.
const equalParts =
  'partition(0, 4) leaves [3, 4] and [0, 1]; they are equally long, so quickSort recurses into the right one first.';
const moves = [
  [
    ['3', '7', '1', '9', '4'],
    [
      [
        'exchange',
        [0, 2],
        false,
        'i would stop on 7 at 1: the first value, scanning from the left, not less than the pivot 4.',
      ],
      [
        'exchange',
        [1, 3],
        false,
        'j would stop on 1 at 2: the first value, scanning from the right, less than the pivot 4.',
      ],
      [
        'place',
        null,
        false,
        'the scan has an exchange left. i would stop on 7 at 1: the first value, scanning from the left, not less than the pivot 4.',
      ],
      ['exchange', [2, 1], true, 'Right: exchange 7 and 1.'],
      [
        'exchange',
        [0, 4],
        false,
        'i and j meet at 2 before they reach another pair: the scan has no exchange left, so place the pivot.',
      ],
      ['place', null, true, null],
      [
        'pivot',
        [3],
        false,
        '2 values of the range are less than the pivot 4, so it goes at 0 + 2.',
      ],
      [
        'pivot',
        [2],
        true,
        'Your arrangement 3 1 4 9 7 is exactly what partition(0, 4) left, and it returns 2.',
      ],
      ['range', [0, 1], false, `the next range is not [0, 1]: ${equalParts}`],
      ['range', [2, 4], false, `the next range is not [2, 4]: ${equalParts}`],
      ['range', [3, 3], false, `the next range is not [3, 3]: ${equalParts}`],
      ['range', [4, 3], true, 'Right: quickSort partitions [3, 4] next.'],
    ],
  ],
  [
    ['1', '3', '2'],
    [
      ['place', null, true, null],
      [
        'pivot',
        [1],
        true,
        'Your arrangement 1 2 3 is exactly what partition(0, 2) left, and it returns 1.',
      ],
    ],
  ],
  [
    ['3', '1', '4', '2'],
    [
      [
        'place',
        null,
        false,
        'the scan has an exchange left. i would stop on 3 at 0: the first value, scanning from the left, not less than the pivot 2.',
      ],
      ['exchange', [0, 1], true, 'Right: exchange 3 and 1.'],
      ['place', null, true, null],
      ['pivot', [2], false, '1 value of the range is less than the pivot 2, so it goes at 0 + 1.'],
    ],
  ],
];

test('every kind of wrong move is refused with its hint, counted, and moves nothing', () => {
  for (const [args, table] of moves) {
    const view = makeView(traceOf(args));
    const state = startPartition(view);
    const mistakes = { exchange: 0, pivot: 0, range: 0 };
    for (const [kind, indices, ok, said] of table) {
      const before = structuredClone({ ...state, mistakes: null, refusedCalls: null });
      const verdict =
        kind === 'place' ? askToPlacePivot(view, state) : answerPartition(view, state, indices);
      const where = `${args.join(' ')}: ${kind} ${indices}`;
      if (ok) {
        assert.equal(verdict.ok, true, `${where} is taken`);
        assert.equal(verdict.said, said, where);
        if (verdict.good !== undefined)
          assert.equal(verdict.good, true, `${where} is said as good`);
        continue;
      }
      mistakes[kind === 'place' ? 'exchange' : kind]++;
      assert.deepEqual(verdict, { ok: false, said: `Not that: ${said}` }, where);
      assert.deepEqual(
        { ...state, mistakes: null, refusedCalls: null },
        before,
        `${where} moves nothing`,
      );
      assert.deepEqual(state.mistakes, mistakes, `${where} is counted as its kind`);
      assert.ok(state.refusedCalls.has(state.call), `${where} leaves its call out of the score`);
    }
  }
  // Begun again, the sort is at its first call with its mistakes kept.
  const [args] = moves[0];
  const view = makeView(traceOf(args));
  const state = startPartition(view);
  answerPartition(view, state, [0, 2]);
  const again = restartPartition(view, state);
  assert.deepEqual(
    [again.call, again.phase, again.mistakes, [...again.refusedCalls]],
    [0, 'exchange', { exchange: 1, pivot: 0, range: 0 }, [0]],
  );
  assert.equal(again.practice, state.practice);
  // The other reason for a range: the only part left to sort.
  const one = makeView(traceOf(['9', '8', '7', '1']));
  const only = startPartition(one);
  askToPlacePivot(one, only);
  answerPartition(one, only, [0]);
  assert.equal(
    answerPartition(one, only, [1, 2]).said,
    'Not that: the next range is not [1, 2]: [1, 3] is the only part of partition(0, 3) with more than one value.',
  );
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
  for (const move of [[3, 4], null, [4], [3], [0, 4], [0, 1], null, [0]]) {
    if (move) answerPartition(view, state, move);
    else askToPlacePivot(view, state);
  }
  tasks.push(partitionTask(view, state));
  assert.deepEqual(tasks, [
    {
      title: 'partition(0, 4), pivot 4',
      needed: 2,
      placePivot: true,
      question:
        'Pick the two values the scan exchanges next (or type their indices); when the scan has no exchange left, place the pivot.',
    },
    {
      title: 'partition(0, 4), pivot 4',
      needed: 1,
      placePivot: false,
      question: 'Where does the pivot 4 go? Pick its place, or type the index.',
    },
    { title: 'The next range', needed: 2, placePivot: false, question: rangeQuestionText },
    {
      title: 'Sorted',
      needed: 0,
      placePivot: false,
      question:
        'Sorted, by you: 3 calls done, 2 with no move refused; mistakes: 0 in exchanges, 1 in pivot places, 1 in next ranges.',
    },
  ]);
  assert.equal(whyNotPartition(view), null);
  assert.equal(
    whyNotPartition(makeView(traceOf(['--random', '65', '--steps']))),
    'This mode works on traces by steps of up to 64 values; this one has 65 values.',
  );
  assert.equal(
    whyNotPartition(makeView(traceOf(['--calls', '3', '1', '2']))),
    'This mode works on traces by steps of up to 64 values; this one has 3 values, traced by calls.',
  );
  // One value: no call to partition, said so rather than asked.
  assert.equal(
    whyNotPartition(makeView(traceOf(['7']))),
    'There is nothing to partition: one value is sorted as it stands, and quickSort makes no partition call.',
  );
});

test('while the learner works, the marks that give a move away are out of sight', () => {
  const view = makeView(traceOf(['3', '7', '1', '9', '4']));
  const state = startPartition(view);
  const shownAs = (phase) => {
    assert.equal(state.phase, phase);
    view.hidesFuture = true;
    moveTo(view, state.show);
    return {
      says: saysText(view),
      form: closedFormText(view, marksOf(view)).paragraphs,
      boxes: boxMarks(view, marksOf(view)),
    };
  };
  const during = shownAs('exchange');
  assert.deepEqual(during.form, ['Worked out here once the call is over.']);
  assert.ok(
    during.boxes.every((box) => !box.leftZone && !box.rightZone && !box.misplaced),
    'no zones, no misplaced values',
  );
  answerPartition(view, state, [1, 2]);
  askToPlacePivot(view, state);
  assert.ok(shownAs('pivot').boxes.every((box) => !box.leftZone && !box.rightZone));
  answerPartition(view, state, [2]);
  const between = shownAs('range');
  assert.equal(
    between.says,
    'exchange the pivot 4 into index 2: partition returns 2.',
    'the next range is not told',
  );
  assert.match(between.form[0], /^c = 2/, 'the call done is worked out');
  for (const move of [[3, 4], null, [3], [0, 1], null, [0]]) {
    if (move) answerPartition(view, state, move);
    else askToPlacePivot(view, state);
  }
  assert.equal(
    shownAs('sorted').says,
    'Sorted: every value is in its final place, and the call stack is empty.',
  );
});

test("free practice: the scan's own moves still sort, each call the library's arrangement", () => {
  for (const args of [
    ['3', '7', '1', '9', '4'],
    ['--random', '40', '--seed', '8'],
  ]) {
    const view = makeView(traceOf(args));
    const state = startPartition(view, true);
    view.calls.forEach((call, c) => {
      for (const [a, b] of call.exchanges.slice(0, -1)) {
        const said = `Right: exchange ${state.own[a]} and ${state.own[b]}.`;
        assert.deepEqual(answerPartition(view, state, [a, b]), { ok: true, good: true, said });
      }
      assert.deepEqual(askToPlacePivot(view, state), { ok: true, said: null });
      const placed = answerPartition(view, state, [call.index]);
      assert.equal(
        placed.said,
        `Your arrangement ${arraysAfterCalls(view.trace)
          [c].slice(call.low, call.high + 1)
          .join(
            ' ',
          )} is a partition, and exactly the scan's: partition(${call.low}, ${call.high}) returns ${call.index}.`,
      );
      // The page shows the call's pivot move, and once sorted the sorted array.
      assert.equal(
        state.show,
        c + 1 < view.calls.length ? state.moves.at(-1) : view.events.length - 1,
      );
      const next = view.calls[c + 1];
      if (next) answerPartition(view, state, [next.low, next.high]);
    });
    assert.equal(state.phase, 'sorted');
    assert.deepEqual(state.mistakes, { exchange: 0, pivot: 0, range: 0 });
    assert.equal(
      partitionTask(view, state).question,
      `Sorted, by you: ${view.calls.length} calls done, ${view.calls.length} with no move refused; mistakes: 0 in exchanges, 0 in pivot places, 0 in next ranges.`,
    );
  }
});

test('a partition: every value left of the pivot less than it, none right of it less, a value equal to it on the right', () => {
  const call = { low: 1, high: 4, pivot: 4 };
  const cases = [
    [[9, 1, 4, 4, 7, 0], 2, null],
    [[9, 1, 3, 4, 4, 0], 3, null],
    [
      [9, 4, 1, 4, 7, 0],
      3,
      '4 at 1 is left of the pivot 4 and equal to it, but this scan sends values equal to the pivot right',
    ],
    [[9, 1, 4, 7, 2, 0], 2, '2 at 4 is right of the pivot 4 but less than it'],
    [[9, 4, 1, 7, 2, 0], 1, '1 at 2 is right of the pivot 4 but less than it'],
  ];
  for (const [array, at, fault] of cases)
    assert.equal(partitionFault(array, call, at), fault, `${array} at ${at}`);
});

test("free practice refuses picks and places outside a later call's range, and hints at the scan's stop it misses", () => {
  // partition(0, 4) exchanges 1 and 2 and puts the pivot 4 at 2; then
  // partition(3, 4).
  const view = makeView(traceOf(['3', '7', '1', '9', '4']));
  let state = startPartition(view, true);
  assert.deepEqual(answerPartition(view, state, [3, 1]), {
    ok: true,
    good: false,
    said:
      'Made: exchange 7 and 9, though the scan would not: j would stop on 1 at 2: the first value, scanning from the right, less than the pivot 4. ' +
      'From here the array is yours until the pivot is placed.',
  });
  state = startPartition(view, true);
  answerPartition(view, state, [1, 2]);
  assert.deepEqual(answerPartition(view, state, [0, 1]), {
    ok: true,
    good: false,
    said:
      'Made: exchange 3 and 1, though the scan would not: i and j meet at 2 before they reach another pair. ' +
      'From here the array is yours until the pivot is placed.',
  });
  askToPlacePivot(view, state);
  answerPartition(view, state, [2]);
  answerPartition(view, state, [3, 4]);
  assert.equal(state.call, 1);
  assert.deepEqual(answerPartition(view, state, [2, 3]), {
    ok: false,
    said: 'Pick two different values of [3, 3]: the pivot at 4 moves last.',
  });
  askToPlacePivot(view, state);
  assert.deepEqual(answerPartition(view, state, [2]), {
    ok: false,
    said: 'Pick a place in [3, 4].',
  });
  assert.equal(state.phase, 'pivot');
});

test('a move leaves the indices it is given as they were', () => {
  const view = makeView(traceOf(['3', '7', '1', '9', '4']));
  for (const practice of [false, true]) {
    const state = startPartition(view, practice);
    for (const move of [[2, 1], null, [2], [4, 3]]) {
      if (move === null) {
        askToPlacePivot(view, state);
        continue;
      }
      const given = move.slice();
      assert.equal(answerPartition(view, state, given).ok, true, `${move}`);
      assert.deepEqual(given, move, practice ? 'free practice' : 'partition it yourself');
    }
  }
});

test('free practice makes every exchange picked, and judges the arrangement at the pivot', () => {
  const view = makeView(traceOf(['3', '7', '1', '9', '4']));
  const start = () => startPartition(view, true);
  // Not a partition: the pivot placed with 7 still on its left.
  let state = start();
  const early = askToPlacePivot(view, state);
  assert.equal(early.ok, true);
  assert.match(
    early.said,
    /^Placing the pivot now, though the scan has an exchange left\. i would stop on 7 at 1/,
  );
  let placed = answerPartition(view, state, [2]);
  assert.deepEqual(
    { ...placed, said: undefined },
    { ok: true, good: false, same: false, partition: false, said: undefined },
  );
  assert.equal(
    placed.said,
    'Your arrangement 3 7 4 9 1 is not a partition: 7 at 1 is left of the pivot 4 but not less than it. ' +
      'The scan leaves 3 1 4 9 7, by exchanging 1 and 2, then the pivot from 4 to 2; you exchanged the pivot from 4 to 2. ' +
      "The sort goes on from the scan's arrangement.",
  );
  assert.deepEqual(state.own, [3, 1, 4, 9, 7], "the sort goes on from the scan's arrangement");
  assert.equal(state.phase, 'range');
  assert.equal(state.diverged, false);
  // A partition, but not the scan's: 3 and 1 put in order first.
  state = start();
  const wrong = answerPartition(view, state, [2, 0]);
  assert.equal(wrong.ok, true);
  assert.equal(wrong.good, false);
  assert.match(
    wrong.said,
    /^Made: exchange 3 and 1, though the scan would not: i would stop on 7 at 1/,
  );
  assert.deepEqual(state.own, [1, 7, 3, 9, 4], 'the exchange is made');
  assert.equal(state.diverged, true);
  assert.deepEqual(answerPartition(view, state, [1, 2]), {
    ok: true,
    good: false,
    said: 'Made: exchange 7 and 3.',
  });
  assert.deepEqual(state.mistakes, { exchange: 1, pivot: 0, range: 0 }, 'a divergence counts once');
  assert.deepEqual(askToPlacePivot(view, state), { ok: true, said: null });
  placed = answerPartition(view, state, [2]);
  assert.equal(placed.partition, true);
  assert.equal(
    placed.said,
    "Your arrangement 1 3 4 9 7 is a partition, but not the scan's: the scan leaves 3 1 4 9 7, by exchanging 1 and 2, " +
      "then the pivot from 4 to 2; you exchanged 0 and 2, 1 and 2, then the pivot from 4 to 2. The sort goes on from the scan's arrangement.",
  );
  // Picks outside the range, or the pivot itself, change nothing.
  state = start();
  for (const pick of [[1, 1], [0, 4], [3, 5], [2]]) {
    assert.equal(answerPartition(view, state, pick).ok, false, pick.join(' '));
  }
  assert.deepEqual(state.own, [3, 7, 1, 9, 4]);
  assert.deepEqual(state.mistakes, { exchange: 0, pivot: 0, range: 0 });
  assert.match(partitionTask(view, state).question, /every exchange you pick is made/);
  // A pivot put outside the call's range is refused with where it may go;
  // one put elsewhere than the scan puts it counts, and is named.
  state = start();
  assert.deepEqual(answerPartition(view, state, [0, 4]), {
    ok: false,
    said: 'Pick two different values of [0, 3]: the pivot at 4 moves last.',
  });
  askToPlacePivot(view, state);
  assert.deepEqual(answerPartition(view, state, [5]), {
    ok: false,
    said: 'Pick a place in [0, 4].',
  });
  assert.deepEqual(state.mistakes, { exchange: 1, pivot: 0, range: 0 });
  placed = answerPartition(view, state, [0]);
  assert.match(
    placed.said,
    /^Your arrangement 4 7 1 9 3 is not a partition: 1 at 2 is right of the pivot 4 but less than it\. /,
  );
  assert.deepEqual(state.mistakes, { exchange: 1, pivot: 1, range: 0 });
});
