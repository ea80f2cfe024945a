// What the page lays out and presents, without a browser: the grid of
// boxes and the bars (layout.js), the saved step and the handout
// (presentation.js).

import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  barHeight,
  barHeights,
  boxGrid,
  rovingTarget,
  scrollDelta,
} from '../../trace/page/core/layout.js';
import { escapeXml, stepSvg, handoutOf } from '../../trace/page/core/presentation.js';
import { closedFormText } from '../../trace/page/core/sentences.js';
import { stepInterval, paceText } from '../../trace/page/core/pace.js';
import {
  boxMarks,
  legendItems,
  makeView,
  markWords,
  marksOf,
  moveTo,
} from '../../trace/page/core/playback.js';
import { expectedSteps, traceOf } from './model.mjs';

test('the boxes fit the width in as few rows as hold them, each wide enough for its label', () => {
  for (const width of [300, 358, 390, 700, 1100, 1232]) {
    for (const count of [1, 2, 5, 16, 40, 64]) {
      for (const labelWidth of [7, 14, 30, 77]) {
        const { columns, column, barMax } = boxGrid(count, labelWidth, width);
        const where = `${count} boxes, labels ${labelWidth} px, in ${width} px`;
        const rows = Math.ceil(count / columns);
        const narrowest = Math.ceil(Math.max(labelWidth, 14)) + 6;
        const fits = Math.max(1, Math.floor((width + 2) / (narrowest + 2)));
        assert.ok(
          column <= Math.max(72, narrowest),
          `${where}: no box wider than 72 px but for its label`,
        );
        assert.equal(
          barMax,
          barHeights[Math.min(rows, barHeights.length) - 1],
          `${where}: the bars by the rows`,
        );
        if (fits >= count) assert.equal(rows, 1, `${where}: one row where all fit`);
        if (fits >= 1 && narrowest <= width) {
          assert.ok(columns * column + 2 * (columns - 1) <= width, `${where}: inside the width`);
          assert.ok(
            column >= narrowest,
            `${where}: ${column} px holds a label ${labelWidth} px wide`,
          );
          assert.equal(
            rows,
            Math.ceil(count / Math.min(count, fits)),
            `${where}: as few rows as hold them`,
          );
        }
      }
    }
  }
});

test('a grid at its edges: boxes that just fit, and the tallest bars by rows', () => {
  // Five boxes 20 px wide and four gaps of 2 px fill 108 px exactly.
  assert.deepEqual(boxGrid(5, 14, 108), { columns: 5, column: 20, narrowest: 20, barMax: 96 });
  assert.deepEqual(boxGrid(5, 14, 107), { columns: 3, column: 34, narrowest: 20, barMax: 64 });
  // Further apart, as the lecture view sets them: four gaps of 20 px.
  assert.deepEqual(boxGrid(5, 14, 180, 20), { columns: 5, column: 20, narrowest: 20, barMax: 96 });
  assert.deepEqual(boxGrid(5, 14, 179, 20), { columns: 3, column: 46, narrowest: 20, barMax: 64 });
  assert.deepEqual(boxGrid(64, 14, 300), { columns: 13, column: 21, narrowest: 20, barMax: 32 });
  assert.deepEqual(boxGrid(8, 14, 1000), { columns: 8, column: 72, narrowest: 20, barMax: 96 });
});

test('bars grow with the value from 15% to the whole height; scrolling brings marks into view', () => {
  const view = { lowest: -10, highest: 30 };
  assert.deepEqual(
    [-10, 10, 30].map((v) => Math.round(barHeight(view, v, 100) * 1e9) / 1e9),
    [15, 57.5, 100],
  );
  assert.equal(
    barHeight({ lowest: 5, highest: 5 }, 5, 100),
    15,
    'all equal: no division by nothing',
  );
  for (const [top, bottom, delta] of [
    [10, 200, 0],
    [0, 800, 0],
    [-50, 100, -58],
    [700, 900, 108],
    [-10, 900, -18],
    [100, 1000, 92],
    [100, 900, 108],
    [0, 801, -8],
  ]) {
    assert.equal(scrollDelta(top, bottom, 800), delta, `${top} to ${bottom} in 800`);
  }
});

