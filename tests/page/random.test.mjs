// The presets (random.js): the random one draws what quicksort-trace
// --random N --seed S draws, for seeds across the whole range; the others
// are what their names say.

import { spawnSync } from 'node:child_process';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { presetValues } from '../../trace/page/core/random.js';
import { traceOf } from './model.mjs';

test('random draws what --random N --seed S draws', () => {
  for (const [count, seed] of [
    [20, 1],
    [20, 0],
    [7, 7],
    [300, 4294967295],
    [1, 2026],
    [50, 2147483647],
    [50, 2147483648],
    [1000, 123456789],
    [64, 16807],
    [10, 127773],
  ]) {
    assert.deepEqual(
      presetValues('random', count, seed),
      traceOf(['--random', String(count), '--seed', String(seed)]).input,
      `N ${count}, seed ${seed}`,
    );
  }
});

test('the other presets', () => {
  assert.deepEqual(presetValues('ascending', 5, 1), [1, 2, 3, 4, 5]);
  assert.deepEqual(presetValues('descending', 5, 1), [5, 4, 3, 2, 1]);
  assert.deepEqual(presetValues('equal', 4, 1), [5, 5, 5, 5]);
  assert.deepEqual(presetValues('example', 20, 1), [3, 7, 1, 9, 4]);
  const few = presetValues('few', 300, 3);
  assert.deepEqual(
    [...new Set(few)].sort((a, b) => a - b),
    Array.from({ length: 16 }, (_, k) => k),
    "few: 16 distinct values, as Measure's",
  );
  // The C library's own rand(), called through Python, not the page's copy.
  const drawn = spawnSync(
    '/usr/bin/python3',
    [
      '-c',
      'import ctypes; c = ctypes.CDLL("libc.so.6"); c.srand(3); ' +
        'print(" ".join(str(c.rand() % 16) for _ in range(300)))',
    ],
    { encoding: 'utf8' },
  );
  assert.equal(drawn.status, 0, drawn.stderr);
  assert.deepEqual(few, drawn.stdout.trim().split(' ').map(Number), 'rand() % 16 after srand(S)');
  assert.equal(presetValues('', 5, 1), null);
});
