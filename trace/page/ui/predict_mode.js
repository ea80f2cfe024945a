// Predict: while the trace plays, the page stops before chosen steps and
// asks what comes next (see core/questions.js), grades the answer against the
// trace, and keeps a tally by kind of question. Moving away from a question
// left open closes it, counted as skipped, and so is a question the learner
// moves past without it being asked. The first answer or skip of each
// question is the one kept, so that the result holds the page's whole run:
// after Restart, the questions answered already are practice, graded but
// not recorded. In an exercise the page moves forward only through its
// questions, each asked until it is answered, and goes on at the first one
// open wherever it is opened. The work is kept for the values and the Ask
// setting, each setting a run of its own (see saved_work.js).

import { goTo, hideFuture, isPlaying, pause, play, shownView } from './controls.js';
import { elements } from './dom.js';
import { listItem } from './draw.js';
import {
  chooseQuestions,
  countAnswer,
  grade,
  predictSummary,
  predictTotals,
  questionTitles,
  tallyLines,
  tallyOf,
  whyNotPredict,
} from '../core/questions.js';
import { offerResult } from './handin.js';
import { questionRecord } from '../core/results.js';
import { ideaSaid, ideasSummary } from '../core/misconceptions.js';
import { diagnosisOf } from './diagnosis.js';
import { closeTask, focusOnTask, openTask, showAnswer } from './task.js';
import { heldExercise } from './held_exercise.js';
import { loadWork, saveWork } from './saved_work.js';