test('the saved step is the step shown, with its words escaped and nothing that runs', () => {
  const trace = traceOf(['3', '7', '1', '9', '4']);
  const steps = expectedSteps(trace);
  const view = makeView(trace);
  for (const p of [-1, 0, 6, steps.length - 1]) {
    moveTo(view, p);
    const svg = stepSvg(view, { says: 'i < j & "quoted"', title: `step ${p + 1}` });
    const values = [...svg.matchAll(/<text class="value"[^>]*>(-?\d+)<\/text>/g)].map((m) =>
      Number(m[1]),
    );
    assert.deepEqual(values, p < 0 ? trace.input : steps[p].array, `step ${p}: the values shown`);
    assert.match(svg, /<text class="says"[^>]*>i &lt; j &amp; &quot;quoted&quot;<\/text>/);
    assert.match(svg, new RegExp(`<title>step ${p + 1}</title>`));
    assert.doesNotMatch(svg, /<script|\bon[a-z]+=|href=/i);
    const marked = p >= 0 && !steps[p].sorted;
    assert.equal(
      svg.includes('class="pivot"'),
      marked,
      `step ${p}: the pivot outlined while a call runs`,
    );
    assert.equal(svg.includes('class="i"'), marked, `step ${p}: i and j while a call runs`);
  }
  // Every step of 4 4 1 4 2 4 and of 3 7 1 9 4 (whose call on the right
  // part comes before the left part is done): each cell shaded done from
  // its step on, else by the call's range, nothing past either end of it.
  for (const args of [
    ['4', '4', '1', '4', '2', '4'],
    ['3', '7', '1', '9', '4'],
  ]) {
    const other = traceOf(args);
    const shaded = makeView(other);
    const seen = new Set();
    expectedSteps(other).forEach((step, p) => {
      moveTo(shaded, p);
      const fills = [
        ...stepSvg(shaded, { says: '', title: '' }).matchAll(
          /<rect x="[\d.]+" y="32" [^>]* fill="(#\w+)"/g,
        ),
      ].map((m) => m[1]);
      const call = step.sorted ? null : other.calls[step.call];
      assert.deepEqual(
        fills,
        other.input.map((_, k) => {
          if (shaded.doneAt[k] <= p) return '#dfe8d8';
          return call && k >= call.low && k <= call.high ? '#dce7f8' : '#ffffff';
        }),
        `${args.join(' ')}: step ${p}`,
      );
      fills.forEach((fill) => seen.add(fill));
    });
    assert.deepEqual(
      [...seen].sort(),
      ['#dce7f8', '#dfe8d8', '#ffffff'],
      `${args.join(' ')}: all three shades come up`,
    );
  }
  assert.equal(escapeXml('<a href="x">&</a>'), '&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;');
  const wide = makeView(
    traceOf(Array.from({ length: 64 }, (_, k) => String(k % 2 ? 2147483647 - k : -2147483648 + k))),
  );
  const width = Number(stepSvg(wide, { says: '', title: '' }).match(/ width="(\d+)"/)[1]);
  assert.ok(width >= 64 * (11 * 8 + 10), `${width} px: room for 64 labels of 11 characters`);
});

