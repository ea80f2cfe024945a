// Exercise links: a teacher's address with exercise=1 fixes the values, the
// mode and the Ask setting and may carry a title (see core/address.js); the page
// then hides the values box and the presets, holds the mode and Ask, and
// says in a line that the exercise is set, or which field of the link is
// wrong.

import { exerciseOf } from '../core/address.js';
import { elements } from './dom.js';
import { addressFollowers } from './navigation.js';

const line = document.getElementById('exercise');
const pageTitle = document.title;

function optionText(select, value) {
  return [...select.options].find((option) => option.value === value)?.textContent ?? value;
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
  if (elements.often.value !== exercise.ask) {
    elements.often.value = exercise.ask;
    elements.often.dispatchEvent(new Event('change'));
  }
  const asking = exercise.mode === 'predict' ? `, asking ${optionText(elements.often, exercise.ask)}` : '';
  const named = exercise.title === '' ? 'An exercise' : `The exercise \u201c${exercise.title}\u201d`;
  line.textContent = `${named} is set: ${optionText(elements.mode, exercise.mode)}${asking}. The link fixes the values and the mode.`;
}

export function bindExercise() {
  addressFollowers.exercise = (fields) => setExercise(exerciseOf(fields));
}
