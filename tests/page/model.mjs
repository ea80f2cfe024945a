// What the page's tests and the browser tests share: quicksort-trace's
// JSON for an input (the program from $QUICKSORT_TRACE), and a replay of
// that JSON written from its format alone, to check the page's modules
// against.

import { execFileSync } from 'node:child_process';

const program = process.env.QUICKSORT_TRACE;

// The trace of args, and of input on standard input, as --json gives it.
export function traceOf(args, input = '') {
  if (!program) throw new Error('set QUICKSORT_TRACE to the quicksort-trace program');
  return JSON.parse(
    execFileSync(program, ['--json', ...args], { input, encoding: 'utf8', maxBuffer: 1 << 28 }),
  );
}

// The steps the page should show, from the JSON alone: for each event,
// its call and kind, the array after it, i, j, where the pivot stands, and
// the counts so far; the last step is the sorted array, with no marks.
export function expectedSteps(trace) {
  const array = trace.input.slice();
  const steps = [];
  const counts = { comparisons: 0, exchanges: 0 };
  const swap = (a, b) => {
    const t = array[a];
    array[a] = array[b];
    array[b] = t;
    counts.exchanges++;
  };
  const step = (fields) => steps.push({ ...fields, array: array.slice(), ...counts });
  trace.calls.forEach((call, c) => {
    if (trace.detail === 'calls') {
      for (const [a, b] of call.exchanges) swap(a, b);
      counts.comparisons += call.comparisons;
      step({ call: c, kind: 'call', pivot: call.index });
      return;
    }
    step({ call: c, kind: 'start', i: call.low, j: call.high, pivot: call.high });
    for (const [kind, i, j] of call.steps) {
      if (kind === 'exchange') swap(i, j);
      if (kind === 'pivot') swap(i, call.high);
      if (kind.endsWith('-passes') || kind.endsWith('-stops')) counts.comparisons++;
      step({ call: c, kind, i, j, pivot: kind === 'pivot' ? call.index : call.high });
    }
  });
  if (trace.calls.length > 0) step({ call: trace.calls.length - 1, kind: 'sorted', sorted: true });
  return steps;
}

// The answer to a Predict question of kind asked before the step after
// position, from the steps alone; and whether it was open, that is, the
// learner could not read it off the step before.
export function modelAnswer(trace, steps, kind, position) {
  const next = steps[position + 1];
  const call = trace.calls[next.call];
  const ahead = steps.slice(position + 1);
  const first = (wanted) => ahead.find((step) => step.kind === wanted);
  const now = steps[position];
  switch (kind) {
    case 'i-stop':
      return { answer: [first('i-stops').i], open: now.i < now.j };
    case 'j-stop':
      return { answer: [first('j-stops').j], open: now.i < now.j };
    case 'exchange': {
      // The round ends in an exchange or in i and j meeting, which is
      // answered with no index.
      const end = ahead.find((step) => step.kind === 'exchange' || step.kind === 'meet');
      return { answer: end.kind === 'meet' ? [] : [end.i, end.j], open: now.i < now.j };
    }
    case 'pivot':
      return { answer: [call.index], open: true };
    case 'range': {
      const before = trace.calls[next.call - 1];
      const sizes = [before.index - before.low, before.high - before.index];
      const plain = sizes.filter((size) => size >= 2).length === 1;
      return {
        answer: [call.low, call.high],
        open: (next.kind === 'start' || next.kind === 'call') && !plain,
      };
    }
    default:
      throw new Error(`unknown question ${kind}`);
  }
}

// The array after each call, from the JSON's exchanges.
export function arraysAfterCalls(trace) {
  const array = trace.input.slice();
  return trace.calls.map((call) => {
    for (const [a, b] of call.exchanges) [array[a], array[b]] = [array[b], array[a]];
    return array.slice();
  });
}