test('the handout lists every step of the call shown, with the range after each', () => {
  const trace = traceOf(['4', '4', '1', '4', '2', '4']);
  const steps = expectedSteps(trace);
  const view = makeView(trace);
  assert.deepEqual(handoutOf(view), {
    title: 'Steps of a call: move to a call to list them',
    rows: [],
  });
  for (const [c, call] of trace.calls.entries()) {
    const first = steps.findIndex((step) => step.call === c);
    moveTo(view, first + 1);
    const { title, rows } = handoutOf(view);
    assert.equal(title, `Steps of partition(${call.low}, ${call.high}), pivot ${call.pivot}`);
    assert.equal(rows.length, call.steps.length + 1, `call ${c}: its start and each step`);
    rows.forEach((row, k) => {
      assert.equal(row.step, String(first + k + 1));
      const step = steps[first + k];
      const moved = step.kind === 'exchange' || (step.kind === 'pivot' && call.index !== call.high);
      assert.equal(
        row.range,
        k === 0 || moved ? step.array.slice(call.low, call.high + 1).join(' ') : '',
        `call ${c}, row ${k}: the range on the first row and where a value moves`,
      );
      assert.equal(row.current, k === 1, 'the step shown is marked');
    });
  }
  // Where the future is out of sight, the steps up to the one shown.
  view.hidesFuture = true;
  const shown = handoutOf(view).rows;
  assert.deepEqual(
    shown.map((row) => row.current),
    [false, true],
  );
  view.hidesFuture = false;
  const last = trace.calls.at(-1);
  assert.equal(
    handoutOf(view).rows[0].text,
    `partition(${last.low}, ${last.high}): the pivot is ${last.pivot}, the value at high; i starts at ${last.low}, and j at ${last.high}, on the pivot itself.`,
  );
  moveTo(view, steps.length - 1);
  assert.deepEqual(handoutOf(view).rows, [], 'nothing on the sorted array');
});

test('sixteen pairs are listed whole, seventeen with a count', () => {
  // 16 values at least the pivot, then 16 less than it: every one misplaced.
  for (const half of [16, 17]) {
    const values = [
      ...Array.from({ length: half }, (_, k) => 100 + k),
      ...Array.from({ length: half }, (_, k) => k),
      50,
    ];
    const view = makeView(traceOf(['--steps', ...values.map(String)]));
    moveTo(view, 0);
    const { paragraphs, pairs } = closedFormText(view, marksOf(view));
    const more = half > 16;
    assert.equal(pairs.length, more ? 17 : 16, `${half} pairs`);
    assert.equal(pairs.at(-1).pair === null, more, `${half} pairs: a line for the rest`);
    assert.equal(paragraphs[1].includes(' more'), more, paragraphs[1]);
    assert.equal(paragraphs[2].includes(' more'), more, paragraphs[2]);
    if (more)
      assert.ok(paragraphs[1].endsWith(' and 1 more.') && paragraphs[2].endsWith(' and 1 more.'));
  }
});

test('the legend lists what the drawing shows', () => {
  const legend = (args) => legendItems(makeView(traceOf(args))).sort();
  assert.deepEqual(legend(['3', '1', '2']), [
    'done',
    'i',
    'j',
    'left-zone',
    'misplaced',
    'pivot',
    'range',
    'right-zone',
  ]);
  assert.deepEqual(
    legend(['--calls', '3', '1', '2']),
    ['done', 'left-zone', 'pivot', 'range', 'right-zone'],
    'boxes by call: no i, j or start',
  );
  assert.deepEqual(
    legend(['--random', '65', '--steps']),
    ['done', 'pivot', 'range', 'tree'],
    'bars by steps: no i or j drawn',
  );
  assert.deepEqual(legend(['--random', '65']), ['done', 'pivot', 'range', 'tree']);
});

