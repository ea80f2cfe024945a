// The exercise the page holds, with the key of its values (the values field
// of its link, or its draw), or null. ui/exercise.js sets it from the
// address; the modes, the hand-in and the course report read it.

let held = null;

// The exercise set, or null: the modes move through its questions alone.
export function heldExercise() {
  return held;
}

export function holdExercise(exercise) {
  held = exercise;
}
