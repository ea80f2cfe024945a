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

// The storage and key of kind's work on values, within the exercise held.
function placeOf(kind, values) {
  const exercise = heldExercise();
  if (exercise === null)
    return { store: () => sessionStorage, key: `quicksort-trace ${kind} ${values.join(',')}` };
  const { mode, ask, title, draw } = exercise;
  const set = JSON.stringify({ mode, ask, title, draw });
  return {
    store: () => localStorage,
    key: `quicksort-trace exercise ${set} ${kind} ${values.join(',')}`,
  };
}

// The work saved for kind on values, or null.
export function loadWork(kind, values) {
  const { store, key } = placeOf(kind, values);
  try {
    const text = store().getItem(key);
    return text === null ? null : JSON.parse(text);
  } catch {
    return null;
  }
}

export function saveWork(kind, values, work) {
  const { store, key } = placeOf(kind, values);
  try {
    store().setItem(key, JSON.stringify(work));
  } catch {
    // No storage, or none left: the work lasts as long as the page.
  }
}
