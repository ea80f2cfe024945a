// The page's ways to learn, in headless Chromium: predict's questions and
// partition it yourself's moves checked against a replay of the JSON trace,
// links to a step and a mode, the step saved as SVG, the keyboard alone,
// axe-core in each mode; and quicksort-trace --svg rendered by Chromium.
// The harness says how it is run.

import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  axeViolations,
  browser,
  desktop,
  expectModule,
  laidOut,
  openPage,
  phone,
  program,
  scratch,
  traceOf,
} from './harness.mjs';
import { arraysAfterCalls, expectedSteps, modelAnswer } from '../page/model.mjs';
import { modeNames } from '../../trace/page/core/rules.js';
import { chooseQuestions } from '../../trace/page/core/questions.js';
import { makeView } from '../../trace/page/core/playback.js';

// Pages without motion: a box being clicked never slides under the pointer.
function openStill(args, name, viewport, hash) {
  return openPage(args, name, viewport, hash, 'reduce');
}

async function taskState(page) {
  return page.evaluate(() => ({
    kind: document.getElementById('task').dataset.kind,
    hidden: document.getElementById('task').hidden,
    title: document.getElementById('task-title').textContent,
    feedback: document.getElementById('feedback').textContent,
    position: window.tracePage.position(),
    array: window.tracePage.array(),
    sorted: document.body.dataset.sorted === 'true',
    marked: [...document.querySelectorAll('#boxes .box.answer')].map((box) =>
      Number(box.dataset.index),
    ),
    tally: Object.fromEntries(
      [...document.querySelectorAll('#tally li')].map((item) => [
        item.dataset.kind,
        { right: Number(item.dataset.right), asked: Number(item.dataset.asked) },
      ]),
    ),
  }));
}

async function pick(page, k) {
  await page.click(`#boxes .box[data-index="${k}"]`);
}

async function typeAnswer(page, indices) {
  await page.$eval('#answer', (box) => {
    box.value = '';
  });
  await page.type('#answer', indices.join(' '));
  await page.keyboard.press('Enter');
}

// Until a question is asked or the trace is over: playing (as fast as the
// page plays), or pressing Forward, which asks too.
async function nextQuestion(page, playing) {
  if (playing) {
    await page.waitForFunction(
      () =>
        document.getElementById('task').dataset.kind !== '' ||
        document.body.dataset.sorted === 'true',
    );
    return;
  }
  await page.evaluate(() => {
    const forward = document.getElementById('forward');
    while (
      document.getElementById('task').dataset.kind === '' &&
      document.body.dataset.sorted !== 'true'
    )
      forward.click();
  });
}

// Goes through the page in predict mode asking at every chance, answering
// each question from the model (wrongly where wrongAt says, by the count of
// questions asked so far); picks boxes for two-index answers, presses "i and
// j meet first" for none and types the rest. Returns the kinds of the
// questions asked, and the page's state at the end.
async function predictAll(page, trace, { wrongAt = new Set(), playing = false, ask = '1' } = {}) {
  const steps = expectedSteps(trace);
  await page.select('#ask', ask);
  await page.$eval('#speed', (slider) => {
    slider.value = slider.max;
  });
  // Each reply the page gives, as it gives it: while playing, the next
  // question may open, with nothing said to it, before the test reads on.
  await page.evaluate(() => {
    const feedback = document.getElementById('feedback');
    window.replies = [];
    new MutationObserver(() => {
      if (feedback.textContent) window.replies.push(feedback.textContent);
    }).observe(feedback, { childList: true, characterData: true, subtree: true });
  });
  if (playing) await page.click('#play');
  const asked = [];
  for (;;) {
    await nextQuestion(page, playing);
    const state = await taskState(page);
    if (state.kind === '') return { asked, end: state };
    assert.equal(state.feedback, '', 'a question opens with nothing said to it yet');
    const { answer, open } = modelAnswer(trace, steps, state.kind, state.position);
    assert.ok(open, `the ${state.kind} question at ${state.position} has a forced answer`);
    const wrong = wrongAt.has(asked.length);
    asked.push(state.kind);
    // A round where i and j meet is answered by its button, and wrongly by
    // any two values.
    const wrongly = answer.length === 0 ? [0, 1] : answer.map((k) => (k + 1) % trace.input.length);
    const given = wrong ? wrongly : answer;
    const replied = await page.evaluate(() => window.replies.length);
    if (given.length === 0) await page.click('#meet');
    else if (given.length === 2) for (const k of given) await pick(page, k);
    else await typeAnswer(page, given);
    const reply = await page.evaluate((n) => window.replies.slice(n).at(-1), replied);
    if (!wrong) {
      assert.match(
        reply,
        /^Right: /,
        `${state.kind} at ${state.position}: ${given.join(' ')} is right`,
      );
      continue;
    }
    const after = await taskState(page);
    assert.match(
      after.feedback,
      /^Not quite: the answer is .+\. .+/,
      'a wrong answer gets the answer and a reason',
    );
    assert.deepEqual(
      after.marked.sort((a, b) => a - b),
      answer.slice().sort((a, b) => a - b),
      'and the answer is marked',
    );
    assert.equal(after.position, state.position, 'and the page waits');
    await page.click('#continue');
  }
}

// Which questions are asked and how each is graded is tested without a
// browser (tests/page); here, the page asking them: playing stops for each,
// a right answer plays on, a wrong one is marked on the boxes and waits
// for Continue, and the tally counts them.
test('predict: the page stops for each question, marks a wrong answer, and keeps the tally', async () => {
  const runs = [
    [['3', '7', '1', '9', '4'], { playing: true, wrongAt: new Set([1]) }],
    [['--random', '40', '--seed', '5'], { ask: '4', wrongAt: new Set([0]) }],
  ];
  for (const [args, how] of runs) {
    const trace = traceOf(args);
    const { page, problems } = await openStill(args, 'predict', desktop, '#mode=predict');
    const { asked, end } = await predictAll(page, trace, how);
    assert.ok(end.sorted, 'the trace goes on to its end');
    const right = Object.values(end.tally).reduce((sum, t) => sum + t.right, 0);
    const total = Object.values(end.tally).reduce((sum, t) => sum + t.asked, 0);
    assert.equal(total, asked.length, 'the tally counts every question');
    assert.equal(right, asked.length - how.wrongAt.size, `${args.join(' ')}: right answers`);
    assert.deepEqual(
      new Set(Object.keys(end.tally)),
      new Set(asked),
      'one line of the tally for each kind asked',
    );
    if (how.ask === '4') {
      await page.select('#mode', 'watch');
      await page.click('#restart');
      await page.evaluate(() => {
        while (document.body.dataset.sorted !== 'true') document.getElementById('forward').click();
      });
      assert.equal((await taskState(page)).hidden, true, 'watching asks nothing');
    }
    assert.deepEqual(problems, []);
    await page.close();
  }
});

