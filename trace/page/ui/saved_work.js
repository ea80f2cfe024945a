// A learner's work on a trace, kept under the trace's values: it outlasts
// a reload and the browser's Back and Forward, and comes back when the same
// values are traced again. Outside an exercise it is the tab's (session
// storage), a trial of the learner's own. An exercise's work belongs to the
// exercise, whatever address or tab it is opened in: it is kept in local
// storage under the exercise's mode, Ask, title and draw beside the values
// (so the same values spelled another way are the same work), and a second
// tab or a reload continues it. Where the browser keeps no storage, nothing
// is kept and nothing fails.

import { heldExercise } from './held_exercise.js';

// Where a course keeps an exercise's work too, across launches in any
// window: { load(kind, values), save(kind, values, work) } (see
// ui/course.js), or null.
let courseStore = null;
export function useCourseStore(store) {
  courseStore = store;
}

// How the key of an exercise's work begins.
const exerciseKey = 'quicksort-trace exercise ';

// The storage and key of kind's work on values, within the exercise held.
function placeOf(kind, values) {
  const exercise = heldExercise();
  if (exercise === null)
    return { store: () => sessionStorage, key: `quicksort-trace ${kind} ${values.join(',')}` };
  const { mode, ask, title, draw } = exercise;
  const set = JSON.stringify({ mode, ask, title, draw });
  return {
    store: () => localStorage,
    key: `${exerciseKey}${set} ${kind} ${values.join(',')}`,
  };
}

// Calls changed when another tab or window of the browser saves an
// exercise's work, so that every page open on the exercise goes on with
// one record, not each with its own.
export function onExerciseWorkSaved(changed) {
  window.addEventListener('storage', (event) => {
    if (event.key?.startsWith(exerciseKey)) changed();
  });
}

// The work saved for kind on values, or null: in an exercise, the course's
// first, where it keeps some.
export function loadWork(kind, values) {
  const kept = heldExercise() !== null ? courseStore?.load(kind, values) : null;
  if (kept) return kept;
  const { store, key } = placeOf(kind, values);
  try {
    const text = store().getItem(key);
    return text === null ? null : JSON.parse(text);
  } catch {
    return null;
  }
}

export function saveWork(kind, values, work) {
  if (heldExercise() !== null) courseStore?.save(kind, values, work);
  const { store, key } = placeOf(kind, values);
  try {
    store().setItem(key, JSON.stringify(work));
  } catch {
    // No storage, or none left: the work lasts as long as the page.
  }
}
