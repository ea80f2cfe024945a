// Exercise links: a teacher's address with exercise=1 fixes the values, the
// mode and the Ask setting and may carry a title (see core/address.js); the page
// then hides the values box and the presets, holds the mode and Ask, and
// says in a line that the exercise is set, or which field of the link is
// wrong.

import { exerciseOf } from '../core/address.js';
import { elements } from './dom.js';
import { addressFollowers, updateAddress } from './navigation.js';

const line = document.getElementById('exercise');
const pageTitle = document.title;

// The exercise the page holds, with the values field of its link: once set,
// an address edited to the same values keeps its mode, Ask and title.
let held = null;

// The exercise set, or null: the modes move through its questions alone.
export function heldExercise() {
  return held;
}

function optionText(select, value) {
  return [...select.options].find((option) => option.value === value)?.textContent ?? value;
}

// The exercise fields names, or the one held where its values are kept:
// then fields and the address say the held exercise's mode, Ask and title
// again, for the modes that follow the address to read.
function exerciseIn(fields) {
  const values = fields.get('values') ?? null;
  if (held === null || values !== held.values) {
    const exercise = exerciseOf(fields);
    held = exercise === null || exercise.error ? null : { ...exercise, values };
    return exercise;
  }
  const kept = { mode: held.mode === 'watch' ? null : held.mode, ask: held.ask, title: held.title === '' ? null : held.title, exercise: '1' };
  for (const [name, value] of Object.entries(kept)) {
    if (value === null) fields.delete(name);
    else fields.set(name, value);
  }
  updateAddress(kept);
  return held;
}

function setExercise(exercise) {
  const set = exercise !== null && !exercise.error;
  line.hidden = exercise === null;
  if (set) document.body.dataset.exercise = 'set';
  else delete document.body.dataset.exercise;
  elements.mode.disabled = set;
  elements.often.disabled = set;
  document.title = set && exercise.title !== '' ? `${exercise.title} - ${pageTitle}` : pageTitle;
  if (exercise === null) return;
  if (exercise.error) {
    line.textContent = `This exercise link cannot be followed: its ${exercise.error}.`;
    return;
  }
  const asking = exercise.mode === 'predict' ? `, asking ${optionText(elements.often, exercise.ask)}` : '';
  const named = exercise.title === '' ? 'An exercise' : `The exercise \u201c${exercise.title}\u201d`;
  line.textContent = `${named} is set: ${optionText(elements.mode, exercise.mode)}${asking}. The link fixes the values and the mode.`;
}

export function bindExercise() {
  addressFollowers.exercise = (fields) => setExercise(exerciseIn(fields));
}
