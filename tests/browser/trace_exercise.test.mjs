// Predict and Partition it yourself as a learner meets them in an exercise,
// in headless Chromium: nothing on screen, in the accessibility tree or on
// paper tells what the current call will do; the page moves forward only
// through the questions, each held to its first answer; a click meant for
// one question does not answer the next; a wrong idea the answers follow is
// named. The harness says how it is run.

import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  desktop,
  expectModule,
  makePartitionMove,
  openPage,
  partitionMoves,
  program,
  scratch,
  setSlider,
  traceOf,
} from './harness.mjs';
import { expectedSteps, modelAnswer } from '../page/model.mjs';
import { chooseQuestions } from '../../trace/page/core/questions.js';
import { closedFormText, describe } from '../../trace/page/core/sentences.js';
import { makeView, marksOf, moveTo } from '../../trace/page/core/playback.js';
import { diagnosisWith, instantiateTracer } from '../../trace/page/core/tracer.js';
import { learnerRecords } from '../page/learners.mjs';

const forty = ['--random', '40', '--seed', '11'];

function openStill(args, name, hash) {
  return openPage(args, name, desktop, hash, 'reduce');
}

// What would tell the learner the future at position, as the page would
// show it when watched: the sentence of every step of the next event's call
// still to come, that call's closed form and pairs, and its call by name
// where it has not begun (the parts of a call over are in sight: which of
// them comes next is the question); a sentence said already, word for
// word, tells nothing.
function futureTells(view, position) {
  const next = view.events[position + 1];
  if (!next || next.kind === 'sorted') return [];
  const c = next.call;
  const said = new Set();
  for (let p = 0; p <= position; p++) {
    moveTo(view, p);
    said.add(describe(view, view.events[p]));
  }
  const tells = [];
  for (
    let p = position + 1;
    p < view.events.length && view.events[p].call === c && view.events[p].kind !== 'sorted';
    p++
  ) {
    moveTo(view, p);
    const sentence = describe(view, view.events[p]);
    if (!said.has(sentence)) tells.push(sentence);
  }
  moveTo(view, view.firstEventOfCall[c]);
  const { paragraphs, pairs } = closedFormText(view, marksOf(view));
  tells.push(paragraphs[0], ...pairs.map((pair) => pair.text));
  const call = view.calls[c];
  // The first call's range is the whole array, no secret.
  if (c > 0 && (next.kind === 'start' || next.kind === 'call'))
    tells.push(`partition(${call.low}, ${call.high})`);
  return tells;
}

// The step as the learner meets it, after pressing Forward where forward
// says so (until a question opens, where toQuestion says so): its position, the question open, the text on screen and the
// whole tree's labels. The page's reply to the answer just given tells what
// that answer was about, and is left out.
function readStep(forward, toQuestion) {
  const task = document.getElementById('task');
  const last = window.tracePage.events() - 1;
  if (forward) document.getElementById('forward').click();
  while (toQuestion && task.dataset.kind === '' && window.tracePage.position() < last)
    document.getElementById('forward').click();
  const reply = document.getElementById('feedback').textContent;
  const without = (text) => (reply === '' ? text : text.split(reply).join(''));
  return {
    position: window.tracePage.position(),
    kind: document.getElementById('task').dataset.kind,
    reply,
    texts: {
      screen: without(document.body.innerText),
      tree: [...document.querySelectorAll('#tree-boxes button')]
        .map((button) => button.getAttribute('aria-label'))
        .join('\n'),
      marked: document.querySelectorAll(
        '#boxes .box.left-zone, #boxes .box.right-zone, #boxes .box.misplaced',
      ).length,
    },
  };
}

// And the accessibility tree and the page printed, for a step's texts.
async function withTreeAndPrint(page, step) {
  const names = [];
  const walk = (node) => {
    if (!node) return;
    names.push(node.name ?? '', String(node.value ?? ''), node.description ?? '');
    for (const child of node.children ?? []) walk(child);
  };
  walk(await page.accessibility.snapshot({ interestingOnly: false }));
  await page.emulateMediaType('print');
  await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
  const printed = await page.evaluate(() => document.body.innerText);
  // Setting the media type drops the emulated features: the page stays still.
  await page.emulateMediaType(null);
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  const accessible =
    step.reply === '' ? names.join('\n') : names.join('\n').split(step.reply).join('');
  return { ...step.texts, accessible, printed };
}

// No tell in any of texts; and while the call shown is under way, none of
// its zones or misplaced values marked (once it is over, they show its work).
function assertConcealed(texts, tells, underWay, where) {
  for (const tell of tells) {
    for (const [name, text] of Object.entries(texts)) {
      if (typeof text === 'string')
        assert.ok(!text.includes(tell), `${where}: "${tell}" is in the ${name}`);
    }
  }
  if (underWay) assert.equal(texts.marked, 0, `${where}: no zone and no misplaced value marked`);
}

