// Partition it yourself, without the page: the learner does each call's
// work, picking the two values the scan exchanges next, then the pivot's
// place, and after each call the range quickSort partitions next. Each move
// is checked against the trace: a right one is made, a wrong one refused
// with a hint and counted as a mistake of its kind. In free practice every
// exchange picked is made; at the pivot the page says whether the learner's
// arrangement is a partition and how it differs from the scan's, and the
// sort goes on from the scan's.

import { applySwaps } from './events.js';
import { rangeQuestion, rangeQuestionText } from './questions.js';
import { nothingToPartition } from './sentences.js';
import { counted, rangeText, valueText } from './text.js';
import { valuesAfter, valuesBeforeCall } from './playback.js';
import { boxLimit, mistakeKinds, mistakeNames } from './rules.js';

// Why the mode cannot work on view's trace, or null where it can: it needs
// the steps of each call, and values drawn as boxes to pick.
export function whyNotPartition(view) {
  if (view.calls.length === 0) return nothingToPartition;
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
// where there is no call; practice for free practice. show is the position the
// page shows; where the learner's exchanges have left the scan's, diverged
// is true and the page shows own instead.
export function startPartition(view, practice = false) {
  const state = {
    call: 0,
    move: 0,
    phase: 'exchange',
    moves: [],
    own: null,
    done: 0,
    practice,
    mistakes: Object.fromEntries(mistakeKinds.map((kind) => [kind, 0])),
    // The calls in which a move was refused, which the score leaves out.
    refusedCalls: new Set(),
    show: view.events.length - 1,
  };
  if (view.calls.length === 0) state.phase = 'sorted';
  else beginCall(view, state, 0);
  return state;
}

// The sort of state begun again at the first call, as Restart begins it:
// its mistakes and the calls with a move refused kept, since they stay
// counted.
export function restartPartition(view, state) {
  const { mistakes, refusedCalls } = state;
  return Object.assign(startPartition(view, state.practice), { mistakes, refusedCalls });
}

// On to call c, shown at its start; own is the learner's array.
function beginCall(view, state, c) {
  Object.assign(state, {
    call: c,
    move: 0,
    phase: 'exchange',
    moves: movesOfCall(view, c),
    own: valuesBeforeCall(view, c).slice(),
    show: view.firstEventOfCall[c],
    made: [],
    diverged: false,
  });
}

// What the learner is asked now: a title, the question, how many indices
// it takes, and whether "place the pivot" is one of the answers.
export function partitionTask(view, state) {
  const call = view.calls[state.call];
  const title = `partition(${call.low}, ${call.high}), pivot ${call.pivot}`;
  switch (state.phase) {
    case 'exchange':
      return {
        title,
        needed: 2,
        placePivot: true,
        question: state.practice
          ? 'Pick two values to exchange (or type their indices): every exchange you pick is made. When you have put the range in order around the pivot, place the pivot.'
          : 'Pick the two values the scan exchanges next (or type their indices); when the scan has no exchange left, place the pivot.',
      };
    case 'pivot':
      return {
        title,
        needed: 1,
        placePivot: false,
        question: `Where does the pivot ${call.pivot} go? Pick its place, or type the index.`,
      };
    case 'range':
      return { title: 'The next range', needed: 2, placePivot: false, question: rangeQuestionText };
    default: {
      const made = mistakeKinds
        .map((kind, k) => `${state.mistakes[kind]} in ${mistakeNames[k]}`)
        .join(', ');
      return {
        title: 'Sorted',
        needed: 0,
        placePivot: false,
        question: `Sorted, by you: ${counted(state.done, 'call')} done, ${cleanCalls(view, state)} with no move refused; mistakes: ${made}.`,
      };
    }
  }
}

// A mistake of kind in the current call, counted.
function countMistake(state, kind) {
  state.mistakes[kind]++;
  state.refusedCalls.add(state.call);
}

// Of the calls, those done without a refused move: the score, as
// quicksort-trace --grade and the course report count it.
export function cleanCalls(view, state) {
  return view.calls.length - state.refusedCalls.size;
}

// A move refused: counted, with the hint.
function refused(state, kind, hint) {
  countMistake(state, kind);
  return { ok: false, said: `Not that: ${hint}` };
}

// The learner asks to place the pivot now. Returns { ok, said }; in free
// practice the pivot is always placed next, counted a mistake where the
// scan still had an exchange.
export function askToPlacePivot(view, state) {
  const next = view.events[state.moves[state.move]];
  if (next.kind === 'exchange' && !state.diverged) {
    const hint = `the scan has an exchange left. ${exchangeHint(view, next, [], state.own)}`;
    if (!state.practice) return refused(state, 'exchange', hint);
    countMistake(state, 'exchange');
    state.diverged = true;
    state.phase = 'pivot';
    return { ok: true, said: `Placing the pivot now, though ${hint}` };
  }
  state.phase = 'pivot';
  return { ok: true, said: null };
}

// "1 and 3, 2 and 4, then the pivot from 5 to 2": exchanges by index, the
// last one the pivot's.
function exchangesText(pairs) {
  const values = pairs.slice(0, -1).map(([a, b]) => `${a} and ${b}`);
  const [to, from] = pairs.at(-1);
  return [...values, `${values.length > 0 ? 'then ' : ''}the pivot from ${from} to ${to}`].join(
    ', ',
  );
}

// Whether array[low..high], the pivot at at, is a partition: every value
// left of the pivot less than it, none right of it less. The first value
// that is not, in words, or null; a value equal to the pivot on its left is
// where this scan's rule, that equal values go right, is said.
export function partitionFault(array, call, at) {
  for (let k = call.low; k < at; k++) {
    if (array[k] === call.pivot)
      return `${valueText(array, k)} is left of the pivot ${call.pivot} and equal to it, but this scan sends values equal to the pivot right`;
    if (array[k] > call.pivot)
      return `${valueText(array, k)} is left of the pivot ${call.pivot} but not less than it`;
  }
  for (let k = at + 1; k <= call.high; k++) {
    if (array[k] < call.pivot)
      return `${valueText(array, k)} is right of the pivot ${call.pivot} but less than it`;
  }
  return null;
}

// In free practice an exchange picked is made, whatever the scan would do:
// right while it is the scan's next, else counted once as a mistake, after
// which the learner's arrangement is on its own until the pivot is placed.
function practiceExchange(view, state, picked) {
  const call = view.calls[state.call];
  const [a, b] = picked.slice().sort((x, y) => x - y);
  if (picked.length !== 2 || a === b || a < call.low || b >= call.high) {
    return {
      ok: false,
      said: `Pick two different values of ${rangeText(call.low, call.high - 1)}: the pivot at ${call.high} moves last.`,
    };
  }
  const p = state.moves[state.move];
  const next = view.events[p];
  const scans = !state.diverged && next.kind === 'exchange' && next.i === a && next.j === b;
  const hint =
    next.kind === 'exchange'
      ? exchangeHint(view, next, [a, b], state.own)
      : `i and j meet at ${next.i} before they reach another pair.`;
  applySwaps(state.own, [[a, b]]);
  state.made.push([a, b]);
  if (scans) {
    state.move++;
    state.show = p;
    return { ok: true, good: true, said: `Right: exchange ${state.own[b]} and ${state.own[a]}.` };
  }
  const made = `Made: exchange ${state.own[b]} and ${state.own[a]}`;
  if (state.diverged) return { ok: true, good: false, said: `${made}.` };
  state.diverged = true;
  countMistake(state, 'exchange');
  return {
    ok: true,
    good: false,
    said: `${made}, though the scan would not: ${hint} From here the array is yours until the pivot is placed.`,
  };
}

// In free practice the pivot goes where it is put; the page says whether
// that is a partition and how it differs from the scan's, and the sort goes
// on from the scan's arrangement.
function practicePivot(view, state, at) {
  const call = view.calls[state.call];
  if (!(at >= call.low && at <= call.high)) {
    return { ok: false, said: `Pick a place in ${rangeText(call.low, call.high)}.` };
  }
  if (at !== call.index) countMistake(state, 'pivot');
  applySwaps(state.own, [[at, call.high]]);
  state.made.push([at, call.high]);
  const end = state.moves.at(-1);
  const scan = valuesAfter(view, end);
  const range = (array) => array.slice(call.low, call.high + 1).join(' ');
  const same = state.own.every((value, k) => value === scan[k]);
  const fault = partitionFault(state.own, call, at);
  const yours = `Your arrangement ${range(state.own)}`;
  const theirs = `the scan leaves ${range(scan)}, by exchanging ${exchangesText(call.exchanges)}; you exchanged ${exchangesText(state.made)}`;
  let said = `${yours} is a partition, and exactly the scan's: partition(${call.low}, ${call.high}) returns ${call.index}.`;
  if (!same)
    said = fault
      ? `${yours} is not a partition: ${fault}. ${capitalized(theirs)}.`
      : `${yours} is a partition, but not the scan's: ${theirs}.`;
  state.own = scan.slice();
  state.diverged = false;
  state.show = end;
  state.done++;
  state.phase = state.call + 1 >= view.calls.length ? 'sorted' : 'range';
  if (state.phase === 'sorted') state.show = view.events.length - 1;
  return {
    ok: true,
    good: same,
    same,
    partition: fault === null,
    said: same ? said : `${said} The sort goes on from the scan's arrangement.`,
  };
}

function capitalized(text) {
  return text[0].toUpperCase() + text.slice(1);
}

function tryExchange(view, state, picked) {
  if (state.practice) return practiceExchange(view, state, picked);
  const p = state.moves[state.move];
  const next = view.events[p];
  if (next.kind === 'pivot') {
    return refused(
      state,
      'exchange',
      `i and j meet at ${next.i} before they reach another pair: the scan has no exchange left, so place the pivot.`,
    );
  }
  const [low, high] = picked.slice().sort((x, y) => x - y);
  if (low !== next.i || high !== next.j)
    return refused(state, 'exchange', exchangeHint(view, next, picked, state.own));
  applySwaps(state.own, [[next.i, next.j]]);
  state.move++;
  state.show = p;
  return {
    ok: true,
    good: true,
    said: `Right: exchange ${state.own[next.j]} and ${state.own[next.i]}.`,
  };
}

function tryPivot(view, state, at) {
  if (state.practice) return practicePivot(view, state, at);
  const call = view.calls[state.call];
  if (at !== call.index) {
    const count = call.closedForm.count;
    return refused(
      state,
      'pivot',
      `${count === 1 ? '1 value of the range is' : `${count} values of the range are`} less than the pivot ${call.pivot}, so it goes at ${call.low} + ${count}.`,
    );
  }
  // Every move before this one was the scan's, so the arrangement is the
  // scan's too.
  applySwaps(state.own, [[call.index, call.high]]);
  state.show = state.moves[state.move];
  state.done++;
  const range = state.own.slice(call.low, call.high + 1).join(' ');
  if (state.call + 1 >= view.calls.length) {
    state.phase = 'sorted';
    state.show = view.events.length - 1;
  } else {
    state.phase = 'range';
  }
  return {
    ok: true,
    good: true,
    same: true,
    said: `Your arrangement ${range} is exactly what partition(${call.low}, ${call.high}) left, and it returns ${call.index}.`,
  };
}

function tryRange(view, state, picked) {
  const next = view.calls[state.call + 1];
  const [low, high] = picked.slice().sort((x, y) => x - y);
  if (low !== next.low || high !== next.high) {
    const question = rangeQuestion(view, state.call + 1, 0);
    const before = view.calls[state.call];
    const why = question
      ? question.reason
      : `${rangeText(next.low, next.high)} is the only part of partition(${before.low}, ${before.high}) with more than one value.`;
    return refused(state, 'range', `the next range is not ${rangeText(low, high)}: ${why}`);
  }
  beginCall(view, state, state.call + 1);
  return {
    ok: true,
    good: true,
    said: `Right: quickSort partitions ${rangeText(low, high)} next.`,
  };
}

// The learner's answer, indices as many as the task needs. Returns
// { ok, said, good }: a move made moves state on (state.show is where the
// page stands then); a move refused changes nothing but the mistakes.
export function answerPartition(view, state, indices) {
  if (state.phase === 'exchange') return tryExchange(view, state, indices);
  if (state.phase === 'pivot') return tryPivot(view, state, indices[0]);
  return tryRange(view, state, indices);
}
