// Partition it yourself, without the page: the learner does each call's
// work, picking the two values the scan exchanges next, then the pivot's
// place, and after each call the range quickSort partitions next. Each move
// is checked against the trace: a right one is made, a wrong one refused
// with a hint and counted as a mistake of its kind.

import { applySwaps } from './events.js';
import { rangeQuestion } from './questions.js';
import { counted, rangeText, valueText } from './text.js';
import {
  boxLimit, nothingConcealed, partsConcealed, scanConcealed, valuesAfter, valuesBeforeCall,
} from './view.js';

const mistakeKinds = { exchange: 'exchanges', pivot: 'pivot places', range: 'next ranges' };

// Why the mode cannot work on view's trace, or null where it can: it needs
// the steps of each call, and values drawn as boxes to pick.
export function whyNotPartition(view) {
  if (view.byStep && view.small) return null;
  return `This mode works on traces by steps of up to ${boxLimit} values; this one has ${counted(view.trace.input.length, 'value')}${view.byStep ? '' : ', traced by calls'}.`;
}

// The positions of call c's exchange events, the pivot's move last.
function movesOfCall(view, c) {
  const moves = [];
  // A call by steps ends on its pivot's move.
  for (let p = view.firstEventOfCall[c]; ; p++) {
    const kind = view.events[p].kind;
    if (kind === 'exchange' || kind === 'pivot') moves.push(p);
    if (kind === 'pivot') return moves;
  }
}

// Why the pair the learner picked is not the scan's next exchange, which is
// event: the stop of i or of j that the pick misses.
function exchangeHint(view, event, picked, array) {
  const call = view.calls[event.call];
  if (!picked.includes(event.i)) {
    return `i would stop on ${valueText(array, event.i)}: the first value, scanning from the left, not less than the pivot ${call.pivot}.`;
  }
  return `j would stop on ${valueText(array, event.j)}: the first value, scanning from the right, less than the pivot ${call.pivot}.`;
}

// A learner's sort of view's trace, at its first call, or sorted already
// where there is no call. show is the position the page shows.
export function startPartition(view) {
  const state = { call: 0, move: 0, phase: 'exchange', moves: [], own: null, done: 0,
    mistakes: { exchange: 0, pivot: 0, range: 0 }, show: view.events.length - 1 };
  if (view.calls.length === 0) state.phase = 'sorted';
  else beginCall(view, state, 0);
  return state;
}

// On to call c, shown at its start; own is the learner's array.
function beginCall(view, state, c) {
  Object.assign(state, { call: c, move: 0, phase: 'exchange', moves: movesOfCall(view, c),
    own: valuesBeforeCall(view, c).slice(), show: view.firstEventOfCall[c] });
}

// What the learner is asked now: a title, the question, how many indices
// it takes, and whether "place the pivot" is one of the answers.
export function partitionTask(view, state) {
  const call = view.calls[state.call];
  const title = `partition(${call.low}, ${call.high}), pivot ${call.pivot}`;
  switch (state.phase) {
    case 'exchange':
      return { title, needed: 2, placePivot: true,
        question: 'Pick the two values the scan exchanges next (or type their indices); when the scan has no exchange left, place the pivot.' };
    case 'pivot':
      return { title, needed: 1, placePivot: false, question: `Where does the pivot ${call.pivot} go? Pick its place, or type the index.` };
    case 'range':
      return { title: 'The next range', needed: 2, placePivot: false,
        question: 'Which range does quickSort partition next? Pick its first and last values, or type low and high.' };
    default: {
      const made = Object.entries(state.mistakes).map(([kind, count]) => `${count} in ${mistakeKinds[kind]}`).join(', ');
      return { title: 'Sorted', needed: 0, placePivot: false, question: `Sorted, by you: ${counted(state.done, 'call')} done; mistakes: ${made}.` };
    }
  }
}

// What the frame keeps out of sight while the learner works: during a
// call, the zones, the misplaced values and the closed form, which give its
// exchanges and the pivot's place away; before the next range, the parts
// the call leaves.
export function concealedIn(state) {
  if (state.phase === 'exchange' || state.phase === 'pivot') return scanConcealed;
  if (state.phase === 'range') return partsConcealed;
  return nothingConcealed;
}

// A move refused: counted, with the hint.
function refused(state, kind, hint) {
  state.mistakes[kind]++;
  return { ok: false, said: `Not that: ${hint}` };
}

// The learner asks to place the pivot now. Returns { ok, said }.
export function askToPlacePivot(view, state) {
  const next = view.events[state.moves[state.move]];
  if (next.kind === 'exchange') {
    return refused(state, 'exchange', `the scan has an exchange left. ${exchangeHint(view, next, [], state.own)}`);
  }
  state.phase = 'pivot';
  return { ok: true, said: null };
}

function tryExchange(view, state, picked) {
  const p = state.moves[state.move];
  const next = view.events[p];
  if (next.kind === 'pivot') {
    return refused(state, 'exchange', `i and j meet at ${next.i} before they reach another pair: the scan has no exchange left, so place the pivot.`);
  }
  const [low, high] = picked.slice().sort((x, y) => x - y);
  if (low !== next.i || high !== next.j) return refused(state, 'exchange', exchangeHint(view, next, picked, state.own));
  applySwaps(state.own, [[next.i, next.j]]);
  state.move++;
  state.show = p;
  return { ok: true, good: true, said: `Right: exchange ${state.own[next.j]} and ${state.own[next.i]}.` };
}

function tryPivot(view, state, at) {
  const call = view.calls[state.call];
  if (at !== call.index) {
    const count = call.closedForm.count;
    return refused(state, 'pivot', `${count === 1 ? '1 value of the range is' : `${count} values of the range are`} less than the pivot ${call.pivot}, so it goes at ${call.low} + ${count}.`);
  }
  applySwaps(state.own, [[call.index, call.high]]);
  state.show = state.moves[state.move];
  state.done++;
  const scan = valuesAfter(view, state.show);
  const same = state.own.every((value, k) => value === scan[k]);
  const range = scan.slice(call.low, call.high + 1).join(' ');
  if (state.call + 1 >= view.calls.length) {
    state.phase = 'sorted';
    state.show = view.events.length - 1;
  } else {
    state.phase = 'range';
  }
  return { ok: true, good: same, same, said: same
    ? `Your arrangement ${range} is exactly what partition(${call.low}, ${call.high}) left, and it returns ${call.index}.`
    : `Your arrangement differs from what partition(${call.low}, ${call.high}) left: ${range}.` };
}

function tryRange(view, state, picked) {
  const next = view.calls[state.call + 1];
  const [low, high] = picked.slice().sort((x, y) => x - y);
  if (low !== next.low || high !== next.high) {
    const question = rangeQuestion(view, state.call + 1, 0);
    const before = view.calls[state.call];
    const why = question ? question.reason
      : `${rangeText(next.low, next.high)} is the only part of partition(${before.low}, ${before.high}) with more than one value.`;
    return refused(state, 'range', `the next range is not ${rangeText(low, high)}: ${why}`);
  }
  beginCall(view, state, state.call + 1);
  return { ok: true, good: true, said: `Right: quickSort partitions ${rangeText(low, high)} next.` };
}

// The learner's answer, indices as many as the task needs. Returns
// { ok, said, good }: a move made moves state on (state.show is where the
// page stands then); a move refused changes nothing but the mistakes.
export function answerPartition(view, state, indices) {
  if (state.phase === 'exchange') return tryExchange(view, state, indices);
  if (state.phase === 'pivot') return tryPivot(view, state, indices[0]);
  return tryRange(view, state, indices);
}
