// The classroom's rules that the page and quicksort-trace share, written
// here alone: CMake reads this file into a header for the program
// (trace/CMakeLists.txt), so each rule is one line, `export const name =`
// a whole number or a list of names (lower case, digits, hyphens and spaces)
// in single quotes.

// The most values the page traces step by step, and so the most a
// learner's result holds.
export const pageValueLimit = 1000;
// The most values drawn as boxes, and so the most Predict and Partition it
// yourself (with its free practice) work on.
export const boxLimit = 64;
// The most characters (Unicode code points) an exercise's title holds.
export const longestTitle = 200;
// The ways of learning by name, as the page's Mode list holds them, and those
// of them that work on boxes.
// prettier-ignore
export const modeNames = ['watch', 'predict', 'partition', 'practice', 'present', 'measure', 'compare'];
export const boxModes = ['predict', 'partition', 'practice', 'compare'];
// The settings of Ask: a question at every chance, every other, or every
// fourth.
export const askSettings = ['1', '2', '4'];
// Predict's kinds of question, in the order a tally lists them.
export const questionKinds = ['i-stop', 'j-stop', 'exchange', 'pivot', 'range'];
// Partition it yourself's kinds of mistake, and what a tally calls each.
export const mistakeKinds = ['exchange', 'pivot', 'range'];
export const mistakeNames = ['exchanges', 'pivot places', 'next ranges'];
