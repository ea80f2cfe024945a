// The whole tree of partitions (tree.js) on the program's traces: each call
// a box over its range at its depth, none overlapping, the current call and
// its path marked, no call after the current one where the future is out
// of sight; and, for more values, the profile by depth.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  currentCall,
  depthProfile,
  drawsEveryCall,
  profileNote,
  treeNodes,
} from '../../trace/page/core/tree.js';
import { makeView, moveTo } from '../../trace/page/core/playback.js';
import { traceOf } from './model.mjs';

const viewOf = (args) => makeView(traceOf(args));

test('every call is a box over its range at its depth, and ranges of one depth never overlap', () => {
  for (const args of [
    ['3', '7', '1', '9', '4'],
    ['--random', '64', '--seed', '5'],
    ['--', ...Array.from({ length: 20 }, (_, k) => String(k))],
  ]) {
    const view = makeView(traceOf(args));
    assert.ok(drawsEveryCall(view));
    const nodes = treeNodes(view);
    const n = view.trace.input.length;
    assert.equal(nodes.length, view.calls.length, args.join(' '));
    nodes.forEach((node, c) => {
      const call = view.calls[c];
      assert.deepEqual([node.call, node.depth, node.pivot], [c, call.depth, call.pivot]);
      assert.equal(Math.round(node.left * n), call.low);
      assert.equal(Math.round(node.width * n), call.high - call.low + 1);
      assert.equal(
        node.label,
        `partition(${call.low}, ${call.high}), depth ${call.depth}, pivot ${call.pivot}`,
      );
    });
    for (const a of nodes) {
      for (const b of nodes) {
        if (a !== b && a.depth === b.depth)
          assert.ok(
            a.left + a.width <= b.left + 1e-9 || b.left + b.width <= a.left + 1e-9,
            `${a.label} and ${b.label}`,
          );
      }
    }
  }
});

test('the current call and the ranges above it are marked; before the first and once sorted, none', () => {
  const view = viewOf(['3', '7', '1', '9', '4', '8', '2', '6', '5', '0']);
  const marked = () =>
    treeNodes(view)
      .filter((node) => node.current || node.onPath)
      .map((node) => [node.call, node.current, node.onPath]);
  moveTo(view, -1);
  assert.equal(currentCall(view), null);
  assert.deepEqual(marked(), []);
  const deepest = view.calls.reduce(
    (best, call, c) => (call.depth > view.calls[best].depth ? c : best),
    0,
  );
  moveTo(view, view.firstEventOfCall[deepest]);
  const path = [];
  for (let c = deepest; c >= 0; c = view.treeParents[c]) path.unshift(c);
  assert.deepEqual(
    marked(),
    path.map((c) => [c, c === deepest, c !== deepest]),
  );
  moveTo(view, view.events.length - 1);
  assert.equal(currentCall(view), null, 'sorted');
});

test('where the future is out of sight, only the calls begun are drawn, every one once sorted', () => {
  const view = viewOf(['3', '7', '1', '9', '4', '8', '2', '6', '5', '0']);
  view.hidesFuture = true;
  moveTo(view, -1);
  assert.deepEqual(
    treeNodes(view).map((node) => node.call),
    [0],
    'before the start, the first call alone',
  );
  moveTo(view, view.firstEventOfCall[2] - 1);
  assert.deepEqual(
    treeNodes(view).map((node) => node.call),
    [0, 1],
    'the call before the next range is asked',
  );
  moveTo(view, view.firstEventOfCall[2]);
  assert.deepEqual(
    treeNodes(view).map((node) => node.call),
    [0, 1, 2],
  );
  moveTo(view, view.events.length - 1);
  assert.equal(treeNodes(view).length, view.calls.length);
});

test('more values: the calls and values at each depth, log2 n marked, a deep tree cut in the middle', () => {
  const random = makeView(traceOf(['--random', '5000', '--seed', '3']));
  assert.ok(!drawsEveryCall(random));
  const rows = depthProfile(random);
  assert.equal(
    rows.reduce((sum, row) => sum + row.calls, 0),
    random.calls.length,
  );
  assert.equal(rows[0].values, 5000);
  assert.equal(rows[1].values, 4999, 'each depth holds every value but the pivots above it');
  assert.deepEqual(
    rows.filter((row) => row.log2).map((row) => row.depth),
    [12],
  );
  assert.equal(
    profileNote(random),
    `log2 5000 is 12.3, the depth marked: a tree whose calls split their ranges evenly is about that deep. This one's deepest level is ${random.trace.summary.greatestDepth}.`,
  );
  const ascending = makeView(
    traceOf(['--calls', '--', ...Array.from({ length: 300 }, (_, k) => String(k))]),
  );
  const cut = depthProfile(ascending);
  assert.equal(cut.length, 40);
  assert.deepEqual(cut[20], { gap: '\u2026 260 more depths \u2026' });
  assert.deepEqual(cut.at(-1), { depth: 298, calls: 1, values: 2, log2: false });
  assert.deepEqual(cut[8], { depth: 8, calls: 1, values: 292, log2: true });
  // Forty depths are shown whole.
  const forty = depthProfile(
    makeView(traceOf(['--calls', '--', ...Array.from({ length: 41 }, (_, k) => String(k))])),
  );
  assert.deepEqual(
    forty.map((row) => row.depth),
    Array.from({ length: 40 }, (_, k) => k),
  );
});