// Gives the model's answer to the question open: boxes picked for two
// indices, "i and j meet first" for none, typed for one.
async function answerRight(page, answer) {
  if (answer.length === 0) {
    await page.click('#meet');
    return;
  }
  if (answer.length === 2) {
    for (const k of answer) await page.click(`#boxes .box[data-index="${k}"]`);
    return;
  }
  await page.type('#answer', answer.join(' '));
  await page.keyboard.press('Enter');
}

const taskKind = (page) => page.$eval('#task', (task) => task.dataset.kind);

// Presses Forward until a question opens, and answers it from the model.
async function answerTheNextQuestion(page, trace) {
  await page.evaluate(() => {
    while (document.getElementById('task').dataset.kind === '')
      document.getElementById('forward').click();
  });
  const position = await page.evaluate(() => window.tracePage.position());
  await answerRight(
    page,
    modelAnswer(trace, expectedSteps(trace), await taskKind(page), position).answer,
  );
}

test("an exercise at every Ask setting: no step shows a call's future, before its questions or while they are open", async () => {
  const trace = traceOf(forty);
  assert.equal(
    new Set(trace.input).size,
    trace.input.length,
    'distinct values, so that each step says something of its own',
  );
  const steps = expectedSteps(trace);
  const view = makeView(trace);
  for (const ask of ['1', '2', '4']) {
    const { page, problems } = await openStill(
      forty,
      `conceal-${ask}`,
      `#mode=predict&ask=${ask}&title=Lab&exercise=1`,
    );
    const questions = chooseQuestions(view, Number(ask));
    // What the page shows depends on the step alone, and the Ask setting
    // on which questions open: at the first setting every step is read,
    // at the others the steps where their questions are asked.
    const toQuestion = ask !== '1';
    let asked = 0;
    let step = await page.evaluate(readStep, false, false);
    while (step.position < view.events.length - 1) {
      const { position, kind } = step;
      const where = `ask ${ask}, step ${position + 1}${kind ? `, the ${kind} question open` : ''}`;
      const underWay = position >= 0 && view.events[position].kind !== 'pivot';
      // The step before a question is the step it is asked on: its texts
      // are read in full while it is open.
      const texts = kind === '' ? step.texts : await withTreeAndPrint(page, step);
      assertConcealed(texts, futureTells(view, position), underWay, where);
      if (kind === '') {
        step = await page.evaluate(readStep, true, toQuestion);
        continue;
      }
      asked++;
      await answerRight(page, modelAnswer(trace, steps, kind, position).answer);
      step = await page.evaluate(readStep, false, false);
      assert.match(step.reply, /^Right: /, where);
    }
    assert.equal(asked, questions.size, `ask ${ask}: every question asked`);
    // Once sorted, every call is drawn.
    assert.equal(
      await page.$$eval('#tree-boxes button', (buttons) => buttons.length),
      trace.calls.length,
    );
    assert.deepEqual(problems, []);
    await page.close();
  }
});

// Answers every question from the model on the way to the sorted end,
// pressing Forward between them.
async function answerToTheEnd(page, trace) {
  const steps = expectedSteps(trace);
  for (;;) {
    const kind = await taskKind(page);
    if (kind !== '')
      await answerRight(
        page,
        modelAnswer(trace, steps, kind, await page.evaluate(() => window.tracePage.position()))
          .answer,
      );
    else if (await page.evaluate(() => document.body.dataset.sorted === 'true')) return;
    else await page.click('#forward');
  }
}

