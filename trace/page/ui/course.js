// A page that holds an exercise of its own (quicksort-trace --exercise with
// --html or --scorm), opened by a course system as a SCO: it finds the
// system's SCORM runtime (SCORM 2004's API_1484_11, or SCORM 1.2's API) in
// the frames around it or the window that opened it, says the learner is at
// work (unless an earlier launch finished the attempt), keeps Predict's
// record in the course's suspend_data at every answer, so that a launch in
// any window goes on with it, and at the end of the exercise reports the
// result (see core/course_report.js) and finishes; a learner who leaves
// first ends the session unfinished, to be resumed. Without a runtime, or on a page without an exercise
// of its own, nothing here does anything.

import { endValues, startValues, suspendDataOf, workOfSuspendData } from '../core/course_report.js';
import { heldExercise } from './held_exercise.js';
import { holdsExercise } from './navigation.js';
import { useCourseStore } from './saved_work.js';

// The calls of each version's runtime.
const calls = {
  1.2: {
    name: 'API',
    start: 'LMSInitialize',
    get: 'LMSGetValue',
    set: 'LMSSetValue',
    // The statuses the course holds: how far the attempt went, and whether
    // it passed.
    completion: 'cmi.core.lesson_status',
    success: 'cmi.core.lesson_status',
    suspendData: 'cmi.suspend_data',
    location: 'cmi.core.lesson_location',
    learnerId: 'cmi.core.student_id',
    learnerName: 'cmi.core.student_name',
    commit: 'LMSCommit',
    finish: 'LMSFinish',
  },
  2004: {
    name: 'API_1484_11',
    start: 'Initialize',
    get: 'GetValue',
    set: 'SetValue',
    completion: 'cmi.completion_status',
    success: 'cmi.success_status',
    suspendData: 'cmi.suspend_data',
    location: 'cmi.location',
    learnerId: 'cmi.learner_id',
    learnerName: 'cmi.learner_name',
    commit: 'Commit',
    finish: 'Terminate',
  },
};

// The runtime open to this session, with its version, whether the course
// held a pass already at launch, the record it keeps and the learner it
// names; or null.
let session = null;

// The learner the course names, { id, name }, or null outside a course or
// where it names none.
export function courseLearner() {
  return session?.learner ?? null;
}

// The object named name in win or the windows above it, the nearest first;
// null where none has it, or where a window above is another site's.
function foundAbove(win, name) {
  for (let at = win, steps = 0; at && steps < 10; steps++) {
    try {
      if (at[name]) return at[name];
    } catch {
      return null;
    }
    if (at.parent === at) break;
    at = at.parent;
  }
  return null;
}

function findRuntime() {
  for (const version of ['2004', '1.2']) {
    const api =
      foundAbove(window, calls[version].name) ??
      (window.opener ? foundAbove(window.opener, calls[version].name) : null);
    if (api) return { api, version };
  }
  return null;
}

// Keeps an exercise's work (kind's, on values) in the course, with the
// learner's place; work too large for the version's suspend_data stays in
// the browser alone.
function keepWork(kind, values, work) {
  if (session === null) return;
  const text = suspendDataOf(session.version, kind, values, work);
  if (text === null) return;
  session.suspended = text;
  const names = calls[session.version];
  setAll([
    [names.suspendData, text],
    [names.location, String(work.records.length)],
  ]);
}

function setAll(values) {
  const { api, version } = session;
  for (const [element, value] of values) api[calls[version].set](element, value);
  api[calls[version].commit]('');
}

function finish(values) {
  setAll(values);
  session.api[calls[session.version].finish]('');
  session = null;
}

// Reports result, the end of the exercise on view, to the runtime, once:
// true where it went to one.
export function reportToCourse(result, view) {
  if (session === null) return false;
  finish(
    endValues(session.version, {
      result,
      calls: view.calls.length,
      firstEvents: view.firstEventOfCall,
      mastery: heldExercise()?.mastery ?? null,
      elapsed: performance.now(),
      passed: session.passed,
    }),
  );
  return true;
}

export function bindCourse() {
  if (!holdsExercise()) return;
  const found = findRuntime();
  if (found === null || String(found.api[calls[found.version].start]('')) !== 'true') return;
  const names = calls[found.version];
  const held = (element) => String(found.api[names.get](element) ?? '');
  const id = held(names.learnerId).trim();
  session = {
    ...found,
    passed: held(names.success) === 'passed',
    suspended: held(names.suspendData),
    learner: id === '' ? null : { id, name: held(names.learnerName).trim() },
  };
  setAll(startValues(session.version, held(names.completion)));
  useCourseStore({
    load: (kind, values) =>
      session === null ? null : workOfSuspendData(session.suspended, kind, values),
    save: keepWork,
  });
  window.addEventListener('pagehide', () => {
    if (session !== null) finish(endValues(session.version, { elapsed: performance.now() }));
  });
}
