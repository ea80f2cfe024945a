// Replays quicksort-trace's JSON as a reader would, from the input alone:
// each call's exchanges leave its range partitioned around its pivot at its
// index, the calls are the ranges the sort still had to partition, and the
// last array is the sorted input.
//
// usage: node trace_json.test.mjs QUICKSORT_TRACE

import { execFileSync } from 'node:child_process';
import { test } from 'node:test';
import assert from 'node:assert/strict';

const program = process.argv[2];

function traceOf(args, input = '') {
  return JSON.parse(
    execFileSync(program, ['--json', ...args], { input, encoding: 'utf8', maxBuffer: 1 << 28 }),
  );
}

// A generator of values, so that every run draws the same inputs.
function randomValues(seed, n, lowest, highest) {
  let state = seed;
  const values = [];
  for (let k = 0; k < n; k++) {
    state = (state * 1103515245 + 12345) % 2147483648;
    values.push(lowest + Math.floor((state / 2147483648) * (highest - lowest + 1)));
  }
  return values;
}

function expectReplays(trace, where) {
  assert.equal(trace.version, 2);
  const array = trace.input.slice();
  const pending = trace.input.length > 1 ? [`0,${trace.input.length - 1}`] : [];
  for (const call of trace.calls) {
    const at = pending.indexOf(`${call.low},${call.high}`);
    assert.ok(
      at >= 0,
      `${where}: partition(${call.low}, ${call.high}) is no range left to partition`,
    );
    pending.splice(at, 1);
    assert.equal(call.pivot, array[call.high], `${where}: the pivot is the range's last value`);
    if (trace.detail === 'steps') {
      // The steps' exchanges are the call's exchanges, in order.
      const fromSteps = call.steps
        .filter(([kind]) => kind === 'exchange' || kind === 'pivot')
        .map(([kind, i, j]) => (kind === 'pivot' ? [i, call.high] : [i, j]));
      assert.deepEqual(
        fromSteps,
        call.exchanges,
        `${where}: steps of partition(${call.low}, ${call.high})`,
      );
      // Every comparison counted is a pass or a stop.
      const compared = call.steps.filter(
        ([kind]) => kind.endsWith('-passes') || kind.endsWith('-stops'),
      ).length;
      assert.equal(
        compared,
        call.comparisons,
        `${where}: comparisons of partition(${call.low}, ${call.high})`,
      );
    }
    for (const [a, b] of call.exchanges) [array[a], array[b]] = [array[b], array[a]];
    assert.equal(array[call.index], call.pivot);
    for (let k = call.low; k <= call.high; k++) {
      if (k < call.index)
        assert.ok(
          array[k] < call.pivot,
          `${where}: index ${k} of partition(${call.low}, ${call.high})`,
        );
      if (k > call.index)
        assert.ok(
          array[k] >= call.pivot,
          `${where}: index ${k} of partition(${call.low}, ${call.high})`,
        );
    }
    if (call.index - 1 > call.low) pending.push(`${call.low},${call.index - 1}`);
    if (call.high > call.index + 1) pending.push(`${call.index + 1},${call.high}`);
  }
  assert.deepEqual(pending, [], `${where}: ranges never partitioned`);
  const sorted = trace.input.slice().sort((a, b) => a - b);
  assert.deepEqual(array, sorted, `${where}: the replay ends sorted`);
  assert.deepEqual(trace.sorted, sorted);
  assert.equal(trace.summary.calls, trace.calls.length);
}

test('replays random inputs of many lengths and spreads', () => {
  for (const [lowest, highest] of [
    [0, 1],
    [-5, 5],
    [0, 9999],
    [-2147483648, 2147483647],
  ]) {
    for (const n of [1, 2, 3, 7, 64, 65, 500, 3000]) {
      const values = randomValues(n * 7 + highest, n, lowest, highest);
      const trace = traceOf(n <= 64 ? ['--steps'] : ['--calls'], values.join(' '));
      expectReplays(trace, `${n} values from ${lowest} to ${highest}`);
    }
  }
});

test("replays the generator's draws and the demo's data", () => {
  expectReplays(traceOf(['--random', '300', '--seed', '9', '--steps']), '--random 300 --seed 9');
  expectReplays(traceOf(['--demo']), '--demo');
});
