// Exercise links: a teacher's address with exercise=1 fixes the values, the
// mode and the Ask setting and may carry a title (see core/address.js), read
// by the program's own grammar through the page's module; the page
// then hides the values box and the presets, holds the mode and Ask, and
// says in a line that the exercise is set, or which field of the link is
// wrong. An exercise may draw its values, the same for all, or for each
// learner from the name they type before the first step.

import { presetValues } from '../core/random.js';
import { exerciseWith, learnerSeedWith, revealingValuesWith } from '../core/tracer.js';
import { elements } from './dom.js';
import { courseLearner } from './course.js';
import { fixName } from './handin.js';
import { heldExercise, holdExercise } from './held_exercise.js';
import {
  addressFollowers,
  exerciseFragment,
  followAddress,
  settledAddress,
  updateAddress,
} from './navigation.js';
import { loadWork, saveWork } from './saved_work.js';

const line = document.getElementById('exercise');
const learnerForm = document.getElementById('learner-form');
const learnerName = document.getElementById('learner-name');
const learnerSays = document.getElementById('learner-says');
const pageTitle = document.title;

// The page's module, which reads an exercise link and draws its values:
// undefined until it has loaded, null where it did not.
let tracer;

function optionText(select, value) {
  return [...select.options].find((option) => option.value === value)?.textContent ?? value;
}

function valuesKey(fields) {
  if (fields.has('values') || !fields.has('random')) return fields.get('values') ?? null;
  return ['random', 'seed', 'per', 'reveal']
    .map((name) => `${name}=${fields.get(name) ?? ''}`)
    .join('&');
}

// The values the held exercise traces, listed or drawn; null while a
// learner's values wait for their name.
function heldValues(held) {
  if (held.draw === null) return held.values;
  const drawn = drawnValues(held);
  return drawn.values ? drawn.values.split(',').map(Number) : null;
}

// Whether fields name the values held traces, spelled any way: they are
// the exercise's, which no other mode of the page shows.
function namesHeldValues(fields, held) {
  const values = heldValues(held);
  if (!fields.has('values') || values === null) return false;
  const named = fields
    .get('values')
    .trim()
    .split(/[\s,]+/)
    .map(Number);
  return named.length === values.length && named.every((value, k) => value === values[k]);
}

// The exercise fields names, or the one held where its values are kept:
// then fields and the address say the held exercise's mode, Ask and title
// again, for the modes that follow the address to read.
// Once set, an address edited to the same values, however spelled, keeps
// its mode, Ask and title; one that leaves it for other values asks first,
// and going back keeps the exercise.
function exerciseIn(fields) {
  const key = valuesKey(fields);
  const held = heldExercise();
  if (held === null || (key !== held.key && !namesHeldValues(fields, held))) {
    const exercise = linkExercise(fields);
    if (held !== null && exercise === null && !confirmLeaving(held)) {
      // The address as it stood comes back, at once.
      history.replaceState(null, '', settledAddress());
      return { declined: true };
    }
    holdExercise(
      exercise === null || exercise.error || exercise.pending ? null : { ...exercise, key },
    );
    return exercise;
  }
  const kept = {
    mode: held.mode === 'watch' ? null : held.mode,
    ask: held.ask,
    title: held.title === '' ? null : held.title,
    exercise: '1',
  };
  for (const [name, value] of Object.entries(kept)) {
    if (value === null) fields.delete(name);
    else fields.set(name, value);
  }
  updateAddress(kept);
  return held;
}

// Whether the learner leaves held's exercise for the address's other values:
// their answers stay kept with the exercise, to go on with when they come
// back to it.
function confirmLeaving(held) {
  const name = held.title === '' ? 'the exercise' : `the exercise "${held.title}"`;
  return window.confirm(
    `Leave ${name}? Your answers so far stay kept, and it goes on where you left it when you come back.`,
  );
}

// The exercise the link sets, as the module reads it: null where it sets
// none, { pending } until the module has loaded, or { error }.
function linkExercise(fields) {
  if (!fields.has('exercise')) return null;
  if (tracer === undefined) return { pending: true };
  if (tracer === null)
    return {
      error:
        "This exercise link cannot be followed: the page's WebAssembly module, which reads it, did not load.",
    };
  return exerciseWith(tracer, exerciseFragment());
}

// The learner's name for the held draw: in a course, the learner's id the
// course gives, so that no learner can take another's values; else the name
// typed, kept with the exercise so that a reload or another tab draws the
// same values; '' where none is typed yet.
function learnerOf(draw) {
  return courseLearner()?.id ?? loadWork('learner', [draw.random, draw.seed]) ?? '';
}