// The checker's every move and hint is tested without a browser
// (tests/page); here, the page taking them by pointer, button and typing.
test("partition it yourself: the scan's moves are taken, others refused with a hint, to the sorted end", async () => {
  for (const args of [['3', '7', '1', '9', '4']]) {
    const trace = traceOf(args);
    const after = arraysAfterCalls(trace);
    const { page, problems } = await openStill(args, 'yourself', desktop, '#mode=partition');
    const mistakes = { exchange: 0, pivot: 0, range: 0 };
    const refused = async (what, hint) => {
      const before = await taskState(page);
      await what();
      const now = await taskState(page);
      assert.deepEqual(now.array, before.array, 'a refused move moves nothing');
      assert.equal(now.position, before.position);
      assert.match(now.feedback, hint);
    };
    for (const [c, call] of trace.calls.entries()) {
      const pairs = call.exchanges.slice(0, -1);
      if (c === 0) {
        const [i, j] = pairs[0];
        const wrongI = (i + 1) % call.high;
        await refused(
          async () => {
            await pick(page, wrongI === j ? j + 1 : wrongI);
            await pick(page, j);
          },
          new RegExp(`^Not that: i would stop on ${trace.input[i]} at ${i}:`),
        );
        const neither = [...Array(call.high - call.low + 1).keys()]
          .map((k) => k + call.low)
          .find((k) => k !== i && k !== j);
        await refused(
          async () => {
            await pick(page, i);
            await pick(page, neither);
          },
          new RegExp(`^Not that: j would stop on ${trace.input[j]} at ${j}:`),
        );
        await refused(
          () => page.click('#place-pivot'),
          /^Not that: the scan has an exchange left\. i would stop on/,
        );
        mistakes.exchange += 3;
      }
      for (const [a, b] of pairs) {
        await pick(page, b);
        await pick(page, a);
      }
      if (c === 0) {
        await refused(
          () => typeAnswer(page, [call.low, call.high]),
          /^Not that: i and j meet at \d+ before they reach another pair/,
        );
        mistakes.exchange++;
      }
      await page.click('#place-pivot');
      if (c === 0) {
        await refused(
          () => typeAnswer(page, [(call.index + 1) % trace.input.length]),
          new RegExp(
            `of the range (is|are) less than the pivot ${call.pivot}, so it goes at ${call.low} \\+ ${call.closedForm.count}\\.`,
          ),
        );
        mistakes.pivot++;
      }
      await typeAnswer(page, [call.index]);
      const now = await taskState(page);
      assert.deepEqual(
        now.array,
        after[c],
        `the arrangement after partition(${call.low}, ${call.high})`,
      );
      assert.equal(await page.evaluate(() => document.body.dataset.arrangement), 'same');
      assert.match(
        now.feedback,
        new RegExp(
          `is exactly what partition\\(${call.low}, ${call.high}\\) left, and it returns ${call.index}\\.`,
        ),
      );
      if (c === 0) {
        // The whole tree and the keys move nothing while the learner sorts.
        await page.evaluate(() =>
          document.querySelector('#tree-boxes button[data-call="0"]').click(),
        );
        await page.evaluate(() => document.activeElement?.blur());
        for (const key of ['Home', 'ArrowLeft']) await page.keyboard.press(key);
        const still = await taskState(page);
        assert.deepEqual(
          [still.position, still.array],
          [now.position, now.array],
          'a call of the tree pressed, Home and the left arrow move nothing',
        );
      }
      const next = trace.calls[c + 1];
      if (!next) break;
      if (c === 0) {
        await refused(async () => {
          await pick(page, 0);
          await pick(page, trace.input.length - 1);
        }, /^Not that: the next range is not/);
        mistakes.range++;
      }
      await pick(page, next.high);
      await pick(page, next.low);
    }
    const end = await taskState(page);
    assert.ok(end.sorted, 'the sort done by hand ends sorted');
    assert.deepEqual(end.array, trace.sorted);
    assert.equal(end.title, 'Sorted');
    assert.deepEqual(
      JSON.parse(await page.evaluate(() => document.body.dataset.mistakes)),
      mistakes,
      'the mistakes, by kind',
    );
    assert.deepEqual(problems, []);
    await page.close();
  }
});

