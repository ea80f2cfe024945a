// The page's address after #: values=...&step=N&mode=M&view=lecture, and
// for an exercise ask=A&title=T&exercise=1, each field optional. values
// names a typed trace (the page's own without it), step the step shown (1
// for the first), mode the way of learning, view the lecture view; ask is
// how often Predict asks, title the exercise's, and exercise=1 fixes the
// values, the mode and ask. An exercise may draw its values in place of
// listing them: random=N&seed=S, the values --random N --seed S draws, and
// with per=learner, values drawn for each learner from S and their name.
// mastery=P is the percentage of the score that passes, for a course
// system the page reports to. The page reads an exercise's fields by the
// program's own grammar, through its module (core/tracer.js exerciseWith).

// The fields of the fragment hash (with or without its #), each decoded.
// A field without = is left out; a malformed escape stays as it was typed,
// for the grammar of its field to refuse.
export function parseFragment(hash) {
  const fields = new Map();
  for (const part of hash.replace(/^#/, '').split('&')) {
    const at = part.indexOf('=');
    if (at < 0) continue;
    const raw = part.slice(at + 1);
    let value = raw;
    try {
      value = decodeURIComponent(raw);
    } catch {
      // kept as typed
    }
    fields.set(part.slice(0, at), value);
  }
  return fields;
}

// The fields of an address, in the order it is written: the trace's, the
// page's own, then an exercise's.
const addressFields = [
  'values',
  'random',
  'seed',
  'per',
  'reveal',
  'step',
  'mode',
  'view',
  'ask',
  'title',
  'mastery',
  'exercise',
];

// The fields an exercise sets: all but the step and the view, which stay
// the reader's.
const exerciseFields = addressFields.filter((name) => name !== 'step' && name !== 'view');

// The fields of an address (a Map) on a page that holds the exercise held
// (a Map): the exercise's fields in place of any the address names, the
// reader's step and view kept. fields is changed and returned.
export function withHeldExercise(fields, held) {
  for (const name of exerciseFields) fields.delete(name);
  for (const [name, value] of held) fields.set(name, value);
  return fields;
}

// The fragment for fields (an object), in a fixed order, with its #; a
// field that is null or missing is left out, and commas stay commas.
export function fragmentOf(fields) {
  const parts = [];
  for (const name of addressFields) {
    const value = fields[name];
    if (value !== null && value !== undefined)
      parts.push(`${name}=${encodeURIComponent(value).replace(/%2C/g, ',')}`);
  }
  return `#${parts.join('&')}`;
}

// The step field for the step at position in mode: none at the start, nor
// in partition it yourself and its free practice, where the learner's own
// moves decide the step.
export function stepField(position, mode) {
  return position < 0 || mode === 'partition' || mode === 'practice' ? null : String(position + 1);
}

// The position the step field names (step N is position N - 1), or null
// where there is none or it is not a whole number in decimal digits.
export function stepPosition(fields) {
  const step = fields.get('step');
  return step !== undefined && /^\d+$/.test(step) ? Number(step) - 1 : null;
}
