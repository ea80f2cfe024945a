// What the page says of the misconceptions the module finds in a learner's
// answers (core/tracer.js diagnosisWith): the wrong idea an answer follows,
// in the reply, and at the end those the answers follow and those the
// values gave no place to show.

import { counted } from './text.js';

// The sentence a reply adds where the answer is a wrong idea's: "That is
// the answer of a quicksort in which i passes values equal to the pivot; in
// this one, i stops on them, so equal values go right." "" where it is
// none's.
export function ideaSaid(diagnosis) {
  const ideas = diagnosis.last.map((id) => diagnosis.ideas.find((idea) => idea.id === id));
  if (ideas.length === 0) return '';
  return ideas
    .map(
      ({ idea, rule }) =>
        `That is the answer of a quicksort in which ${idea}; in this one, ${rule}.`,
    )
    .join(' ');
}

// What the end of an exercise says of the answers' ideas: those diagnosed,
// with how many answers follow each and the rule, or that none is; and the
// ideas the values and questions gave no place to show.
export function ideasSummary(diagnosis) {
  const diagnosed = diagnosis.ideas.filter((idea) => idea.verdict === 'diagnosed');
  const unshown = diagnosis.ideas.filter((idea) => idea.verdict === 'not exercised');
  const said = diagnosed.length
    ? diagnosed.map(
        ({ idea, rule, supports }) =>
          `Your answers follow a wrong idea, that ${idea} (${counted(supports, 'answer')}): ${rule}.`,
      )
    : ['Your answers follow none of the wrong ideas this page knows of.'];
  if (unshown.length > 0)
    said.push(
      `These values gave no place to show ${unshown.length === diagnosis.ideas.length ? 'any of them' : `that ${unshown.map(({ idea }) => idea).join('; that ')}`}.`,
    );
  return said.join(' ');
}
