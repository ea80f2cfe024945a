// What a page made for a course tells the course system's SCORM runtime,
// version 1.2 or 2004, as lists of data model elements and their values, in
// the order they are set: the status while the learner works, and at the
// end the status, the score, one interaction for each answer or move, and
// the session's time. The score is counted as quicksort-trace --grade
// counts it: in Predict the right answers of the questions asked, a skip
// counting as not right; in Partition it yourself the calls done of all.

const models = {
  1.2: {
    score: 'cmi.core.score',
    sessionTime: 'cmi.core.session_time',
    exit: 'cmi.core.exit',
    response: 'student_response',
    wrong: 'wrong',
    // SCORM 1.2 takes scores from 0 to 100.
    mostRaw: 100,
  },
  2004: {
    score: 'cmi.score',
    sessionTime: 'cmi.session_time',
    exit: 'cmi.exit',
    response: 'learner_response',
    wrong: 'incorrect',
    mostRaw: Infinity,
  },
};

// The elements that say the learner is at work.
export function startValues(version) {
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

// The score of result: right answers of the questions asked in Predict, the
// calls done of all in Partition it yourself; past what the version takes,
// as a percentage.
export function scoreOf(version, result, calls) {
  const [raw, max] =
    result.mode === 'predict'
      ? [result.records.filter((record) => record.right).length, result.records.length]
      : [result.summary.calls, calls];
  if (max <= models[version].mostRaw) return { raw, min: 0, max };
  return { raw: Math.round((10000 * raw) / max) / 100, min: 0, max: 100 };
}

// Each answer or move as an interaction: its id, the answer as the learner
// gave it, whether it was right, and how long it took since the record
// before. A restart of Partition it yourself is no answer and is left out.
export function interactionsOf(result) {
  const interactions = [];
  let before = 0;
  for (const record of result.records) {
    const latency = record.ms - before;
    before = record.ms;
    if (record.move === 'restart') continue;
    const k = interactions.length + 1;
    const id =
      result.mode === 'predict'
        ? `q${k}-${record.kind}-call${record.call}-step${record.step + 1}`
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
// alone, the attempt to be taken up again.
export function endValues(version, { result = null, calls = 0, mastery = null, elapsed }) {
  const model = models[version];
  const values = [];
  if (result !== null) {
    const { raw, min, max } = scoreOf(version, result, calls);
    const percent = max === 0 ? 0 : (100 * raw) / max;
    const success = mastery === null ? null : percent >= mastery ? 'passed' : 'failed';
    if (version === '1.2') {
      values.push(['cmi.core.lesson_status', success ?? 'completed']);
    } else {
      values.push(
        ['cmi.completion_status', 'completed'],
        ['cmi.success_status', success ?? 'unknown'],
      );
      values.push([
        'cmi.score.scaled',
        String(max === 0 ? 0 : Math.round((10000 * raw) / max) / 10000),
      ]);
    }
    values.push(
      [`${model.score}.raw`, String(raw)],
      [`${model.score}.min`, String(min)],
      [`${model.score}.max`, String(max)],
    );
    interactionsOf(result).forEach((interaction, n) => {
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
