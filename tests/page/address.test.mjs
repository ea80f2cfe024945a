// The address's fields (address.js): read from a fragment, written back in
// a fixed order, the step field's grammar, and the exercise a link sets.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  fragmentOf,
  parseFragment,
  stepField,
  stepPosition,
  withHeldExercise,
} from '../../trace/page/core/address.js';

test("a fragment's fields, good and bad", () => {
  const cases = [
    ['', {}],
    ['#', {}],
    ['#values=3,7,1', { values: '3,7,1' }],
    ['values=3,7,1', { values: '3,7,1' }],
    ['values=1#2', { values: '1#2' }],
    ['#values=3%2C%201&step=5&mode=predict', { values: '3, 1', step: '5', mode: 'predict' }],
    ['#mode=present&values=4', { mode: 'present', values: '4' }],
    ['#step=5&step=6', { step: '6' }],
    ['#novalue&mode=watch', { mode: 'watch' }],
    ['#values=', { values: '' }],
    ['#=3', { '': '3' }],
    ['#values=1=2', { values: '1=2' }],
    ['#values=%E0%A4%A', { values: '%E0%A4%A' }],
    ['#values=%zz', { values: '%zz' }],
    ['#values=%C3%A9', { values: '\u00e9' }],
  ];
  for (const [hash, fields] of cases)
    assert.deepEqual(Object.fromEntries(parseFragment(hash)), fields, hash);
});

test('fields written back: a fixed order, nothing for null, commas kept, the rest escaped', () => {
  const cases = [
    [{}, '#'],
    [{ mode: 'predict', values: '3,7,1', step: '4' }, '#values=3,7,1&step=4&mode=predict'],
    [{ values: '3, 1&step=9', step: null, mode: undefined }, '#values=3,%201%26step%3D9'],
    [{ other: 'x', mode: 'present' }, '#mode=present'],
  ];
  for (const [fields, fragment] of cases) {
    assert.equal(fragmentOf(fields), fragment);
    const back = Object.fromEntries(parseFragment(fragment));
    for (const name of ['values', 'step', 'mode'])
      assert.equal(back[name], fields[name] ?? undefined, `${fragment}: ${name} read back`);
  }
});

test('step N is position N - 1, in decimal digits only', () => {
  const cases = [
    ['1', 0],
    ['0', -1],
    ['16', 15],
    ['007', 6],
    ['123456', 123455],
    ['0x10', null],
    ['1e1', null],
    ['5.0', null],
    ['-1', null],
    [' 5', null],
    ['5 ', null],
    ['', null],
    ['+5', null],
    ['five', null],
  ];
  for (const [step, position] of cases)
    assert.equal(stepPosition(new Map([['step', step]])), position, `step=${step}`);
  assert.equal(stepPosition(new Map()), null, 'no step field');
});

test('the step field says the step shown, but for the start, partition it yourself and its free practice', () => {
  const cases = [
    [-1, 'watch', null],
    [0, 'watch', '1'],
    [15, 'predict', '16'],
    [4, 'present', '5'],
    [4, 'partition', null],
    [4, 'practice', null],
    [-1, 'present', null],
  ];
  for (const [position, mode, field] of cases)
    assert.equal(stepField(position, mode), field, `${mode} at ${position}`);
  for (const position of [0, 15, 9999])
    assert.equal(
      stepPosition(new Map([['step', stepField(position, 'watch')]])),
      position,
      'read back',
    );
});

test("an exercise's fields come after the page's own, in order", () => {
  assert.equal(
    fragmentOf({
      exercise: '1',
      title: 'Week 3',
      ask: '1',
      mode: 'predict',
      values: '3,7,1',
      view: 'lecture',
    }),
    '#values=3,7,1&mode=predict&view=lecture&ask=1&title=Week%203&exercise=1',
  );
});

test("a page that holds an exercise takes every field from it but the reader's step and view", () => {
  const held = parseFragment(
    'random=20&seed=7&per=learner&mode=predict&ask=1&title=Week%203&mastery=80&exercise=1',
  );
  const cases = [
    ['', 'random=20&seed=7&per=learner&mode=predict&ask=1&title=Week 3&mastery=80&exercise=1'],
    [
      'values=1,2&random=5&seed=9&per=x&step=4&mode=watch&view=lecture&ask=4&title=Mine&mastery=1&exercise=0',
      'step=4&view=lecture&random=20&seed=7&per=learner&mode=predict&ask=1&title=Week 3&mastery=80&exercise=1',
    ],
  ];
  for (const [fragment, fields] of cases) {
    const merged = withHeldExercise(parseFragment(fragment), held);
    assert.deepEqual(
      [...merged].map(([name, value]) => `${name}=${value}`).join('&'),
      fields,
      fragment,
    );
  }
  // Fields an exercise leaves out are not the reader's to set either.
  assert.deepEqual(
    Object.fromEntries(
      withHeldExercise(
        parseFragment('values=3,1&seed=2&step=2'),
        parseFragment('values=5,4&exercise=1'),
      ),
    ),
    { step: '2', values: '5,4', exercise: '1' },
  );
});
