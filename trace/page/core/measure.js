// Measure: how the sort's cost grows with n, counted by the page's module
// with the program's own code (quicksort-trace --measure), a row at a time
// so that the page answers between rows; and how slow the learner's own
// values make it.

import { grouped, log2Text } from './text.js';
import { measureShapeWith } from './tracer.js';

// The most comparisons a row the page measures may take: at the module's
// speed, about 60 ms, so that the page never waits much longer for one. The
// program measures further.
export const pageBudget = 20000000;

const leastSize = 16;

// The rows to measure, in order: each shape at sizes doubling from 16 to
// largest.
export function measurePlan(shapes, largest) {
  const plan = [];
  for (const shape of shapes) {
    for (let n = leastSize; n <= largest; n *= 2) plan.push({ shape, n });
  }
  return plan;
}

// A measurement under way: step() measures the next row of the plan, or
// finds its shape stopped by the budget and skips the rest of that shape.
// rows and stops hold what is measured and why a shape stopped.
export class MeasureRun {
  constructor(tracer, plan) {
    this.tracer = tracer;
    this.plan = plan;
    this.next = 0;
    this.rows = [];
    this.stops = [];
  }

  get done() {
    return this.next >= this.plan.length;
  }

  // The share of the plan measured or skipped, from 0 to 1.
  get progress() {
    return this.plan.length === 0 ? 1 : this.next / this.plan.length;
  }

  step() {
    const { shape, n } = this.plan[this.next];
    const before = this.rows.at(-1);
    const half = before && before.shape === shape && before.n * 2 === n ? before.comparisons : null;
    const { row, error } = measureShapeWith(this.tracer, shape, n, half, pageBudget);
    if (error) {
      this.stops.push({ shape, n, half, error });
      while (!this.done && this.plan[this.next].shape === shape) this.next++;
      return;
    }
    this.rows.push(row);
    this.next++;
  }
}

// Why a shape stopped, in the page's words. Where the row at n / 2 was
// measured, the module refuses a row only for the budget (four times that
// row's comparisons pass it), so the figures say why; else the module's
// own reason.
export function stopText({ shape, n, half, error }) {
  const why =
    half !== null
      ? `at ${grouped(n)} values it could take up to ${grouped(4 * half)} comparisons, four times those at ${grouped(n / 2)}, ` +
        `more than the ${grouped(pageBudget)} the page counts in one row`
      : error;
  return `${shape} stops below ${grouped(n)}: ${why}; quicksort-trace --measure ${shape} goes further.`;
}

// The most comparisons this sort makes on n values, which sorted, reversed
// and all equal values all take: every call splits off one value, and a call
// of k values compares k + 1 times, so the calls of n down to 2 values make
// n (n + 1) / 2 - 1 + n - 1.
export function slowestComparisons(n) {
  return n < 2 ? 0 : (n * (n + 1)) / 2 + n - 2;
}

// What the page says of the learner's values measured as row, against the
// slowest values of that n.
export function slownessText(row) {
  const slowest = slowestComparisons(row.n);
  if (row.n < 2) return 'With one value there is nothing to compare: type two or more.';
  const share = Math.round((100 * row.comparisons) / slowest);
  const yours = `Your ${row.n} values took ${grouped(row.comparisons)} comparisons`;
  if (row.comparisons === slowest) {
    return `${yours}: as many as ${row.n} values can take. Sorted, reversed or equal values do it too: every call splits off only its pivot.`;
  }
  return `${yours}, ${share}% of the most ${row.n} values can take, ${grouped(slowest)} (sorted, reversed or equal values: every call splits off only its pivot).`;
}

// The cells of a row as the table shows them, as the program's text does.
export function rowCells(row) {
  return [
    row.shape,
    row.n,
    row.calls,
    row.comparisons,
    row.exchanges,
    row.depth,
    log2Text(row.n),
    row.stack,
    row.ratio === null ? '-' : row.ratio.toFixed(2),
    row.peer,
    row.oneIndex ?? '-',
    row.firstValue ?? '-',
  ].map(String);
}

export const rowHeadings = [
  'shape',
  'n',
  'calls',
  'comparisons',
  'exchanges',
  'depth',
  'log2 n',
  'stack',
  'ratio',
  'std::sort',
  'one-index',
  'first-value',
];
