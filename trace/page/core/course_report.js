// What a page made for a course tells the course system's SCORM runtime,
// version 1.2 or 2004, as lists of data model elements and their values, in
// the order they are set: the status while the learner works, and at the
// end the status, the score, one interaction for each answer or move, and
// the session's time. The score is counted as quicksort-trace --grade
// counts it: in Predict the right answers of the questions asked, a skip
// counting as not right; in Partition it yourself the calls done without a
// refused move, of all. It goes as a percentage, since SCORM 1.2's course
// systems hold the raw score against the manifest's mastery percentage.
// A status the course holds already is never lowered.

import { questionKinds } from './rules.js';
import { stepBefore } from './results.js';

const models = {
  1.2: {
    score: 'cmi.core.score',
    sessionTime: 'cmi.core.session_time',
    exit: 'cmi.core.exit',
    response: 'student_response',
    wrong: 'wrong',
  },
  2004: {
    score: 'cmi.score',
    sessionTime: 'cmi.session_time',
    exit: 'cmi.exit',
    response: 'learner_response',
    wrong: 'incorrect',
  },
};

// The statuses a course holds that say an attempt was finished: 1.2's
// lesson status, 2004's completion status.
const finished = ['completed', 'passed', 'failed'];

// The elements that say the learner is at work, where the status the
// course holds (held, as its runtime gives it) says no earlier launch
// finished.
export function startValues(version, held = '') {
  if (finished.includes(held)) return [];
  return version === '1.2'
    ? [['cmi.core.lesson_status', 'incomplete']]
    : [['cmi.completion_status', 'incomplete']];
}

// A time span of ms in the version's form: SCORM 1.2's HHHH:MM:SS.SS,
// SCORM 2004's ISO 8601 duration.
export function timeSpan(version, ms) {
  const hundredths = Math.max(0, Math.round(ms / 10));
  const hours = Math.floor(hundredths / 360000);
  const minutes = Math.floor(hundredths / 6000) % 60;
  const seconds = (hundredths % 6000) / 100;
  if (version === '1.2') {
    const two = (n) => String(n).padStart(2, '0');
    return `${two(hours)}:${two(minutes)}:${seconds.toFixed(2).padStart(5, '0')}`;
  }
  return `PT${hours}H${minutes}M${seconds}S`;
}

// The calls of Partition it yourself's result done without a refused move:
// its records replayed, a right choice of the next range moving on to the
// next call and a restart back to the first. A call with a move refused
// stays marked, whatever a restart does, as a first answer is kept.
export function cleanCallsOf(result, calls) {
  const refused = new Set();
  let call = 0;
  for (const record of result.records) {
    if (record.move === 'restart') call = 0;
    else if (!record.right) refused.add(call);
    else if (record.move === 'range') call++;
  }
  return calls - refused.size;
}

// The score of result as a percentage to two places: right answers of the
// questions asked in Predict, calls done without a refused move of all the
// calls in Partition it yourself; 0 where there is nothing to score.
export function scoreOf(result, calls) {
  const [score, of] =
    result.mode === 'predict'
      ? [result.records.filter((record) => record.right).length, result.records.length]
      : [cleanCallsOf(result, calls), calls];
  return { raw: of === 0 ? 0 : Math.round((10000 * score) / of) / 100, min: 0, max: 100 };
}

// Each answer or move as an interaction: its id, the answer as the learner
// gave it, whether it was right, and how long it took since the record
// before. A question's id names its call and the step it comes before as
// the page and --grade --summary number them (the trace's first event of
// each call at firstEvents[call]). A restart of Partition it yourself is no
// answer and is left out.
export function interactionsOf(result, firstEvents) {
  const interactions = [];
  let before = 0;
  for (const record of result.records) {
    const latency = record.ms - before;
    before = record.ms;
    if (record.move === 'restart') continue;
    const k = interactions.length + 1;
    const id =
      result.mode === 'predict'
        ? `q${k}-${record.kind}-call${record.call + 1}-step${stepBefore(firstEvents, record)}`
        : `move${k}-${record.move}`;
    let response = 'skipped';
    if (record.answer !== null)
      response = record.answer.length === 0 ? 'meet' : record.answer.join(' ');
    interactions.push({ id, response, right: record.right, latency });
  }
  return interactions;
}

