// Predict's questions (questions.js): which are asked before which step at
// each setting, their answers against a replay of the JSON, and what the
// page says to a right and a wrong answer.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  chooseQuestions,
  countAnswer,
  grade,
  predictSummary,
  questionTitles,
  rangeQuestionText,
  tallyLines,
  tallyOf,
  whyNotPredict,
} from '../../trace/page/core/questions.js';
import { closedFormText, saysText, sortCodeLines } from '../../trace/page/core/sentences.js';
import { handoutOf } from '../../trace/page/core/presentation.js';
import { boxMarks, makeView, marksOf, moveTo } from '../../trace/page/core/playback.js';
import { expectedSteps, modelAnswer, traceOf } from './model.mjs';

const inputs = [
  ['3', '7', '1', '9', '4'],
  ['4', '4', '1', '4', '2', '4'],
  ['--random', '40', '--seed', '5'],
  ['--random', '300', '--seed', '2', '--calls'],
];

test('every question asked has the answer the trace gives, and could not be read off the step before it', () => {
  const asked = {};
  for (const args of inputs) {
    const trace = traceOf(args);
    const steps = expectedSteps(trace);
    const view = makeView(trace);
    for (const every of [1, 2, 4]) {
      const chosen = chooseQuestions(view, every);
      assert.deepEqual(
        view.trace.input,
        traceOf(args).input,
        'choosing leaves the input as it was',
      );
      // Once a round's end is asked, where j stops in it is in plain sight:
      // no j-stop question until the round's exchange or meeting.
      let exchangeAt = -1;
      const where = `${args.join(' ')}, every ${every}`;
      for (const [p, question] of chosen) {
        assert.equal(question.position, p, `${where}: asked before the step it names`);
        const { answer, open } = modelAnswer(trace, steps, question.kind, p - 1);
        assert.deepEqual(
          question.answer,
          answer,
          `${where}: the ${question.kind} question before step ${p}`,
        );
        assert.ok(
          open,
          `${where}: the ${question.kind} question before step ${p} has a forced answer`,
        );
        if (question.kind === 'exchange')
          exchangeAt = steps.findIndex(
            (step, q) => q >= p && ['exchange', 'meet'].includes(step.kind),
          );
        if (question.kind === 'j-stop')
          assert.ok(
            p > exchangeAt,
            `${where}: j's stop before step ${p} is shown by the exchange asked`,
          );
        moveTo(view, p - 1);
        assert.equal(
          grade(view, question, answer.slice().reverse()).right,
          true,
          'the answer is right in either order',
        );
      }
      asked[`${args.join(' ')} ${every}`] = [...chosen.values()].map((q) => q.kind);
    }
  }
  // The README's examples at the page's default, every other chance: each
  // kind the trace offers comes up, the rarest first where two could.
  // The three settings ask fewer and fewer there.
  for (const example of ['3 7 1 9 4', '4 4 1 4 2 4']) {
    assert.deepEqual(
      [...new Set(asked[`${example} 2`])].sort(),
      Object.keys(questionTitles).sort(),
      `every kind on ${example}`,
    );
    const counts = [1, 2, 4].map((every) => asked[`${example} ${every}`].length);
    assert.ok(
      counts[0] > counts[1] && counts[1] > counts[2],
      `${example}: ${counts.join(', ')} questions`,
    );
  }
  // Where i stops on the value it stands on, that too is asked.
  const forty = makeView(traceOf(['--random', '40', '--seed', '5']));
  assert.ok(
    [...chooseQuestions(forty, 1)].some(
      ([p, q]) => q.kind === 'i-stop' && q.answer[0] === forty.events[p - 1].i,
    ),
    'an i that stops where it stands',
  );
  const random = asked['--random 40 --seed 5 1'];
  assert.deepEqual(
    [...new Set(random)].sort(),
    Object.keys(questionTitles).sort(),
    'each kind comes up on 40 values',
  );
  assert.ok(
    asked['--random 40 --seed 5 4'].length * 3 < random.length,
    `${asked['--random 40 --seed 5 4'].length} questions now and then, ${random.length} at every chance`,
  );
  assert.deepEqual(
    [...new Set(asked['--random 300 --seed 2 --calls 1'])].sort(),
    ['pivot', 'range'],
    'by call, the pivot and the range',
  );
});

