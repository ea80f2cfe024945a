// The page's address after #: values=...&step=N&mode=M&view=lecture, and
// for an exercise ask=A&title=T&exercise=1, each field optional. values
// names a typed trace (the page's own without it), step the step shown (1
// for the first), mode the way of learning, view the lecture view; ask is
// how often Predict asks, title the exercise's, and exercise=1 fixes the
// values, the mode and ask. An exercise may draw its values in place of
// listing them: random=N&seed=S, the values --random N --seed S draws, and
// with per=learner, values drawn for each learner from S and their name.
// mastery=P is the percentage of the score that passes, for a course
// system the page reports to.

// The ways of learning by name, and the settings of Ask (a question at
// every chance, every other, or every fourth), as the page's lists hold them.
export const modeNames = ['watch', 'predict', 'partition', 'practice', 'present', 'measure'];
export const askSettings = ['1', '2', '4'];
const longestTitle = 200;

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
const addressFields = ['values', 'random', 'seed', 'per', 'step', 'mode', 'view', 'ask', 'title', 'mastery', 'exercise'];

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
    if (value !== null && value !== undefined) parts.push(`${name}=${encodeURIComponent(value).replace(/%2C/g, ',')}`);
  }
  return `#${parts.join('&')}`;
}

// The step field for the frame at position in mode: none at the start, nor
// in partition it yourself and its free practice, where the learner's own
// moves decide the frame.
export function stepField(position, mode) {
  return position < 0 || mode === 'partition' || mode === 'practice' ? null : String(position + 1);
}

// The position the step field names (step N is position N - 1), or null
// where there is none or it is not a whole number in decimal digits.
export function stepPosition(fields) {
  const step = fields.get('step');
  return step !== undefined && /^\d+$/.test(step) ? Number(step) - 1 : null;
}

// The draw of an exercise's values that fields ask for: null where they list
// values, else { random, seed, perLearner }, random and seed as typed (the
// module reads them as numbers), seed 1 where none is given; or { error }.
function drawOf(fields) {
  const random = fields.get('random');
  if (random === undefined) {
    return fields.has('seed') || fields.has('per') ? { error: 'seed= and per= go with random=' } : null;
  }
  if (fields.has('values')) return { error: 'values= and random= cannot both be given' };
  const per = fields.get('per');
  if (per !== undefined && per !== 'learner') return { error: `per=${per} should be per=learner` };
  return { random, seed: fields.get('seed') ?? '1', perLearner: per === 'learner' };
}

// The exercise an address sets, with exercise=1: { title, mode, ask, draw,
// mastery }, a missing mode watch and ask 2, draw as drawOf gives it,
// mastery a number or null; or { error } naming the first field that is not
// what an exercise takes; or null where the address sets none.
export function exerciseOf(fields) {
  if (!fields.has('exercise')) return null;
  const exercise = fields.get('exercise');
  if (exercise !== '1') return { error: `exercise=${exercise} should be exercise=1` };
  const mode = fields.get('mode') ?? 'watch';
  if (!modeNames.includes(mode)) return { error: `mode=${mode} is not one of ${modeNames.join(', ')}` };
  const ask = fields.get('ask') ?? '2';
  if (!askSettings.includes(ask)) return { error: `ask=${ask} is not one of ${askSettings.join(', ')}` };
  const title = fields.get('title') ?? '';
  if (title.length > longestTitle) return { error: `title is ${title.length} characters long, more than ${longestTitle}` };
  const mastery = fields.get('mastery') ?? null;
  if (mastery !== null && !(/^\d{1,3}$/.test(mastery) && Number(mastery) <= 100)) {
    return { error: `mastery=${mastery} is not a whole number from 0 to 100` };
  }
  const draw = drawOf(fields);
  return draw?.error ? draw : { title, mode, ask, draw, mastery: mastery === null ? null : Number(mastery) };
}
