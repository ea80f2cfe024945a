// Learners of a kind, for tests: their Predict results as the page saves
// them, answered as a wrong idea would have it, honestly, or with slips.

import { makeView } from '../../trace/page/core/playback.js';
import { chooseQuestions } from '../../trace/page/core/questions.js';
import { questionRecord, resultOf } from '../../trace/page/core/results.js';
import { diagnosisWith, traceWith } from '../../trace/page/core/tracer.js';

// The result of a learner who answers Predict's questions on values at ask
// as the idea of id would (the scan's answer where it gives that), or, for
// id null, rightly but for slips wrong answers of no idea's at the first
// questions that have one; each idea's answer found by asking the module
// (tracer) which ideas each possible answer follows. page names the
// program that made the page.
export function learnerRecords(tracer, page, values, ask, id, slips = 0) {
  const view = makeView(traceWith(tracer, values.join(' ')).trace);
  const records = [];
  const result = () =>
    resultOf({
      page,
      name: '',
      title: '',
      mode: 'predict',
      ask,
      values,
      records,
      summary: {
        right: records.filter((record) => record.right).length,
        asked: records.length,
        skipped: 0,
      },
    });
  const candidates = (question) => {
    const n = values.length;
    const indices = Array.from({ length: n }, (_, k) => k);
    if (question.kind === 'exchange')
      return [[], ...indices.flatMap((a) => indices.filter((b) => b > a).map((b) => [a, b]))];
    if (question.kind === 'range')
      return indices.flatMap((a) => indices.filter((b) => b > a).map((b) => [a, b]));
    return indices.map((k) => [k]);
  };
  for (const question of chooseQuestions(view, ask).values()) {
    let answer = question.answer;
    for (const candidate of candidates(question)) {
      records.push(questionRecord(view, question, candidate, false, 0));
      const { last } = diagnosisWith(tracer, result());
      records.pop();
      if (id !== null && last.includes(id)) answer = candidate;
      if (id === null && slips > 0 && last.length === 0 && !sameAs(candidate, question.answer)) {
        answer = candidate;
        slips--;
        break;
      }
    }
    records.push(questionRecord(view, question, answer, sameAs(answer, question.answer), 0));
  }
  return result();
}

function sameAs(a, b) {
  return a.length === b.length && a.every((k, n) => k === [...b].sort((x, y) => x - y)[n]);
}
