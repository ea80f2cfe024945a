// What a page made for a course reports to a SCORM runtime: time spans in
// each version's form, the score as --grade counts it, as a percentage,
// one interaction for each answer or move, and statuses never lowered.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  cleanCallsOf,
  endValues,
  interactionsOf,
  scoreOf,
  startValues,
  suspendDataOf,
  timeSpan,
  workOfSuspendData,
} from '../../trace/page/core/course_report.js';

test("a time span in each version's form", () => {
  const cases = [
    [0, '00:00:00.00', 'PT0H0M0S'],
    [1234, '00:00:01.23', 'PT0H0M1.23S'],
    [3723450, '01:02:03.45', 'PT1H2M3.45S'],
    [-5, '00:00:00.00', 'PT0H0M0S'],
    [360000000, '100:00:00.00', 'PT100H0M0S'],
  ];
  for (const [ms, old, iso] of cases) {
    assert.equal(timeSpan('1.2', ms), old, `${ms} ms`);
    assert.equal(timeSpan('2004', ms), iso, `${ms} ms`);
  }
});

const predict = {
  mode: 'predict',
  records: [
    { ms: 1500, kind: 'i-stop', call: 0, step: -1, answer: [1], right: true },
    { ms: 4000, kind: 'exchange', call: 0, step: 2, answer: [], right: false },
    { ms: 4000, kind: 'pivot', call: 0, step: 5, answer: null, right: false },
  ],
  summary: { right: 1, asked: 3, skipped: 1 },
};
const partition = {
  mode: 'partition',
  records: [
    { ms: 800, move: 'exchange', answer: [1, 2], right: false },
    { ms: 900, move: 'restart', answer: [], right: true },
    { ms: 2000, move: 'exchange', answer: [1, 2], right: true },
  ],
  summary: { calls: 3, mistakes: { exchange: 1, pivot: 0, range: 0 } },
};

// SCORM 1.2's course systems hold the raw score against the mastery
// percentage, so the score is a percentage in both versions.
test('the score as a percentage: right answers of those asked, or calls done with no move refused', () => {
  assert.deepEqual(scoreOf(predict, 0), { raw: 33.33, min: 0, max: 100 });
  assert.deepEqual(scoreOf(partition, 3), { raw: 66.67, min: 0, max: 100 });
  const many = {
    mode: 'predict',
    records: Array.from({ length: 300 }, (_, k) => ({ right: k < 200 })),
  };
  assert.deepEqual(scoreOf(many, 0), { raw: 66.67, min: 0, max: 100 });
  assert.deepEqual(scoreOf({ mode: 'predict', records: [] }, 0), { raw: 0, min: 0, max: 100 });
});

// A refused move keeps its call out of the score, a restart or not; the
// call moves on with a right next range.
test('the calls done with no move refused, as --grade counts them', () => {
  const move = (kind, right) => ({ ms: 0, move: kind, answer: [], right });
  const cases = [
    [[], 3, 3],
    [[move('exchange', false)], 3, 2],
    [[move('pivot', true), move('range', true), move('pivot', false)], 3, 2],
    [[move('range', false), move('range', true), move('exchange', false)], 3, 1],
    [[move('exchange', false), move('restart', true), move('exchange', false)], 3, 2],
    [
      [move('pivot', true), move('range', true), move('restart', true), move('place-pivot', false)],
      3,
      2,
    ],
  ];
  for (const [records, calls, clean] of cases)
    assert.equal(
      cleanCallsOf({ mode: 'partition', records }, calls),
      clean,
      records.map((r) => `${r.move} ${r.right}`).join(', '),
    );
});

test('one interaction for each answer or move, a restart left out, each with the time since the record before', () => {
  assert.deepEqual(interactionsOf(predict, [0]), [
    { id: 'q1-i-stop-call1-step1', response: '1', right: true, latency: 1500 },
    { id: 'q2-exchange-call1-step4', response: 'meet', right: false, latency: 2500 },
    { id: 'q3-pivot-call1-step7', response: 'skipped', right: false, latency: 0 },
  ]);
  assert.deepEqual(
    interactionsOf(partition).map(({ id, response, latency }) => [id, response, latency]),
    [
      ['move1-exchange', '1 2', 800],
      ['move2-exchange', '1 2', 1100],
    ],
  );
});