test('3 7 1 9 4 asked at every chance: the questions, their answers and reasons', () => {
  const view = makeView(traceOf(['3', '7', '1', '9', '4']));
  const said = [...chooseQuestions(view, 1)].map(([p, question]) => {
    moveTo(view, p - 1);
    return [
      p,
      questionTitles[question.kind],
      question.text,
      question.answer.join(' '),
      grade(view, question, question.answer).said,
    ];
  });
  assert.deepEqual(said, [
    [
      1,
      'Where the pivot lands',
      'partition(0, 4): at which index will the pivot 4 land? Count the values of the range less than it.',
      '2',
      'Right: 2 values of the range are less than the pivot 4, so it lands at 0 + 2 = 2.',
    ],
    [
      3,
      'Where j stops',
      'Where will j stop? It is at 4 now, and i at 1; the pivot is 4.',
      '2',
      'Right: j stops on 1: less than the pivot 4.',
    ],
    [
      7,
      'Where i stops',
      'Where will i stop? It is at 1 now; the pivot is 4.',
      '2',
      'Right: i stops where j is (it still compares 7 with the pivot first).',
    ],
    [
      12,
      'The next range',
      rangeQuestionText,
      '3 4',
      'Right: partition(0, 4) leaves [3, 4] and [0, 1]; they are equally long, so quickSort recurses into the right one first.',
    ],
    // The round that ends with i and j meeting is asked too, its answer no index.
    [
      13,
      'The next exchange',
      'Which two values are exchanged next? Pick both, or type their indices, or say that i and j meet first; the pivot is 7.',
      '',
      'Right: i stops at 3 and j at 3: they have met, so the round exchanges nothing and the scan is over.',
    ],
    [
      18,
      'The next range',
      rangeQuestionText,
      '0 1',
      'Right: both parts of partition(3, 4) hold at most one value, so quickSort goes back to the frame whose loop kept [0, 1].',
    ],
    [
      19,
      'Where the pivot lands',
      'partition(0, 1): at which index will the pivot 1 land? Count the values of the range less than it.',
      '0',
      'Right: 0 values of the range are less than the pivot 1, so it lands at 0 + 0 = 0.',
    ],
    [
      20,
      'Where j stops',
      'Where will j stop? It is at 1 now, and i at 0; the pivot is 1.',
      '0',
      'Right: j stops where i is (it still compares 3 with the pivot first).',
    ],
  ]);
  assert.equal(
    rangeQuestionText,
    'Which range does quickSort partition next? It recurses into the smaller part first (the right one ' +
      'when both are equally long) and loops over the other; once both parts of a range are done, the frame below goes on with the range ' +
      'its loop kept. Pick its first and last values, or type low and high.',
    'the range question says the rule',
  );
  assert.deepEqual(
    [...chooseQuestions(view, 1).values()]
      .filter((question) => question.meets)
      .map((question) => question.kind),
    ['exchange'],
    'only the exchange question takes "i and j meet first"',
  );
  // Each kind at its first chance, then every other or every fourth place.
  assert.deepEqual(
    [...chooseQuestions(view, 2).keys()],
    [1, 3, 7, 12, 13, 19],
    'every other chance',
  );
  assert.deepEqual([...chooseQuestions(view, 4).keys()], [1, 3, 7, 12, 13], 'now and then');
  const meet = chooseQuestions(view, 1).get(13);
  moveTo(view, 12);
  assert.equal(
    grade(view, meet, [3, 4]).said,
    'Not quite: the answer is i and j meet first. i stops at 3 and j at 3: they have met, so the round exchanges nothing and the scan is over.',
  );
  // The exchange question's coming tells nothing: on 40 values it is asked
  // of rounds that end in an exchange and of rounds where i and j meet.
  const forty = makeView(traceOf(['--random', '40', '--seed', '5']));
  const ends = [...chooseQuestions(forty, 1).values()]
    .filter((q) => q.kind === 'exchange')
    .map((q) => q.answer.length);
  assert.ok(ends.includes(2) && ends.includes(0), `the exchanges asked: ${ends.join(' ')} indices`);
  const smaller = makeView(traceOf(['4', '4', '1', '4', '2', '4']));
  const range = [...chooseQuestions(smaller, 1).values()].find(
    (question) => question.kind === 'range',
  );
  assert.equal(
    grade(smaller, range, [1, 0]).said,
    'Right: partition(0, 5) leaves [0, 1] and [3, 5]; quickSort recurses into the smaller one first.',
  );
  const other = makeView(traceOf(['1', '3', '2']));
  const pivot = chooseQuestions(other, 1).get(1);
  assert.equal(
    grade(other, pivot, [0]).said,
    'Not quite: the answer is index 1. 1 value of the range is less than the pivot 2, so it lands at 0 + 1 = 1.',
  );
});

