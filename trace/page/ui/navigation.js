// The page's address as the browser holds it (see core/address.js for its
// fields): read, changed in place, and followed when the reader edits it,
// opens a link, or goes back or forward.

import { fragmentOf, parseFragment, withHeldExercise } from '../core/address.js';

// The fields of the exercise the page holds, made for a course
// (quicksort-trace --exercise with --html or --scorm); null for a page that
// holds none.
const heldFragment = JSON.parse(document.getElementById('course-exercise').textContent);
const heldFields = heldFragment === null ? null : parseFragment(heldFragment);

// Whether the page holds an exercise of its own.
export function holdsExercise() {
  return heldFields !== null;
}

// What follows the # of the exercise's link as written: the held
// exercise's on a page that holds one, else the address's.
export function exerciseFragment() {
  return heldFragment ?? location.hash.replace(/^#/, '');
}

// The fields of the address now; on a page that holds an exercise, the
// exercise's fields are its own, whatever the address says.
export function fragmentFields() {
  const fields = parseFragment(location.hash);
  return heldFields === null ? fields : withHeldExercise(fields, heldFields);
}

// The address as the page last followed or set it: where the learner who
// stays in an exercise goes back to.
let settled = location.href;
export function settledAddress() {
  return settled;
}

// Changes fields of the address in place (null removes one), without a new
// entry in the history.
export function updateAddress(changes) {
  const fields = Object.fromEntries(fragmentFields());
  Object.assign(fields, changes);
  const fragment = fragmentOf(fields);
  history.replaceState(null, '', fragment === '#' ? location.pathname + location.search : fragment);
  settled = location.href;
}

// What follows the address, in this order: an exercise fixes what it sets;
// the playground, once it has loaded, traces the values it names; then the
// modes take the mode and the step, on the trace now shown; then the view.
// The exercise's follower returns false where the learner stays in the
// exercise and the address goes back: the rest is not followed.
export const addressFollowers = {
  exercise: () => true,
  values: () => {},
  modeAndStep: () => {},
  view: () => {},
};

export function followAddress() {
  const fields = fragmentFields();
  if (!addressFollowers.exercise(fields)) return;
  addressFollowers.values(fields);
  addressFollowers.modeAndStep(fields);
  addressFollowers.view(fields);
  settled = location.href;
}

export function bindAddress() {
  window.addEventListener('hashchange', followAddress);
  window.addEventListener('popstate', followAddress);
}
