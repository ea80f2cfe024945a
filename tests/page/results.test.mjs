// A learner's result (results.js): each Predict question recorded by its
// call and the step that comes next, as quicksort-trace --grade finds it in
// the trace; the whole result; and its file's name.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { chooseQuestions } from '../../trace/page/core/questions.js';
import { moveRecord, questionRecord, resultFileName, resultOf } from '../../trace/page/core/results.js';
import { makeView } from '../../trace/page/core/playback.js';
import { traceOf } from './model.mjs';

test('a question is recorded by its call and the step of the call asked before', () => {
  const view = makeView(traceOf(['3', '7', '1', '9', '4', '8', '2']));
  for (const question of chooseQuestions(view, 1).values()) {
    const record = questionRecord(view, question, question.answer, true, 10);
    const call = view.calls[record.call];
    assert.equal(view.firstEventOfCall[record.call] + 1 + record.step, question.position, question.kind);
    if (question.kind === 'range') assert.deepEqual([record.step, question.answer], [-1, [call.low, call.high]]);
    if (question.kind === 'pivot') assert.deepEqual(question.answer, [call.index]);
    if (question.kind === 'i-stop') {
      const stop = call.steps.slice(record.step).find(([kind]) => kind === 'i-stops');
      assert.deepEqual(question.answer, [stop[1]], 'the first stop of i from that step');
    }
  }
  const skipped = questionRecord(view, chooseQuestions(view, 1).values().next().value, null, false, 20);
  assert.equal(skipped.answer, null);
});

test('the result, and a name that makes a file name no other learner\'s shares', () => {
  const records = [moveRecord('exchange', [1, 2], true, 500)];
  const summary = { calls: 1, mistakes: { exchange: 0, pivot: 0, range: 0 } };
  assert.deepEqual(resultOf({ page: 'quicksort-trace 1.0.0', name: 'Ada', title: '', mode: 'partition', ask: '2', values: [3, 1], records, summary }),
    { kind: 'quicksort-trace result', version: 1, page: 'quicksort-trace 1.0.0', name: 'Ada', title: '', mode: 'partition', ask: 2,
      values: [3, 1], records: [{ ms: 500, move: 'exchange', answer: [1, 2], right: true }], summary });
  const when = new Date(2026, 11, 21, 15, 4, 5);
  assert.equal(resultFileName('predict', 'Zoë O\'Brien', when), 'quicksort-predict-zoe-o-brien.json');
  assert.equal(resultFileName('partition', '../../etc', when), 'quicksort-partition-etc.json');
  // Names of no ASCII letters: a digest each, so thirty files sit side by side.
  const chinese = ['李雷', '王芳', '张伟'].map((name) => resultFileName('predict', name, when));
  assert.equal(new Set(chinese).size, 3, chinese.join(' '));
  for (const file of chinese) assert.match(file, /^quicksort-predict-[0-9a-f]{8}\.json$/);
  assert.match(resultFileName('predict', 'Ana 李', when), /^quicksort-predict-ana-[0-9a-f]{8}\.json$/, 'what has ASCII, and a digest for the rest');
  assert.equal(resultFileName('predict', ' Ada ', when), resultFileName('predict', 'Ada', when));
  assert.equal(resultFileName('partition', '', when), 'quicksort-partition-20261221-150405.json', 'no name: when it was saved');
});