// The values exercise draws after seed (its own, or a learner's): as
// --random draws them, or, where its reveal= names misconceptions, values
// that give each two places to show, drawn by the module; { values } as the
// address lists values, or { error }.
function valuesAfter(exercise, seed) {
  const { draw } = exercise;
  if (draw.reveal.length === 0)
    return { values: presetValues('random', draw.random, seed).join(',') };
  const drawn = revealingValuesWith(
    tracer,
    draw.random,
    seed,
    exercise.mode,
    exercise.ask,
    draw.reveal,
  );
  return drawn.error ? drawn : { values: drawn.values.join(',') };
}

// The values the held exercise draws, as the address lists values, or
// { waiting } per learner until a name is typed, or { error }.
function drawnValues(exercise) {
  const { draw } = exercise;
  if (!draw.perLearner) return valuesAfter(exercise, draw.seed);
  const name = learnerOf(draw);
  if (name === '') return { waiting: true };
  return { ...valuesAfter(exercise, learnerSeedWith(tracer, draw.seed, name).seed), name };
}

// The exercise's values go into fields, as the module read or drew them,
// for the playground to trace; returns the exercise.
function withExerciseValues(exercise, fields) {
  if (exercise === null || exercise.error || exercise.pending) return exercise;
  if (exercise.draw === null) {
    // A link that lists no values is an exercise on the page's own.
    if (exercise.values.length > 0) fields.set('values', exercise.values.join(','));
    return exercise;
  }
  const drawn = drawnValues(exercise);
  if (drawn.error) return { error: drawn.error };
  if (drawn.values) fields.set('values', drawn.values);
  fixName(drawn.name ?? null);
  return { ...exercise, waiting: drawn.waiting === true, learner: drawn.name ?? null };
}

function setExercise(exercise) {
  const set = exercise !== null && !exercise.error;
  line.hidden = exercise === null;
  elements.mode.disabled = set;
  elements.ask.disabled = set;
  if (exercise?.pending) {
    document.body.dataset.exercise = 'waiting';
    learnerForm.hidden = true;
    line.textContent = "The exercise link is read once the page's WebAssembly module has loaded.";
    return;
  }
  const waiting = set && exercise.waiting;
  if (set) document.body.dataset.exercise = waiting ? 'waiting' : 'set';
  else delete document.body.dataset.exercise;
  learnerForm.hidden = !(waiting && exercise.draw.perLearner);
  document.title = set && exercise.title !== '' ? `${exercise.title} - ${pageTitle}` : pageTitle;
  if (exercise === null) return;
  if (exercise.error) {
    line.textContent = exercise.error;
    return;
  }
  const asking =
    exercise.mode === 'predict' ? `, asking ${optionText(elements.ask, exercise.ask)}` : '';
  const named =
    exercise.title === '' ? 'An exercise' : `The exercise \u201c${exercise.title}\u201d`;
  const begin = learnerForm.hidden ? '' : ': type it to begin';
  const yours = exercise.learner ? `, \u201c${exercise.learner}\u201d` : begin;
  const fixes = exercise.draw?.perLearner
    ? `The link fixes the mode, and your values are drawn from your name${yours}`
    : 'The link fixes the values and the mode';
  line.textContent = `${named} is set: ${optionText(elements.mode, exercise.mode)}${asking}. ${fixes}.`;
}

// The name typed draws the learner's values; one that is only white space
// draws none.
function startAsLearner(event) {
  event.preventDefault();
  const { normalised } = learnerSeedWith(tracer, 0, learnerName.value);
  if (normalised === '') {
    learnerSays.textContent = 'Type your name: your values are drawn from it.';
    learnerName.setAttribute('aria-invalid', 'true');
    return;
  }
  learnerSays.textContent = '';
  learnerName.removeAttribute('aria-invalid');
  const { draw } = heldExercise();
  saveWork('learner', [draw.random, draw.seed], learnerName.value.trim());
  followAddress();
}

// The module the page reads exercise links and draws with, or null where
// it did not load. The playground follows the address again once the
// module is ready; without it, an exercise link says it cannot be followed.
export function useExerciseTracer(module) {
  tracer = module;
  if (module === null) followAddress();
}

export function bindExercise() {
  // Where the learner stays in the exercise, the address goes back and the
  // rest of it is not followed.
  addressFollowers.exercise = (fields) => {
    const exercise = exerciseIn(fields);
    if (exercise?.declined) return false;
    setExercise(withExerciseValues(exercise, fields));
    return true;
  };
  learnerForm.addEventListener('submit', startAsLearner);
}
