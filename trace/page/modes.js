'use strict';
// The ways of learning, chosen by one control and named in the address:
// watch (the trace plays), predict, partition it yourself, and present.
// Here too the task panel they share: a question, an answer given by
// picking boxes (pointer, or Enter on a focused box) or typed as indices,
// and what the page says back.

const modes = {
  watch: { enter() {}, leave() {}, onShow() {}, onFrame() {}, restart() {}, holds: () => false },
  predict: predictMode,
  partition: yourselfMode,
  present: presentMode,
};

let modeName = 'watch';

function currentMode() {
  return modeName;
}

// Switches to the mode name (watch for a name the page does not know), and
// puts it in the address; a step there stays only where the address named
// it (fromAddress) or the mode is present, which keeps it current.
function setMode(name, fromAddress = false) {
  const next = Object.hasOwn(modes, name) ? name : 'watch';
  if (next !== modeName) {
    pause();
    modes[modeName].leave();
    modeName = next;
    elements.mode.value = next;
    document.body.dataset.mode = next;
    modes[next].enter();
  }
  if (next !== 'present') {
    updateAddress({ mode: next === 'watch' ? null : next, ...(fromAddress ? {} : { step: null }) });
  }
}

// The task panel: the answer it waits for (how many indices), and the
// indices picked so far.
const task = { needed: 0, picked: [] };

function openTask({ title, question, needed, placePivot = false, kind = '' }) {
  elements.task.hidden = false;
  elements.taskTitle.textContent = title;
  elements.question.textContent = question;
  elements.task.dataset.kind = kind;
  elements.answerForm.hidden = needed === 0;
  elements.placePivot.hidden = !placePivot;
  elements.continue.hidden = true;
  elements.answer.value = '';
  task.needed = needed;
  task.picked = [];
  markPickable(needed > 0);
  document.body.classList.toggle('asking', needed > 0);
  if (needed > 0 && document.activeElement?.closest?.('#boxes') === null) elements.answer.focus({ preventScroll: true });
}

// Closes the question; said, if given, stays as the page's reply.
function closeTask(said) {
  task.needed = 0;
  markPickable(false);
  document.body.classList.remove('asking');
  elements.answerForm.hidden = true;
  elements.placePivot.hidden = true;
  elements.continue.hidden = true;
  elements.question.textContent = '';
  elements.task.dataset.kind = '';
  sayFeedback(said ?? '', true);
  elements.task.hidden = said === undefined || said === null;
  for (const box of view?.boxes ?? []) box.classList.remove('answer');
}

function sayFeedback(text, good) {
  elements.feedback.textContent = text;
  elements.feedback.classList.toggle('wrong', !good);
}

// A wrong answer: the right one marked on the boxes, the reason, and a
// button that goes on.
function showAnswer(answer, text, goOn) {
  task.needed = 0;
  markPickable(false);
  elements.answerForm.hidden = true;
  sayFeedback(text, false);
  for (const k of answer) view.boxes[k]?.classList.add('answer');
  elements.continue.hidden = false;
  elements.continue.onclick = () => {
    for (const box of view.boxes) box.classList.remove('answer');
    goOn();
  };
  elements.continue.focus({ preventScroll: true });
}

// Boxes take a pick while the task waits for one.
function markPickable(on) {
  for (const box of view?.boxes ?? []) {
    box.classList.toggle('pickable', on);
    if (on) {
      box.tabIndex = 0;
      box.setAttribute('role', 'button');
    } else {
      box.removeAttribute('tabindex');
      box.removeAttribute('role');
    }
  }
}

// The indices typed: whole numbers separated by spaces or commas.
function typedIndices(text) {
  const parts = text.trim().split(/[\s,]+/).filter((part) => part !== '');
  if (parts.length === 0 || !parts.every((part) => /^\d+$/.test(part))) return null;
  return parts.map(Number);
}

function giveAnswer(indices) {
  if (indices.length !== task.needed) {
    sayFeedback(`Give ${task.needed === 1 ? 'one index' : `${task.needed} indices`}.`, false);
    return;
  }
  const outside = indices.find((k) => k >= view.array.length);
  if (outside !== undefined) {
    sayFeedback(`There is no index ${outside}: the indices go from 0 to ${view.array.length - 1}.`, false);
    return;
  }
  task.picked = [];
  modes[modeName].answer(indices);
}

function pickBox(k) {
  if (task.needed === 0) return;
  task.picked.push(k);
  elements.answer.value = task.picked.join(' ');
  if (task.picked.length === task.needed) giveAnswer(task.picked.slice());
}

// The mode and the step an address names; a step is shown as "step N of M",
// so step N is position N - 1.
function followModeAndStep(fields) {
  setMode(fields.get('mode') ?? 'watch', true);
  const step = Number(fields.get('step'));
  if (fields.has('step') && Number.isInteger(step) && modeName !== 'partition') {
    pause();
    goTo(step - 1);
  }
}

function bindModes() {
  Object.assign(modeHooks, {
    holds: (p) => modes[modeName].holds(p),
    onFrame: () => modes[modeName].onFrame(),
    onShow: () => modes[modeName].onShow(),
    restart: () => modes[modeName].restart(),
  });
  addressFollowers.modeAndStep = followModeAndStep;
  elements.mode.addEventListener('change', () => setMode(elements.mode.value));
  elements.often.addEventListener('change', () => predictMode.reset());
  elements.answerForm.addEventListener('submit', (event) => {
    event.preventDefault();
    const indices = typedIndices(elements.answer.value);
    if (indices === null) sayFeedback('Type indices as whole numbers, such as 3 or 2 5.', false);
    else giveAnswer(indices);
  });
  elements.placePivot.addEventListener('click', () => yourselfMode.placePivot());
  elements.boxes.addEventListener('click', (event) => {
    const box = event.target.closest('.box');
    if (box) pickBox(Number(box.dataset.index));
  });
  elements.boxes.addEventListener('keydown', (event) => {
    const box = event.target.closest('.box.pickable');
    if (box && (event.key === 'Enter' || event.key === ' ')) {
      event.preventDefault();
      event.stopPropagation();
      pickBox(Number(box.dataset.index));
    }
  });
  document.getElementById('copy-link').addEventListener('click', copyLink);
  document.getElementById('save-svg').addEventListener('click', saveFrame);
  document.getElementById('print').addEventListener('click', () => window.print());
  window.addEventListener('beforeprint', renderHandout);
}
