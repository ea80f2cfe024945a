// What the page says about a step, as text: its sentence, the
// call stack, the tree of partitions, the closed form, the counts and the
// position. The drawing puts these into the page as they are.

import { partsAfter, sizeOf, treePath } from './events.js';
import { callOver, concealedNow, marksOf, valuesBeforeCall } from './playback.js';
import { counted, rangeText } from './text.js';

// A long call's misplaced values and pairs are listed this far.
const pairsShown = 16;
// The tree lists at most this many lines: the top treeTop ranges, a line
// for those left out, and the ranges just above the call.
const treeShown = 12;
const treeTop = 3;

// What quickSort does after call, in a sentence that starts with a space.
function partsSentence(call) {
  const { recursed, looped, equal } = partsAfter(call);
  // The part recursed into is the smaller, so the other one needs sorting too.
  if (sizeOf(recursed) >= 2) {
    const which = equal
      ? 'The parts are equally long, so the right one goes first: quickSort recurses into'
      : 'quickSort recurses into the smaller part,';
    return ` ${which} ${rangeText(...recursed)}, then loops over ${rangeText(...looped)}.`;
  }
  if (sizeOf(looped) >= 2)
    return ` quickSort loops over ${rangeText(...looped)}; the other part needs nothing.`;
  return ' Both parts hold at most one value: this range is sorted.';
}

// One sentence on what event does, with view.array as it is after it; the
// parts a call leaves are left out while they are concealed.
export function describe(view, event) {
  if (event.kind === 'sorted')
    return 'Sorted: every value is in its final place, and the call stack is empty.';
  const call = view.calls[event.call];
  const value = (k) => view.array[k];
  const p = call.pivot;
  const parts = concealedNow(view).parts ? '' : partsSentence(call);
  switch (event.kind) {
    case 'call':
      return (
        `partition(${call.low}, ${call.high}): the pivot ${p} lands at index ${call.index}, after ${counted(call.exchanges.length - 1, 'exchange')}.` +
        parts
      );
    case 'start':
      return `partition(${call.low}, ${call.high}): the pivot is ${p}, the value at high; i starts at ${call.low}, and j at ${call.high}, on the pivot itself.`;
    case 'i-passes':
      return `i passes ${value(event.i - 1)}: less than the pivot ${p}.`;
    case 'i-stops':
      return event.i === event.j
        ? `i stops where j is (it still compares ${value(event.i)} with the pivot first).`
        : `i stops on ${value(event.i)}: not less than the pivot ${p}.`;
    case 'j-passes':
      return event.j + 1 === call.high
        ? `j passes ${p}, the pivot itself: j starts on it, and the pivot is not less than itself.`
        : `j passes ${value(event.j + 1)}: not less than the pivot ${p}.`;
    case 'j-stops':
      return event.i === event.j
        ? `j stops where i is (it still compares ${value(event.j)} with the pivot first).`
        : `j stops on ${value(event.j)}: less than the pivot ${p}.`;
    case 'exchange':
      return `exchange ${value(event.j)} and ${value(event.i)}.`;
    case 'meet':
      return `i and j meet at ${event.i}: the scan is over.`;
    case 'pivot': {
      const move =
        call.index === call.high
          ? `the pivot ${p} is in its place already; the scan exchanges it with itself, at index ${call.index}`
          : `exchange the pivot ${p} into index ${call.index}`;
      return `${move}: partition returns ${call.index}.` + parts;
    }
  }
}

// The lines of quickSort's code the step lights: partition while a call
// is under way; at its end the choice of the part to sort first, and the
// branch taken, unless the next range is out of sight.
export function sortCodeLines(view) {
  const marks = marksOf(view);
  if (!marks) return [];
  if (!callOver(view)) return ['partition'];
  if (concealedNow(view).parts) return ['choose'];
  return ['choose', partsAfter(marks.call).recursed[0] === marks.call.index + 1 ? 'right' : 'left'];
}

// What every mode says where there is nothing to show or ask about: a
// single value, which quickSort leaves without a partition call.
export const nothingToPartition =
  'There is nothing to partition: one value is sorted as it stands, and quickSort makes no partition call.';

// The sentence under the array at view's position.
export function saysText(view) {
  if (view.position >= 0) return describe(view, view.events[view.position]);
  return view.calls.length === 0 ? nothingToPartition : 'Press Forward or Play to start.';
}

// "step 3 of 20, call 1 of 4"; the call is left out on the sorted array.
export function positionText(view) {
  const event = view.events[view.position];
  return (
    `step ${view.position + 1} of ${view.events.length}` +
    (event && event.kind !== 'sorted' ? `, call ${event.call + 1} of ${view.calls.length}` : '')
  );
}

// The comparisons and exchanges up to view's position.
export function countsSoFar(view) {
  return view.position < 0 ? { comparisons: 0, exchanges: 0 } : view.counts[view.position];
}