test('a link names the step and the mode; the saved step is the step shown', async (t) => {
  const args = ['3', '7', '1', '9', '4'];
  const { page, problems } = await openStill(args, 'present', desktop, '#step=8&mode=present');
  const opened = await page.evaluate(() => ({
    position: window.tracePage.position(),
    mode: document.getElementById('mode').value,
    link: document.getElementById('link').value,
  }));
  assert.equal(opened.position, 7, 'step 8 is the eighth step');
  assert.equal(opened.mode, 'present');
  assert.match(opened.link, /present\.html#step=8&mode=present$/);
  await page.keyboard.press('ArrowRight');
  assert.equal(
    await page.evaluate(() => location.hash),
    '#step=9&mode=present',
    'the address follows the step',
  );
  await page.evaluate(() => {
    window.saved = [];
    const make = URL.createObjectURL;
    URL.createObjectURL = (blob) => {
      window.saved.push(blob);
      return make(blob);
    };
  });
  await page.click('#save-svg');
  const picture = await page.evaluate(async () => {
    const text = await window.saved[0].text();
    const svg = new DOMParser().parseFromString(text, 'image/svg+xml');
    return {
      error: svg.querySelector('parsererror') !== null,
      root: svg.documentElement.localName,
      values: [...svg.querySelectorAll('text.value')].map((v) => Number(v.textContent)),
      says: svg.querySelector('text.says').textContent,
      array: window.tracePage.array(),
      sentence: document.getElementById('says').textContent,
      script: svg.querySelector('script') !== null,
    };
  });
  assert.equal(picture.error, false, 'the picture parses');
  assert.equal(picture.root, 'svg');
  assert.deepEqual(picture.values, picture.array, "its array is the step's");
  assert.equal(picture.says, picture.sentence);
  assert.equal(picture.script, false);
  const rows = await page.$$eval('#handout-rows tr', (trs) => trs.map((tr) => tr.className));
  assert.equal(
    rows.length,
    traceOf(args).calls[0].steps.length + 1,
    "the handout lists the call's steps",
  );
  assert.equal(rows.indexOf('current'), 8, 'with the step shown marked');
  await page.emulateMediaType('print');
  const printed = await page.evaluate(() =>
    ['#handout', '#controls', '#task'].map(
      (s) => getComputedStyle(document.querySelector(s)).display,
    ),
  );
  assert.deepEqual(
    printed,
    ['block', 'none', 'none'],
    'printing shows the handout and not the controls',
  );
  assert.deepEqual(problems, []);
  await page.close();

  const linked = await openStill(
    ['1', '2'],
    'linked',
    desktop,
    '#values=4,4,1,4,2,4&step=5&mode=predict',
  );
  if (!(await expectModule(linked.page))) {
    t.skip('the page was made without its WebAssembly module');
    return;
  }
  await linked.page.waitForFunction(
    () => document.getElementById('values').value === '4,4,1,4,2,4',
  );
  const typed = traceOf(['4', '4', '1', '4', '2', '4']);
  assert.equal(
    await linked.page.evaluate(() => window.tracePage.position()),
    4,
    'a typed trace opens at its step',
  );
  assert.deepEqual(
    await linked.page.evaluate(() => window.tracePage.array()),
    expectedSteps(typed)[4].array,
  );
  assert.equal(
    await linked.page.$eval('#mode', (select) => select.value),
    'predict',
    'and in its mode',
  );
  assert.deepEqual(linked.problems, []);
  await linked.page.close();
});

// Reaches the box of index k by keys alone: Tab to the array, which is one
// tab stop, then the arrow keys along it.
async function keysToBox(page, k) {
  const focused = () =>
    page.evaluate(() =>
      document.activeElement?.closest('#boxes')
        ? Number(document.activeElement.dataset.index)
        : null,
    );
  for (let n = 0; n < 12 && (await focused()) === null; n++) await page.keyboard.press('Tab');
  let at = await focused();
  assert.notEqual(at, null, 'Tab reaches the array');
  assert.equal(
    await page.$$eval('#boxes .box[tabindex="0"]', (boxes) => boxes.length),
    1,
    'the array is one tab stop',
  );
  while (at !== k) {
    await page.keyboard.press(at < k ? 'ArrowRight' : 'ArrowLeft');
    at = await focused();
  }
}

test('the keyboard alone answers a question and partitions a call; axe finds nothing in any mode', async () => {
  const args = ['3', '7', '1', '9', '4'];
  const trace = traceOf(args);
  const { page, problems } = await openStill(args, 'keyboard', phone, '#mode=predict');
  await page.evaluate(() => document.activeElement?.blur());
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowRight');
  const question = await taskState(page);
  assert.equal(question.kind, 'pivot', "the first question is asked before the scan's first step");
  assert.equal(await page.evaluate(() => document.activeElement.id), 'answer', 'and has the focus');
  await page.keyboard.type(String(trace.calls[0].index));
  await page.keyboard.press('Enter');
  assert.match((await taskState(page)).feedback, /^Right: /);
  assert.equal(
    await page.evaluate(() => document.activeElement.id),
    'forward',
    'the focus goes on to Forward',
  );
  assert.deepEqual(await axeViolations(page), [], 'predict');

  await page.focus('#mode');
  await page.keyboard.press('ArrowDown');
  assert.equal(await page.$eval('#mode', (select) => select.value), 'partition');
  const call = trace.calls[0];
  for (const [a, b] of call.exchanges.slice(0, -1)) {
    await keysToBox(page, a);
    await page.keyboard.press('Enter');
    await keysToBox(page, b);
    await page.keyboard.press('Space');
  }
  assert.deepEqual(await axeViolations(page), [], 'partition it yourself');
  await page.focus('#place-pivot');
  await page.keyboard.press('Enter');
  await keysToBox(page, call.index);
  await page.keyboard.press('Enter');
  assert.deepEqual(
    (await taskState(page)).array,
    arraysAfterCalls(trace)[0],
    'one call partitioned by keyboard',
  );
  await page.focus('#mode');
  await page.keyboard.press('ArrowDown');
  assert.equal(await page.$eval('#mode', (select) => select.value), 'practice');
  assert.deepEqual(await axeViolations(page), [], 'free practice');
  await page.focus('#mode');
  await page.keyboard.press('ArrowDown');
  assert.equal(await page.$eval('#mode', (select) => select.value), 'present');
  assert.deepEqual(await axeViolations(page), [], 'present');
  assert.deepEqual(problems, []);
  await page.close();
});

test('--svg: one self-contained picture that plays by itself and ends sorted', async () => {
  const file = path.join(scratch, 'trace.svg');
  execFileSync(program, ['--svg', file, '3', '7', '1', '9', '4']);
  const text = readFileSync(file, 'utf8');
  assert.doesNotMatch(
    text,
    /<script|\bon[a-z]+=|<foreignObject|<image|href=|url\((?!#)/i,
    'no script and nothing outside it',
  );
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('request', (request) => {
    if (!request.url().startsWith('file:')) problems.push(`request ${request.url()}`);
  });
  await page.setViewport({ width: 640, height: 200 });
  await page.goto(`file://${file}`, { waitUntil: 'load' });
  const at = async (seconds) => {
    await page.evaluate((t) => {
      const svg = document.documentElement;
      svg.pauseAnimations();
      svg.setCurrentTime(t);
    }, seconds);
    return page.screenshot({ encoding: 'base64' });
  };
  const parsed = await page.evaluate(
    () =>
      new DOMParser()
        .parseFromString(new XMLSerializer().serializeToString(document), 'image/svg+xml')
        .querySelector('parsererror') === null,
  );
  assert.ok(parsed, 'the file is well-formed SVG');
  assert.notEqual(await at(0.5), await at(6.5), 'two times show two steps');
  const loop = await page.evaluate(() => document.querySelector('animate').getSimpleDuration());
  await at(loop - 0.5);
  const order = await page.evaluate(() =>
    [...document.querySelectorAll('g.value')]
      .map((g) => ({ x: g.getBoundingClientRect().x, value: Number(g.textContent) }))
      .sort((a, b) => a.x - b.x)
      .map((v) => v.value),
  );
  assert.deepEqual(order, [1, 3, 4, 7, 9], 'the last step shows the sorted values');
  assert.equal(
    await page.evaluate(
      () =>
        [...document.querySelectorAll('text.says')].find(
          (t) => getComputedStyle(t).visibility === 'visible',
        )?.textContent,
    ),
    'Sorted: every value is in its final place.',
  );
  // The widest values there are, 64 of them: rows about a README's width,
  // every number inside the picture and apart from its neighbours in its
  // row; and by call, a loop of a minute or less.
  const wide = path.join(scratch, 'wide.svg');
  const values = Array.from({ length: 64 }, (_, k) =>
    String(k % 2 === 0 ? -2147483648 + k : 2147483647 - k),
  );
  execFileSync(program, ['--svg', wide, ...values]);
  await page.goto(`file://${wide}`, { waitUntil: 'load' });
  const boxes = await page.evaluate(() => {
    const svg = document.documentElement;
    svg.pauseAnimations();
    svg.setCurrentTime(0);
    const view = svg.viewBox.baseVal;
    return {
      width: view.width,
      labels: [...document.querySelectorAll('g.value text')]
        .map((t) => {
          const box = t.getBBox();
          const shift = t.parentNode.transform.baseVal.consolidate()?.matrix ?? { e: 0, f: 0 };
          return [shift.f, box.x + shift.e, box.x + shift.e + box.width];
        })
        .sort((a, b) => a[0] - b[0] || a[1] - b[1]),
    };
  });
  assert.ok(boxes.width <= 900, `${boxes.width} px wide`);
  assert.ok(new Set(boxes.labels.map(([row]) => row)).size > 1, 'in rows');
  boxes.labels.forEach(([row, left, right], k) => {
    assert.ok(left >= 0 && right <= boxes.width, `label ${k} inside the picture`);
    const before = boxes.labels[k - 1];
    if (before && before[0] === row)
      assert.ok(left > before[2], `label ${k} clear of the one before in its row`);
  });
  const byCall = path.join(scratch, 'by-call.svg');
  execFileSync(program, ['--svg', byCall, '--calls', '--random', '64', '--seed', '3']);
  await page.goto(`file://${byCall}`, { waitUntil: 'load' });
  const callLoop = await page.evaluate(() => document.querySelector('animate').getSimpleDuration());
  assert.ok(callLoop <= 60, `by call, 64 values loop in ${callLoop} s`);
  assert.deepEqual(problems, []);
  await page.close();
});

test('predict: moving away from an open question skips it, and each question passed; on bars it says why it asks nothing', async () => {
  const args = ['3', '7', '1', '9', '4'];
  const { page, problems } = await openStill(args, 'stale', desktop, '#mode=predict');
  const questions = chooseQuestions(makeView(traceOf(args)), 2).size;
  const skipped = () =>
    page.$$eval('#tally li', (items) =>
      items.reduce((sum, item) => sum + Number(item.dataset.skipped), 0),
    );
  for (const [move, title] of [
    // To the end, where the summary takes the panel, under the skip's words.
    [
      async () => {
        await page.$eval('#step', (slider) => {
          slider.value = slider.max;
          slider.dispatchEvent(new Event('input'));
        });
      },
      'Done',
    ],
    [() => page.click('#back'), 'Skipped'],
    [
      async () => {
        await page.$eval('#call', (slider) => {
          slider.value = '2';
          slider.dispatchEvent(new Event('input'));
        });
      },
      'Skipped',
    ],
  ]) {
    await page.click('#restart');
    await nextQuestion(page, false);
    const asked = await taskState(page);
    assert.notEqual(asked.kind, '', 'a question is open');
    await move();
    const after = await taskState(page);
    assert.equal(after.kind, '', 'moving closes it');
    assert.deepEqual(
      [after.title, after.feedback],
      [title, `The question before step ${asked.position + 2} stays unanswered.`],
      'the panel holds the skip alone, under a title of its own',
    );
    // The first jump to the end skips every question, each once: Restart
    // asks them again as practice, and skipping them then counts nothing.
    assert.equal(after.tally[asked.kind].asked, 0, 'it counts as skipped, not asked');
    assert.equal(await skipped(), questions, 'every question skipped once');
  }
  await page.close();
  // A jump that lands on the very step a question was to stop before has
  // passed it too.
  const landed = await openStill(args, 'landed', desktop, '#mode=predict&ask=2');
  const second = [...chooseQuestions(makeView(traceOf(args)), 2).keys()][1];
  await landed.page.$eval(
    '#step',
    (slider, to) => {
      slider.value = String(to + 1);
      slider.dispatchEvent(new Event('input'));
    },
    second,
  );
  assert.equal(await landed.page.evaluate(() => window.tracePage.position()), second);
  assert.equal(
    await landed.page.$$eval('#tally li', (items) =>
      items.reduce((sum, item) => sum + Number(item.dataset.skipped), 0),
    ),
    2,
    'the two questions up to it skipped',
  );
  assert.deepEqual(landed.problems, []);
  await landed.page.close();
  const bars = await openStill(['--random', '100'], 'predict-bars', desktop, '#mode=predict');
  const state = await taskState(bars.page);
  assert.equal(state.title, 'Predict the next step');
  assert.match(
    await bars.page.$eval('#question', (p) => p.textContent),
    /^Predict asks about values you can read, on traces of up to 64 values/,
  );
  await bars.page.evaluate(() => {
    while (document.body.dataset.sorted !== 'true') document.getElementById('forward').click();
  });
  assert.equal((await taskState(bars.page)).kind, '', 'and asks nothing to the end');
  assert.deepEqual([...problems, ...bars.problems], []);
  await bars.page.close();
});

test("the address says the step shown in every mode, and none where the learner's moves decide it", async () => {
  const hash = async (page) => page.evaluate(() => location.hash);
  const opened = await openStill(
    ['3', '7', '1', '9', '4'],
    'address',
    desktop,
    '#mode=partition&step=5',
  );
  assert.equal(
    await opened.page.evaluate(() => window.tracePage.position()),
    0,
    'partition it yourself starts at the first call',
  );
  assert.equal(await hash(opened.page), '#mode=partition', 'and its address names no step');
  await opened.page.select('#mode', 'watch');
  await opened.page.evaluate(() => document.activeElement?.blur());
  await opened.page.keyboard.press('ArrowRight');
  assert.equal(await hash(opened.page), '#step=2', 'watching, the address follows each step');
  await opened.page.keyboard.press('Home');
  assert.equal(await hash(opened.page), '', 'and is plain at the start');
  await opened.page.goto(`${opened.page.url().replace(/#.*$/, '')}#step=0x10`, {
    waitUntil: 'load',
  });
  await opened.page.reload({ waitUntil: 'load' });
  assert.equal(
    await opened.page.evaluate(() => window.tracePage.position()),
    -1,
    'step=0x10 names no step',
  );
  assert.equal(await hash(opened.page), '', 'and is dropped');
  assert.deepEqual(opened.problems, []);
  await opened.page.close();
});

test('a click and a typed index make one selection, a pick can be taken back, and the reply is in view', async () => {
  for (const [args, viewport] of [
    [['3', '7', '1', '9', '4'], desktop],
    [['--random', '12', '--seed', '4'], phone],
    [['--random', '64', '--seed', '3'], phone],
  ]) {
    const trace = traceOf(args);
    const { page, problems } = await openStill(args, 'select', viewport, '#mode=partition');
    const [i, j] = trace.calls[0].exchanges[0];
    const wrong = [...Array(trace.input.length).keys()].find((k) => k !== i && k !== j);
    const picked = () =>
      page.$$eval('#boxes .box.picked', (boxes) => boxes.map((box) => Number(box.dataset.index)));
    await pick(page, wrong);
    assert.deepEqual(await picked(), [wrong], 'a first pick is marked on its box');
    await pick(page, wrong);
    assert.deepEqual(await picked(), [], 'and a second click takes it back');
    await pick(page, wrong);
    await page.keyboard.press('Escape');
    assert.deepEqual(
      [await picked(), await page.$eval('#answer', (box) => box.value)],
      [[], ''],
      'Escape drops the selection',
    );
    // A click, the field corrected by typing, a click: one answer.
    await pick(page, wrong);
    await page.$eval('#answer', (box) => {
      box.value = '';
    });
    await page.type('#answer', String(i));
    assert.deepEqual(await picked(), [i], 'the typed index is the selection');
    await pick(page, j);
    assert.match(
      (await taskState(page)).feedback,
      /^Right: exchange /,
      `${args.join(' ')}: ${i} typed and ${j} clicked`,
    );
    // A wrong pair: what the page says back is on screen.
    await pick(page, wrong);
    await pick(page, wrong === 0 ? 1 : 0);
    const reply = await page.$eval('#feedback', (p) => {
      const r = p.getBoundingClientRect();
      return { text: p.textContent, top: r.top, bottom: r.bottom, height: window.innerHeight };
    });
    assert.match(reply.text, /^Not that: /);
    assert.ok(
      reply.top >= 0 && reply.bottom <= reply.height,
      `${args.join(' ')} at ${viewport.width}: the reply at ${reply.top}-${reply.bottom} of ${reply.height}`,
    );
    assert.deepEqual(problems, []);
    await page.close();
  }
});

// Chromium's default margins leave A4 (210 mm) 718 px of width and Letter
// (8.5 in) 739 px.
const papers = [
  ['A4', 718],
  ['Letter', 739],
];

test('the array and the handout print inside A4 and Letter from any window, their marks without background graphics', async () => {
  for (const args of [
    ['--random', '16', '--seed', '4'],
    ['--random', '64', '--seed', '3'],
  ]) {
    for (const window of [desktop, phone]) {
      const { page, problems } = await openStill(args, 'print', window, '#step=30&mode=present');
      for (const [format, width] of papers) {
        await page.emulateMediaType('print');
        await page.setViewport({ width, height: 1000 });
        await laidOut(page);
        const outside = await page.evaluate(() => {
          const right = document.documentElement.clientWidth;
          return [...document.querySelectorAll('#boxes .box, #handout table')]
            .filter((element) => {
              const r = element.getBoundingClientRect();
              return r.left < 0 || r.right > right + 0.5;
            })
            .map((element) => element.dataset.index ?? element.localName);
        });
        const where = `${args[1]} values from ${window.width} px, on ${format}`;
        assert.deepEqual(outside, [], `${where}: inside the page`);
        const exact = await page.$eval(
          '#boxes .box.pivot .bar',
          (bar) => getComputedStyle(bar).printColorAdjust,
        );
        assert.equal(
          exact,
          'exact',
          `${where}: the pivot's bar prints without background graphics`,
        );
        const pdf = await page.pdf({
          format,
          margin: { top: '10mm', bottom: '10mm', left: '10mm', right: '10mm' },
        });
        const pages = (
          Buffer.from(pdf)
            .toString('latin1')
            .match(/\/Type\s*\/Page\b/g) ?? []
        ).length;
        console.log(`# ${where}: ${pages} pages`);
        assert.ok(pages <= 3, `${where}: ${pages} pages`);
        await page.emulateMediaType(null);
        await page.setViewport(window);
        await laidOut(page);
      }
      assert.deepEqual(problems, []);
      await page.close();
    }
  }
});

test('progress lasts for the trace shown: across the Ask setting and the modes, to a summary at the end', async () => {
  const args = ['4', '4', '1', '4', '2', '4'];
  const trace = traceOf(args);
  const { page, problems } = await openStill(args, 'progress', desktop, '#mode=predict');
  await nextQuestion(page, false);
  const first = await taskState(page);
  const { answer } = modelAnswer(trace, expectedSteps(trace), first.kind, first.position);
  await typeAnswer(page, answer);
  // Each Ask setting is a run of its own, kept while the learner tries another.
  await page.select('#ask', '4');
  assert.deepEqual((await taskState(page)).tally, {}, 'now and then: a run of its own');
  await page.select('#ask', '2');
  await page.select('#mode', 'watch');
  await page.select('#mode', 'predict');
  assert.deepEqual(
    (await taskState(page)).tally,
    { [first.kind]: { right: 1, asked: 1 } },
    'the tally stays',
  );
  await page.$eval('#step', (slider) => {
    slider.value = slider.max;
    slider.dispatchEvent(new Event('input'));
  });
  const end = await taskState(page);
  assert.equal(end.title, 'Done');
  assert.match(
    await page.$eval('#question', (p) => p.textContent),
    /^Sorted\. You answered 1 of 1 right/,
  );
  await page.click('#back');
  assert.deepEqual(
    await page.evaluate(() => [
      document.getElementById('task').hidden,
      document.getElementById('question').textContent,
    ]),
    [true, ''],
    'Back from the end takes the summary away',
  );
  await page.click('#forward');
  assert.equal((await taskState(page)).title, 'Done', 'and Forward brings it back');

  const stepControlsOff = () =>
    page.evaluate(() =>
      ['back', 'play', 'forward', 'step', 'call'].map((id) => document.getElementById(id).disabled),
    );
  await page.select('#mode', 'partition');
  assert.deepEqual(
    await stepControlsOff(),
    [true, true, true, true, true],
    'the step controls are off while the learner sorts',
  );
  const [i, j] = trace.calls[0].exchanges[0];
  await pick(page, i);
  await pick(page, j);
  await page.select('#mode', 'watch');
  await page.select('#mode', 'partition');
  const back = await taskState(page);
  assert.deepEqual(
    back.array,
    expectedSteps(trace).find((step) => step.kind === 'exchange').array,
    'partitioning goes on where it was',
  );
  assert.match(back.title, /^partition\(0, 5\)/);
  assert.deepEqual(
    await stepControlsOff(),
    [true, true, true, true, true],
    'and off again on coming back mid-sort',
  );
  assert.equal(
    await page.$$eval('#boxes .box.left-zone, #boxes .box.right-zone', (boxes) => boxes.length),
    0,
    'with the zones out of sight again',
  );
  assert.deepEqual(problems, []);
  await page.close();
});

test('axe finds nothing in any mode, a question open, at both sizes', async () => {
  for (const viewport of [desktop, phone]) {
    const { page, problems } = await openStill(
      ['--random', '12', '--seed', '4'],
      'axe-modes',
      viewport,
      '#mode=predict',
    );
    await nextQuestion(page, false);
    assert.notEqual((await taskState(page)).kind, '', 'a question is open');
    assert.deepEqual(await axeViolations(page), [], `predict, at ${viewport.width}`);
    for (const mode of ['partition', 'present', 'compare', 'watch']) {
      await page.select('#mode', mode);
      assert.deepEqual(await axeViolations(page), [], `${mode}, at ${viewport.width}`);
    }
    assert.deepEqual(problems, []);
    await page.close();
  }
});

test('an exercise link fixes the values, the mode and Ask, with its title; a wrong field is named', async (t) => {
  const hash = '#values=4,4,1,4,2,4&mode=predict&ask=1&title=Week%203&exercise=1';
  const { page, problems } = await openStill(['3', '7', '1', '9', '4'], 'exercise', desktop, hash);
  if (!(await expectModule(page))) return t.skip('the page has no WebAssembly module');
  await page.waitForFunction(() => window.tracePage.array().join(' ') === '4 4 1 4 2 4');
  const state = await page.evaluate(() => ({
    line: document.getElementById('exercise').textContent,
    title: document.title,
    values: document.getElementById('values').offsetParent !== null,
    preset: document.getElementById('preset').offsetParent !== null,
    mode: [document.getElementById('mode').value, document.getElementById('mode').disabled],
    ask: [document.getElementById('ask').value, document.getElementById('ask').disabled],
    modes: [...document.getElementById('mode').options].map((option) => option.value),
  }));
  assert.deepEqual(state, {
    line: 'The exercise \u201cWeek 3\u201d is set: Predict the next step, asking at every chance. The link fixes the values and the mode.',
    title: 'Week 3 - quicksort-trace',
    values: false,
    preset: false,
    mode: ['predict', true],
    ask: ['1', true],
    modes: modeNames,
  });
  // Predict asks, by the link's setting.
  await nextQuestion(page, false);
  assert.notEqual(await page.$eval('#task', (task) => task.dataset.kind), '');
  assert.deepEqual(await axeViolations(page), [], 'an exercise');
  await page.evaluate(() => {
    location.hash = '#values=3,1,2&mode=predict&ask=3&exercise=1';
  });
  await page.waitForFunction(() =>
    document.getElementById('exercise').textContent.includes('ask=3'),
  );
  assert.equal(
    await page.$eval('#exercise', (line) => line.textContent),
    'This exercise link cannot be followed: its ask=3 is not one of 1, 2, 4.',
  );
  assert.equal(
    await page.$eval('#mode', (select) => select.disabled),
    false,
    'nothing is held by a link that cannot be followed',
  );
  // A mode that is none of the page's, as another: named, and held in the
  // address as the teacher wrote it, through the page's second reading.
  for (const mode of ['Predict', 'foo']) {
    await page.evaluate((m) => {
      location.hash = `#values=3,1,2&mode=${m}&exercise=1`;
    }, mode);
    await page.waitForFunction(
      (m) => document.getElementById('exercise').textContent.includes(`mode=${m}`),
      {},
      mode,
    );
    await page.evaluate(() => window.dispatchEvent(new HashChangeEvent('hashchange')));
    assert.deepEqual(
      await page.evaluate(() => [
        document.getElementById('exercise').textContent,
        document.getElementById('mode').disabled,
        location.hash,
      ]),
      [
        `This exercise link cannot be followed: its mode=${mode} is not one of ${modeNames.join(', ')}.`,
        false,
        `#values=3,1,2&mode=${mode}&exercise=1`,
      ],
      mode,
    );
  }
  await page.evaluate(() => {
    location.hash = '#values=3,x&exercise=1';
  });
  await page.waitForFunction(() => document.getElementById('input-error').textContent !== '');
  assert.equal(
    await page.$eval('#input-error', (line) =>
      line.offsetParent !== null ? line.textContent : 'hidden',
    ),
    "not an integer: 'x'",
  );
  assert.deepEqual(problems, []);
  await page.close();
});

// The boxes' keys follow the trace on the stage, not the one the page was
// made with: from the third of six typed values, the right arrow goes to the
// fourth, where the first trace had only three.
test("after new values are typed, the arrow keys move among the new trace's boxes", async (t) => {
  const { page, problems } = await openStill(
    ['3', '7', '1'],
    'typed-arrows',
    desktop,
    '#mode=partition',
  );
  if (!(await expectModule(page))) return t.skip('the page has no WebAssembly module');
  await page.$eval('#values', (box) => {
    box.value = '';
  });
  await page.type('#values', '5 4 3 2 1 0');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.tracePage.array().length === 6);
  await page.waitForSelector('#boxes .box.pickable[data-index="2"]');
  await page.focus('#boxes .box[data-index="2"]');
  await page.keyboard.press('ArrowRight');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.index), '3');
  assert.deepEqual(problems, []);
  await page.close();
});

