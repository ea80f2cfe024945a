// "Save my result": at the end of Predict or Partition it yourself the
// learner may type a name and save every answer or move as a JSON file
// (core/results.js), for a teacher to grade with quicksort-trace --grade.

import { shownView } from './controls.js';
import { reportToCourse } from './course.js';
import { elements } from './dom.js';
import { heldExercise } from './held_exercise.js';
import { resultFileName, resultOf } from '../core/results.js';

const form = document.getElementById('result-form');
const nameBox = document.getElementById('result-name');
const nameLabel = document.querySelector('label[for="result-name"]');
const optionalName = nameLabel.textContent;
const status = document.getElementById('result-status');
const page = document.querySelector('meta[name="generator"]').content;

// What is offered for saving: the mode, its records and the summary the
// page gave of them.
let offered = null;

// The name an exercise drew the learner's values from, which the result
// must carry for them to check out; null frees the box again.
let fixedName = null;
export function fixName(name) {
  if (name === fixedName) return;
  if (name !== null || fixedName !== null) nameBox.value = name ?? '';
  fixedName = name;
  nameBox.readOnly = name !== null;
  nameLabel.textContent = name === null ? optionalName : 'Your name, which drew your values';
}

export function offerResult(mode, records, summary) {
  offered = { mode, records, summary };
  form.hidden = false;
  const reported = reportToCourse(resultNow(), shownView());
  status.textContent = reported ? 'Your result has gone to your course.' : '';
}

export function withdrawResult() {
  offered = null;
  form.hidden = true;
}

// The result as it would be saved now, or null where none is offered.
export function resultNow() {
  if (!offered) return null;
  return resultOf({
    page,
    name: nameBox.value.trim(),
    title: heldExercise()?.title ?? '',
    mode: offered.mode,
    ask: elements.ask.value,
    values: shownView().trace.input,
    records: offered.records,
    summary: offered.summary,
  });
}

function save(event) {
  event.preventDefault();
  const result = resultNow();
  if (!result) return;
  const url = URL.createObjectURL(
    new Blob([`${JSON.stringify(result)}\n`], { type: 'application/json' }),
  );
  const link = document.createElement('a');
  link.href = url;
  link.download = resultFileName(result.mode, result.name, new Date());
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
  status.textContent = `Saved ${link.download}: hand it in as your teacher says.`;
}

export function bindHandin() {
  form.addEventListener('submit', save);
}
