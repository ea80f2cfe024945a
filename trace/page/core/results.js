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
  return {
    ms,
    kind: question.kind,
    call,
    step: question.position - view.firstEventOfCall[call] - 1,
    answer: answer === null ? null : answer.slice(),
    right,
  };
}

// The page's number of the step a Predict record's question was asked
// before, as "step N of M", the Step slider and --grade --summary number
// it: its call's first event is at firstEventOfCall[call].
export function stepBefore(firstEventOfCall, record) {
  return firstEventOfCall[record.call] + record.step + 2;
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
  return {
    kind: 'quicksort-trace result',
    version: resultVersion,
    page,
    name,
    title,
    mode,
    ask: Number(ask),
    values: values.slice(),
    records,
    summary,
  };
}

// A short digest of text: FNV-1a over its UTF-8, as eight hex digits.
function digestOf(text) {
  let hash = 0x811c9dc5;
  for (const byte of new TextEncoder().encode(text))
    hash = Math.imul(hash ^ byte, 0x01000193) >>> 0;
  return hash.toString(16).padStart(8, '0');
}

// "20261221-154230": when, in local time, for a file name.
function stampOf(when) {
  const two = (n) => String(n).padStart(2, '0');
  return `${when.getFullYear()}${two(when.getMonth() + 1)}${two(when.getDate())}-${two(when.getHours())}${two(when.getMinutes())}${two(when.getSeconds())}`;
}

// A file name for it, in letters, digits and dashes, that a class's files
// do not share: the mode and the name, as the grader compares names
// (trimmed, its white space one space, lower case), in ASCII where its
// letters have an ASCII form; with a digest of that name where the ASCII
// form does not say all of it, so that "Zoë" and "Zoe", "Ann Lee" and
// "Ann\u200bLee", "李雷" and "王芳" differ, as the values drawn from them
// do; the date and time it was saved, when saved without a name.
export function resultFileName(mode, name, when) {
  const compared = name.trim().replace(/\s+/gu, ' ').toLowerCase();
  const ascii = compared
    .normalize('NFKD')
    .replace(/\p{M}/gu, '')
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-|-$/g, '');
  const whole = /^[a-z0-9 ]*$/.test(compared);
  const parts = [
    ascii,
    whole ? '' : digestOf(compared),
    compared === '' ? stampOf(when) : '',
  ].filter(Boolean);
  return `quicksort-${[mode, ...parts].join('-')}.json`;
}
