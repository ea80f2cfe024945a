// A learner's result (results.js): each Predict question recorded by its
// call and the step that comes next, as quicksort-trace --grade finds it in
// the trace; the whole result; its file's name; and the grader holding a
// file to the questions the page asks.

import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { chooseQuestions } from '../../trace/page/core/questions.js';
import {
  moveRecord,
  questionRecord,
  resultFileName,
  resultOf,
} from '../../trace/page/core/results.js';
import { makeView } from '../../trace/page/core/playback.js';
import { traceOf } from './model.mjs';

test('a question is recorded by its call and the step of the call asked before', () => {
  const view = makeView(traceOf(['3', '7', '1', '9', '4', '8', '2']));
  for (const question of chooseQuestions(view, 1).values()) {
    const record = questionRecord(view, question, question.answer, true, 10);
    const call = view.calls[record.call];
    assert.equal(
      view.firstEventOfCall[record.call] + 1 + record.step,
      question.position,
      question.kind,
    );
    if (question.kind === 'range')
      assert.deepEqual([record.step, question.answer], [-1, [call.low, call.high]]);
    if (question.kind === 'pivot') assert.deepEqual(question.answer, [call.index]);
    if (question.kind === 'i-stop') {
      const stop = call.steps.slice(record.step).find(([kind]) => kind === 'i-stops');
      assert.deepEqual(question.answer, [stop[1]], 'the first stop of i from that step');
    }
  }
  const skipped = questionRecord(
    view,
    chooseQuestions(view, 1).values().next().value,
    null,
    false,
    20,
  );
  assert.equal(skipped.answer, null);
});

test("a record and a result keep what they were given, whatever becomes of the caller's arrays", () => {
  const view = makeView(traceOf(['3', '7', '1', '9', '4']));
  const answer = [1, 2];
  const values = [3, 1];
  const records = [
    questionRecord(view, chooseQuestions(view, 1).values().next().value, answer, true, 5),
    moveRecord('exchange', answer, true, 9),
  ];
  const result = resultOf({
    page: '',
    name: '',
    title: '',
    mode: 'partition',
    ask: '2',
    values,
    records,
    summary: {},
  });
  answer.push(4);
  values.reverse();
  assert.deepEqual(
    records.map((record) => record.answer),
    [
      [1, 2],
      [1, 2],
    ],
  );
  assert.deepEqual(result.values, [3, 1]);
});

test("the result, and a name that makes a file name no other learner's shares", () => {
  const records = [moveRecord('exchange', [1, 2], true, 500)];
  const summary = { calls: 1, mistakes: { exchange: 0, pivot: 0, range: 0 } };
  assert.deepEqual(
    resultOf({
      page: 'quicksort-trace 1.0.0',
      name: 'Ada',
      title: '',
      mode: 'partition',
      ask: '2',
      values: [3, 1],
      records,
      summary,
    }),
    {
      kind: 'quicksort-trace result',
      version: 1,
      page: 'quicksort-trace 1.0.0',
      name: 'Ada',
      title: '',
      mode: 'partition',
      ask: 2,
      values: [3, 1],
      records: [{ ms: 500, move: 'exchange', answer: [1, 2], right: true }],
      summary,
    },
  );
  const when = new Date(2026, 11, 21, 15, 4, 5);
  assert.equal(
    resultFileName('predict', 'Ada  Lovelace', when),
    'quicksort-predict-ada-lovelace.json',
  );
  assert.match(
    resultFileName('predict', "Zoë O'Brien", when),
    /^quicksort-predict-zoe-o-brien-[0-9a-f]{8}\.json$/,
  );
  assert.match(
    resultFileName('partition', '../../etc', when),
    /^quicksort-partition-etc-[0-9a-f]{8}\.json$/,
  );
  // Names apart in a mark, a format character, an emoji or a sign draw
  // values apart, and save apart: a digest where the ASCII form loses any.
  const alike = ['Ada', 'Ada 🦄', '\u202eAda', 'Ann Lee', 'Ann\u200bLee', 'Ann-Lee', 'Zoe', 'Zoë'];
  const files = alike.map((name) => resultFileName('predict', name, when));
  assert.equal(new Set(files).size, alike.length, files.join(' '));
  // Names of no ASCII letters: a digest each, so thirty files sit side by side.
  const chinese = ['李雷', '王芳', '张伟', '罗琪'].map((name) =>
    resultFileName('predict', name, when),
  );
  assert.equal(new Set(chinese).size, 4, chinese.join(' '));
  for (const file of chinese) assert.match(file, /^quicksort-predict-[0-9a-f]{8}\.json$/);
  assert.equal(
    chinese[3],
    'quicksort-predict-06d46875.json',
    'FNV-1a of the UTF-8, to eight digits',
  );
  assert.match(
    resultFileName('predict', 'Ana 李', when),
    /^quicksort-predict-ana-[0-9a-f]{8}\.json$/,
    'what has ASCII, and a digest for the rest',
  );
  assert.equal(resultFileName('predict', ' Ada ', when), resultFileName('predict', 'Ada', when));
  assert.equal(resultFileName('predict', 'ADA', when), resultFileName('predict', 'Ada', when));
  assert.equal(
    resultFileName('partition', '', when),
    'quicksort-partition-20261221-150405.json',
    'no name: when it was saved',
  );
  assert.equal(
    resultFileName('partition', ' \t ', when),
    'quicksort-partition-20261221-150405.json',
    'white space alone is no name',
  );
  assert.equal(
    resultFileName('predict', ' 李雷 ', when),
    resultFileName('predict', '李雷', when),
    'the digest of the name trimmed',
  );
});