test('a wrong answer is told the answer, in the words of its kind, and the reason', () => {
  const view = makeView(traceOf(['--random', '40', '--seed', '5']));
  const chosen = [...chooseQuestions(view, 1).values()];
  const first = (kind) => chosen.find((question) => question.kind === kind);
  const cases = [
    [
      first('exchange'),
      /^Not quite: the answer is (-?\d+) at (\d+) with (-?\d+) at (\d+)\. i stops on \1 at \2, not less than the pivot \d+, and j on \3 at \4, which is less\.$/,
    ],
    [
      first('range'),
      /^Not quite: the answer is \[(\d+), (\d+)\]\. (partition|both parts of partition)\(\d+, \d+\) /,
    ],
    [
      first('pivot'),
      /^Not quite: the answer is index (\d+)\. \d+ values? of the range (is|are) less than the pivot \d+, so it lands at \d+ \+ \d+ = \1\.$/,
    ],
    [
      first('i-stop'),
      /^Not quite: the answer is index (\d+)\. i stops (on -?\d+: not less than the pivot|where j is)/,
    ],
    [
      first('j-stop'),
      /^Not quite: the answer is index (\d+)\. j stops (on -?\d+: less than the pivot|where i is)/,
    ],
  ];
  for (const [question, said] of cases) {
    moveTo(view, question.position - 1);
    const wrong = question.answer.map((k) => (k + 1) % 40);
    const graded = grade(view, question, wrong);
    assert.equal(graded.right, false, question.kind);
    assert.match(graded.said, said, question.kind);
    if (question.answer.length === 1)
      assert.equal(
        graded.said.match(said)[1],
        String(question.answer[0]),
        `${question.kind}: the answer named`,
      );
    if (question.kind === 'exchange') {
      const [, a, at, b, bt] = graded.said.match(said);
      assert.deepEqual([Number(at), Number(bt)], question.answer);
      assert.deepEqual(
        [Number(a), Number(b)],
        question.answer.map((k) => view.array[k]),
        'the values where they are when asked',
      );
    }
    assert.equal(
      grade(view, question, question.answer.concat(question.answer.slice(0, 1))).right,
      false,
      'one index too many is wrong',
    );
  }
});

// What the screen shows at every step of a call while the learner
// predicts, as the page decides it: the sentence, the closed form, the
// marks on the boxes and the handout; once the call is over, its work.
test('while the learner predicts, no step of a call shows its future, nor the next range', () => {
  for (const args of inputs.slice(0, 3)) {
    const view = makeView(traceOf(args));
    const questions = chooseQuestions(view, 1);
    view.hidesFuture = true;
    for (let p = -1; p < view.events.length; p++) {
      moveTo(view, p);
      const where = `${args.join(' ')}, step ${p + 1}`;
      const marks = marksOf(view);
      const over = ['pivot', 'sorted'].includes(view.events[p]?.kind);
      const says = saysText(view);
      assert.doesNotMatch(says, /recurses|loops|parts/, `${where}: ${says}`);
      const range = questions.get(p + 1)?.kind === 'range' ? questions.get(p + 1).answer : null;
      if (range) assert.ok(!says.includes(`[${range[0]}, ${range[1]}]`), `${where}: ${says}`);
      const handout = handoutOf(view).rows;
      assert.ok(
        handout.every((row) => Number(row.step) <= p + 1),
        `${where}: the handout lists no step to come`,
      );
      if (!marks || over) continue;
      assert.deepEqual(
        closedFormText(view, marks),
        { paragraphs: ['Worked out here once the call is over.'], pairs: [] },
        where,
      );
      assert.ok(
        boxMarks(view, marks).every((box) => !box.leftZone && !box.rightZone && !box.misplaced),
        `${where}: no zone and no misplaced value marked`,
      );
    }
    // quickSort's code lights the choice of the next part at a call's end,
    // but not the branch it takes.
    moveTo(view, view.firstEventOfCall[1] - 1);
    assert.deepEqual(sortCodeLines(view), ['choose']);
    moveTo(view, view.firstEventOfCall[1]);
    assert.deepEqual(sortCodeLines(view), ['partition']);
    // Watched, the same steps show them all.
    view.hidesFuture = false;
    moveTo(view, view.firstEventOfCall[0]);
    assert.ok(
      boxMarks(view, marksOf(view)).some((box) => box.leftZone || box.rightZone || box.misplaced),
      'watched: the zones',
    );
    assert.match(closedFormText(view, marksOf(view)).paragraphs[0], /^c = /);
    moveTo(view, view.firstEventOfCall[1] - 1);
    assert.match(saysText(view), /recurses|loops|sorted/);
    const { low, high, index } = view.calls[0];
    assert.deepEqual(
      sortCodeLines(view),
      ['choose', index - low < high - index ? 'left' : 'right'],
      'and the branch quickSort takes',
    );
  }
});

