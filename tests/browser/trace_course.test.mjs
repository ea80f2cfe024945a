// An exercise's SCORM package in a course system: its page, in a frame of a
// test page served over HTTP whose SCORM runtime is scorm-again's (as a
// course system's would be), for SCORM 1.2 and 2004. A learner answers the
// exercise, one answer wrong; the runtime then holds the status, the score
// and the interactions that quicksort-trace --grade gives of the result file
// the same page saves. The harness says how it is run.

import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  browser,
  desktop,
  makePartitionMove,
  moduleFile,
  partitionMoves,
  program,
  scratch,
  traceOf,
} from './harness.mjs';
import { expectedSteps, modelAnswer } from '../page/model.mjs';
import { chooseQuestions } from '../../trace/page/core/questions.js';
import { makeView } from '../../trace/page/core/playback.js';

const values = ['3', '7', '1', '9', '4'];
const link = `lab.html#values=${values.join(',')}&mode=predict&ask=1&title=Lab%201&mastery=75&exercise=1`;

// Serves folder over HTTP on a port of its own, with scorm-again's runtime
// as /scorm-again.js: a course system serves a package from one origin.
async function serve(folder) {
  const runtime = readFileSync(moduleFile('scorm-again'));
  const types = { '.html': 'text/html', '.js': 'text/javascript' };
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname;
    try {
      const body =
        name === '/scorm-again.js'
          ? runtime
          : readFileSync(path.join(folder, path.normalize(name)));
      response.writeHead(200, {
        'content-type': types[path.extname(name)] ?? 'application/octet-stream',
      });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  // A test that fails before it closes the server still ends.
  server.unref();
  return server;
}

// The package of exercise made for version, unpacked into a folder of its
// own, beside a test page that holds the runtime and frames the package's
// page.
function unpacked(version, exercise = link, name = `course-${version}`) {
  const folder = path.join(scratch, name);
  mkdirSync(folder);
  const zip = path.join(folder, 'lab.zip');
  const made = spawnSync(
    program,
    ['--scorm', zip, '--scorm-version', version, '--exercise', exercise],
    { encoding: 'utf8' },
  );
  assert.equal(made.status, 0, made.stderr);
  const unzip = spawnSync('python3', [
    '-c',
    'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])',
    zip,
    folder,
  ]);
  assert.equal(unzip.status, 0, String(unzip.stderr));
  const runtime =
    version === '1.2'
      ? 'window.API = new Scorm12API({ logLevel: 5 });'
      : 'window.API_1484_11 = new Scorm2004API({ logLevel: 5 });';
  writeFileSync(path.join(folder, 'course.html'), coursePage(runtime));
  return folder;
}

// A course's page: the runtime made by script, framing the package's page
// (framed page, where that is not the package's own, frames it in turn).
function coursePage(script, framed = 'index.html') {
  return `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>A course</title><link rel="icon" href="data:,">
<script src="/scorm-again.js"></script><script>${script}</script></head>
<body><iframe id="sco" src="${framed}" width="1200" height="760"></iframe></body></html>
`;
}

// A page of a course system between its runtime and the package's page, so
// that the runtime is two windows up from the package's.
const middlePage = `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>A lesson</title><link rel="icon" href="data:,"></head>
<body><iframe id="sco" src="index.html" width="1180" height="740"></iframe></body></html>
`;

// What a course system keeps of an attempt between launches, by version:
// the learner, the statuses, the location and suspend_data.
const keptElements = {
  1.2: [
    'cmi.core.student_id',
    'cmi.core.student_name',
    'cmi.core.lesson_status',
    'cmi.core.lesson_location',
    'cmi.suspend_data',
  ],
  2004: [
    'cmi.learner_id',
    'cmi.learner_name',
    'cmi.completion_status',
    'cmi.success_status',
    'cmi.location',
    'cmi.suspend_data',
  ],
};

// The course's page for a launch of version with kept, the elements kept
// from the launch before (none at the first), the learner given.
function launchPage(version, kept, learner) {
  const api = version === '1.2' ? 'API' : 'API_1484_11';
  const made = version === '1.2' ? 'Scorm12API' : 'Scorm2004API';
  const ids =
    version === '1.2'
      ? { 'cmi.core.student_id': learner.id, 'cmi.core.student_name': learner.name }
      : { 'cmi.learner_id': learner.id, 'cmi.learner_name': learner.name };
  const entry = version === '1.2' ? 'cmi.core.entry' : 'cmi.entry';
  const starting = { ...ids, ...kept, ...(kept ? { [entry]: 'resume' } : {}) };
  return coursePage(
    `window.${api} = new ${made}({ logLevel: 5 });\n` +
      `window.${api}.loadFromFlattenedJSON(${JSON.stringify(starting)});`,
    'lesson.html',
  );
}

// Answers each question the frame asks, the first wrongly where wrongFirst
// says so, to the end or until count are answered.
async function answerAll(frame, trace, { wrongFirst = true, count = Infinity } = {}) {
  const steps = expectedSteps(trace);
  let first = wrongFirst;
  // Each press of Forward or answer moves the page on: more of them than
  // twice the trace's steps means the page is stuck, which is said.
  let moves = 0;
  for (let answered = 0; answered < count;) {
    const kind = await frame.$eval('#task', (task) => task.dataset.kind);
    if (++moves > 2 * steps.length + 2) {
      const position = await frame.evaluate(() => window.tracePage.position());
      assert.fail(`the page stays at step ${position + 1}, a question of kind '${kind}' open`);
    }
    if (kind === '') {
      if (await frame.evaluate(() => document.body.dataset.sorted === 'true')) return;
      await frame.click('#forward');
      continue;
    }
    answered++;
    const position = await frame.evaluate(() => window.tracePage.position());
    const { answer } = modelAnswer(trace, steps, kind, position);
    if (first && answer.length === 1) {
      await frame.type('#answer', String((answer[0] + 1) % values.length));
      await frame.page().keyboard.press('Enter');
      await frame.click('#continue');
      first = false;
    } else if (answer.length === 0) {
      await frame.click('#meet');
    } else if (answer.length === 2) {
      for (const k of answer) await frame.click(`#boxes .box[data-index="${k}"]`);
    } else {
      await frame.type('#answer', String(answer[0]));
      await frame.page().keyboard.press('Enter');
    }
  }
}

// The result saved into folder, graded by --grade --csv --exercise with
// exercise, which it must check out against: its number in each column,
// by the column's name.
function gradedCells(folder, exercise, result) {
  const file = path.join(folder, 'result.json');
  writeFileSync(file, JSON.stringify(result));
  const graded = spawnSync(program, ['--grade', '--csv', '--exercise', exercise, file], {
    encoding: 'utf8',
  });
  assert.equal(graded.status, 0, graded.stdout);
  const [heading, row] = graded.stdout
    .trim()
    .split('\n')
    .map((line) => line.split(','));
  return (name) => Number(row[heading.indexOf(name)]);
}

// What the runtime holds, in the names of SCORM 1.2 or 2004.
function runtimeHolds(version) {
  const api = version === '1.2' ? window.API : window.API_1484_11;
  const cmi = JSON.parse(JSON.stringify(api.cmi));
  const interactions = Object.values(cmi.interactions?.childArray ?? cmi.interactions ?? {});
  const score = version === '1.2' ? cmi.core.score : cmi.score;
  return {
    status:
      version === '1.2' ? cmi.core.lesson_status : `${cmi.completion_status} ${cmi.success_status}`,
    score: { raw: score.raw, min: score.min, max: score.max },
    results: interactions.map((interaction) => interaction.result),
    ids: interactions.map((interaction) => interaction.id),
    kept: interactions.map((interaction) => [
      interaction.type,
      interaction.student_response ?? interaction.learner_response,
      interaction.latency,
    ]),
    sessionTime: version === '1.2' ? cmi.core.session_time : cmi.session_time,
    finished: api.isTerminated(),
  };
}

for (const version of ['1.2', '2004']) {
  test(`SCORM ${version}: the course system's runtime holds what --grade says of the result`, async () => {
    const folder = unpacked(version);
    const server = await serve(folder);
    const page = await browser.newPage();
    await page.setViewport(desktop);
    const problems = [];
    page.on('pageerror', (error) => problems.push(String(error)));
    page.on('console', (message) => {
      if (message.type() === 'error') problems.push(message.text());
    });
    await page.goto(`http://127.0.0.1:${server.address().port}/course.html`, { waitUntil: 'load' });
    const frame = await (await page.waitForSelector('#sco')).contentFrame();
    await frame.waitForSelector('body[data-playground="ready"]');
    const started = await page.evaluate(runtimeHolds, version);
    assert.equal(
      started.status,
      version === '1.2' ? 'incomplete' : 'incomplete unknown',
      'at work',
    );
    assert.equal(started.finished, false);
    const trace = traceOf(values);
    await answerAll(frame, trace);
    const result = await frame.evaluate(() => window.tracePage.result());
    assert.equal(
      await frame.$eval('#result-status', (status) => status.textContent),
      'Your result has gone to your course.',
    );
    const cell = gradedCells(folder, link, result);
    const [right, asked] = [cell('right'), cell('answered')];
    assert.equal(asked, chooseQuestions(makeView(trace), 1).size);
    assert.equal(right, asked - 1, 'one answer wrong');
    const held = await page.evaluate(runtimeHolds, version);
    const passed = (100 * right) / asked >= 75 ? 'passed' : 'failed';
    assert.equal(held.status, version === '1.2' ? passed : `completed ${passed}`);
    // As a percentage, which a course holds against the mastery score.
    const percent = Math.round((10000 * right) / asked) / 100;
    assert.deepEqual(held.score, { raw: String(percent), min: '0', max: '100' });
    const wrong = version === '1.2' ? 'wrong' : 'incorrect';
    assert.deepEqual(
      held.results,
      result.records.map((record) => (record.right ? 'correct' : wrong)),
    );
    // Each interaction names its question: its kind, call and the step it
    // comes before, numbered as --grade --summary numbers them.
    const summary = spawnSync(
      program,
      ['--grade', '--summary', '--csv', '--exercise', link, path.join(folder, 'result.json')],
      { encoding: 'utf8' },
    );
    const rows = summary.stdout.split('\r\n\r\n')[0].trim().split('\r\n').slice(1);
    assert.deepEqual(
      held.ids,
      rows.map((row, k) => {
        const [kind, call, step] = row.split(',');
        return `q${k + 1}-${kind}-call${call}-step${step}`;
      }),
    );
    // Every element of each interaction was taken: the runtime refuses a
    // value not in its version's form.
    for (const [type, response, latency] of held.kept) {
      assert.equal(type, 'fill-in');
      assert.match(response, /^(\d+( \d+)?|meet|skipped)$/);
      assert.match(latency, version === '1.2' ? /^\d{2,4}:\d\d:\d\d(\.\d{1,2})?$/ : /^PT/);
    }
    assert.notEqual(held.sessionTime, version === '1.2' ? '00:00:00' : 'PT0H0M0S');
    assert.equal(held.finished, true, 'the session finished at the end');
    assert.deepEqual(problems, []);
    await page.close();
    server.close();
  });
}

// Launches of version's package in folder, served by server, as the
// course would for learner: launch(kept) opens it in a browser context of
// its own with what the course kept, leave(launched) leaves it and returns
// what the course keeps for the next launch; page errors go to problems.
function launcher(version, folder, server, learner, problems) {
  // Launches the package in a browser context of its own with what the
  // course kept; returns the page and the package's frame.
  const launch = async (kept) => {
    writeFileSync(path.join(folder, 'course.html'), launchPage(version, kept, learner));
    writeFileSync(path.join(folder, 'lesson.html'), middlePage);
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(desktop);
    // Without motion, a box clicked is where it is drawn, not sliding.
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    page.on('pageerror', (error) => problems.push(String(error)));
    await page.goto(`http://127.0.0.1:${server.address().port}/course.html`, {
      waitUntil: 'load',
    });
    const lesson = await (await page.waitForSelector('#sco')).contentFrame();
    const frame = await (await lesson.waitForSelector('#sco')).contentFrame();
    await frame.waitForSelector('body[data-playground="ready"]');
    return { context, page, frame };
  };
  // Leaves the page as a learner closing the window would, and returns
  // what the course keeps for the next launch.
  const leave = async ({ context, page, frame }) => {
    await frame.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide')));
    assert.equal(
      await page.evaluate(() => (window.API ?? window.API_1484_11).isTerminated()),
      true,
      'leaving ends the session',
    );
    const kept = await page.evaluate((names) => {
      const cmi = JSON.parse(JSON.stringify((window.API ?? window.API_1484_11).cmi));
      const get = (name) =>
        name
          .split('.')
          .slice(1)
          .reduce((at, key) => at?.[key], cmi) ?? '';
      return Object.fromEntries(names.map((name) => [name, get(name)]));
    }, keptElements[version]);
    await context.close();
    return kept;
  };
  return { launch, leave };
}

// A learner drawn values of their own by the course's id for them, in a
// lesson page two windows below the course's runtime, answers part of the
// exercise and leaves, which ends the session; relaunched in another window, with no
// storage of the browser before but what the course kept, the page goes on
// at the open question, the first answers kept, and the course ends up
// holding what --grade says of the saved file; launched once more after
// the pass, it stays passed.
for (const version of ['1.2', '2004']) {
  test(`SCORM ${version}: a relaunch goes on with the record the course kept, drawn by the course's learner id`, async () => {
    const perLearner = `lab.html#random=12&seed=5&per=learner&mode=predict&ask=1&title=Lab%202&mastery=75&exercise=1`;
    const folder = unpacked(version, perLearner, `resume-${version}`);
    const server = await serve(folder);
    const learner = { id: 'learner-42', name: 'Ada Lovelace' };
    const problems = [];
    const { launch, leave } = launcher(version, folder, server, learner, problems);
    const first = await launch(null);
    // The values are drawn from the course's id for the learner, shown in
    // the name box, which the learner cannot change.
    const drawn = await first.frame.evaluate(() => window.tracePage.input());
    assert.equal(drawn.length, 12);
    assert.deepEqual(await first.frame.$eval('#result-name', (box) => [box.value, box.readOnly]), [
      learner.id,
      true,
    ]);
    const trace = traceOf(drawn.map(String));
    await answerAll(first.frame, trace, { count: 3 });
    const kept = await leave(first);
    assert.notEqual(kept['cmi.suspend_data'], '', 'the record kept in the course');
    const again = await launch(kept);
    assert.deepEqual(await again.frame.evaluate(() => window.tracePage.input()), drawn);
    await again.frame.waitForFunction(() => document.getElementById('task').dataset.kind !== '');
    const questions = [...chooseQuestions(makeView(trace), 1).keys()];
    assert.equal(
      await again.frame.evaluate(() => window.tracePage.position()),
      questions[3] - 1,
      'at the fourth question, the first three answered',
    );
    await answerAll(again.frame, trace, { wrongFirst: false });
    const result = await again.frame.evaluate(() => window.tracePage.result());
    assert.equal(result.name, learner.id);
    assert.deepEqual(
      result.records.map((record) => record.right),
      questions.map((_, k) => k > 0),
      'the first answer, wrong, kept',
    );
    const cell = gradedCells(folder, perLearner, result);
    const held = await again.page.evaluate(runtimeHolds, version);
    const percent = Math.round((10000 * cell('right')) / cell('answered')) / 100;
    assert.deepEqual(held.score, { raw: String(percent), min: '0', max: '100' });
    assert.ok(percent >= 75);
    assert.equal(held.status, version === '1.2' ? 'passed' : 'completed passed');
    assert.equal(held.results.length, result.records.length, 'an interaction for each answer');
    const afterPass = await leave(again);
    const third = await launch(afterPass);
    const status = await third.page.evaluate(runtimeHolds, version);
    assert.equal(status.status, version === '1.2' ? 'passed' : 'completed passed', 'still passed');
    await third.context.close();
    assert.deepEqual(problems, []);
    server.close();
  });
}

// Partition it yourself in a course: a learner makes a move the scan
// refuses and one it takes, and leaves; relaunched with what the course
// kept, the sort stands where it was, the refused move counted, and the
// score at the end is the calls done with no move refused.
test('SCORM 1.2: a relaunch of Partition it yourself goes on with the moves the course kept', async () => {
  const exercise = 'lab.html#values=3,7,1,9,4&mode=partition&title=Lab%205&exercise=1';
  const folder = unpacked('1.2', exercise, 'resume-partition');
  const server = await serve(folder);
  const problems = [];
  const learner = { id: 'learner-7', name: 'Alan Turing' };
  const { launch, leave } = launcher('1.2', folder, server, learner, problems);
  const trace = traceOf(['3', '7', '1', '9', '4']);
  const moves = partitionMoves(trace);
  const shown = (frame) =>
    frame.evaluate(() => [
      window.tracePage.array(),
      document.getElementById('question').textContent,
    ]);
  const first = await launch(null);
  await first.frame.waitForFunction(() => document.body.dataset.exercise === 'set');
  await makePartitionMove(first.frame, [0, 1]);
  await makePartitionMove(first.frame, moves[0]);
  const where = await shown(first.frame);
  const kept = await leave(first);
  const again = await launch(kept);
  await again.frame.waitForFunction(
    () =>
      document.body.dataset.exercise === 'set' &&
      document.getElementById('question').textContent !== '',
  );
  assert.deepEqual(await shown(again.frame), where, 'where the moves left it');
  for (const move of moves.slice(1)) await makePartitionMove(again.frame, move);
  const result = await again.frame.evaluate(() => window.tracePage.result());
  assert.deepEqual(result.summary.mistakes, { exchange: 1, pivot: 0, range: 0 });
  assert.equal(result.records.length, moves.length + 1, 'each move once');
  const held = await again.page.evaluate(runtimeHolds, '1.2');
  const clean = trace.calls.length - 1;
  const percent = Math.round((10000 * clean) / trace.calls.length) / 100;
  assert.deepEqual(held.score, { raw: String(percent), min: '0', max: '100' });
  assert.equal(held.results.length, result.records.length, 'an interaction for each move');
  await again.context.close();
  assert.deepEqual(problems, []);
  server.close();
});
