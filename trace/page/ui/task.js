// The task panel the learning modes share: a question, an answer given by
// picking boxes (pointer, or Enter on a focused box) or typed as indices,
// and what the page says back.

import { shownView } from './controls.js';
import { elements } from './dom.js';
import { withdrawResult } from './handin.js';
import { rovingTarget } from '../core/layout.js';
import { togglePick, typedIndices } from '../core/text.js';

// The answer the panel waits for (how many indices) and who takes it, and
// when it was asked. The indices picked so far are the answer field's: a
// click and a typed index make one selection.
const task = { needed: 0, onAnswer: () => {}, askedAt: 0 };

// When the boxes were last clicked: a double click begun on one question
// must not answer the next one too, asked between its clicks.
let lastClickAt = -Infinity;

// Opens a question, with nothing said yet to it where it asks for indices
// (a panel that only tells, as at the end, keeps the reply before it);
// onAnswer takes the indices once as many as needed are given, or none
// where the question allows "i and j meet first" (meets) and it is pressed.
export function openTask({
  title,
  question,
  needed,
  placePivot = false,
  meets = false,
  kind = '',
  onAnswer = () => {},
}) {
  withdrawResult();
  elements.task.hidden = false;
  elements.taskTitle.textContent = title;
  elements.question.textContent = question;
  if (needed > 0) sayFeedback('', true);
  elements.task.dataset.kind = kind;
  elements.answerForm.hidden = needed === 0;
  elements.placePivot.hidden = !placePivot;
  elements.meet.hidden = !meets;
  elements.continue.hidden = true;
  elements.answer.value = '';
  if (task.needed === 0) task.askedAt = performance.now();
  Object.assign(task, { needed, onAnswer });
  markPicked([]);
  markPickable(needed > 0);
  if (needed > 0 && document.activeElement?.closest?.('#boxes') === null)
    elements.answer.focus({ preventScroll: true });
}

// Closes the question; said, if given, stays as the page's reply, under
// title where one is given in place of the question's.
export function closeTask(said, title) {
  withdrawResult();
  task.needed = 0;
  markPickable(false);
  elements.answerForm.hidden = true;
  elements.placePivot.hidden = true;
  elements.meet.hidden = true;
  elements.continue.hidden = true;
  elements.question.textContent = '';
  if (title !== undefined) elements.taskTitle.textContent = title;
  elements.task.dataset.kind = '';
  sayFeedback(said ?? '', true);
  elements.task.hidden = said === undefined || said === null;
  for (const box of shownView()?.boxes ?? []) box.classList.remove('answer');
  markPicked([]);
}

// Whether the learner is at the task: the focus on its panel, on a box,
// or nowhere.
export function focusOnTask() {
  const focused = document.activeElement;
  return (
    !focused ||
    focused === document.body ||
    elements.task.contains(focused) ||
    elements.boxes.contains(focused)
  );
}

export function sayFeedback(text, good) {
  elements.feedback.textContent = text;
  elements.feedback.classList.toggle('wrong', !good);
}

// A wrong answer: the right one marked on the boxes, the reason, and a
// button that goes on.
export function showAnswer(answer, text, goOn) {
  const view = shownView();
  task.needed = 0;
  markPickable(false);
  elements.answerForm.hidden = true;
  sayFeedback(text, false);
  for (const k of answer) view.boxes[k]?.classList.add('answer');
  elements.continue.hidden = false;
  elements.continue.onclick = () => {
    for (const box of shownView().boxes) box.classList.remove('answer');
    goOn();
  };
  elements.continue.focus({ preventScroll: true });
}

// The box of the array's one tab stop while the boxes take picks: the one
// the learner was last on.
let rovingAt = 0;

// Boxes take a pick while the task waits for one; the arrow keys move
// between them.
function markPickable(on) {
  const view = shownView();
  rovingAt = Math.min(rovingAt, (view?.boxes.length ?? 1) - 1);
  for (const box of view?.boxes ?? []) {
    box.classList.toggle('pickable', on);
    if (on) {
      box.tabIndex = Number(box.dataset.index) === rovingAt ? 0 : -1;
      box.setAttribute('role', 'button');
      box.setAttribute('aria-pressed', 'false');
    } else {
      box.removeAttribute('tabindex');
      box.removeAttribute('role');
      box.removeAttribute('aria-pressed');
    }
  }
}