export const predictMode = {
  questions: new Map(),
  answered: new Set(),
  tally: {},
  asking: null,
  // The view the tally and the answers are of; they are kept for its values
  // (see saved_work.js).
  of: null,
  // Whether the summary is shown, at the sorted end.
  summed: false,
  // The questions answered once: in an exercise their first answer is the
  // one kept, and asking them again is practice.
  attempted: new Set(),
  // Every answer and skip on the trace, in order, for the result, timed
  // from when the trace was first shown in this mode.
  records: [],
  since: 0,

  enter() {
    elements.askLabel.hidden = false;
    // What was done on this trace at this setting is kept, whatever the
    // learner did in between.
    this.reset();
  },
  leave() {
    elements.askLabel.hidden = true;
    this.asking = null;
    closeTask();
    hideFuture(false);
  },
  // A new trace, or another Ask setting: nothing asked yet, or what was
  // answered on the same values at the same setting before (see
  // saved_work.js).
  reset() {
    this.of = shownView();
    const saved = loadWork(this.workName(), this.of.trace.input);
    this.answered = new Set(saved?.answered);
    this.records = saved?.records ?? [];
    this.tally = tallyOf(this.records);
    this.attempted = new Set(saved?.attempted);
    this.since = performance.now() - (saved?.elapsed ?? 0);
    this.choose();
    // An exercise begun goes on at its open question, wherever the page
    // was opened: a reload, another tab, Back.
    if (heldExercise() !== null && this.attempted.size > 0) this.holdAtOpen(Infinity);
  },
  // Keeps the work so far for the values shown.
  save() {
    saveWork(this.workName(), this.of.trace.input, {
      answered: [...this.answered],
      records: this.records,
      attempted: [...this.attempted],
      elapsed: this.elapsed(),
    });
  },
  // The questions of the trace at the Ask setting; those answered or
  // skipped already are not asked again.
  choose() {
    const view = shownView();
    this.asking = null;
    closeTask();
    this.showTally();
    const why = whyNotPredict(view);
    hideFuture(why === null);
    this.questions = why ? new Map() : chooseQuestions(view, Number(elements.ask.value));
    if (why) openTask({ title: 'Predict the next step', question: why, needed: 0 });
  },
  onShow() {
    this.reset();
  },
  // The name the work is kept under: Predict's at this Ask setting.
  workName() {
    return `predict ask ${elements.ask.value}`;
  },
  // Another round on the same trace: every question again, the tally kept;
  // those answered already are practice, which leaves the record as it is.
  restart() {
    this.answered = new Set();
    this.save();
    this.choose();
    if (this.attempted.size > 0) {
      closeTask(
        'The questions you have answered are asked again as practice: your result keeps your first answers.',
        'Practice',
      );
    }
  },
  // Whether an answer to the question before p is practice, not recorded.
  practice(p) {
    return this.attempted.has(p);
  },
  // In an exercise, the next question not yet answered after from, up to to.
  stopBetween(from, to) {
    if (heldExercise() === null) return null;
    const ahead = [...this.questions.keys()].filter(
      (p) => p > from && p <= to && !this.answered.has(p),
    );
    return ahead.length > 0 ? Math.min(...ahead) : null;
  },
  // A question is about the step it was asked on; at the sorted end, the
  // summary. In an exercise, going back from it leaves it to be asked again.
  onStep() {
    const view = shownView();
    // Another trace shown (an address that left the exercise): the question
    // open was the other trace's, and is neither skipped nor kept.
    if (this.asking && view !== this.of) this.asking = null;
    if (this.asking && view.position !== this.asking.question.position - 1) {
      if (heldExercise() === null) this.skip();
      else this.putOff();
    }
    // In an exercise nothing is skipped but by the learner: a question the
    // page arrived past (by the address, Back) is asked there again.
    if (heldExercise() === null) this.skipPassed(view.position);
    else if (this.holdAtOpen(view.position)) return;
    const atEnd = view.events[view.position]?.kind === 'sorted';
    if (!this.asking && atEnd) {
      const diagnosis = this.records.length > 0 ? this.diagnosis(this.records) : null;
      const ideas = diagnosis ? ` ${ideasSummary(diagnosis)}` : '';
      openTask({ title: 'Done', question: predictSummary(this.tally) + ideas, needed: 0 });
      if (this.records.length > 0) offerResult('predict', this.records, predictTotals(this.tally));
    }
    if (this.summed && !atEnd) closeTask();
    this.summed = atEnd;
  },

  holds(p) {
    const question = this.questions.get(p);
    if (!question || this.answered.has(p)) return false;
    this.asking = { question, resume: isPlaying() };
    pause();
    const title = questionTitles[question.kind];
    openTask({
      title: this.practice(p) ? `Practice: ${title}` : title,
      question: question.text,
      needed: question.meets ? 2 : question.answer.length,
      meets: question.meets,
      kind: question.kind,
      onAnswer: (indices) => this.answer(indices),
    });
    return true;
  },

  answer(indices) {
    const view = shownView();
    const { question, resume } = this.asking;
    const { right } = grade(view, question, indices);
    const record = questionRecord(view, question, indices, right, this.elapsed());
    // A practice answer is not kept, but its idea is said all the same.
    const answered = this.practice(question.position) ? [...this.records, record] : null;
    if (!answered) {
      this.records.push(record);
      countAnswer(this.tally, question.kind, right ? 'right' : 'wrong');
    }
    const diagnosis = right ? null : this.diagnosis(answered ?? this.records);
    const { said } = grade(view, question, indices, diagnosis ? ideaSaid(diagnosis) : '');
    this.attempted.add(question.position);
    this.answered.add(question.position);
    this.save();
    this.showTally();
    if (right) this.moveOn(said, resume);
    else showAnswer(question.answer, said, () => this.moveOn(null, resume));
  },

  // The question left open as the learner moved elsewhere.
  skip() {
    const { question } = this.asking;
    this.asking = null;
    this.recordSkip(question);
    closeTask(`The question before step ${question.position + 1} stays unanswered.`, 'Skipped');
  },

  // The questions up to position, never answered or skipped, that the
  // learner jumped past: each skipped, in order.
  skipPassed(position) {
    for (const [p, question] of this.questions) {
      if (p <= position && !this.attempted.has(p)) this.recordSkip(question);
    }
  },

  // In an exercise, the first question up to position not answered yet,
  // asked on the step before it; false where there is none.
  holdAtOpen(position) {
    const open = [...this.questions.keys()].filter((p) => p <= position && !this.answered.has(p));
    if (open.length === 0 || this.asking) return false;
    const p = Math.min(...open);
    goTo(p - 1);
    return this.holds(p);
  },

  // A question left unanswered: counted and recorded unless it is practice.
  recordSkip(question) {
    if (!this.practice(question.position)) {
      countAnswer(this.tally, question.kind, 'skipped');
      this.records.push(questionRecord(shownView(), question, null, false, this.elapsed()));
    }
    this.attempted.add(question.position);
    this.answered.add(question.position);
    this.save();
    this.showTally();
  },

  // The question left open as the learner went back in an exercise: asked
  // again when they come forward to it.
  putOff() {
    const { question } = this.asking;
    this.asking = null;
    closeTask(
      `The question before step ${question.position + 1} waits there for your answer.`,
      'Not answered yet',
    );
  },

  // Onto the event the question was asked before, playing on if it was;
  // the focus goes where the next action is, Pause or Forward.
  moveOn(said, resume) {
    const view = shownView();
    const p = this.asking.question.position;
    const atTask = focusOnTask();
    this.asking = null;
    closeTask(said);
    goTo(p);
    const playing = resume && view.position < view.events.length - 1;
    if (playing) play();
    if (atTask) (playing ? elements.play : elements.forward).focus({ preventScroll: true });
  },

  elapsed() {
    return Math.round(performance.now() - this.since);
  },

  // What records show of each wrong idea, as --grade finds it; null
  // without the module.
  diagnosis(records) {
    return diagnosisOf('predict', records, predictTotals(tallyOf(records)));
  },

  showTally() {
    elements.tally.textContent = '';
    for (const { kind, text, right, asked, skipped } of tallyLines(this.tally)) {
      const item = listItem(text);
      Object.assign(item.dataset, {
        kind,
        right: String(right),
        asked: String(asked),
        skipped: String(skipped),
      });
      elements.tally.appendChild(item);
    }
    elements.tally.hidden = elements.tally.children.length === 0;
  },
};