// The elements that end the session: with a result, its status, score and
// interactions; without one (the learner left first), the session's time
// alone, the attempt to be taken up again. A pass the course holds already
// (passed, as its runtime gives it) stays a pass.
export function endValues(
  version,
  { result = null, calls = 0, firstEvents, mastery = null, elapsed, passed = false },
) {
  const model = models[version];
  const values = [];
  if (result !== null) {
    const { raw, min, max } = scoreOf(result, calls);
    const success = passed || (mastery !== null && raw >= mastery) ? 'passed' : 'failed';
    const judged = passed || mastery !== null;
    if (version === '1.2') {
      values.push(['cmi.core.lesson_status', judged ? success : 'completed']);
    } else {
      values.push(
        ['cmi.completion_status', 'completed'],
        ['cmi.success_status', judged ? success : 'unknown'],
      );
      values.push(['cmi.score.scaled', String(Math.round(100 * raw) / 10000)]);
    }
    values.push(
      [`${model.score}.raw`, String(raw)],
      [`${model.score}.min`, String(min)],
      [`${model.score}.max`, String(max)],
    );
    interactionsOf(result, firstEvents).forEach((interaction, n) => {
      const at = `cmi.interactions.${n}`;
      values.push(
        [`${at}.id`, interaction.id],
        [`${at}.type`, 'fill-in'],
        [`${at}.${model.response}`, interaction.response],
        [`${at}.result`, interaction.right ? 'correct' : model.wrong],
        [`${at}.latency`, timeSpan(version, interaction.latency)],
      );
    });
  }
  values.push([model.sessionTime, timeSpan(version, elapsed)]);
  values.push([model.exit, result === null ? 'suspend' : version === '1.2' ? '' : 'normal']);
  return values;
}

// The most characters of suspend_data each version's course system keeps.
const suspendLimits = { 1.2: 4096, 2004: 64000 };

// A learner's work (as kind names it, on values) as suspend_data holds it
// between launches, compact: Predict's records each [ms, kind, call, step,
// answer, right] with the kind by its index in questionKinds, and the
// questions answered and attempted by position; Partition it yourself's
// records each [ms, move, answer, right]; or null where it would not fit
// the version's limit.
export function suspendDataOf(version, kind, values, work) {
  const predict = kind.startsWith('predict');
  const records = work.records.map((record) => {
    const { ms, answer, right } = record;
    return predict
      ? [ms, questionKinds.indexOf(record.kind), record.call, record.step, answer, right ? 1 : 0]
      : [ms, record.move, answer, right ? 1 : 0];
  });
  const text = JSON.stringify({
    k: kind,
    v: values.join(','),
    r: records,
    ...(predict ? { n: work.answered, a: work.attempted } : {}),
    e: work.elapsed,
  });
  return text.length <= suspendLimits[version] ? text : null;
}

// The work suspendDataOf wrote of kind on values, or null where text holds
// none.
export function workOfSuspendData(text, kind, values) {
  try {
    const { k, v, r, n, a, e } = JSON.parse(text);
    if (k !== kind || v !== values.join(',')) return null;
    if (!kind.startsWith('predict')) {
      const records = r.map(([ms, move, answer, right]) => ({
        ms,
        move,
        answer,
        right: right === 1,
      }));
      return { records, elapsed: e };
    }
    return {
      records: r.map(([ms, kind, call, step, answer, right]) => ({
        ms,
        kind: questionKinds[kind],
        call,
        step,
        answer,
        right: right === 1,
      })),
      answered: n,
      attempted: a,
      elapsed: e,
    };
  } catch {
    return null;
  }
}