test('the status while at work and at the end, passed or failed against the mastery score', () => {
  assert.deepEqual(startValues('1.2'), [['cmi.core.lesson_status', 'incomplete']]);
  assert.deepEqual(startValues('2004'), [['cmi.completion_status', 'incomplete']]);
  // A later launch lowers no finished attempt, nor a pass.
  for (const held of ['completed', 'passed', 'failed']) {
    assert.deepEqual(startValues('1.2', held), [], held);
    assert.deepEqual(startValues('2004', held), [], held);
  }
  assert.deepEqual(startValues('1.2', 'not attempted'), [['cmi.core.lesson_status', 'incomplete']]);
  const again = (version) =>
    new Map(
      endValues(version, {
        result: predict,
        firstEvents: [0],
        mastery: 90,
        elapsed: 0,
        passed: true,
      }),
    );
  assert.equal(again('1.2').get('cmi.core.lesson_status'), 'passed');
  assert.equal(again('2004').get('cmi.success_status'), 'passed');
  const status = (version, mastery) =>
    new Map(endValues(version, { result: predict, firstEvents: [0], mastery, elapsed: 5000 }));
  assert.equal(status('1.2', null).get('cmi.core.lesson_status'), 'completed');
  assert.equal(status('1.2', 33).get('cmi.core.lesson_status'), 'passed');
  assert.equal(status('1.2', 34).get('cmi.core.lesson_status'), 'failed');
  const ended = status('2004', 50);
  assert.deepEqual(
    [
      'cmi.completion_status',
      'cmi.success_status',
      'cmi.score.scaled',
      'cmi.score.raw',
      'cmi.score.max',
      'cmi.exit',
    ].map((name) => ended.get(name)),
    ['completed', 'failed', '0.3333', '33.33', '100', 'normal'],
  );
  assert.equal(ended.get('cmi.interactions.1.result'), 'incorrect');
  assert.equal(status('1.2', null).get('cmi.interactions.1.result'), 'wrong');
  // At the edges: a score exactly at the mastery score passes, none is
  // asked for without one, and nothing asked scores 0, not NaN.
  const answered = (rights) => ({
    mode: 'predict',
    records: rights.map((right) => ({
      ms: 0,
      kind: 'pivot',
      call: 0,
      step: 0,
      answer: [0],
      right,
    })),
  });
  const cases = [
    [[true, false, false, false], 25, 'passed', '0.25'],
    [[true, false, false, false], 26, 'failed', '0.25'],
    [[true, true, false], 67, 'failed', '0.6667'],
    [[true, true, false], 66, 'passed', '0.6667'],
    [[true, true, false], null, 'unknown', '0.6667'],
    [[], 0, 'passed', '0'],
    [[], 1, 'failed', '0'],
  ];
  for (const [rights, mastery, success, scaled] of cases) {
    const values = new Map(
      endValues('2004', { result: answered(rights), firstEvents: [0], mastery, elapsed: 0 }),
    );
    assert.deepEqual(
      [values.get('cmi.success_status'), values.get('cmi.score.scaled')],
      [success, scaled],
      `${rights} against ${mastery}`,
    );
  }
  // Left before the end: the time alone, the attempt to be taken up again.
  assert.deepEqual(endValues('1.2', { elapsed: 61000 }), [
    ['cmi.core.session_time', '00:01:01.00'],
    ['cmi.core.exit', 'suspend'],
  ]);
});

