'use strict';
// Partition it yourself: the learner does each call's work, picking the two
// values the scan exchanges next, then the pivot's place, and after each
// call the range quickSort partitions next. Every move is checked against
// the trace: a right one is made (and played), a wrong one is refused with
// a hint and counted. Needs a trace by steps, drawn as boxes.

const mistakeKinds = { exchange: 'exchanges', pivot: 'pivot places', range: 'next ranges' };

// The positions of call c's exchange events, the pivot's move last.
function movesOfCall(view, c) {
  const moves = [];
  for (let p = view.firstEventOfCall[c]; p < view.events.length && view.events[p].call === c; p++) {
    const kind = view.events[p].kind;
    if (kind === 'exchange' || kind === 'pivot') moves.push(p);
    if (kind === 'pivot') break;
  }
  return moves;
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

const yourselfMode = {
  state: null,

  enter() { this.start(); },
  leave() {
    this.state = null;
    closeTask();
    setStepControls(true);
  },
  onShow() { this.start(); },
  onFrame() {},
  restart() { this.start(); },
  holds() { return true; },

  start() {
    closeTask();
    if (!view.byStep || !view.small) {
      setStepControls(true);
      openTask({ title: 'Partition it yourself', question: `This mode works on traces by steps of up to ${boxLimit} values; this one has ${counted(view.trace.input.length, 'value')}${view.byStep ? '' : ', traced by calls'}.`, needed: 0 });
      return;
    }
    setStepControls(false);
    this.state = { call: 0, move: 0, phase: 'exchange', mistakes: { exchange: 0, pivot: 0, range: 0 }, done: 0, own: null };
    if (view.calls.length === 0) {
      goTo(view.events.length - 1);
      this.finish();
      return;
    }
    this.beginCall(0);
  },

  beginCall(c) {
    const state = this.state;
    Object.assign(state, { call: c, move: 0, phase: 'exchange', moves: movesOfCall(view, c) });
    goTo(view.firstEventOfCall[c]);
    state.own = view.array.slice();
    this.askMove();
  },

  askMove() {
    const call = view.calls[this.state.call];
    const state = this.state;
    const name = `partition(${call.low}, ${call.high})`;
    if (state.phase === 'exchange') {
      openTask({ title: `${name}, pivot ${call.pivot}`, needed: 2, placePivot: true,
        question: 'Pick the two values the scan exchanges next (or type their indices); when the scan has no exchange left, place the pivot.' });
    } else if (state.phase === 'pivot') {
      openTask({ title: `${name}, pivot ${call.pivot}`, needed: 1,
        question: `Where does the pivot ${call.pivot} go? Pick its place, or type the index.` });
    } else {
      openTask({ title: 'The next range', needed: 2,
        question: 'Which range does quickSort partition next? Pick its first and last values, or type low and high.' });
    }
  },

  refuse(kind, hint) {
    this.state.mistakes[kind]++;
    sayFeedback(`Not that: ${hint}`, false);
  },

  // The learner asks to place the pivot now.
  placePivot() {
    const state = this.state;
    const next = view.events[state.moves[state.move]];
    if (next.kind === 'exchange') {
      this.refuse('exchange', `the scan has an exchange left. ${exchangeHint(view, next, [], state.own)}`);
      return;
    }
    state.phase = 'pivot';
    this.askMove();
  },

  answer(indices) {
    const state = this.state;
    if (state.phase === 'exchange') this.tryExchange(indices);
    else if (state.phase === 'pivot') this.tryPivot(indices[0]);
    else this.tryRange(indices);
  },

  tryExchange(picked) {
    const state = this.state;
    const p = state.moves[state.move];
    const next = view.events[p];
    if (next.kind === 'pivot') {
      this.refuse('exchange', `i and j meet at ${next.i} before they reach another pair: the scan has no exchange left, so place the pivot.`);
      return;
    }
    const sorted = picked.slice().sort((x, y) => x - y);
    if (sorted[0] !== next.i || sorted[1] !== next.j) {
      this.refuse('exchange', exchangeHint(view, next, picked, state.own));
      return;
    }
    applySwaps(state.own, [[next.i, next.j]]);
    state.move++;
    goTo(p);
    sayFeedback(`Right: exchange ${state.own[next.j]} and ${state.own[next.i]}.`, true);
    this.askMove();
  },

  tryPivot(at) {
    const state = this.state;
    const call = view.calls[state.call];
    if (at !== call.index) {
      const count = call.closedForm.count;
      this.refuse('pivot', `${count === 1 ? '1 value of the range is' : `${count} values of the range are`} less than the pivot ${call.pivot}, so it goes at ${call.low} + ${count}.`);
      return;
    }
    applySwaps(state.own, [[call.index, call.high]]);
    goTo(state.moves[state.move]);
    state.done++;
    const same = state.own.every((value, k) => value === view.array[k]);
    const range = view.array.slice(call.low, call.high + 1).join(' ');
    document.body.dataset.arrangement = same ? 'same' : 'different';
    sayFeedback(same
      ? `Your arrangement ${range} is exactly what partition(${call.low}, ${call.high}) left, and it returns ${call.index}.`
      : `Your arrangement differs from what partition(${call.low}, ${call.high}) left: ${range}.`, same);
    if (state.call + 1 >= view.calls.length) {
      goTo(view.events.length - 1);
      this.finish();
      return;
    }
    state.phase = 'range';
    this.askMove();
  },

  tryRange(picked) {
    const state = this.state;
    const next = view.calls[state.call + 1];
    const [low, high] = picked.slice().sort((x, y) => x - y);
    if (low !== next.low || high !== next.high) {
      const question = rangeQuestion(view, state.call + 1, 0);
      const why = question ? question.reason
        : `${rangeText(next.low, next.high)} is the only part of partition(${view.calls[state.call].low}, ${view.calls[state.call].high}) with more than one value.`;
      this.refuse('range', `the next range is not ${rangeText(low, high)}: ${why}`);
      return;
    }
    sayFeedback(`Right: quickSort partitions ${rangeText(low, high)} next.`, true);
    this.beginCall(state.call + 1);
  },

  finish() {
    setStepControls(true);
    const { done, mistakes } = this.state;
    const made = Object.entries(mistakes).map(([kind, count]) => `${count} in ${mistakeKinds[kind]}`).join(', ');
    openTask({ title: 'Sorted', needed: 0,
      question: `Sorted, by you: ${counted(done, 'call')} done; mistakes: ${made}.` });
    document.body.dataset.mistakes = JSON.stringify(mistakes);
  },
};