test('an exercise moves forward only through its questions, each held to its first answer; Restart there is practice', async () => {
  const args = ['3', '7', '1', '9', '4'];
  const trace = traceOf(args);
  const steps = expectedSteps(trace);
  const questions = [...chooseQuestions(makeView(trace), 1).keys()];
  const { page, problems } = await openStill(
    args,
    'exercise-forward',
    '#mode=predict&ask=1&title=Lab%201&exercise=1',
  );
  const at = () => page.evaluate(() => window.tracePage.position());
  const title = () => page.$eval('#task-title', (line) => line.textContent);
  // Each way forward stops at the first question and opens it; the tree
  // offers no call not yet begun to jump to.
  assert.deepEqual(
    await page.$$eval('#tree-boxes button', (buttons) =>
      buttons.map((button) => button.dataset.call),
    ),
    ['0'],
  );
  for (const [name, move] of [
    ['the step slider', () => setSlider(page, '#step', 1000)],
    ['the call slider', () => setSlider(page, '#call', trace.calls.length - 1)],
    ['End', () => page.keyboard.press('End')],
    ['Play', () => page.click('#play')],
  ]) {
    await page.evaluate(() => document.activeElement?.blur());
    await page.keyboard.press('Home');
    await move();
    await page.waitForFunction(() => document.getElementById('task').dataset.kind !== '');
    assert.equal(await at(), questions[0] - 1, `${name}: held before the first question`);
  }
  // Going back leaves the question to be asked again, not skipped.
  await page.click('#back');
  assert.equal(await title(), 'Not answered yet');
  assert.equal(await page.$$eval('#tally li', (items) => items.length), 0, 'nothing counted');
  await page.click('#forward');
  await page.click('#forward');
  const kind = await taskKind(page);
  assert.notEqual(kind, '', 'asked again on the way forward');
  // The address cannot change the mode or Ask while the exercise is held.
  await page.evaluate(() => {
    location.hash = '#mode=watch&ask=4';
  });
  await page.waitForFunction(() => location.hash.includes('exercise=1'));
  assert.deepEqual(
    await page.evaluate(() => [
      document.getElementById('mode').value,
      document.getElementById('ask').value,
    ]),
    ['predict', '1'],
  );
  assert.equal(await taskKind(page), kind, 'the question stays open');
  // A wrong first answer is the one kept: after Restart it is practice,
  // and the questions not yet answered count as their first answers.
  const right = modelAnswer(trace, steps, kind, await at()).answer;
  await page.type('#answer', String((right[0] + 1) % args.length));
  await page.keyboard.press('Enter');
  await page.click('#continue');
  await page.click('#restart');
  assert.equal(await title(), 'Practice');
  await page.click('#forward');
  await page.click('#forward');
  assert.match(await title(), /^Practice: /);
  await answerToTheEnd(page, trace);
  const result = await page.evaluate(() => window.tracePage.result());
  assert.deepEqual(
    result.records.map((record) => record.right),
    questions.map((_, k) => k > 0),
    'the first answer wrong, the rest right',
  );
  assert.deepEqual(result.summary, {
    right: questions.length - 1,
    asked: questions.length,
    skipped: 0,
  });
  assert.equal(result.title, 'Lab 1');
  assert.deepEqual(problems, []);
  await page.close();
});

test('Partition it yourself keeps its refused moves across Restart', async () => {
  const args = ['3', '7', '1', '9', '4'];
  const trace = traceOf(args);
  const { page, problems } = await openStill(args, 'partition-restart', '#mode=partition');
  const pick = (k) => page.click(`#boxes .box[data-index="${k}"]`);
  for (const [a, b] of [
    [0, 1],
    [3, 4],
  ]) {
    await pick(a);
    await pick(b);
  }
  await page.click('#restart');
  assert.match(
    await page.$eval('#feedback', (line) => line.textContent),
    /^Started again at the first call; .*2 mistakes/,
  );
  for (const call of trace.calls) {
    for (const [a, b] of call.exchanges.slice(0, -1)) {
      await pick(a);
      await pick(b);
    }
    await page.click('#place-pivot');
    await pick(call.index);
    const c = trace.calls.indexOf(call);
    if (c + 1 < trace.calls.length) {
      await pick(trace.calls[c + 1].low);
      await pick(trace.calls[c + 1].high);
    }
  }
  const result = await page.evaluate(() => window.tracePage.result());
  assert.deepEqual(result.summary, {
    calls: trace.calls.length,
    mistakes: { exchange: 2, pivot: 0, range: 0 },
  });
  assert.deepEqual(
    result.records.slice(0, 3).map((record) => [record.move, record.right]),
    [
      ['exchange', false],
      ['exchange', false],
      ['restart', true],
    ],
  );
  assert.deepEqual(problems, []);
  await page.close();
});

// A refused move that is a wrong idea's names it; one that is no idea's
// does not; the end sums the ideas up.
test('Partition it yourself names the wrong idea a refused move follows', async (t) => {
  const args = ['3', '7', '1', '9', '4'];
  const { page, problems } = await openStill(args, 'partition-ideas', '#mode=partition');
  if (!(await expectModule(page))) return t.skip('the page has no WebAssembly module');
  const said = async (move) => {
    await makePartitionMove(page, move);
    return page.$eval('#feedback', (line) => line.textContent);
  };
  // j stopping on the pivot at high would exchange 7 at 1 with it.
  assert.match(await said([1, 4]), /a quicksort in which j stops on the pivot itself at high;/);
  assert.doesNotMatch(await said([0, 3]), /a quicksort in which/);
  for (const move of partitionMoves(traceOf(args))) await makePartitionMove(page, move);
  assert.match(
    await page.$eval('#question', (line) => line.textContent),
    /Sorted, by you: .* Your answers follow none of the wrong ideas this page knows of\./,
  );
  assert.deepEqual(problems, []);
  await page.close();
});

