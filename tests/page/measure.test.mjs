// Measure's plan and its run a row at a time, through the page's module
// ($QUICKSORT_TRACE_WASM): the rows are the program's --measure rows, the
// page's budget stops the quadratic shapes where a row would keep the page
// waiting, and the words on the learner's own values.

import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  MeasureRun,
  measurePlan,
  pageBudget,
  rowCells,
  rowHeadings,
  slowestComparisons,
  slownessText,
  stopText,
} from '../../trace/page/core/measure.js';
import {
  clearMeasurement,
  instantiateTracer,
  measureShapeWith,
  measureValuesWith,
  plotWith,
} from '../../trace/page/core/tracer.js';

const modulePath = process.env.QUICKSORT_TRACE_WASM;
const program = process.env.QUICKSORT_TRACE;
const skip = modulePath
  ? false
  : 'the build has no WebAssembly module (QUICKSORT_TRACE_WASM is not set)';

const loadTracer = () => instantiateTracer(readFileSync(modulePath));
const withoutPeer = ({ peer, ...row }) => row;
const measureJson = (args, input = '') =>
  JSON.parse(execFileSync(program, ['--measure', ...args, '--json'], { input, encoding: 'utf8' }));

test('the plan doubles each shape from 16 to the largest n', () => {
  assert.deepEqual(measurePlan(['random', 'few'], 64), [
    { shape: 'random', n: 16 },
    { shape: 'random', n: 32 },
    { shape: 'random', n: 64 },
    { shape: 'few', n: 16 },
    { shape: 'few', n: 32 },
    { shape: 'few', n: 64 },
  ]);
  assert.deepEqual(measurePlan(['random'], 16), [{ shape: 'random', n: 16 }]);
  const none = new MeasureRun(null, measurePlan([], 64));
  assert.deepEqual([none.done, none.progress], [true, 1], 'no shape: done at once');
});

test("a run measures the program's rows, and its plot is the program's", { skip }, async () => {
  const tracer = await loadTracer();
  clearMeasurement(tracer);
  // Every shape the module generates: those of --measure but values.
  const shapes = ['random', 'ascending', 'descending', 'equal', 'few', 'organ', 'nearly'];
  const run = new MeasureRun(tracer, measurePlan(shapes, 512));
  const progress = [];
  while (!run.done) {
    run.step();
    progress.push(run.progress);
  }
  assert.deepEqual(run.stops, []);
  assert.equal(progress.at(-1), 1);
  assert.ok(
    progress.every((share, k) => k === 0 || share > progress[k - 1]),
    'progress only grows',
  );
  // The module's std::sort is its own C++ library's, named as such.
  const native = measureJson([shapes.join(','), '--sizes', '16..512']);
  assert.deepEqual(run.rows.map(withoutPeer), native.rows.map(withoutPeer));
  const plot = plotWith(tracer);
  assert.match(plot, /dashed: std::sort of libc\+\+ \d+, the same inputs/);
  assert.equal((plot.match(/<circle/g) ?? []).length, run.rows.length);
  for (const row of run.rows) {
    assert.ok(
      plot.includes(
        `<title>${row.shape}, n ${row.n}: ${row.comparisons} comparisons, ${row.exchanges} exchanges, ${row.calls} calls, depth ${row.depth}`,
      ),
      `${row.shape} ${row.n}`,
    );
  }
  // A new measurement plots its own rows alone.
  clearMeasurement(tracer);
  measureShapeWith(tracer, 'few', 32, null, pageBudget);
  assert.deepEqual(
    [...plotWith(tracer).matchAll(/<title>([^,]+, n \d+):/g)].map((m) => m[1]),
    ['few, n 32'],
  );
});