// One value: quickSort makes no partition call; each mode says so, in the
// task where it asks and under the array, and nothing steps.
test('one value: every mode says there is nothing to partition, and nothing steps or fails', async () => {
  const nothing =
    'There is nothing to partition: one value is sorted as it stands, and quickSort makes no partition call.';
  for (const mode of modeNames) {
    const { page, problems } = await openStill(
      ['7'],
      `one-value-${mode}`,
      desktop,
      mode === 'watch' ? '' : `#mode=${mode}`,
    );
    const state = await page.evaluate(() => ({
      says: document.getElementById('says').textContent,
      question: document.getElementById('question').textContent,
      stepping: ['back', 'play', 'forward', 'step', 'call'].filter(
        (id) => !document.getElementById(id).disabled,
      ),
    }));
    assert.equal(state.says, nothing, mode);
    if (['predict', 'partition', 'practice'].includes(mode))
      assert.equal(state.question, nothing, mode);
    assert.deepEqual(state.stepping, [], `${mode}: no control steps`);
    await page.keyboard.press('ArrowRight');
    assert.deepEqual(problems, [], mode);
    await page.close();
  }
});

test("free practice: a wrong exchange is made and shown, and the pivot's verdict names the scan's way", async () => {
  const { page, problems } = await openStill(
    ['3', '7', '1', '9', '4'],
    'practice',
    desktop,
    '#mode=practice',
  );
  const stage = () =>
    page.evaluate(() => ({
      values: [...document.querySelectorAll('#boxes .box .value')].map((value) =>
        Number(value.textContent),
      ),
      i: document.querySelectorAll('#boxes .box.i').length,
      says: document.getElementById('says').textContent,
    }));
  await pick(page, 0);
  await pick(page, 2);
  let now = await taskState(page);
  assert.match(now.feedback, /^Made: exchange 3 and 1, though the scan would not/);
  assert.deepEqual(await stage(), {
    values: [1, 7, 3, 9, 4],
    i: 0,
    says: 'Your arrangement, from your own exchanges.',
  });
  // The learner's arrangement is free practice's alone: Watch shows the
  // scan's, and coming back shows the learner's again.
  await page.select('#mode', 'watch');
  assert.deepEqual((await stage()).values, [3, 7, 1, 9, 4], "Watch shows the scan's arrangement");
  await page.select('#mode', 'practice');
  assert.deepEqual(
    (await stage()).values,
    [1, 7, 3, 9, 4],
    "and free practice the learner's again",
  );
  await pick(page, 1);
  await pick(page, 2);
  assert.deepEqual((await stage()).values, [1, 3, 7, 9, 4]);
  await page.click('#place-pivot');
  await pick(page, 2);
  now = await taskState(page);
  assert.match(
    now.feedback,
    /^Your arrangement 1 3 4 9 7 is a partition, but not the scan's: the scan leaves 3 1 4 9 7/,
  );
  assert.equal(await page.evaluate(() => document.body.dataset.partition), 'true');
  assert.deepEqual(
    (await stage()).values,
    [3, 1, 4, 9, 7],
    "the sort goes on from the scan's arrangement",
  );
  assert.equal(await page.evaluate(() => location.hash), '#mode=practice');
  assert.deepEqual(await axeViolations(page), [], 'free practice');
  assert.deepEqual(problems, []);
  await page.close();
});

