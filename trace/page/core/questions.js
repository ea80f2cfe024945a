// The questions of Predict: where i or j stops, which two values are
// exchanged next, where the pivot lands, which range is partitioned next.
// Which to ask before which event, their answers from the trace, and the
// grade of an answer with its reason.

import { applySwaps, partsAfter, sizeOf } from './events.js';
import { describe, nothingToPartition } from './sentences.js';
import { counted, rangeText, sameIndices, valueText } from './text.js';
import { boxLimit, questionKinds } from './rules.js';

// Each kind of question's title, by kind, in the order of questionKinds.
const titles = [
  'Where i stops',
  'Where j stops',
  'The next exchange',
  'Where the pivot lands',
  'The next range',
];
export const questionTitles = Object.fromEntries(questionKinds.map((kind, k) => [kind, titles[k]]));

// The position of the stop that ends the run of one index's scan that
// starts at event p.
function stopOfRun(events, p) {
  const stop = `${events[p].kind[0]}-stops`;
  let q = p;
  while (events[q].kind !== stop) q++;
  return q;
}

// Whether event p starts a run of who's scan ('i' or 'j') that can go more
// than one way: i and j have not met, so the index may pass values.
function startsOpenRun(events, p, who) {
  const kind = events[p].kind;
  if (kind !== `${who}-passes` && kind !== `${who}-stops`) return false;
  const before = events[p - 1];
  return before.kind !== `${who}-passes` && before.i < before.j;
}

// The questions about the scan's round that starts at event p, with array
// as it is before it: where i stops, and what the round ends in, an
// exchange or i and j meeting (an empty answer). The second is asked at
// every round, so that its coming says nothing of how the round ends.
function roundQuestions(view, p, array) {
  const events = view.events;
  const call = view.calls[events[p].call];
  const iStop = stopOfRun(events, p);
  const jRun = iStop + 1;
  const jStop = stopOfRun(events, jRun);
  const next = events[jStop + 1];
  const [i, j] = [events[iStop].i, events[jStop].j];
  const meets = next.kind === 'meet';
  return [
    {
      kind: 'i-stop',
      position: p,
      answer: [i],
      reasonAt: iStop,
      text: `Where will i stop? It is at ${events[p - 1].i} now; the pivot is ${call.pivot}.`,
    },
    {
      kind: 'exchange',
      position: p,
      answer: meets ? [] : [i, j],
      jRun,
      meets: true,
      text: `Which two values are exchanged next? Pick both, or type their indices, or say that i and j meet first; the pivot is ${call.pivot}.`,
      reason: meets
        ? `i stops at ${i} and j at ${j}: they have met, so the round exchanges nothing and the scan is over.`
        : `i stops on ${valueText(array, i)}, not less than the pivot ${call.pivot}, and j on ${valueText(array, j)}, which is less.`,
    },
  ];
}

function jQuestion(view, p) {
  const events = view.events;
  const jStop = stopOfRun(events, p);
  return {
    kind: 'j-stop',
    position: p,
    answer: [events[jStop].j],
    reasonAt: jStop,
    text: `Where will j stop? It is at ${events[p - 1].j} now, and i at ${events[p - 1].i}; the pivot is ${view.calls[events[p].call].pivot}.`,
  };
}

function pivotQuestion(view, c, p) {
  const call = view.calls[c];
  const count = call.closedForm.count;
  const less = count === 1 ? '1 value of the range is' : `${count} values of the range are`;
  return {
    kind: 'pivot',
    position: p,
    answer: [call.index],
    text: `partition(${call.low}, ${call.high}): at which index will the pivot ${call.pivot} land? Count the values of the range less than it.`,
    reason: `${less} less than the pivot ${call.pivot}, so it lands at ${call.low} + ${count} = ${call.index}.`,
  };
}

// The question before call c on which range comes next, where the call
// before it does not leave that answer in plain sight: only when it leaves
// two parts to sort (the smaller goes first) or none (a frame below goes
// on with the range its loop kept). Null where the answer is forced.
export function rangeQuestion(view, c, p) {
  const before = view.calls[c - 1];
  const next = view.calls[c];
  const { recursed, looped, equal } = partsAfter(before);
  // The part recursed into is never the longer one, so both parts need
  // sorting where it does, and neither where the other does not.
  const both = sizeOf(recursed) >= 2;
  const neither = sizeOf(looped) < 2;
  if (!both && !neither) return null;
  const name = `partition(${before.low}, ${before.high})`;
  const reason = both
    ? `${name} leaves ${rangeText(...recursed)} and ${rangeText(...looped)}; ` +
      (equal
        ? 'they are equally long, so quickSort recurses into the right one first.'
        : 'quickSort recurses into the smaller one first.')
    : `both parts of ${name} hold at most one value, so quickSort goes back to the frame whose loop kept ${rangeText(next.low, next.high)}.`;
  return {
    kind: 'range',
    position: p,
    answer: [next.low, next.high],
    reason,
    text: rangeQuestionText,
  };
}

// The question on the next range, with the rule it turns on.
export const rangeQuestionText =
  'Which range does quickSort partition next? It recurses into the smaller part ' +
  'first (the right one when both are equally long) and loops over the other; once both parts of a range are done, ' +
  'the frame below goes on with the range its loop kept. Pick its first and last values, or type low and high.';