// Every value a finished attempt reports, in order, named as each version's
// data model names it.
test('the whole report of an attempt in each version', () => {
  assert.deepEqual(
    endValues('1.2', { result: predict, firstEvents: [0], mastery: 30, elapsed: 5000 }),
    [
      ['cmi.core.lesson_status', 'passed'],
      ['cmi.core.score.raw', '33.33'],
      ['cmi.core.score.min', '0'],
      ['cmi.core.score.max', '100'],
      ['cmi.interactions.0.id', 'q1-i-stop-call1-step1'],
      ['cmi.interactions.0.type', 'fill-in'],
      ['cmi.interactions.0.student_response', '1'],
      ['cmi.interactions.0.result', 'correct'],
      ['cmi.interactions.0.latency', '00:00:01.50'],
      ['cmi.interactions.1.id', 'q2-exchange-call1-step4'],
      ['cmi.interactions.1.type', 'fill-in'],
      ['cmi.interactions.1.student_response', 'meet'],
      ['cmi.interactions.1.result', 'wrong'],
      ['cmi.interactions.1.latency', '00:00:02.50'],
      ['cmi.interactions.2.id', 'q3-pivot-call1-step7'],
      ['cmi.interactions.2.type', 'fill-in'],
      ['cmi.interactions.2.student_response', 'skipped'],
      ['cmi.interactions.2.result', 'wrong'],
      ['cmi.interactions.2.latency', '00:00:00.00'],
      ['cmi.core.session_time', '00:00:05.00'],
      ['cmi.core.exit', ''],
    ],
  );
  assert.deepEqual(
    endValues('2004', { result: predict, firstEvents: [0], mastery: 30, elapsed: 5000 }),
    [
      ['cmi.completion_status', 'completed'],
      ['cmi.success_status', 'passed'],
      ['cmi.score.scaled', '0.3333'],
      ['cmi.score.raw', '33.33'],
      ['cmi.score.min', '0'],
      ['cmi.score.max', '100'],
      ['cmi.interactions.0.id', 'q1-i-stop-call1-step1'],
      ['cmi.interactions.0.type', 'fill-in'],
      ['cmi.interactions.0.learner_response', '1'],
      ['cmi.interactions.0.result', 'correct'],
      ['cmi.interactions.0.latency', 'PT0H0M1.5S'],
      ['cmi.interactions.1.id', 'q2-exchange-call1-step4'],
      ['cmi.interactions.1.type', 'fill-in'],
      ['cmi.interactions.1.learner_response', 'meet'],
      ['cmi.interactions.1.result', 'incorrect'],
      ['cmi.interactions.1.latency', 'PT0H0M2.5S'],
      ['cmi.interactions.2.id', 'q3-pivot-call1-step7'],
      ['cmi.interactions.2.type', 'fill-in'],
      ['cmi.interactions.2.learner_response', 'skipped'],
      ['cmi.interactions.2.result', 'incorrect'],
      ['cmi.interactions.2.latency', 'PT0H0M0S'],
      ['cmi.session_time', 'PT0H0M5S'],
      ['cmi.exit', 'normal'],
    ],
  );
});

// Between launches the course keeps the learner's work in suspend_data:
// the same work comes back for the same kind and values, none for others,
// and none is written past what the version keeps.
test("suspend_data holds Predict's and Partition it yourself's work compactly, within the version's limit", () => {
  const work = {
    records: predict.records,
    answered: [2, 5, 8],
    attempted: [2, 5, 8],
    elapsed: 4000,
  };
  const values = [3, 7, 1, 9, 4];
  const text = suspendDataOf('1.2', 'predict ask 1', values, work);
  assert.ok(text.length < 400, text);
  assert.deepEqual(workOfSuspendData(text, 'predict ask 1', values), work);
  assert.equal(workOfSuspendData(text, 'predict ask 2', values), null, 'another Ask setting');
  assert.equal(workOfSuspendData(text, 'predict ask 1', [3, 7, 1]), null, 'other values');
  assert.equal(workOfSuspendData('', 'predict ask 1', values), null, 'nothing kept');
  const long = { ...work, records: Array(300).fill(predict.records[0]) };
  assert.equal(suspendDataOf('1.2', 'predict ask 1', values, long), null, "past 1.2's 4,096");
  assert.notEqual(suspendDataOf('2004', 'predict ask 1', values, long), null);
  const moves = { records: partition.records, elapsed: 9000 };
  const kept = suspendDataOf('1.2', 'partition', values, moves);
  assert.deepEqual(workOfSuspendData(kept, 'partition', values), moves);
  assert.equal(workOfSuspendData(kept, 'predict ask 1', values), null, 'another mode');
});