test("Partition it yourself's moves in an exercise hold across a reload and a second tab, refused ones too", async (t) => {
  const args = ['3', '7', '1', '9', '4'];
  const trace = traceOf(args);
  const link = '#values=3,7,1,9,4&mode=partition&title=Lab%204&exercise=1';
  const { page, problems } = await openStill(args, 'partition-routes', link);
  if (!(await expectModule(page))) return t.skip('the page has no WebAssembly module');
  const file = page.url().split('#')[0];
  const moves = partitionMoves(trace);
  const state = (on) =>
    on.evaluate(() => ({
      array: window.tracePage.array(),
      question: document.getElementById('question').textContent,
    }));
  await page.waitForFunction(() => document.body.dataset.exercise === 'set');
  await makePartitionMove(page, [0, 1]);
  await makePartitionMove(page, moves[0]);
  const held = await state(page);
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(
    () =>
      document.body.dataset.exercise === 'set' &&
      document.getElementById('question').textContent !== '',
  );
  assert.deepEqual(await state(page), held, 'after a reload, where the moves left it');
  const other = await page.browserContext().newPage();
  await other.goto(`${file}${link}`, { waitUntil: 'load' });
  await other.waitForFunction(
    () =>
      document.body.dataset.exercise === 'set' &&
      document.getElementById('question').textContent !== '',
  );
  assert.deepEqual(await state(other), held, 'in a second tab');
  for (const move of moves.slice(1)) await makePartitionMove(other, move);
  const result = await other.evaluate(() => window.tracePage.result());
  assert.deepEqual(result.summary, {
    calls: trace.calls.length,
    mistakes: { exchange: 1, pivot: 0, range: 0 },
  });
  assert.deepEqual(
    result.records.map((record) => [record.move, record.answer, record.right]).slice(0, 3),
    [
      ['exchange', [0, 1], false],
      ['exchange', moves[0], true],
      ['place-pivot', [], true],
    ],
    'each move once, in order',
  );
  assert.equal(result.records.length, moves.length + 1);
  // The first tab follows the second's moves to the sorted end.
  await page.waitForFunction(() => document.body.dataset.sorted === 'true');
  assert.deepEqual(
    await page.evaluate(() => window.tracePage.result().records.length),
    moves.length + 1,
  );
  assert.deepEqual(problems, []);
  await other.close();
  await page.close();
});

// A double click that answers one question, while the next opens between
// its clicks, does not answer that one too.
test('an answer belongs to the question on screen when it was begun', async () => {
  const args = ['3', '7', '1', '9', '4'];
  const trace = traceOf(args);
  const { page, problems } = await openStill(args, 'double-click', '#mode=predict&ask=1');
  const questions = [...chooseQuestions(makeView(trace), 1)];
  // The first two questions are one step apart: the pivot's place, then j's stop.
  const [[p, first], [q]] = questions;
  await page.evaluate((to) => {
    for (let k = 0; k <= to; k++) document.getElementById('forward').click();
  }, p);
  assert.equal(await taskKind(page), first.kind);
  const state = await page.evaluate(
    (answer, steps) => {
      const box = (k) => document.querySelector(`#boxes .box[data-index="${k}"]`);
      box(answer).dispatchEvent(new MouseEvent('click', { bubbles: true, detail: 1 }));
      for (let k = 0; k < steps; k++) document.getElementById('forward').click();
      const asked = document.getElementById('task').dataset.kind;
      box(answer).dispatchEvent(new MouseEvent('click', { bubbles: true, detail: 2 }));
      return {
        asked,
        picked: document.getElementById('answer').value,
        kind: document.getElementById('task').dataset.kind,
      };
    },
    first.answer[0],
    q - p,
  );
  assert.deepEqual(
    state,
    { asked: 'j-stop', picked: '', kind: 'j-stop' },
    'the second click picks nothing',
  );
  assert.deepEqual(problems, []);
  await page.close();
});