test(
  "the page's budget stops a quadratic shape, and the rest of it, where the program goes on",
  { skip },
  async () => {
    const tracer = await loadTracer();
    clearMeasurement(tracer);
    const run = new MeasureRun(tracer, measurePlan(['ascending', 'random'], 65536));
    while (!run.done) run.step();
    const ascending = run.rows.filter((row) => row.shape === 'ascending');
    const last = ascending.at(-1);
    assert.equal(run.stops.length, 1);
    const [stop] = run.stops;
    assert.equal(stop.shape, 'ascending');
    assert.equal(stop.n, last.n * 2);
    assert.equal(
      stop.error,
      `ascending at ${stop.n} values would take up to ${4 * last.comparisons} comparisons, four times those at ${last.n}, past the budget of ${pageBudget}`,
    );
    assert.ok(4 * last.comparisons > pageBudget && last.comparisons <= pageBudget);
    const group = (count) => String(count).replace(/\B(?=(\d{3})+$)/g, ',');
    assert.equal(
      stopText(stop),
      `ascending stops below ${group(stop.n)}: at ${group(stop.n)} values it could take up to ${group(4 * last.comparisons)} ` +
        `comparisons, four times those at ${group(last.n)}, more than the 20,000,000 the page counts in one row; quicksort-trace --measure ascending goes further.`,
    );
    assert.equal(
      stopText({ shape: 'few', n: 64, half: null, error: 'no module' }),
      'few stops below 64: no module; quicksort-trace --measure few goes further.',
    );
    assert.equal(
      run.rows.filter((row) => row.shape === 'random').at(-1).n,
      65536,
      'random goes on to the largest n',
    );
  },
);

test(
  'the slowest n values are sorted ones, whose comparisons the page works out',
  { skip },
  async () => {
    const tracer = await loadTracer();
    for (const n of [1, 2, 3, 5, 16, 100, 1000]) {
      const { row } = measureShapeWith(tracer, 'ascending', n, null, pageBudget);
      assert.equal(slowestComparisons(n), row.comparisons, `n ${n}`);
      for (const shape of ['descending', 'equal']) {
        assert.equal(
          measureShapeWith(tracer, shape, n, null, pageBudget).row.comparisons,
          row.comparisons,
          `${shape} ${n}`,
        );
      }
    }
    assert.equal(slowestComparisons(0), 0);
  },
);

test("the learner's values: a row of their own, and how slow they are", { skip }, async () => {
  const tracer = await loadTracer();
  clearMeasurement(tracer);
  const { row } = measureValuesWith(tracer, '3 7 1 9 4');
  assert.deepEqual(withoutPeer(row), withoutPeer(measureJson(['values'], '3 7 1 9 4').rows[0]));
  assert.equal(
    slownessText(row),
    'Your 5 values took 14 comparisons, 78% of the most 5 values can take, 18 (sorted, reversed or equal values: every call splits off only its pivot).',
  );
  assert.equal(
    slownessText(measureValuesWith(tracer, '9 8 7 6 5 4 3 2 1').row),
    'Your 9 values took 52 comparisons: as many as 9 values can take. Sorted, reversed or equal values do it too: every call splits off only its pivot.',
  );
  assert.equal(
    slownessText(measureValuesWith(tracer, '4').row),
    'With one value there is nothing to compare: type two or more.',
  );
  assert.equal(
    slownessText(measureValuesWith(tracer, '2 1').row),
    'Your 2 values took 3 comparisons: as many as 2 values can take. Sorted, reversed or equal values do it too: every call splits off only its pivot.',
  );
  assert.deepEqual(measureValuesWith(tracer, '3 x'), { error: "not an integer: 'x'" });
  // Each values measured takes the place of the ones before on the plot.
  measureValuesWith(tracer, '5 4 3 2 1');
  const plot = plotWith(tracer);
  assert.equal((plot.match(/<circle/g) ?? []).length, 1);
  assert.match(plot, /<title>values, n 5: 18 comparisons/);
});

test("a row's cells are the program's text columns", { skip }, () => {
  const text = execFileSync(program, ['--measure', 'ascending,few', '--sizes', '16..64'], {
    encoding: 'utf8',
  });
  const lines = text
    .split('\n')
    .slice(1, 7)
    .map((line) => line.trim().split(/\s+/));
  const { rows } = measureJson(['ascending,few', '--sizes', '16..64']);
  assert.deepEqual(rows.map(rowCells), lines);
  assert.deepEqual(
    rowHeadings,
    text
      .split('\n')[0]
      .trim()
      .split(/\s{2,}/),
    "under the program's headings",
  );
});
