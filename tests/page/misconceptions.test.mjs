// What the page says of the wrong ideas the module finds
// (core/misconceptions.js): the idea an answer follows, in the reply, and
// at the end those diagnosed and those the values could not show.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { ideaSaid, ideasSummary } from '../../trace/page/core/misconceptions.js';

const idea = (id, verdict, supports = 0) => ({
  id,
  idea: `${id} idea`,
  rule: `${id} rule`,
  verdict,
  places: verdict === 'not exercised' ? 0 : 3,
  supports,
  contradictions: 0,
});

test('a reply names each idea the answer follows, in its words, then the rule', () => {
  const ideas = [idea('a', 'supported', 1), idea('b', 'supported', 1), idea('c', 'contradicted')];
  assert.equal(ideaSaid({ ideas, last: [] }), '');
  assert.equal(
    ideaSaid({ ideas, last: ['a'] }),
    'That is the answer of a quicksort in which a idea; in this one, a rule.',
  );
  assert.equal(
    ideaSaid({ ideas, last: ['a', 'b'] }),
    'That is the answer of a quicksort in which a idea; in this one, a rule. ' +
      'That is the answer of a quicksort in which b idea; in this one, b rule.',
  );
});

test('the end names the ideas diagnosed, or none, and those the values could not show', () => {
  assert.equal(
    ideasSummary({ ideas: [idea('a', 'diagnosed', 3), idea('b', 'supported', 1)], last: [] }),
    'Your answers follow a wrong idea, that a idea (3 answers): a rule.',
  );
  assert.equal(
    ideasSummary({ ideas: [idea('a', 'supported', 1), idea('b', 'not exercised')], last: [] }),
    'Your answers follow none of the wrong ideas this page knows of. ' +
      'These values gave no place to show that b idea.',
  );
  assert.equal(
    ideasSummary({ ideas: [idea('a', 'not exercised'), idea('b', 'not exercised')], last: [] }),
    'Your answers follow none of the wrong ideas this page knows of. ' +
      'These values gave no place to show any of them.',
  );
});