// With motion, an exchange the scan would not make slides its two values as
// the scan's own exchanges do.
test("free practice slides the values of the learner's own exchange", async () => {
  const { page, problems } = await openPage(
    ['3', '7', '1', '9', '4'],
    'practice-motion',
    desktop,
    '#mode=practice',
  );
  await page.evaluate(() => {
    const box = (k) => document.querySelector(`#boxes .box[data-index="${k}"]`);
    box(0).click();
    box(2).click();
  });
  assert.deepEqual(
    await page.$$eval('#boxes .box.arrive', (boxes) =>
      boxes.map((box) => Number(box.dataset.index)).sort(),
    ),
    [0, 2],
  );
  assert.deepEqual(problems, []);
  await page.close();
});

// Saves the result the page offers, with name, through the browser's own
// download, and returns the file's text beside what the page says it holds.
async function saveResult(page, name, folder) {
  const session = await page.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', {
    behavior: 'allow',
    downloadPath: folder,
    browserContextId: page.browserContext().id,
  });
  await page.waitForSelector('#result-form:not([hidden])');
  await page.type('#result-name', name);
  await page.click('#result-form button');
  const said = await page.$eval('#result-status', (line) => line.textContent);
  const file = path.join(folder, said.match(/^Saved (\S+):/)[1]);
  for (let wait = 0; wait < 100 && !existsSync(file); wait++)
    await new Promise((resolve) => {
      setTimeout(resolve, 50);
    });
  return {
    text: readFileSync(file, 'utf8'),
    shown: await page.evaluate(() => window.tracePage.result()),
    file,
  };
}