test('each box says in words what its colours show, and the pace is said in steps or calls a second', () => {
  const view = makeView(traceOf(['3', '7', '1', '9', '4']));
  moveTo(view, 0);
  assert.deepEqual(boxMarks(view, marksOf(view)).map(markWords), [
    ', i, in the call\u2019s range, left zone',
    ', in the call\u2019s range, left zone, misplaced',
    ', in the call\u2019s range, right zone, misplaced',
    ', in the call\u2019s range, right zone',
    ', the pivot, j, in the call\u2019s range',
  ]);
  moveTo(view, 13);
  assert.deepEqual(boxMarks(view, marksOf(view)).map(markWords).slice(0, 3), [
    ', outside the call\u2019s range',
    ', outside the call\u2019s range',
    ', outside the call\u2019s range, in its final place',
  ]);
  assert.deepEqual(
    [0, 1, 2, 9].map((position) => paceText(position, true)),
    ['0.5 steps a second', '1 step a second', '2 steps a second', '60 steps a second'],
  );
  assert.equal(paceText(1, false), '1 call a second');
  assert.deepEqual([0, 2, 9].map(stepInterval).map(Math.round), [2000, 500, 17]);
});

test('the arrow keys move along the boxes by one and by a row, Home and End to the ends', () => {
  const cases = [
    [5, 'ArrowRight', 6],
    [5, 'ArrowLeft', 4],
    [5, 'ArrowDown', 13],
    [5, 'ArrowUp', 5],
    [13, 'ArrowUp', 5],
    [0, 'ArrowLeft', 0],
    [19, 'ArrowRight', 19],
    [15, 'ArrowDown', 15],
    [7, 'Home', 0],
    [7, 'End', 19],
    [7, 'Enter', null],
    [7, 'a', null],
  ];
  for (const [k, key, to] of cases)
    assert.equal(rovingTarget(k, key, 20, 8), to, `${key} from ${k}`);
});

test("the saved step says its step, has a legend, and above 64 values draws the call's range in a small picture", () => {
  const small = makeView(traceOf(['3', '7', '1', '9', '4']));
  moveTo(small, 3);
  const svg = stepSvg(small, { says: 'says', title: 'step 4 of 25, call 1 of 3' });
  assert.match(svg, /<text class="position" [^>]*>step 4 of 25, call 1 of 3<\/text>/);
  const legend = (text) =>
    [...text.matchAll(/<g class="legend"[^>]*>.*?<text [^>]*>([^<]+)<\/text><\/g>/g)].map(
      (m) => m[1],
    );
  assert.deepEqual(legend(svg), ['pivot', 'the call\u2019s range', 'in its final place', 'i', 'j']);
  const large = makeView(traceOf(['--random', '10000', '--seed', '1']));
  const c = 5;
  moveTo(large, large.firstEventOfCall[c]);
  const picture = stepSvg(large, { says: '', title: '' });
  assert.ok(picture.length < 100000, `${picture.length} bytes`);
  assert.deepEqual(
    legend(picture),
    ['pivot', 'the call\u2019s range', 'in its final place'],
    'no i or j on bars',
  );
  const { low, high, index } = large.calls[c];
  const range = picture.match(/<rect class="range" x="([\d.]+)" y="32" width="([\d.]+)"/);
  assert.ok(range, "the call's range is drawn");
  const x = (k) => 12 + (k * 1200) / 10000;
  assert.deepEqual(
    [Number(range[1]), Number(range[2])].map((v) => Math.round(v)),
    [Math.round(x(low)), Math.round(Math.max(x(high + 1) - x(low), 2))],
  );
  assert.match(
    picture,
    new RegExp(`<rect class="pivot" x="${x(index)}"`),
    'and the pivot where it lands',
  );
  assert.equal((picture.match(/<path /g) ?? []).length <= 2, true, 'the columns in a path a shade');
});

