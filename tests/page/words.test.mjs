// Everything the page says, step by step (the first 25 and the last of
// a long trace), for inputs that reach each of
// its sentences (equal parts, a smaller left or right part, a part alone,
// the pivot already in place, no pairs, more than 16 pairs, by call), with
// the saved step at two places: compared with words.golden.txt, which was
// read through when it was written. UPDATE_GOLDEN=1 writes it anew.

import { readFileSync, writeFileSync } from 'node:fs';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { stepSvg, handoutOf } from '../../trace/page/core/presentation.js';
import {
  aboutText,
  closedFormText,
  countsText,
  positionText,
  saysText,
  stackLines,
  treeLines,
} from '../../trace/page/core/sentences.js';
import { makeView, marksOf, moveTo } from '../../trace/page/core/playback.js';
import { traceOf } from './model.mjs';

const golden = new URL('words.golden.txt', import.meta.url);
const inputs = [
  ['3', '7', '1', '9', '4'],
  ['4', '4', '1', '4', '2', '4'],
  ['1', '2', '3', '4'],
  ['5', '6', '1', '2', '9', '3', '8', '7'],
  ['2', '1'],
  ['--random', '120', '--seed', '7', '--calls'],
];

function wordsOf(args) {
  const view = makeView(traceOf(args));
  const lines = [`== ${args.join(' ')}`, `about: ${aboutText(view)}`];
  // The first steps of each, and its last.
  const last = view.events.length - 1;
  for (let p = -1; p <= last; p = p === 24 && last > 40 ? last : p + 1) {
    moveTo(view, p);
    const marks = marksOf(view);
    const form = closedFormText(view, marks);
    lines.push(
      `-- ${positionText(view)} | ${countsText(view)}`,
      `says: ${saysText(view)}`,
      ...stackLines(view, marks).map(({ text, current }) => `stack${current ? '*' : ''}: ${text}`),
      ...treeLines(view, marks).map((text) => `tree: ${text}`),
      ...form.paragraphs.map((text) => `form: ${text}`),
      ...form.pairs.map(({ text, pair }) => `pair ${pair ?? '-'}: ${text}`),
    );
    const handout = handoutOf(view);
    if (marks && view.firstEventOfCall[marks.event.call] === p) {
      lines.push(
        `handout: ${handout.title}`,
        ...handout.rows.map(
          (row) => `  ${row.step}${row.current ? '*' : ''} | ${row.text} | ${row.range}`,
        ),
      );
    }
    if (p === 1 || (p === last && view.small))
      lines.push(stepSvg(view, { says: saysText(view), title: positionText(view) }));
  }
  return lines.join('\n');
}

test("the page's words and pictures, step by step", () => {
  const text = `${inputs.map(wordsOf).join('\n')}\n`;
  if (process.env.UPDATE_GOLDEN) writeFileSync(golden, text);
  const expected = readFileSync(golden, 'utf8').split('\n');
  text
    .split('\n')
    .forEach((line, k) => assert.equal(line, expected[k], `line ${k + 1} of words.golden.txt`));
  assert.equal(text.split('\n').length, expected.length, 'as many lines as words.golden.txt');
});

// Beside "so far", the run's totals would say when the current call has no
// exchange left; while the future is out of sight they wait for the end.
test('while the learner predicts or partitions, the about line counts nothing of the run until it is sorted', () => {
  const view = makeView(traceOf(['3', '7', '1', '9', '4']));
  const whole = aboutText(view);
  assert.match(whole, /exchanges/);
  view.hidesFuture = true;
  const last = view.events.length - 1;
  for (let p = -1; p < last; p++) {
    moveTo(view, p);
    assert.equal(aboutText(view), "5 values; the run's counts show once it is sorted", `at ${p}`);
  }
  moveTo(view, last);
  assert.equal(aboutText(view), whole, 'at the sorted end');
});