// A lab from end to end: an exercise link, the files the page saves, and
// --grade's lines, which the log shows.
test('results: the page saves every answer and move, and quicksort-trace --grade grades them', async () => {
  const args = ['3', '7', '1', '9', '4'];
  const trace = traceOf(args);
  const predict = await openStill(
    args,
    'result-predict',
    desktop,
    '#values=3,7,1,9,4&mode=predict&ask=1&title=Lab%201&exercise=1',
  );
  await predictAll(predict.page, trace, { wrongAt: new Set([1]) });
  const ada = await saveResult(predict.page, 'Ada', scratch);
  assert.deepEqual(JSON.parse(ada.text), ada.shown, 'the file holds what the page did');
  assert.equal(path.basename(ada.file), 'quicksort-predict-ada.json');
  assert.equal(ada.shown.kind, 'quicksort-trace result');
  assert.equal(ada.shown.records.filter((record) => !record.right).length, 1);
  assert.deepEqual(
    [ada.shown.title, ada.shown.ask, ada.shown.summary.asked],
    ['Lab 1', 1, ada.shown.records.length],
  );
  await predict.page.close();
  // Partition it yourself, one wrong exchange first.
  const partition = await openStill(args, 'result-partition', desktop, '#mode=partition');
  for (const [c, call] of trace.calls.entries()) {
    if (c === 0) {
      await pick(partition.page, call.low);
      await pick(partition.page, call.high - 1);
    }
    for (const [a, b] of call.exchanges.slice(0, -1)) {
      await pick(partition.page, a);
      await pick(partition.page, b);
    }
    await partition.page.click('#place-pivot');
    await typeAnswer(partition.page, [call.index]);
    const next = trace.calls[c + 1];
    if (next) await typeAnswer(partition.page, [next.low, next.high]);
  }
  const bob = await saveResult(partition.page, 'Bob', scratch);
  assert.deepEqual(JSON.parse(bob.text), bob.shown);
  await partition.page.close();
  // The files as handed in, and some that are not what the page saves.
  const edited = JSON.parse(ada.text);
  const firstRight = edited.records.findIndex((record) => record.right);
  edited.records[firstRight].answer = edited.records[firstRight].answer.map((k) => (k + 1) % 5);
  const files = {
    'edited.json': JSON.stringify(edited),
    'version2.json': ada.text.replace('"version":1', '"version":2'),
    'notjson.json': '{"kind": ',
    'empty.json': '',
  };
  for (const [name, text] of Object.entries(files)) writeFileSync(path.join(scratch, name), text);
  const grade = (names, extra = []) =>
    spawnSync(program, ['--grade', ...extra, ...names.map((name) => path.join(scratch, name))], {
      encoding: 'utf8',
    });
  const good = grade(['quicksort-predict-ada.json', 'quicksort-partition-bob.json']);
  assert.equal(good.status, 0, good.stderr);
  console.log(
    good.stdout
      .replaceAll(scratch, '')
      .split('\n')
      .map((line) => `# ${line}`)
      .join('\n'),
  );
  const lines = good.stdout.trim().split('\n');
  assert.equal(lines.length, 3);
  const asked = ada.shown.records.length;
  assert.match(
    lines[1],
    new RegExp(`'Ada' +'Lab 1' +predict +1 +3 7 1 9 4 +${asked - 1} of ${asked} right`),
  );
  assert.match(
    lines[2],
    /'Bob' +- +partition +- +3 7 1 9 4 +sorted, 3 of 3 calls, 2 with no move refused; mistakes: exchanges 1, pivot places 0, next ranges 0/,
  );
  const bad = grade(Object.keys(files));
  assert.equal(bad.status, 2);
  const problems = bad.stdout
    .trim()
    .split('\n')
    .slice(1)
    .map((line) => line.slice(line.indexOf('does not check out: ') + 20).replace(/\s+-$/, ''));
  assert.match(
    problems[0],
    new RegExp(
      `^record ${firstRight + 1} says \\[\\d(, \\d)?\\] is right, but the trace's answer is`,
    ),
  );
  assert.deepEqual(problems.slice(1), [
    'a result of another version than 1',
    'not JSON: the text ends before a value at byte 9',
    'empty',
  ]);
  // The file's time is its latest record's, in tenths of a second rounded half up.
  const csv = grade(['quicksort-predict-ada.json'], ['--csv']);
  const tenths = Math.floor((Math.max(...ada.shown.records.map((record) => record.ms)) + 50) / 100);
  const cells = csv.stdout.split('\r\n')[1].split(',');
  assert.deepEqual(cells.slice(0, 9), [
    path.join(scratch, 'quicksort-predict-ada.json'),
    'Ada',
    'Lab 1',
    'predict',
    '1',
    '3 7 1 9 4',
    String(asked - 1),
    String(asked),
    '0',
  ]);
  assert.deepEqual(cells.slice(-2), [(tenths / 10).toFixed(1), '']);
  assert.deepEqual([...predict.problems, ...partition.problems], []);
});