test("the marks of each box: misplaced only at a call's start, the range and nothing past it, done from its step, no i or j by call", () => {
  const trace = traceOf(['3', '7', '1', '9', '4']);
  const view = makeView(trace);
  const steps = expectedSteps(trace);
  const misplacedAt = [];
  for (let p = 0; p < steps.length; p++) {
    moveTo(view, p);
    const marks = boxMarks(view, marksOf(view));
    if (marks.some((mark) => mark.misplaced)) misplacedAt.push(steps[p].kind);
    marks.forEach((mark, k) => {
      assert.equal(
        mark.done,
        view.doneAt[k] <= p,
        `step ${p}, box ${k}: done from step ${view.doneAt[k]}`,
      );
      if (steps[p].sorted) return;
      const { low, high } = trace.calls[steps[p].call];
      assert.equal(
        mark.inRange,
        k >= low && k <= high,
        `step ${p}, box ${k}: in partition(${low}, ${high})`,
      );
      assert.equal(mark.outside, !mark.inRange);
    });
  }
  assert.deepEqual(
    misplacedAt,
    ['start'],
    'the misplaced values of the first call, at its start alone',
  );
  const byCall = makeView(traceOf(['--calls', '3', '7', '1', '9', '4']));
  moveTo(byCall, 0);
  assert.ok(
    boxMarks(byCall, marksOf(byCall)).every((mark) => !mark.i && !mark.j),
    'by call, no i or j',
  );
  const svg = stepSvg(byCall, { says: '', title: '' });
  assert.doesNotMatch(svg, /class="[ij]"/, 'nor in the picture');
  // Each bar stands inside its own cell.
  const cells = [...svg.matchAll(/<rect x="([\d.]+)" y="32" width="([\d.]+)"/g)].map((m) => [
    Number(m[1]),
    Number(m[2]),
  ]);
  const bars = [
    ...svg.matchAll(
      /<rect x="([\d.]+)" y="[\d.]+" width="([\d.]+)" height="[\d.]+" fill="#8fa3bf"/g,
    ),
  ].map((m) => [Number(m[1]), Number(m[2])]);
  assert.equal(bars.length, 5);
  bars.forEach(([x, w], k) =>
    assert.ok(x >= cells[k][0] && x + w <= cells[k][0] + cells[k][1] + 2, `bar ${k} in its cell`),
  );
});

test('above 64 values each column of the saved step is as tall as its highest value, and done where all its values are', () => {
  const view = makeView(traceOf(['--random', '1200', '--seed', '8']));
  const columns = (svg) =>
    [...svg.matchAll(/<path d="([^"]*)" fill="(#\w+)"/g)]
      .flatMap(([, d, fill]) =>
        [...d.matchAll(/M([\d.]+) ([\d.]+)h[\d.]+v([\d.]+)/g)].map((m) => ({
          x: Number(m[1]),
          h: Number(m[3]),
          done: fill === '#dfe8d8',
        })),
      )
      .sort((a, b) => a.x - b.x);
  for (const p of [-1, 40, view.events.length - 1]) {
    moveTo(view, p);
    const svg = stepSvg(view, { says: '', title: '' });
    assert.doesNotMatch(svg, /d=""/, 'no empty path');
    assert.equal(
      /class="range"/.test(svg),
      p >= 0 && p < view.events.length - 1,
      `step ${p}: the range while a call is shown`,
    );
    const shown = columns(svg);
    assert.equal(shown.length, 600);
    shown.forEach(({ h, done }, c) => {
      const pair = view.array.slice(2 * c, 2 * c + 2);
      assert.ok(
        Math.abs(h - barHeight(view, Math.max(...pair), 96)) < 1e-9,
        `step ${p}, column ${c}: as tall as ${Math.max(...pair)}`,
      );
      assert.equal(
        done,
        view.doneAt.slice(2 * c, 2 * c + 2).every((at) => at <= p),
        `step ${p}, column ${c}: done`,
      );
    });
  }
  assert.deepEqual(legendItems(makeView(traceOf(['--steps', '--random', '65']))).sort(), [
    'done',
    'pivot',
    'range',
    'tree',
  ]);
  assert.doesNotMatch(
    stepSvg(makeView(traceOf(['--steps', '--random', '65'])), { says: '', title: '' }),
    />i<\/text>/,
    'bars by steps: no i in the legend',
  );
});