test("Predict's answers and tally outlast a reload, Back and Forward, and come back with the same values", async (t) => {
  const args = ['3', '7', '1', '9', '4'];
  const trace = traceOf(args);
  const { page, problems } = await openStill(args, 'work-kept', '#mode=predict&ask=1');
  if (!(await expectModule(page))) return t.skip('the page has no WebAssembly module');
  const tally = () => page.$$eval('#tally li', (items) => items.map((item) => item.textContent));
  for (let n = 0; n < 2; n++) await answerTheNextQuestion(page, trace);
  const kept = await tally();
  assert.equal(kept.length, 2);
  await page.reload({ waitUntil: 'load' });
  assert.deepEqual(await tally(), kept, 'after a reload');
  await page.$eval('#values', (box) => {
    box.value = '5 1 4';
  });
  await page.click('#try button[type="submit"]');
  await page.waitForFunction(() => window.tracePage.array().length === 3);
  assert.deepEqual(await tally(), [], 'other values: their own tally');
  await page.goBack({ waitUntil: 'load' });
  await page.waitForFunction(() => window.tracePage.array().length === 5);
  assert.deepEqual(await tally(), kept, 'back to the same values');
  assert.deepEqual(problems, []);
  await page.close();
});

// An exercise's record is the exercise's, not the address's or the tab's:
// each route back to it continues the run at its open question, with the
// first answers kept and nothing recorded that the learner did not do.
test("an exercise's record holds across a reload, a second tab, its values spelled otherwise, and Back from Watch", async (t) => {
  const args = ['3', '7', '1', '9', '4'];
  const trace = traceOf(args);
  const steps = expectedSteps(trace);
  const questions = [...chooseQuestions(makeView(trace), 1).keys()];
  const link = '&mode=predict&ask=1&title=Lab%203&exercise=1';
  const { page, problems } = await openStill(args, 'exercise-routes', `#values=3,7,1,9,4${link}`);
  if (!(await expectModule(page))) return t.skip('the page has no WebAssembly module');
  const file = page.url().split('#')[0];
  // Where the page stands, the question open, and the tally's sums.
  const state = (on) =>
    on.evaluate(() => {
      const sum = (field) =>
        [...document.querySelectorAll('#tally li')].reduce(
          (total, item) => total + Number(item.dataset[field]),
          0,
        );
      return {
        position: window.tracePage.position(),
        open: document.getElementById('task').dataset.kind !== '',
        right: sum('right'),
        asked: sum('asked'),
        skipped: sum('skipped'),
      };
    });
  // The first answer wrong, the second right: the third question is open.
  await page.evaluate(() => {
    while (document.getElementById('task').dataset.kind === '')
      document.getElementById('forward').click();
  });
  const first = modelAnswer(trace, steps, await taskKind(page), questions[0] - 1).answer;
  await page.type('#answer', first.length === 1 ? String((first[0] + 1) % args.length) : '9');
  await page.keyboard.press('Enter');
  await page.click('#continue');
  await answerTheNextQuestion(page, trace);
  await page.evaluate(() => {
    while (document.getElementById('task').dataset.kind === '')
      document.getElementById('forward').click();
  });
  const held = { position: questions[2] - 1, open: true, right: 1, asked: 2, skipped: 0 };
  assert.deepEqual(await state(page), held, 'in the first tab');
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => document.getElementById('task').dataset.kind !== '');
  assert.deepEqual(await state(page), held, 'after a reload, at the open question');
  for (const [where, values] of [
    ['a second tab', 'values=3,7,1,9,4'],
    ['the values spelled with spaces', 'values=3%207%201%209%204'],
    ['the values with a leading zero', 'values=3,7,1,9,04'],
  ]) {
    const other = await page.browserContext().newPage();
    await other.goto(`${file}#${values}${link}`, { waitUntil: 'load' });
    await other.waitForFunction(() => document.getElementById('task').dataset.kind !== '');
    assert.deepEqual(await state(other), held, where);
    await other.close();
  }
  // A question answered in a second tab is answered in the first too: it
  // goes on to the next, the answer kept once.
  const second = await page.browserContext().newPage();
  await second.goto(`${file}#values=3,7,1,9,4${link}`, { waitUntil: 'load' });
  await second.waitForFunction(() => document.getElementById('task').dataset.kind !== '');
  const third = modelAnswer(trace, steps, await taskKind(second), questions[2] - 1).answer;
  await answerRight(second, third);
  await page.waitForFunction(
    (next) =>
      window.tracePage.position() === next && document.getElementById('task').dataset.kind !== '',
    {},
    questions[3] - 1,
  );
  const after = { position: questions[3] - 1, open: true, right: 2, asked: 3, skipped: 0 };
  assert.deepEqual(await state(page), after, 'the first tab, after an answer in the second');
  await second.close();
  held.position = after.position;
  Object.assign(held, after);
  // Left by the address for other values, the page asks first: declined,
  // the exercise stays as it stood.
  page.once('dialog', (dialog) => dialog.dismiss());
  await page.evaluate(() => {
    location.hash = '#values=5,1,4';
  });
  await page.waitForFunction(() => location.hash.includes('exercise=1'));
  await page.waitForFunction(() => document.getElementById('task').dataset.kind !== '');
  assert.deepEqual(await state(page), held, 'leaving declined');
  // Accepted, the other values watched to their end, then Back: the
  // exercise goes on at its open question, nothing skipped.
  page.once('dialog', (dialog) => dialog.accept());
  await page.evaluate(() => {
    location.hash = '#values=5,1,4';
  });
  await page.waitForFunction(() => window.tracePage.array().length === 3);
  await page.keyboard.press('End');
  await page.goBack();
  await page.waitForFunction(() => document.getElementById('task').dataset.kind !== '');
  assert.deepEqual(await state(page), held, 'Back from a later step of Watch');
  await answerToTheEnd(page, trace);
  const result = await page.evaluate(() => window.tracePage.result());
  assert.deepEqual(
    result.records.map((record) => record.right),
    questions.map((_, k) => k > 0),
    'every question once, the first answer kept',
  );
  assert.equal(result.summary.skipped, 0);
  assert.deepEqual(problems, []);
  await page.close();
});