// The page's questions and the grader's are chosen by the same rule: a
// file of every question the page asks, at each setting, on many traces,
// checks out, and one with a question left out does not.
test('quicksort-trace --grade holds a file to the questions the page asks, at every setting', () => {
  const inputs = [
    ['3', '7', '1', '9', '4'],
    ['4', '4', '1', '4', '2', '4'],
    ['2', '1'],
    ['--calls', '5', '1', '4', '2', '3'],
    ['--', ...Array.from({ length: 20 }, (_, k) => String(k))],
    ['--', ...new Array(12).fill('7')],
  ];
  for (let seed = 1; seed <= 12; seed++)
    inputs.push(['--random', String(2 + ((seed * 7) % 63)), '--seed', String(seed)]);
  const folder = mkdtempSync(path.join(tmpdir(), 'quicksort-grade-'));
  const whole = [];
  const short = [];
  for (const args of inputs) {
    const view = makeView(traceOf(args));
    for (const ask of ['1', '2', '4']) {
      const records = [...chooseQuestions(view, Number(ask)).values()].map((question, k) =>
        questionRecord(view, question, question.answer, true, k),
      );
      const file = (name, kept) => {
        const result = resultOf({
          page: 'quicksort-trace 1.0.0',
          name: '',
          title: '',
          mode: 'predict',
          ask,
          values: view.trace.input,
          records: kept,
          summary: { right: kept.length, asked: kept.length, skipped: 0 },
        });
        const where = path.join(folder, `${whole.length + short.length}-${name}.json`);
        writeFileSync(where, JSON.stringify(result));
        return where;
      };
      whole.push(file('whole', records));
      if (records.length > 1)
        short.push(
          file(
            'short',
            records.filter((_, k) => k !== Math.floor(records.length / 2)),
          ),
        );
    }
  }
  const grade = (files) =>
    spawnSync(process.env.QUICKSORT_TRACE, ['--grade', ...files], { encoding: 'utf8' });
  const good = grade(whole);
  assert.equal(
    good.status,
    0,
    good.stdout
      .split('\n')
      .filter((line) => line.includes('does not check out'))
      .slice(0, 3)
      .join('\n'),
  );
  const bad = grade(short);
  assert.equal(bad.status, 2);
  assert.equal(
    bad.stdout
      .trim()
      .split('\n')
      .slice(1)
      .filter((line) => /does not check out: (record \d+ is|it stops after)/.test(line)).length,
    short.length,
  );
  rmSync(folder, { recursive: true, force: true });
});