test("quickSort's code lights nothing before the start or once sorted, and by calls each call's choice and branch", () => {
  for (const args of [
    ['3', '7', '1', '9', '4'],
    ['--calls', '3', '7', '1', '9', '4'],
  ]) {
    const view = makeView(traceOf(args));
    moveTo(view, -1);
    assert.deepEqual(sortCodeLines(view), [], `${args.join(' ')}: before the start`);
    moveTo(view, view.events.length - 1);
    assert.deepEqual(sortCodeLines(view), [], `${args.join(' ')}: sorted`);
  }
  const byCalls = makeView(traceOf(['--calls', '3', '7', '1', '9', '4']));
  const lit = byCalls.calls.map((call, c) => {
    moveTo(byCalls, c);
    return sortCodeLines(byCalls);
  });
  // partition(0, 4) leaves [0, 1] and [3, 4], equally long, and recurses
  // into the right one; the two calls after it leave parts of one value.
  assert.deepEqual(lit, [
    ['choose', 'right'],
    ['choose', 'left'],
    ['choose', 'left'],
  ]);
});

test('Predict on what is drawn as bars says why it asks nothing; the tally counts right, asked and skipped', () => {
  assert.equal(whyNotPredict(makeView(traceOf(['--random', '64']))), null);
  assert.equal(
    whyNotPredict(makeView(traceOf(['--random', '65']))),
    'Predict asks about values you can read, on traces of up to 64 values; this one has 65 values, drawn as bars.',
  );
  assert.equal(
    whyNotPredict(makeView(traceOf(['7']))),
    'There is nothing to partition: one value is sorted as it stands, and quickSort makes no partition call.',
  );
  const tally = {};
  const outcomes = [
    ['pivot', 'right'],
    ['pivot', 'wrong'],
    ['range', 'skipped'],
    ['i-stop', 'right'],
    ['pivot', 'skipped'],
  ];
  for (const [kind, outcome] of outcomes) countAnswer(tally, kind, outcome);
  // The tally is the records': a reload rebuilds it from them.
  const records = outcomes.map(([kind, outcome]) => ({
    kind,
    answer: outcome === 'skipped' ? null : [0],
    right: outcome === 'right',
  }));
  assert.deepEqual(tallyOf(records), tally);
  assert.deepEqual(tallyLines(tally), [
    { kind: 'i-stop', right: 1, asked: 1, skipped: 0, text: 'Where i stops: 1 of 1' },
    {
      kind: 'pivot',
      right: 1,
      asked: 2,
      skipped: 1,
      text: 'Where the pivot lands: 1 of 2, 1 skipped',
    },
    { kind: 'range', right: 0, asked: 0, skipped: 1, text: 'The next range: 1 skipped' },
  ]);
});

test('Predict sums a trace up at its end', () => {
  const tally = {};
  assert.equal(predictSummary(tally), 'Sorted. No question was asked on this trace.');
  for (const [kind, outcome] of [
    ['pivot', 'right'],
    ['exchange', 'wrong'],
    ['range', 'skipped'],
    ['pivot', 'right'],
  ])
    countAnswer(tally, kind, outcome);
  assert.equal(
    predictSummary(tally),
    'Sorted. You answered 2 of 3 right and skipped 1: ' +
      'The next exchange: 0 of 1; Where the pivot lands: 2 of 2; The next range: 1 skipped.',
  );
  const once = {};
  countAnswer(once, 'j-stop', 'right');
  countAnswer(once, 'range', 'skipped');
  assert.equal(
    predictSummary(once),
    'Sorted. You answered 1 of 1 right and skipped 1: Where j stops: 1 of 1; The next range: 1 skipped.',
  );
  const right = {};
  countAnswer(right, 'i-stop', 'right');
  assert.equal(predictSummary(right), 'Sorted. You answered 1 of 1 right: Where i stops: 1 of 1.');
});