test('outside an exercise, ask= in the address sets Ask, and Ask sets the address; a mode switch stops playing', async () => {
  const args = ['3', '7', '1', '9', '4'];
  const { page, problems } = await openStill(args, 'ask-address', '#mode=predict&ask=4');
  assert.deepEqual(
    await page.evaluate(() => [
      document.getElementById('ask').value,
      document.getElementById('ask').disabled,
    ]),
    ['4', false],
  );
  await page.select('#ask', '1');
  assert.match(await page.evaluate(() => location.hash), /ask=1/);
  await answerTheNextQuestion(page, traceOf(args));
  const asked = () =>
    page.$$eval('#tally li', (items) =>
      items.reduce((sum, item) => sum + Number(item.dataset.asked), 0),
    );
  assert.equal(await asked(), 1);
  // Each setting is a run of its own, the address's as the list's.
  await page.evaluate(() => {
    location.hash = '#mode=predict&ask=2';
  });
  await page.waitForFunction(() => document.getElementById('ask').value === '2');
  assert.equal(await asked(), 0, 'ask=2 in the address shows its own run');
  await page.select('#mode', 'watch');
  await page.click('#play');
  await page.select('#mode', 'predict');
  assert.equal(
    await page.$eval('#play', (button) => button.textContent),
    'Play',
    'switching modes pauses',
  );
  assert.deepEqual(problems, []);
  await page.close();
});

// Outside an exercise the learner may jump ahead: the questions passed are
// skipped, in order, and the result is still the page's whole run.
test('a result saved after jumping to the end is a whole run that --grade accepts', async () => {
  const args = ['3', '7', '1', '9', '4'];
  const trace = traceOf(args);
  const { page, problems } = await openStill(args, 'jumped', '#mode=predict&ask=2');
  await answerTheNextQuestion(page, trace);
  await page.evaluate(() => document.activeElement?.blur());
  await page.keyboard.press('End');
  const result = await page.evaluate(() => window.tracePage.result());
  assert.equal(result.records.length, chooseQuestions(makeView(trace), 2).size);
  assert.deepEqual(result.summary, { right: 1, asked: 1, skipped: result.records.length - 1 });
  const file = path.join(scratch, 'jumped.json');
  writeFileSync(file, JSON.stringify(result));
  const graded = spawnSync(program, ['--grade', file], { encoding: 'utf8' });
  assert.equal(graded.status, 0, graded.stdout);
  assert.deepEqual(problems, []);
  await page.close();
});

