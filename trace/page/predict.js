// Predict: while the trace plays, the page stops before chosen steps and
// asks what comes next (see questions.js), grades the answer against the
// trace, and keeps a tally by kind of question.

import { goTo, isPlaying, pause, play, view } from './controls.js';
import { elements } from './dom.js';
import { listItem } from './draw.js';
import { chooseQuestions, grade, questionKinds } from './questions.js';
import { closeTask, openTask, showAnswer } from './task.js';

export const predictMode = {
  questions: new Map(),
  answered: new Set(),
  tally: {},
  asking: null,

  enter() {
    elements.oftenLabel.hidden = false;
    this.reset();
  },
  leave() {
    elements.oftenLabel.hidden = true;
    this.asking = null;
    closeTask();
  },
  reset() {
    this.questions = chooseQuestions(view, Number(elements.often.value));
    this.answered = new Set();
    this.tally = {};
    this.asking = null;
    closeTask();
    this.showTally();
  },
  onShow() { this.reset(); },
  restart() { this.reset(); },
  onFrame() {},

  holds(p) {
    const question = this.questions.get(p);
    if (!question || this.answered.has(p)) return false;
    this.asking = { question, resume: isPlaying() };
    pause();
    openTask({ title: questionKinds[question.kind], question: question.text, needed: question.answer.length, kind: question.kind,
      onAnswer: (indices) => this.answer(indices) });
    return true;
  },

  answer(indices) {
    const { question, resume } = this.asking;
    const { right, said } = grade(view, question, indices);
    const tally = (this.tally[question.kind] ??= { right: 0, asked: 0 });
    tally.asked++;
    if (right) tally.right++;
    this.answered.add(question.position);
    this.showTally();
    if (right) this.moveOn(said, resume);
    else showAnswer(question.answer, said, () => this.moveOn(null, resume));
  },

  // Onto the event the question was asked before, playing on if it was.
  moveOn(said, resume) {
    const p = this.asking.question.position;
    this.asking = null;
    closeTask(said);
    goTo(p);
    if (resume && view.position < view.events.length - 1) play();
  },

  showTally() {
    elements.tally.textContent = '';
    for (const [kind, title] of Object.entries(questionKinds)) {
      const tally = this.tally[kind];
      if (!tally) continue;
      const item = listItem(`${title}: ${tally.right} of ${tally.asked}`);
      item.dataset.kind = kind;
      item.dataset.right = String(tally.right);
      item.dataset.asked = String(tally.asked);
      elements.tally.appendChild(item);
    }
    elements.tally.hidden = elements.tally.children.length === 0;
  },
};
