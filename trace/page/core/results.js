// A learner's result, saved at the end of Predict or Partition it
// yourself: the values, the mode and its settings, every answer or move in
// order with its time, as quicksort-trace --grade reads it (the format is
// quicksort-trace(1)'s RESULTS).

export const resultVersion = 1;

// A Predict answer as a record: the question's kind and where it was asked,
// as a call and the step of it that comes next (-1 before its start); the
// answer (null where the question was skipped) and whether it was right.
export function questionRecord(view, question, answer, right, ms) {
  const call = view.events[question.position].call;
  return { ms, kind: question.kind, call, step: question.position - view.firstEventOfCall[call] - 1,
    answer: answer === null ? null : answer.slice(), right };
}

// A move of Partition it yourself as a record: what was asked (exchange,
// place-pivot, pivot or range), the indices, and whether the move was made.
export function moveRecord(move, answer, right, ms) {
  return { ms, move, answer: answer.slice(), right };
}

// The whole result, ready to be saved as JSON, with the page's summary:
// for Predict the questions right, answered and skipped; for Partition it
// yourself the calls done and the mistakes by kind.
export function resultOf({ page, name, title, mode, ask, values, records, summary }) {
  return { kind: 'quicksort-trace result', version: resultVersion, page, name, title, mode, ask: Number(ask),
    values: values.slice(), records, summary };
}

// A file name for it: the mode and the name, in letters, digits and dashes.
export function resultFileName(mode, name) {
  const who = name.normalize('NFKD').replace(/[^A-Za-z0-9]+/g, '-').replace(/^-|-$/g, '').toLowerCase();
  return `quicksort-${mode}${who ? `-${who}` : ''}.json`;
}