function giveAnswer(indices) {
  const view = shownView();
  if (indices.length !== task.needed) {
    sayFeedback(`Give ${task.needed === 1 ? 'one index' : `${task.needed} indices`}.`, false);
    return;
  }
  const outside = indices.find((k) => k >= view.array.length);
  if (outside !== undefined) {
    sayFeedback(
      `There is no index ${outside}: the indices go from 0 to ${view.array.length - 1}.`,
      false,
    );
    return;
  }
  // Graded, the selection is done with: the next pick starts a new one.
  dropPicks();
  task.onAnswer(indices);
}

// Marks the boxes of indices as picked, and no other.
function markPicked(indices) {
  for (const box of shownView()?.boxes ?? []) {
    const picked = indices.includes(Number(box.dataset.index));
    box.classList.toggle('picked', picked);
    if (box.hasAttribute('role')) box.setAttribute('aria-pressed', String(picked));
  }
}

// A click on box k, or Enter on it: picked, or unpicked if it was; the
// answer goes once the selection holds as many as the task needs.
function pickBox(k) {
  if (task.needed === 0) return;
  const picked = togglePick(elements.answer.value, k);
  elements.answer.value = picked.join(' ');
  markPicked(picked);
  if (picked.length === task.needed) giveAnswer(picked);
}

// Whether a click is the second or later of a quick run of clicks whose
// one before (at clickedBefore) came before the question now asked: it
// belongs to the question that was on screen when the run began.
function sequelOfEarlierClick(event, clickedBefore) {
  return event.detail > 1 && clickedBefore < task.askedAt;
}

// Moves the array's tab stop, and the focus, to box k.
function moveRoving(k) {
  const view = shownView();
  view.boxes[rovingAt].tabIndex = -1;
  rovingAt = k;
  view.boxes[k].tabIndex = 0;
  view.boxes[k].focus();
}

// Escape drops the selection.
function dropPicks() {
  elements.answer.value = '';
  markPicked([]);
}

// The handlers ask for the view on the stage when they run: it is another
// each time the page shows another trace.
export function bindTask() {
  elements.answerForm.addEventListener('submit', (event) => {
    event.preventDefault();
    const indices = typedIndices(elements.answer.value);
    if (indices === null) sayFeedback('Type indices as whole numbers, such as 3 or 2 5.', false);
    else giveAnswer(indices);
  });
  elements.boxes.addEventListener('click', (event) => {
    const box = event.target.closest('.box');
    const clickedBefore = lastClickAt;
    lastClickAt = event.timeStamp;
    if (box && !sequelOfEarlierClick(event, clickedBefore)) pickBox(Number(box.dataset.index));
  });
  elements.boxes.addEventListener('keydown', (event) => {
    const box = event.target.closest('.box.pickable');
    if (box && (event.key === 'Enter' || event.key === ' ')) {
      event.preventDefault();
      event.stopPropagation();
      // A key held down repeats; the repeats answer nothing.
      if (!event.repeat) pickBox(Number(box.dataset.index));
    }
    if (box && event.key === 'Escape') dropPicks();
    const columns = getComputedStyle(elements.boxes).gridTemplateColumns.split(' ').length;
    const to = box
      ? rovingTarget(Number(box.dataset.index), event.key, shownView().boxes.length, columns)
      : null;
    if (to !== null) {
      event.preventDefault();
      event.stopPropagation();
      moveRoving(to);
    }
  });
  // A box clicked or reached otherwise becomes the array's tab stop.
  elements.boxes.addEventListener('focusin', (event) => {
    const box = event.target.closest('.box.pickable');
    if (!box || Number(box.dataset.index) === rovingAt) return;
    shownView().boxes[rovingAt].tabIndex = -1;
    rovingAt = Number(box.dataset.index);
    box.tabIndex = 0;
  });
  elements.meet.addEventListener('click', (event) => {
    if (task.needed === 0 || event.detail > 1) return;
    dropPicks();
    task.onAnswer([]);
  });
  elements.answer.addEventListener('input', () =>
    markPicked(typedIndices(elements.answer.value) ?? []),
  );
  elements.answer.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') dropPicks();
    if (event.key === 'Enter' && event.repeat) event.preventDefault();
  });
}
