// Partition it yourself, on the page, and its free practice: the checker
// (core/partition_checker.js) decides each move; this shows its task, makes
// the moves it takes, and says what it says. The step controls are off while the learner
// sorts; where free practice has left the scan's arrangement, the stage
// shows the learner's. The moves are kept for the values (see
// saved_work.js), and a sort taken up again replays them through the
// checker, so that it stands where the learner left it.

import { goTo, hideFuture, setStepControls, shownView } from './controls.js';
import {
  answerPartition,
  askToPlacePivot,
  partitionTask,
  restartPartition,
  startPartition,
  whyNotPartition,
} from '../core/partition_checker.js';
import { elements } from './dom.js';
import { offerResult } from './handin.js';
import { moveRecord } from '../core/results.js';
import { counted } from '../core/text.js';
import { closeTask, openTask, sayFeedback } from './task.js';
import { loadWork, saveWork } from './saved_work.js';
import { diagnosisOf } from './diagnosis.js';
import { ideaSaid, ideasSummary } from '../core/misconceptions.js';

// Partition it yourself, or its free practice where practice; active while it
// is the page's mode.
function makePartitionMode(practice) {
  return {
    practice,
    active: false,
    state: null,
    // The view the learner's sort is of: leaving the mode and coming back to
    // the same trace goes on where it was.
    of: null,
    // Every move, in order, for the result, timed from the sort's start.
    records: [],
    since: 0,

    enter() {
      this.active = true;
      if (this.state && this.of === shownView()) {
        setStepControls(this.state.phase === 'sorted');
        hideFuture(true);
        this.goOn();
      } else {
        this.start();
      }
    },
    leave() {
      this.active = false;
      shownView().shownArray = null;
      closeTask();
      setStepControls(true);
      hideFuture(false);
    },
    onShow() {
      this.start();
    },
    onStep() {},
    // The sort begun again at the first call; every move so far, the
    // refused ones among them, stays in the record and the mistakes counted.
    restart() {
      if (!this.state || this.of !== shownView()) {
        this.start();
        return;
      }
      const view = shownView();
      this.record('restart', [], true);
      this.state = restartPartition(view, this.state);
      closeTask();
      this.resume(view);
      const refused = Object.values(this.state.mistakes).reduce((sum, n) => sum + n, 0);
      sayFeedback(
        `Started again at the first call; your moves so far stay in your result, ${counted(refused, 'mistake')} among them.`,
        true,
      );
    },
    holds() {
      return true;
    },

    // The sort of the trace shown: where moves on its values are kept, taken
    // up where they stand; else a new one.
    start() {
      const view = shownView();
      closeTask();
      const why = whyNotPartition(view);
      if (why) {
        this.state = null;
        setStepControls(true);
        hideFuture(false);
        openTask({ title: 'Partition it yourself', question: why, needed: 0 });
        return;
      }
      const saved = loadWork(this.workName(), view.trace.input);
      this.state = startPartition(view, this.practice);
      this.records = this.replay(view, saved?.records ?? []);
      this.since = performance.now() - (saved?.elapsed ?? 0);
      this.resume(view);
    },

    // Goes on with the sort under way on view, its step controls off and
    // its future out of sight.
    resume(view) {
      setStepControls(false);
      hideFuture(true);
      this.of = view;
      this.goOn();
    },

    // The name the moves are kept under.
    workName() {
      return this.practice ? 'practice' : 'partition';
    },

    // Makes records' moves again on the state just started, as the learner
    // made them, refused ones too; returns those made, up to the first that
    // is not the move the sort asks for there (records of another sort).
    replay(view, records) {
      const made = [];
      for (const record of records) {
        if (record.move === 'restart') {
          this.state = restartPartition(view, this.state);
        } else if (record.move === 'place-pivot') {
          askToPlacePivot(view, this.state);
        } else if (record.move === this.state.phase) {
          answerPartition(view, this.state, record.answer);
        } else {
          break;
        }
        made.push(record);
      }
      return made;
    },

    // Shows where the learner's sort stands and asks the next move, or sums
    // the sort up at its end.
    goOn() {
      const view = shownView();
      // A move that stays on the step shown (asking to place the pivot) draws
      // it again only where the learner's own arrangement is shown or was, so
      // that the last exchange does not slide twice.
      const own = this.state.diverged ? this.state.own.slice() : null;
      const ownShown = own !== null || Boolean(view.shownArray);
      view.shownArray = own;
      if (view.position !== this.state.show) goTo(this.state.show);
      else if (ownShown) hideFuture(true);
      const { title, question, needed, placePivot } = partitionTask(view, this.state);
      const diagnosis = this.state.phase === 'sorted' && !this.practice ? this.diagnosis() : null;
      openTask({
        title,
        question: diagnosis ? `${question} ${ideasSummary(diagnosis)}` : question,
        needed,
        placePivot,
        onAnswer: (indices) => this.answer(indices),
      });
      if (this.state.phase === 'sorted') {
        setStepControls(true);
        document.body.dataset.mistakes = JSON.stringify(this.state.mistakes);
        // Free practice's moves are the learner's own, which --grade does
        // not replay.
        if (!this.practice)
          offerResult('partition', this.records, {
            calls: this.state.done,
            mistakes: { ...this.state.mistakes },
          });
      }
    },

    placePivot() {
      if (!this.active || !this.state) return;
      const verdict = askToPlacePivot(shownView(), this.state);
      this.record('place-pivot', [], verdict.ok);
      if (verdict.ok) this.goOn();
      if (verdict.said) sayFeedback(this.withIdea(verdict.said, verdict.ok), verdict.ok);
    },

    answer(indices) {
      const view = shownView();
      const move = this.state.phase;
      const verdict = answerPartition(view, this.state, indices);
      this.record(move, indices, verdict.ok);
      if (verdict.same !== undefined)
        document.body.dataset.arrangement = verdict.same ? 'same' : 'different';
      if (verdict.partition !== undefined)
        document.body.dataset.partition = String(verdict.partition);
      if (this.state.diverged) view.lastSwaps = [this.state.made.at(-1)];
      if (verdict.ok) this.goOn();
      sayFeedback(this.withIdea(verdict.said, verdict.ok), verdict.good ?? verdict.ok);
    },

    // What the page says of a move: where it was refused and is a wrong
    // idea's, that idea too.
    withIdea(said, ok) {
      const diagnosis = ok || this.practice ? null : this.diagnosis();
      const idea = diagnosis ? ideaSaid(diagnosis) : '';
      return idea ? `${said} ${idea}` : said;
    },

    // What the moves so far show of each wrong idea, as --grade finds it;
    // null without the module.
    diagnosis() {
      return diagnosisOf('partition', this.records, {
        calls: this.state.done,
        mistakes: { ...this.state.mistakes },
      });
    },

    record(move, answer, right) {
      const elapsed = Math.round(performance.now() - this.since);
      this.records.push(moveRecord(move, answer, right, elapsed));
      saveWork(this.workName(), this.of.trace.input, { records: this.records, elapsed });
    },

    bind() {
      elements.placePivot.addEventListener('click', () => this.placePivot());
    },
  };
}

export const partitionMode = makePartitionMode(false);
export const practiceMode = makePartitionMode(true);