export function countsText(view) {
  const counts = countsSoFar(view);
  return `so far: ${counted(counts.comparisons, 'comparison')}, ${counted(counts.exchanges, 'exchange')}`;
}

// The line about the whole trace, under the page's title. Where the learner
// predicts or partitions, the run's counts beside those so far would say
// what the current call has left to do (no exchange but the pivot's), so
// until the sorted end it names the values alone.
export function aboutText(view) {
  const { trace } = view;
  const summary = trace.summary;
  if (view.hidesFuture && view.events[view.position]?.kind !== 'sorted')
    return `${counted(trace.input.length, 'value')}; the run's counts show once it is sorted`;
  return (
    `${counted(trace.input.length, 'value')}, ${counted(summary.calls, 'partition call')}, ` +
    `${counted(summary.comparisons, 'comparison')}, ${counted(summary.exchanges, 'exchange')}, ` +
    `greatest depth ${summary.greatestDepth}, call stack at most ${counted(summary.greatestStack, 'frame')} deep` +
    (view.byStep ? '' : '; one step per call')
  );
}

// The call stack's frames, outermost first, each with whether it is the
// current one; one line without frames before the start and at the end.
export function stackLines(view, marks) {
  if (!marks)
    return [
      {
        text: view.position < 0 ? 'quickSort has not started.' : 'Empty: quickSort has returned.',
        current: false,
      },
    ];
  const frames = view.callStacks[marks.event.call];
  return frames.map((frame, level) => {
    const current = level === frames.length - 1;
    const [low, high] = frame.now;
    const now = current
      ? `partition(${low}, ${high}) now`
      : `recursing from its loop on ${rangeText(low, high)}`;
    return { text: `quickSort(${frame.called[0]}, ${frame.called[1]}): ${now}`, current };
  });
}

// The ranges of the tree of partitions that hold the current call's range,
// from the whole array down to it; of a path deeper than treeShown, the
// first ranges and the last, with a line for those between.
export function treeLines(view, marks) {
  if (!marks) return [];
  const line = (c) => {
    const call = view.calls[c];
    return `depth ${call.depth}: ${rangeText(call.low, call.high)}, pivot ${call.pivot}`;
  };
  const path = treePath(view.treeParents, marks.event.call);
  if (path.length <= treeShown) return path.map(line);
  const first = path.slice(0, treeTop).map(line);
  const last = path.slice(path.length - (treeShown - treeTop - 1)).map(line);
  return [...first, `\u2026 ${counted(path.length - treeShown + 1, 'more range')} \u2026`, ...last];
}

// The current call worked out in advance: its paragraphs, and its pairs
// (each with the indices it exchanges), the first pairsShown of them and a
// line for the rest; one line while it is concealed.
export function closedFormText(view, marks) {
  if (marks && concealedNow(view).form)
    return { paragraphs: ['Worked out here once the call is over.'], pairs: [] };
  if (!marks) {
    return {
      paragraphs: [
        view.position < 0
          ? 'Start the trace to see each call worked out in advance.'
          : 'Every call is done.',
      ],
      pairs: [],
    };
  }
  const call = marks.call;
  const form = call.closedForm;
  const before = valuesBeforeCall(view, marks.event.call);
  const zone = (from, to) => (from > to ? 'empty' : rangeText(from, to));
  const at = (list) => {
    if (list.length === 0) return 'none';
    const shown = list
      .slice(0, pairsShown)
      .map((k) => `${before[k]} at ${k}`)
      .join(', ');
    return list.length > pairsShown ? `${shown} and ${list.length - pairsShown} more` : shown;
  };
  const values =
    form.count === 1 ? '1 value of the range is' : `${form.count} values of the range are`;
  const paragraphs = [
    `c = ${form.count}: ${values} less than the pivot ${call.pivot}, so i and j meet at ${form.split}.`,
    `Left zone ${zone(call.low, form.split - 1)}, misplaced (not less than the pivot): ${at(form.leftMisplaced)}.`,
    `Right zone ${zone(form.split, call.high - 1)}, misplaced (less than the pivot): ${at(form.rightMisplaced)}.`,
    form.leftMisplaced.length === 0
      ? 'No pairs: the scan exchanges nothing before the pivot.'
      : 'Pairs, first from the left with first from the right: exactly the scan\u2019s exchanges.',
  ];
  const pairs = form.leftMisplaced.slice(0, pairsShown).map((left, k) => {
    const right = form.rightMisplaced[k];
    return {
      text: `${before[left]} at ${left} with ${before[right]} at ${right}`,
      pair: [left, right],
    };
  });
  if (form.leftMisplaced.length > pairsShown)
    pairs.push({ text: `and ${form.leftMisplaced.length - pairsShown} more pairs`, pair: null });
  return { paragraphs, pairs };
}
