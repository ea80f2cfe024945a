// Where the page stands in the trace it shows: the events, everything
// derived from them once, the position and the array there. No drawing
// here; the page adds its boxes to a view.

import {
  applySwaps,
  buildCallStacks,
  buildCounts,
  buildDoneAt,
  buildEvents,
  buildTreeParents,
} from './events.js';
import { boxLimit } from './rules.js';

// What a step keeps out of sight: the parts its call leaves, which name
// the next range (parts); the zones, which show the count of values less
// than the pivot (zones); and the misplaced values and the closed form,
// which name the scan's stops and exchanges (misplaced, form).
export const nothingConcealed = Object.freeze({
  parts: false,
  zones: false,
  misplaced: false,
  form: false,
});
export const partsConcealed = Object.freeze({ ...nothingConcealed, parts: true });
export const futureConcealed = Object.freeze({
  parts: true,
  zones: true,
  misplaced: true,
  form: true,
});

// Everything the page derives from trace, standing before its first event:
// position -1, and array the input.
export function makeView(trace) {
  const events = buildEvents(trace);
  const firstEventOfCall = [];
  events.forEach((event, p) => {
    if (firstEventOfCall[event.call] === undefined) firstEventOfCall[event.call] = p;
  });
  return {
    trace,
    calls: trace.calls,
    byStep: trace.detail === 'steps',
    events,
    counts: buildCounts(events),
    doneAt: buildDoneAt(trace, events),
    callStacks: buildCallStacks(trace.calls),
    treeParents: buildTreeParents(trace.calls),
    firstEventOfCall,
    small: trace.input.length <= boxLimit,
    lowest: trace.input.reduce((a, b) => Math.min(a, b), Infinity),
    highest: trace.input.reduce((a, b) => Math.max(a, b), -Infinity),
    // The array after the events up to position, kept by walking.
    position: -1,
    array: trace.input.slice(),
    lastSwaps: [],
    callStarts: new Map(),
    // Whether the learner predicts or partitions, so that the step keeps
    // the current call's future out of sight (see concealedNow).
    hidesFuture: false,
  };
}

// Walks view to position, held inside -1 .. the last event. Each swap
// undoes itself, so stepping back applies the same swaps again, in reverse
// order. lastSwaps are the swaps of the event arrived at.
export function moveTo(view, position) {
  const target = Math.max(-1, Math.min(view.events.length - 1, position));
  while (view.position < target) applySwaps(view.array, view.events[++view.position].swaps);
  while (view.position > target)
    applySwaps(view.array, view.events[view.position--].swaps.slice().reverse());
  view.lastSwaps = target >= 0 ? view.events[target].swaps : [];
}

// What the current step marks: the call's range, i, j and the pivot; null
// before the first event and on the sorted array.
export function marksOf(view) {
  if (view.position < 0) return null;
  const event = view.events[view.position];
  if (event.kind === 'sorted') return null;
  const call = view.calls[event.call];
  const pivotPlaced = event.kind === 'pivot' || event.kind === 'call';
  return { event, call, i: event.i, j: event.j, pivotAt: pivotPlaced ? call.index : call.high };
}

// Whether the step shown is past the work of its call: on its pivot's
// move (by calls, the call whole) or on the sorted array.
export function callOver(view) {
  const event = view.events[view.position];
  return Boolean(event) && ['pivot', 'call', 'sorted'].includes(event.kind);
}

// What the step keeps out of sight. Where the learner predicts or
// partitions, everything that names what the current call will do, until
// the call is over; then its work may be shown as the check of what
// happened. The parts a call leaves stay out of sight throughout, since
// they name the next range before it is asked.
export function concealedNow(view) {
  if (!view.hidesFuture) return nothingConcealed;
  return callOver(view) ? partsConcealed : futureConcealed;
}

// How many calls the step may show in the tree: every one, or where the
// future is kept out of sight, those begun so far (before the start, the
// first, whose range is the whole array).
export function callsShown(view) {
  if (!view.hidesFuture) return view.calls.length;
  // The sorted array's event belongs to the last call, so it shows them all.
  return Math.min(view.calls.length, (view.events[view.position]?.call ?? 0) + 1);
}

// The array just before call c, kept for the calls looked at last.
export function valuesBeforeCall(view, c) {
  if (!view.callStarts.has(c)) {
    const array = view.trace.input.slice();
    for (let p = 0; p < view.firstEventOfCall[c]; p++) applySwaps(array, view.events[p].swaps);
    if (view.callStarts.size > 64) view.callStarts.clear();
    view.callStarts.set(c, array);
  }
  return view.callStarts.get(c);
}

// The array after the event at position, which belongs to call c: the
// array before c with c's swaps up to there.
export function valuesAfter(view, position) {
  const c = view.events[position].call;
  const array = valuesBeforeCall(view, c).slice();
  for (let p = view.firstEventOfCall[c]; p <= position; p++)
    applySwaps(array, view.events[p].swaps);
  return array;
}

// The marks of each box of the step, as the drawing shows them: outside
// the call's range or in it, in the left or right zone, misplaced (at a
// call's start), done, the pivot, i and j. Concealed marks are left off.
export function boxMarks(view, marks) {
  const concealed = concealedNow(view);
  const misplaced = new Set();
  if (marks && marks.event.kind === 'start' && !concealed.misplaced) {
    for (const k of marks.call.closedForm.leftMisplaced) misplaced.add(k);
    for (const k of marks.call.closedForm.rightMisplaced) misplaced.add(k);
  }
  const zones = Boolean(marks) && !concealed.zones;
  const split = marks ? marks.call.closedForm.split : 0;
  return view.array.map((_, k) => {
    const inRange = Boolean(marks) && k >= marks.call.low && k <= marks.call.high;
    return {
      outside: Boolean(marks) && !inRange,
      inRange,
      leftZone: zones && inRange && k < split,
      rightZone: zones && inRange && k >= split && k < marks.call.high,
      misplaced: misplaced.has(k),
      done: view.doneAt[k] <= view.position,
      pivot: Boolean(marks) && k === marks.pivotAt,
      i: view.byStep && Boolean(marks) && k === marks.i,
      j: view.byStep && Boolean(marks) && k === marks.j,
    };
  });
}

// The items of the legend for what view draws: the zones only on boxes,
// i, j and the misplaced values only on boxes by steps, the tree only
// under bars.
export function legendItems(view) {
  const items = ['pivot', 'range', 'done'];
  if (view.small) items.push('left-zone', 'right-zone');
  if (view.small && view.byStep) items.push('i', 'j', 'misplaced');
  if (!view.small) items.push('tree');
  return items;
}

// The words for each of a box's marks, in the order they are said.
const markNames = {
  pivot: 'the pivot',
  i: 'i',
  j: 'j',
  inRange: 'in the call\u2019s range',
  outside: 'outside the call\u2019s range',
  leftZone: 'left zone',
  rightZone: 'right zone',
  misplaced: 'misplaced',
  done: 'in its final place',
};

// What a box's colours and outlines show, in words for those who do not
// see them: ", the pivot, in the call's range, left zone".
export function markWords(mark) {
  return Object.entries(markNames)
    .filter(([name]) => mark[name])
    .map(([, words]) => `, ${words}`)
    .join('');
}