// A link that draws each learner's values: nothing of a trace until the
// learner types a name, which then draws the values, stays for the tab and
// goes into the result; each learner's file checks out against the link,
// and one copied under another learner's name does not.
test('values drawn for each learner: asked by name first, and a copy under another name refused', async (t) => {
  const link = 'random=8&seed=7&per=learner&mode=predict&ask=4&title=Lab&exercise=1';
  const files = [];
  const drawn = [];
  for (const learner of ['  Li   Lei ', 'Ada']) {
    const { page, problems } = await openStill(
      ['3', '7', '1', '9', '4'],
      `learner-${files.length}`,
      `#${link}`,
    );
    if (!(await expectModule(page))) return t.skip('the page has no WebAssembly module');
    const shown = () =>
      page.$$eval('main > *', (parts) =>
        parts.filter((part) => getComputedStyle(part).display !== 'none').map((part) => part.id),
      );
    assert.deepEqual(
      await shown(),
      ['exercise', 'learner-form'],
      'only the line and the name before the first step',
    );
    assert.equal(await page.$eval('#about', (about) => getComputedStyle(about).display), 'none');
    await page.keyboard.press('ArrowRight');
    assert.equal(
      await page.evaluate(() => window.tracePage.position()),
      -1,
      'no key steps a trace not shown',
    );
    await page.type('#learner-name', ' \t ');
    await page.keyboard.press('Enter');
    assert.equal(
      await page.$eval('#learner-says', (says) => says.textContent),
      'Type your name: your values are drawn from it.',
    );
    await page.$eval('#learner-name', (box) => {
      box.value = '';
    });
    await page.type('#learner-name', learner);
    await page.keyboard.press('Enter');
    await page.waitForFunction(
      () => document.body.dataset.exercise === 'set' && window.tracePage.array().length === 8,
    );
    assert.equal(
      await page.$eval('#exercise', (line) => line.textContent),
      `The exercise “Lab” is set: Predict the next step, asking now and then. The link fixes the mode, and your values are drawn from your name, “${learner.trim()}”.`,
    );
    assert.deepEqual(await page.$eval('#result-name', (box) => [box.value, box.readOnly]), [
      learner.trim(),
      true,
    ]);
    const values = await page.evaluate(() => window.tracePage.array());
    if (files.length === 0) {
      await page.reload({ waitUntil: 'load' });
      await page.waitForFunction(
        () => document.body.dataset.exercise === 'set' && window.tracePage.array().length === 8,
      );
      assert.deepEqual(
        await page.evaluate(() => window.tracePage.array()),
        values,
        'the same name and values after a reload',
      );
      // The learner's values named in the address, spelled another way, in
      // another mode: still the exercise, which shows them in its own mode
      // alone.
      await page.evaluate((listed) => {
        location.hash = `#values=${listed.join('%20')}&mode=watch`;
      }, values);
      await page.waitForFunction(() => location.hash.includes('exercise=1'));
      assert.deepEqual(
        await page.evaluate(() => [
          document.getElementById('mode').value,
          document.body.dataset.exercise,
        ]),
        ['predict', 'set'],
        'the exercise keeps its values to itself',
      );
    }
    drawn.push(values);
    const trace = traceOf(values.map(String));
    for (let n = chooseQuestions(makeView(trace), 4).size; n > 0; n--)
      await answerTheNextQuestion(page, trace);
    await page.evaluate(() => document.activeElement?.blur());
    await page.keyboard.press('End');
    const result = await page.evaluate(() => window.tracePage.result());
    assert.equal(result.name, learner.trim());
    const file = path.join(scratch, `learner-${files.length}.json`);
    writeFileSync(file, JSON.stringify(result));
    files.push(file);
    assert.deepEqual(problems, []);
    await page.close();
  }
  assert.notDeepEqual(drawn[0], drawn[1], 'two learners, two sets of values');
  const grade = (...args) =>
    spawnSync(program, ['--grade', '--exercise', `lab.html#${link}`, ...args], {
      encoding: 'utf8',
    });
  const both = grade(...files);
  assert.equal(both.status, 0, both.stdout);
  const copy = path.join(scratch, 'learner-copied.json');
  const copied = JSON.parse(readFileSync(files[0], 'utf8'));
  writeFileSync(copy, JSON.stringify({ ...copied, name: 'Ada' }));
  const refused = grade(copy);
  assert.equal(refused.status, 2);
  assert.match(refused.stdout, /its values are not those drawn for its name, /);
  // Without per=learner every learner draws what --random draws; a number
  // out of range is named with the program's words, and nothing is held.
  const alike = await openStill(
    ['3', '7', '1', '9', '4'],
    'drawn-alike',
    '#random=12&seed=7&mode=partition&exercise=1',
  );
  await alike.page.waitForFunction(() => window.tracePage.array().length === 12);
  assert.deepEqual(
    await alike.page.evaluate(() => window.tracePage.array()),
    traceOf(['--random', '12', '--seed', '7']).input,
  );
  await alike.page.evaluate(() => {
    location.hash = '#random=5000&mode=partition&exercise=1';
  });
  await alike.page.waitForFunction(() => document.body.dataset.exercise === undefined);
  assert.equal(
    await alike.page.$eval('#exercise', (line) => line.textContent),
    'This exercise link cannot be followed: its random=5000 is not a whole number from 1 to 64, the most values mode=partition takes.',
  );
  assert.deepEqual(alike.problems, []);
  await alike.page.close();
});