// Every question the trace allows, by the position of the event it is
// asked before, in order: each is added while the walk is at its position.
function candidateQuestions(view) {
  const byPosition = new Map();
  const add = (question) => {
    if (!question) return;
    if (!byPosition.has(question.position)) byPosition.set(question.position, []);
    byPosition.get(question.position).push(question);
  };
  const array = view.trace.input.slice();
  view.events.forEach((event, p) => {
    // The sorted event belongs to the last call, which starts before it.
    if (p === view.firstEventOfCall[event.call]) {
      if (event.call > 0) add(rangeQuestion(view, event.call, p));
      if (!view.byStep) add(pivotQuestion(view, event.call, p));
    }
    if (view.byStep && view.events[p - 1]?.kind === 'start')
      add(pivotQuestion(view, event.call, p));
    if (view.byStep && startsOpenRun(view.events, p, 'i'))
      roundQuestions(view, p, array).forEach(add);
    if (view.byStep && startsOpenRun(view.events, p, 'j')) add(jQuestion(view, p));
    applySwaps(array, event.swaps);
  });
  return byPosition;
}

// The questions to ask, by the position of the event each is asked
// before, one at most there. At each place with a question, the kind asked
// least so far, and of those the kind the trace offers least; it is asked
// at the first chance of its kind, so that each kind comes up, and
// otherwise at every `ask`-th place (the first, then every other or
// every fourth). An exchange asked makes the question on j's stop in its
// round moot, and a place left with only moot questions is not counted.
export function chooseQuestions(view, ask) {
  const chosen = new Map();
  const seen = {};
  const moot = new Set();
  const candidates = candidateQuestions(view);
  const offered = {};
  for (const options of candidates.values())
    for (const q of options) offered[q.kind] = (offered[q.kind] ?? 0) + 1;
  const sooner = (q, best) => {
    const [a, b] = [seen[q.kind] ?? 0, seen[best.kind] ?? 0];
    return a < b || (a === b && offered[q.kind] < offered[best.kind]);
  };
  let places = 0;
  for (const [p, options] of candidates) {
    const open = options.filter((q) => !moot.has(`${p} ${q.kind}`));
    if (open.length === 0) continue;
    places++;
    const question = open.reduce((best, q) => (sooner(q, best) ? q : best));
    if ((places - 1) % ask !== 0 && seen[question.kind]) continue;
    seen[question.kind] = (seen[question.kind] ?? 0) + 1;
    chosen.set(p, question);
    if (question.kind === 'exchange') moot.add(`${question.jRun} j-stop`);
  }
  return chosen;
}

// The answer of question in words, with array as it is when it is asked.
function answerText(question, array) {
  const [a, b] = question.answer;
  if (question.kind === 'exchange')
    return question.answer.length === 0
      ? 'i and j meet first'
      : `${valueText(array, a)} with ${valueText(array, b)}`;
  if (question.kind === 'range') return rangeText(a, b);
  return `index ${a}`;
}

// The grade of indices as the answer to question, with view standing where
// it was asked: whether it is right, and what the page says back; a wrong
// answer's reply says idea, the wrong idea it follows, before the rule.
export function grade(view, question, indices, idea = '') {
  const right = sameIndices(indices, question.answer);
  const reason = question.reason ?? describe(view, view.events[question.reasonAt]);
  return {
    right,
    said: right
      ? `Right: ${reason}`
      : `Not quite: the answer is ${answerText(question, view.array)}. ${idea ? `${idea} ` : ''}${reason}`,
  };
}

// Why Predict cannot ask on view's trace, or null where it can: its
// questions are about values the learner reads off numbered boxes.
export function whyNotPredict(view) {
  if (view.calls.length === 0) return nothingToPartition;
  if (view.small) return null;
  return `Predict asks about values you can read, on traces of up to ${boxLimit} values; this one has ${counted(view.trace.input.length, 'value')}, drawn as bars.`;
}

// A tally of the questions of a trace: by kind, how many were answered,
// how many of those right, and how many were left open by moving on.
export function countAnswer(tally, kind, outcome) {
  const count = (tally[kind] ??= { right: 0, asked: 0, skipped: 0 });
  if (outcome === 'skipped') count.skipped++;
  else count.asked++;
  if (outcome === 'right') count.right++;
}

// The tally of the questions records hold, as countAnswer made it.
export function tallyOf(records) {
  const tally = {};
  for (const { kind, answer, right } of records)
    countAnswer(tally, kind, answer === null ? 'skipped' : right ? 'right' : 'wrong');
  return tally;
}

// The tally's lines, one a kind asked, in the order of the kinds.
export function tallyLines(tally) {
  return Object.entries(questionTitles)
    .filter(([kind]) => tally[kind])
    .map(([kind, title]) => {
      const { right, asked, skipped } = tally[kind];
      // A kind only skipped says so alone, not "0 of 0".
      const answered = asked > 0 ? `${right} of ${asked}` : '';
      const passed = skipped > 0 ? `${skipped} skipped` : '';
      return {
        kind,
        right,
        asked,
        skipped,
        text: `${title}: ${[answered, passed].filter(Boolean).join(', ')}`,
      };
    });
}

// The tally's totals: the questions answered right, answered, and skipped.
export function predictTotals(tally) {
  const lines = tallyLines(tally);
  const total = (field) => lines.reduce((sum, line) => sum + line[field], 0);
  return { right: total('right'), asked: total('asked'), skipped: total('skipped') };
}

// Predict's last words on a trace: how many of the questions answered
// were right, by kind, and how many were skipped.
export function predictSummary(tally) {
  const lines = tallyLines(tally);
  const { right, asked, skipped } = predictTotals(tally);
  if (asked + skipped === 0) return 'Sorted. No question was asked on this trace.';
  return (
    `Sorted. You answered ${right} of ${asked} right${skipped > 0 ? ` and skipped ${skipped}` : ''}: ` +
    `${lines.map((line) => line.text).join('; ')}.`
  );
}