// Compare sets the library's steps beside those of a sort holding the idea
// picked: the button goes where they part, the other's step and values
// show there, and the counts and where the other goes wrong are its own.
test('compare: the other sort beside each step, where they part, and where it goes wrong', async (t) => {
  const { page, problems } = await openStill(
    ['3', '7', '1', '9', '4'],
    'compare',
    desktop,
    '#mode=compare',
  );
  if (!(await expectModule(page))) return t.skip('the page has no WebAssembly module');
  await page.waitForFunction(() => document.getElementById('compare-idea').options.length > 0);
  await page.select('#compare-idea', 'j-stops-on-pivot');
  assert.match(
    await page.$eval('#compare-says', (line) => line.textContent),
    /They part at step 4\. The library: j passes 4 at 4\. The other: j stops on 4 at 4\.$/,
  );
  await page.click('#compare-part');
  const shown = () =>
    page.evaluate(() => ({
      position: window.tracePage.position(),
      step: document.getElementById('compare-step').textContent,
      values: [...document.querySelectorAll('#compare-boxes li')].map((box) => [
        box.textContent,
        box.className,
      ]),
    }));
  assert.deepEqual(await shown(), {
    position: 3,
    step: 'j stops on 4 at 4, where the two part',
    values: [
      ['3', ''],
      ['7', 'i'],
      ['1', ''],
      ['9', ''],
      ['4', 'j'],
    ],
  });
  await page.click('#forward');
  assert.equal((await shown()).step, 'exchange 7 at 1 and 4 at 4');
  assert.deepEqual(
    (await shown()).values.map(([value]) => value),
    ['3', '4', '1', '9', '7'],
  );
  assert.match(
    await page.$eval('#compare-fault', (line) => line.textContent),
    /^The other goes wrong in call 1: it never ends/,
  );
  const counts = await page.$$eval('#compare-counts tbody tr', (rows) =>
    rows.map((row) => [...row.cells].map((cell) => cell.textContent)),
  );
  assert.deepEqual(counts[0], ['partition calls', '3', '1']);
  assert.deepEqual(problems, []);
  await page.close();
});
