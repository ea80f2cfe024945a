// The whole tree of partitions: for up to boxLimit values every call as a
// box spanning its range's columns at the row of its depth, and for more
// the tree's profile by depth beside log2 n.

import { treePath } from './events.js';
import { counted } from './text.js';
import { callsShown, marksOf } from './playback.js';
import { boxLimit } from './rules.js';

// The profile lists at most this many depths: the first profileTop, a line
// for those left out, then the last ones.
const profileShown = 40;
const profileTop = 20;

// The call the step shown belongs to, or null before the first and once
// sorted.
export function currentCall(view) {
  return marksOf(view)?.event.call ?? null;
}

// Whether the page draws each call, rather than the profile.
export function drawsEveryCall(view) {
  return view.trace.input.length <= boxLimit;
}

// The boxes of the tree: where each call's range lies as shares of the
// array's width (ranges at one depth never overlap), and which is current
// or on the path down to it. Where the future is out of sight, only the
// calls begun so far are drawn, so that none shows where a pivot lands or
// which range comes next.
export function treeNodes(view) {
  const current = currentCall(view);
  const n = view.trace.input.length;
  const path = new Set(current === null ? [] : treePath(view.treeParents, current));
  return view.calls.slice(0, callsShown(view)).map((call, c) => ({
    call: c,
    depth: call.depth,
    left: call.low / n,
    width: (call.high - call.low + 1) / n,
    pivot: call.pivot,
    current: c === current,
    onPath: path.has(c) && c !== current,
    label: `partition(${call.low}, ${call.high}), depth ${call.depth}, pivot ${call.pivot}`,
  }));
}

// The calls and the values their ranges hold at each depth, with depth
// log2 n (rounded down) marked; of a deeper tree, the first and the last
// depths, with a line for those between.
export function depthProfile(view) {
  const levels = [];
  for (const call of view.calls) {
    levels[call.depth] ??= { depth: call.depth, calls: 0, values: 0 };
    levels[call.depth].calls++;
    levels[call.depth].values += call.high - call.low + 1;
  }
  const log2 = Math.floor(Math.log2(view.trace.input.length));
  const rows = levels.map((level) => ({ ...level, log2: level.depth === log2 }));
  if (rows.length <= profileShown) return rows;
  const left = rows.length - profileShown + 1;
  return [
    ...rows.slice(0, profileTop),
    { gap: `\u2026 ${counted(left, 'more depth')} \u2026` },
    ...rows.slice(rows.length - (profileShown - profileTop - 1)),
  ];
}

// What the profile says beneath it.
export function profileNote(view) {
  const n = view.trace.input.length;
  return `log2 ${n} is ${Math.log2(n).toFixed(1)}, the depth marked: a tree whose calls split their ranges evenly is about that deep. This one's deepest level is ${view.trace.summary.greatestDepth}.`;
}