// Learners holding a wrong idea each hear it named in the reply to an
// answer that follows it, and in the summary at the end, and --grade
// diagnoses the result they save; an honest learner and one who slips once
// are diagnosed with nothing.
test('a wrong idea is named as it happens, at the end and by --grade; an honest learner and a slip are not', async (t) => {
  if (!process.env.QUICKSORT_TRACE_WASM) return t.skip('no WebAssembly module built');
  const tracer = await instantiateTracer(readFileSync(process.env.QUICKSORT_TRACE_WASM));
  const values = [6, 5, 3, 6, 6, 1, 4, 3, 4, 1];
  const folder = path.join(scratch, 'ideas');
  mkdirSync(folder);
  for (const [id, slips] of [
    ['i-passes-equal', 0],
    ['left-part-first', 0],
    ['j-stops-on-pivot', 0],
    [null, 0],
    [null, 1],
  ]) {
    const who = id ?? `honest, ${slips} slip`;
    const link = `#values=${values.join(',')}&mode=predict&ask=1&title=${encodeURIComponent(who)}&exercise=1`;
    const { page, problems } = await openStill(values.map(String), `ideas-${id}-${slips}`, link);
    if (!(await expectModule(page))) return t.skip('the page has no WebAssembly module');
    await page.waitForFunction(() => document.body.dataset.exercise === 'set');
    const generator = await page.$eval('meta[name="generator"]', (meta) => meta.content);
    const learner = learnerRecords(tracer, generator, values, 1, id, slips);
    const replies = [];
    for (const record of learner.records) {
      await page.evaluate(() => {
        while (document.getElementById('task').dataset.kind === '')
          document.getElementById('forward').click();
      });
      await answerRight(page, record.answer);
      if (record.right) continue;
      replies.push(await page.$eval('#feedback', (line) => line.textContent));
      await page.click('#continue');
    }
    await page.evaluate(() => {
      while (document.body.dataset.sorted !== 'true') document.getElementById('forward').click();
    });
    const summary = await page.$eval('#question', (line) => line.textContent);
    const { idea } = diagnosisWith(tracer, learner).ideas.find((each) => each.id === id) ?? {};
    if (id) {
      assert.ok(
        replies.some((reply) => reply.includes(`a quicksort in which ${idea};`)),
        `${who}: ${replies}`,
      );
      assert.match(summary, new RegExp(`Your answers follow a wrong idea, that ${idea} \\(`), who);
    } else {
      assert.equal(replies.length, slips, who);
      assert.ok(
        !replies.some((reply) => reply.includes('a quicksort in which')),
        `${who}: ${replies}`,
      );
      assert.match(summary, /follow none of the wrong ideas/, who);
    }
    const file = path.join(folder, `${slips}-${id}.json`);
    writeFileSync(file, JSON.stringify(await page.evaluate(() => window.tracePage.result())));
    const graded = spawnSync(program, ['--grade', '--csv', file], { encoding: 'utf8' });
    assert.equal(graded.status, 0, graded.stdout);
    const [heading, row] = graded.stdout
      .trim()
      .split('\r\n')
      .map((line) => line.split(','));
    const diagnosed = heading.filter((_, k) => row[k] === 'diagnosed');
    assert.deepEqual(diagnosed, id ? [id] : [], `${who}: --grade --csv`);
    assert.deepEqual(problems, []);
    await page.close();
  }
});

// A link that reveals misconceptions draws, for the name typed, the values
// --audit lists for it; one whose values cannot show them says so.
test('a link with reveal= draws the values --audit lists for the name, or says it cannot', async (t) => {
  const link = 'random=24&seed=5&per=learner&mode=predict&ask=1&reveal=all&exercise=1';
  const audit = spawnSync(program, ['--audit', link, 'Ada'], { encoding: 'utf8' });
  assert.equal(audit.status, 0, audit.stderr);
  const listed = audit.stdout
    .match(/^Ada: (.*)$/m)[1]
    .split(' ')
    .map(Number);
  const { page, problems } = await openStill(['3', '1'], 'reveal', `#${link}`);
  if (!(await expectModule(page))) return t.skip('the page has no WebAssembly module');
  await page.type('#learner-name', 'Ada');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.body.dataset.exercise === 'set');
  assert.deepEqual(await page.evaluate(() => window.tracePage.input()), listed);
  await page.goto(`${page.url().split('#')[0]}#random=12&mode=predict&reveal=all&exercise=1`);
  await page.waitForFunction(() =>
    /cannot be followed/.test(document.getElementById('exercise').textContent),
  );
  assert.match(
    await page.$eval('#exercise', (line) => line.textContent),
    /^This exercise link cannot be followed: no draw of 12 values gives each misconception its reveal= names two places to show/,
  );
  assert.deepEqual(problems, []);
  await page.close();
});
