// Opens pages made by quicksort-trace --html in headless Chromium, from
// disk, and checks that what they show at chosen steps is what the JSON
// trace of the same input says, that they keep the action in view, answer
// the keyboard as a reader expects, and that axe-core finds nothing to fault.
// The harness says how it is run. With $TRACE_DOCS_DIR set, docs/learning.md's
// screenshots (trace.png, playground.png) are written there too.

import { execFileSync, spawnSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  axeViolations,
  browser,
  desktop,
  expectModule,
  openPage,
  outputDir,
  phone,
  playgroundState,
  program,
  scratch,
  setSlider,
  settle,
  traceOf,
} from './harness.mjs';
import { expectedSteps } from '../page/model.mjs';

async function shown(page) {
  return page.evaluate(() => {
    const marked = (name) =>
      [...document.querySelectorAll(`#boxes .box.${name}`)].map((box) => Number(box.dataset.index));
    const body = document.body.dataset;
    return {
      position: Number(body.position),
      values: [...document.querySelectorAll('#boxes .box .value')].map((value) =>
        Number(value.textContent),
      ),
      indices: [...document.querySelectorAll('#boxes .box .index')].map(
        (index) => index.textContent,
      ),
      array: window.tracePage.array(),
      i: marked('i'),
      j: marked('j'),
      pivot: marked('pivot'),
      sorted: body.sorted === 'true',
      comparisons: Number(body.comparisons),
      exchanges: Number(body.exchanges),
      stack: [...document.querySelectorAll('#stack li')].map((item) => item.textContent),
      pairs: [...document.querySelectorAll('#pairs li[data-pair]')].map(
        (item) => item.dataset.pair,
      ),
    };
  });
}

function expectBoxes(now, step, where) {
  assert.deepEqual(now.values, step.array, `values at ${where}`);
  const mark = (k) => (step.sorted || k === undefined ? [] : [k]);
  assert.deepEqual(now.i, mark(step.i), `i at ${where}`);
  assert.deepEqual(now.j, mark(step.j), `j at ${where}`);
  assert.deepEqual(now.pivot, mark(step.pivot), `pivot at ${where}`);
  assert.equal(now.comparisons, step.comparisons, `comparisons so far at ${where}`);
  assert.equal(now.exchanges, step.exchanges, `exchanges so far at ${where}`);
}

async function playToEnd(page) {
  await page.$eval('#speed', (slider) => {
    slider.value = slider.max;
  });
  await page.evaluate(() => document.activeElement?.blur());
  await page.keyboard.press('Space');
  await page.waitForSelector('body[data-sorted="true"]', { timeout: 30000 });
}

test('steps through 3 7 1 9 4 as the JSON trace says, counting as it goes', async () => {
  const args = ['3', '7', '1', '9', '4'];
  const trace = traceOf(args);
  const steps = expectedSteps(trace);
  const { page, problems } = await openPage(args, 'example', desktop);
  assert.deepEqual(
    (await shown(page)).indices,
    ['0', '1', '2', '3', '4'],
    'every box shows its index',
  );
  const firstCall = trace.calls[0];
  for (let p = 0; p < steps.length; p++) {
    await page.keyboard.press('ArrowRight');
    const now = await shown(page);
    assert.equal(now.position, p);
    expectBoxes(now, steps[p], `step ${p}`);
    if (steps[p].call === 0 && !steps[p].sorted) {
      const pairs = firstCall.closedForm.leftMisplaced.map(
        (left, k) => `${left},${firstCall.closedForm.rightMisplaced[k]}`,
      );
      assert.deepEqual(now.pairs, pairs, "the closed form lists the first call's pairs");
      assert.deepEqual(
        pairs,
        firstCall.exchanges.slice(0, -1).map((pair) => pair.join(',')),
        'and they are its exchanges',
      );
    }
    if (p === 4)
      await settle().then(() =>
        page.screenshot({ path: path.join(outputDir, 'trace-desktop.png') }),
      );
  }
  const end = await shown(page);
  assert.ok(end.sorted, 'the last step shows the sorted array');
  assert.equal(end.comparisons, trace.summary.comparisons, "the counts end at the summary's");
  assert.equal(end.exchanges, trace.summary.exchanges);
  assert.equal(
    await page.$$eval('#boxes .box.outside', (boxes) => boxes.length),
    0,
    'the sorted array is shown plainly',
  );
  for (let p = steps.length - 2; p >= steps.length - 6; p--) {
    await page.keyboard.press('ArrowLeft');
    expectBoxes(await shown(page), steps[p], `step ${p}, stepping back`);
  }
  await setSlider(page, '#call', 2);
  const jumped = await shown(page);
  assert.equal(steps[jumped.position].call, 2);
  assert.equal(steps[jumped.position - 1].call, 1, "the jump lands on the call's first step");
  expectBoxes(jumped, steps[jumped.position], 'the jump to call 2');
  await setSlider(page, '#step', 9);
  expectBoxes(await shown(page), steps[8], 'step 9 of the step slider');
  await page.keyboard.press('Home');
  assert.equal((await shown(page)).position, -1);
  await playToEnd(page);
  assert.deepEqual((await shown(page)).values, [1, 3, 4, 7, 9]);
  assert.deepEqual(problems, []);
  await page.close();
});

test('a focused button takes Space and Enter, a focused slider its own keys', async () => {
  const { page, problems } = await openPage(['3', '7', '1', '9', '4'], 'keys', desktop);
  await page.focus('#forward');
  await page.keyboard.press('Space');
  await page.keyboard.press('Enter');
  assert.equal((await shown(page)).position, 1, 'Space and Enter each pressed Forward once');
  assert.equal(
    await page.$eval('#play', (button) => button.textContent),
    'Play',
    'and did not start playing',
  );
  await page.focus('#back');
  await page.keyboard.press('Space');
  assert.equal((await shown(page)).position, 0, 'Space pressed Back');
  await page.focus('#step');
  await page.keyboard.press('End');
  const events = await page.evaluate(() => window.tracePage.events());
  assert.equal(
    (await shown(page)).position,
    events - 1,
    'End on the step slider goes to the last step',
  );
  await page.keyboard.press('ArrowLeft');
  assert.equal((await shown(page)).position, events - 2, 'and its arrows step');
  await page.focus('#call');
  await page.keyboard.press('Home');
  assert.equal((await shown(page)).position, 0, 'Home on the call slider goes to the first call');
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.press('End');
  assert.equal((await shown(page)).position, events - 1, "the page's End, with nothing focused");
  // Play at the sorted end plays again from the start.
  await page.click('#play');
  await page.waitForFunction(() => window.tracePage.position() < window.tracePage.events() - 1);
  assert.equal(await page.$eval('#play', (button) => button.textContent), 'Pause');
  await page.click('#play');
  assert.deepEqual(problems, []);
  await page.close();
});

// An address whose fields all go keeps no bare # behind.
test('a mode left for watch leaves no bare # in the address', async () => {
  const { page, problems } = await openPage(
    ['3', '7', '1', '9', '4'],
    'bare-hash',
    desktop,
    '#mode=present',
  );
  await page.select('#mode', 'watch');
  await page.waitForFunction(() => !location.href.includes('mode='));
  assert.equal(await page.evaluate(() => location.href.endsWith('#')), false, await page.url());
  assert.equal(await page.evaluate(() => location.hash), '');
  assert.deepEqual(problems, []);
  await page.close();
});

test('fits a phone, with 4 4 1 4 2 4 and every value equal to the pivot going right', async () => {
  const args = ['4', '4', '1', '4', '2', '4'];
  const steps = expectedSteps(traceOf(args));
  const { page, problems } = await openPage(args, 'phone', phone);
  const endOfFirstCall = steps.findLastIndex((step) => step.call === 0);
  for (let p = 0; p <= endOfFirstCall; p++) await page.keyboard.press('ArrowRight');
  expectBoxes(await shown(page), steps[endOfFirstCall], `step ${endOfFirstCall}`);
  assert.deepEqual(
    (await shown(page)).values,
    [2, 1, 4, 4, 4, 4],
    'the first call ends with the 4s on the right',
  );
  const overflow = await page.evaluate(
    () => document.documentElement.scrollWidth - window.innerWidth,
  );
  assert.ok(overflow <= 0, `the page is ${overflow} px wider than a phone`);
  await settle();
  await page.screenshot({ path: path.join(outputDir, 'trace-phone.png'), fullPage: true });
  assert.deepEqual(problems, []);
  await page.close();
});

// Whether every box's value and index fit inside it, no two boxes overlap,
// and i, j and the pivot are inside the window.
async function layoutFaults(page) {
  return page.evaluate(() => {
    const faults = [];
    const boxes = [...document.querySelectorAll('#boxes .box')];
    const rects = boxes.map((box) => box.getBoundingClientRect());
    boxes.forEach((box, k) => {
      for (const label of box.querySelectorAll('.value, .index, .marks')) {
        const r = label.getBoundingClientRect();
        if (r.width > rects[k].width + 0.5)
          faults.push(`the ${label.className} of box ${k} is wider than its box`);
      }
      const next = rects[k + 1];
      if (
        next &&
        next.top < rects[k].bottom - 0.5 &&
        next.left < rects[k].right - 0.5 &&
        next.left >= rects[k].left
      ) {
        faults.push(`boxes ${k} and ${k + 1} overlap`);
      }
    });
    for (const name of ['i', 'j', 'pivot']) {
      for (const box of document.querySelectorAll(`#boxes .box.${name}`)) {
        const r = box.getBoundingClientRect();
        if (
          r.top < 0 ||
          r.bottom > window.innerHeight ||
          r.left < 0 ||
          r.right > window.innerWidth
        ) {
          faults.push(`${name} at ${box.dataset.index} is out of view`);
        }
      }
    }
    if (document.documentElement.scrollWidth > window.innerWidth)
      faults.push('the page scrolls sideways');
    return faults;
  });
}

test('64 four-digit values: every label readable, i, j and the pivot always in view', async () => {
  const args = ['--random', '64', '--seed', '3'];
  const steps = expectedSteps(traceOf(args));
  for (const [name, viewport] of [
    ['desktop', desktop],
    ['phone', phone],
  ]) {
    const { page, problems } = await openPage(args, `view-${name}`, viewport);
    // Boxes that slide past each other would overlap for a moment.
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    // Every step of the first call, stepped through, then every twentieth
    // step after it, by the slider.
    const endOfFirstCall = steps.findLastIndex((step) => step.call === 0);
    for (let p = 0; p < steps.length; p++) {
      if (p <= endOfFirstCall) await page.keyboard.press('ArrowRight');
      else if (p % 20 === 0 || p === steps.length - 1) await setSlider(page, '#step', p + 1);
      else continue;
      assert.deepEqual(await layoutFaults(page), [], `${name}, step ${p}`);
    }
    await page.screenshot({ path: path.join(outputDir, `trace-64-${name}.png`) });
    assert.deepEqual(problems, []);
    await page.close();
  }
});

// The frames of every call are tested without a browser (tests/page);
// here, the stack panel showing them.
test("the call stack is quickSort's own: one frame on sorted input, each call's frames on random", async () => {
  // The stack stays as it is through a call's steps, so visiting each call's
  // first step sees every stack there is.
  const framesAtEachCall = async (page, calls) => {
    const depths = [];
    for (let c = 0; c < calls; c++) {
      await setSlider(page, '#call', c);
      depths.push((await shown(page)).stack.length);
    }
    return depths;
  };
  const { page, problems } = await openPage(
    ['9', '8', '7', '6', '5', '4', '3', '2', '1'],
    'stack',
    desktop,
  );
  assert.deepEqual(
    await framesAtEachCall(page, 8),
    new Array(8).fill(1),
    'one frame at every call',
  );
  const args = ['--random', '40', '--seed', '11'];
  const trace = traceOf(args);
  const random = await openPage(args, 'stack-40', desktop);
  const depths = await framesAtEachCall(random.page, trace.calls.length);
  assert.deepEqual(
    depths,
    trace.calls.map((call) => call.frame + 1),
    '40 values: the frames of each call',
  );
  console.log(
    `# the deepest call stacks seen: 9 8 7 6 5 4 3 2 1: 1 frame; 40 values: ${Math.max(...depths)} frames`,
  );
  assert.deepEqual([...problems, ...random.problems], []);
  await random.page.close();
  await page.close();
});

test('the whole tree: a box for each call of the JSON, which a click or Enter goes to; a profile past 64 values', async () => {
  const args = ['--random', '40', '--seed', '11'];
  const trace = traceOf(args);
  const { page, problems } = await openPage(args, 'whole-tree', desktop);
  const boxes = () =>
    page.$$eval('#tree-boxes button', (buttons) =>
      buttons.map((button) => ({
        label: button.getAttribute('aria-label'),
        current: button.getAttribute('aria-current') === 'step',
        path: button.classList.contains('on-path'),
      })),
    );
  assert.deepEqual(
    (await boxes()).map((box) => box.label),
    trace.calls.map(
      (call) => `partition(${call.low}, ${call.high}), depth ${call.depth}, pivot ${call.pivot}`,
    ),
  );
  const deepest = trace.calls.reduce(
    (best, call, c) => (call.depth > trace.calls[best].depth ? c : best),
    0,
  );
  await page.click(`#tree-boxes button[data-call="${deepest}"]`);
  const steps = expectedSteps(trace);
  const position = await page.evaluate(() => window.tracePage.position());
  assert.equal(steps[position].call, deepest);
  assert.ok(position === 0 || steps[position - 1].call !== deepest, "at the call's first step");
  const marked = (await boxes()).filter((box) => box.current || box.path);
  assert.equal(marked.filter((box) => box.current).length, 1);
  assert.equal(marked.length, trace.calls[deepest].depth + 1, 'the path from the whole array down');
  await page.focus('#tree-boxes button[data-call="1"]');
  await page.keyboard.press('Enter');
  assert.equal(steps[await page.evaluate(() => window.tracePage.position())].call, 1);
  assert.equal(
    await page.evaluate(() => document.activeElement.dataset.call),
    '1',
    'the focus stays on the call',
  );
  const profile = await openPage(['--random', '100', '--seed', '2'], 'tree-profile', desktop);
  const rows = await profile.page.$$eval('#tree-profile-rows tr', (lines) =>
    lines.map((line) => [...line.cells].map((cell) => Number(cell.textContent))),
  );
  const many = traceOf(['--random', '100', '--seed', '2']);
  assert.equal(
    rows.reduce((sum, row) => sum + row[1], 0),
    many.calls.length,
  );
  assert.equal(await profile.page.$$eval('#tree-boxes button', (buttons) => buttons.length), 0);
  assert.deepEqual([...problems, ...profile.problems], []);
  await profile.page.close();
  await page.close();
});

test('the lecture view: the array, the sentence, the legend, the code and the controls only, in type for a room', async () => {
  const args = ['3', '7', '1', '9', '4', '8', '2', '6', '5', '0', '11', '10'];
  const seen = (page) =>
    page.evaluate(() => {
      const shown = (selector) =>
        [...document.querySelectorAll(selector)].some((element) => element.offsetParent !== null);
      return {
        value: parseFloat(getComputedStyle(document.querySelector('#boxes .value')).fontSize),
        index: parseFloat(getComputedStyle(document.querySelector('#boxes .index')).fontSize),
        shown: [
          '#boxes',
          '#says',
          '#legend',
          '#code',
          '#sort-code',
          '#controls',
          '#fullscreen',
          '#about',
          '#try',
          '#learn',
          '#whole-tree',
          'footer',
          '#stack',
        ].filter(shown),
        width: document.documentElement.scrollWidth,
      };
    });
  for (const [viewport, least] of [
    [desktop, 40],
    [phone, 32],
  ]) {
    const { page, problems } = await openPage(
      args,
      `lecture-${viewport.width}`,
      viewport,
      '#view=lecture',
    );
    const now = await seen(page);
    assert.ok(now.value >= least, `values in ${now.value} px type at ${viewport.width} px`);
    assert.deepEqual(now.shown, [
      '#boxes',
      '#says',
      '#legend',
      '#code',
      '#sort-code',
      '#controls',
      '#fullscreen',
    ]);
    assert.ok(now.width <= viewport.width, `${now.width} px wide`);
    assert.deepEqual(await axeViolations(page), [], `lecture view at ${viewport.width}`);
    if (viewport === desktop) {
      assert.ok(now.index >= 28, `indices in ${now.index} px type`);
      await page.keyboard.press('ArrowRight');
      await page.keyboard.press('ArrowRight');
      assert.equal(
        await page.evaluate(() => window.tracePage.position()),
        1,
        'the arrow keys step',
      );
      await page.keyboard.press('f');
      await page.waitForFunction(() => document.fullscreenElement !== null);
      await page.keyboard.press('f');
      await page.waitForFunction(() => document.fullscreenElement === null);
      await page.click('#fullscreen');
      await page.waitForFunction(
        () =>
          document.fullscreenElement !== null &&
          document.getElementById('fullscreen').getAttribute('aria-pressed') === 'true',
      );
      await page.click('#fullscreen');
      await page.waitForFunction(() => document.fullscreenElement === null);
      await page.click('#lecture');
      const left = await seen(page);
      assert.ok(
        left.shown.includes('#about') && left.shown.includes('#stack'),
        'the page whole again',
      );
      assert.ok(
        !left.shown.includes('#fullscreen'),
        'and its Full screen button goes with the view',
      );
      assert.ok(
        !(await page.evaluate(() => location.hash)).includes('view='),
        'the address without the view',
      );
      await page.click('#lecture');
      assert.match(await page.evaluate(() => location.hash), /view=lecture/);
    }
    assert.deepEqual(problems, []);
    await page.close();
  }
  // Forty three-digit values at 1280 by 800: the values apart, and the code
  // in view beside them.
  const threeDigits = Array.from({ length: 40 }, (_, k) => String(100 + ((k * 379) % 900)));
  const wide = await openPage(
    ['--', ...threeDigits],
    'lecture-forty',
    desktop,
    '#view=lecture&step=30',
  );
  const layout = await wide.page.evaluate(() => {
    const values = [...document.querySelectorAll('#boxes .value')].map((value) =>
      value.getBoundingClientRect(),
    );
    const apart = values
      .slice(1)
      .map((r, k) => (Math.abs(r.top - values[k].top) < 1 ? r.left - values[k].right : Infinity));
    const code = [...document.querySelectorAll('.code')].map((list) =>
      list.getBoundingClientRect(),
    );
    return {
      apart: Math.min(...apart),
      digits: Math.max(
        ...[...document.querySelectorAll('#boxes .value')].map((v) => v.textContent.length),
      ),
      code: code.every(
        (r) =>
          r.top >= 0 &&
          r.bottom <= window.innerHeight &&
          r.left >= 0 &&
          r.right <= window.innerWidth,
      ),
    };
  });
  assert.equal(layout.digits, 3);
  assert.ok(layout.apart >= 12, `neighbouring values ${layout.apart} px apart`);
  assert.ok(layout.code, 'the code in view');
  assert.deepEqual(wide.problems, []);
  await wide.page.close();
  // Sixty-four four-digit values on a room's 1920 by 1080 screen: every box,
  // i, j, the sentence and the controls on it at once.
  const room = await openPage(
    ['--random', '64', '--seed', '3'],
    'lecture-room',
    { width: 1920, height: 1080 },
    '#view=lecture&step=1',
  );
  const onScreen = await room.page.evaluate(() =>
    ['#boxes', '#boxes .box.i', '#boxes .box.j', '#says', '#controls'].filter((selector) => {
      const r = document.querySelector(selector).getBoundingClientRect();
      return r.top >= 0 && r.bottom <= window.innerHeight;
    }),
  );
  assert.deepEqual(onScreen, ['#boxes', '#boxes .box.i', '#boxes .box.j', '#says', '#controls']);
  assert.deepEqual(room.problems, []);
  await room.page.close();
});

test('plays 10,000 values one call a step, as the JSON trace says', async () => {
  const args = ['--random', '10000', '--seed', '1'];
  const trace = traceOf(args);
  const steps = expectedSteps(trace);
  const { page, problems } = await openPage(args, 'large', desktop);
  assert.ok(
    await page.$eval('#bars', (canvas) => !canvas.hidden),
    'large inputs are drawn on a canvas',
  );
  const legend = await page.$$eval('#legend li:not([hidden])', (items) =>
    items.map((item) => item.textContent),
  );
  assert.ok(
    !legend.includes('i') && !legend.includes('left zone'),
    `the legend lists only what is drawn: ${legend}`,
  );
  for (let p = 0; p < 3; p++) await page.keyboard.press('ArrowRight');
  assert.deepEqual((await shown(page)).array, steps[2].array, 'the array after three calls');
  assert.equal(
    await page.$$eval('#code li.lit', (lines) => lines.length),
    0,
    'no line of the scan is lit by call',
  );
  const middle = Math.floor(trace.calls.length / 2);
  await setSlider(page, '#call', middle);
  const now = await shown(page);
  assert.equal(now.position, middle);
  assert.deepEqual(now.array, steps[middle].array, 'the array after the jump');
  assert.equal(now.comparisons, steps[middle].comparisons, 'the counts after the jump');
  // How long a step takes to draw, for the record; a test does not time.
  const milliseconds = await page.evaluate(() => {
    const start = performance.now();
    for (let k = 0; k < 20; k++) document.getElementById('forward').click();
    return (performance.now() - start) / 20;
  });
  console.log(`# 10,000 values: ${milliseconds.toFixed(2)} ms a step`);
  assert.equal((await shown(page)).position, middle + 20, 'twenty steps forward');
  await page.screenshot({ path: path.join(outputDir, 'trace-large.png') });
  await setSlider(page, '#call', trace.calls.length - 5);
  await playToEnd(page);
  const end = await shown(page);
  assert.deepEqual(end.array, trace.sorted, 'playing to the end shows the sorted array');
  assert.equal(end.comparisons, trace.summary.comparisons, "the counts end at the summary's");
  assert.equal(end.exchanges, trace.summary.exchanges);
  assert.deepEqual(problems, []);
  await page.close();
});

test('axe-core finds no violation at the start, the middle and the end, at both sizes', async () => {
  const found = [];
  for (const args of [
    ['3', '7', '1', '9', '4'],
    ['--random', '40'],
    ['--random', '64'],
    ['--random', '10000'],
  ]) {
    for (const [name, viewport] of [
      ['desktop', desktop],
      ['phone', phone],
    ]) {
      const { page, problems } = await openPage(args, `axe-${name}`, viewport);
      // Without motion, each step is whole at once.
      await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
      const events = await page.evaluate(() => window.tracePage.events());
      for (const [where, position] of [
        ['start', 0],
        ['middle', Math.floor(events / 2)],
        ['end', events],
      ]) {
        await setSlider(page, '#step', position);
        const violations = await axeViolations(page);
        found.push(...violations);
        assert.deepEqual(violations, [], `${args.join(' ')} at ${name} size, ${where}`);
      }
      assert.deepEqual(problems, []);
      await page.close();
    }
  }
  console.log(`# axe-core: ${found.length} violations on 4 pages at 3 places and 2 sizes`);
});

test('under prefers-reduced-motion nothing animates', async () => {
  const { page, problems } = await openPage(['3', '7', '1', '9', '4'], 'reduced', desktop);
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  for (let p = 0; p < 7; p++) await page.keyboard.press('ArrowRight');
  assert.equal((await shown(page)).exchanges, 1, 'the first exchange has been made');
  assert.equal(await page.evaluate(() => document.getAnimations().length), 0);
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'no-preference' }]);
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowRight');
  assert.ok(
    (await page.evaluate(() => document.getAnimations().length)) > 0,
    'without it the exchange slides',
  );
  assert.deepEqual(problems, []);
  await page.close();
});

async function typeValues(page, text) {
  await page.$eval('#values', (box) => {
    box.value = '';
  });
  await page.type('#values', text);
  await page.keyboard.press('Enter');
}

async function expectSteps(page, steps, where) {
  await page.keyboard.press('Home');
  for (let p = 0; p < steps.length; p++) {
    await page.keyboard.press('ArrowRight');
    expectBoxes(await shown(page), steps[p], `${where}, step ${p}`);
  }
}

function messageOf(args) {
  const run = spawnSync(program, args, { encoding: 'utf8' });
  assert.equal(run.status, 2, args.join(' '));
  return run.stderr.replace(/^quicksort-trace: /, '').trimEnd();
}

test('the playground traces typed values with the library itself', async (t) => {
  const { page, problems } = await openPage(['3', '7', '1', '9', '4'], 'playground', desktop);
  if (!(await expectModule(page))) {
    t.skip('the page was made without its WebAssembly module');
    return;
  }
  const typed = [5, -3, 2147483647, -2147483648, 0, 8, 5];
  await typeValues(page, '5, -3 2147483647,-2147483648  0 8 5');
  const state = await playgroundState(page);
  assert.equal(state.error, '');
  assert.equal(state.hash, `#values=${typed.join(',')}`, 'the address shares the input');
  await page.evaluate(() => document.activeElement.blur());
  await expectSteps(page, expectedSteps(traceOf(typed.map(String))), 'typed values');
  await page.keyboard.press('Home');
  await playToEnd(page);
  assert.deepEqual(
    (await shown(page)).values,
    typed.slice().sort((a, b) => a - b),
  );

  const good = await shown(page);
  const goodAbout = (await playgroundState(page)).about;
  const sortedThousand = Array.from({ length: 1000 }, (_, k) => k).join(' ');
  for (const [text, message] of [
    ['3 abc 4', "not an integer: 'abc'"],
    ['1.5', "not an integer: '1.5'"],
    ['2147483648', "outside int (-2147483648 to 2147483647): '2147483648'"],
    ['3,,1', 'a comma with no value before it'],
    [' ', 'no values to sort'],
    [
      new Array(1001).fill(1).join(','),
      'more than 1000 values: the page traces that many at most; try fewer',
    ],
    [
      sortedThousand,
      'the step trace of these 1000 values takes more than 200000 steps; try fewer values',
    ],
  ]) {
    if (text.length > 100) {
      await page.$eval(
        '#values',
        (box, value) => {
          box.value = value;
        },
        text,
      );
      await page.$eval('#try', (form) => form.requestSubmit());
    } else {
      await typeValues(page, text);
    }
    const now = await playgroundState(page);
    assert.equal(now.error, message, text.slice(0, 40));
    assert.equal(now.about, goodAbout, 'the last good trace stays');
    assert.deepEqual((await shown(page)).values, good.values, 'and so does its step');
  }

  await page.select('#preset', 'equal');
  assert.equal(await page.$eval('#values', (box) => box.value), new Array(20).fill(5).join(' '));
  assert.equal((await playgroundState(page)).error, '');
  await page.evaluate(() => document.activeElement.blur());
  await expectSteps(
    page,
    expectedSteps(traceOf(new Array(20).fill('5'))).slice(0, 12),
    'all equal',
  );
  if (process.env.TRACE_DOCS_DIR) {
    await typeValues(page, '4, 4, 1, 4, 2, 4, 9, -3, 4');
    await page.evaluate(() => document.activeElement.blur());
    for (let p = 0; p < 7; p++) await page.keyboard.press('ArrowRight');
    await settle();
    await page.screenshot({ path: path.join(process.env.TRACE_DOCS_DIR, 'playground.png') });
  }
  assert.deepEqual(problems, []);
  await page.close();
});

async function setField(page, selector, value) {
  await page.$eval(
    selector,
    (box, to) => {
      box.value = to;
      box.dispatchEvent(new Event('change'));
    },
    value,
  );
}

// The draws of many seeds are tested without a browser (tests/page); here,
// the preset's fields drawing one and refusing what --seed refuses.
test('the random preset draws what --random N --seed S draws, and refuses what --seed refuses', async (t) => {
  const { page, problems } = await openPage(['1', '2'], 'seeds', desktop);
  if (!(await expectModule(page))) {
    t.skip('the page was made without its WebAssembly module');
    return;
  }
  await page.select('#preset', 'random');
  for (const [count, seed] of [
    ['20', '1'],
    ['300', '4294967295'],
  ]) {
    await setField(page, '#count', count);
    await setField(page, '#seed', seed);
    const values = (await page.$eval('#values', (box) => box.value)).split(' ').map(Number);
    assert.deepEqual(
      values,
      traceOf(['--random', count, '--seed', seed]).input,
      `N ${count}, seed ${seed}`,
    );
    assert.equal((await playgroundState(page)).error, '');
  }
  const before = await page.$eval('#values', (box) => box.value);
  for (const seed of ['-5', '99999999999', 'ten']) {
    await setField(page, '#seed', seed);
    assert.equal(
      (await playgroundState(page)).error,
      messageOf(['--random', '5', '--seed', seed]),
      seed,
    );
    assert.equal(
      await page.$eval('#values', (box) => box.value),
      before,
      'a refused seed draws nothing',
    );
  }
  await setField(page, '#seed', '3');
  await setField(page, '#count', '1001');
  assert.equal((await playgroundState(page)).error, 'N takes a number from 1 to 1000, not 1001');
  assert.deepEqual(problems, []);
  await page.close();
});

test('a link with values in its address opens on them, and a changed address is followed', async (t) => {
  const file = path.join(scratch, 'shared.html');
  execFileSync(program, ['--html', file, '1', '2']);
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(message.text());
  });
  await page.goto(`file://${file}#values=4,4,1,4,2,4`, { waitUntil: 'load' });
  if (!(await expectModule(page))) {
    t.skip('the page was made without its WebAssembly module');
    return;
  }
  await page.waitForFunction(() => document.getElementById('values').value !== '');
  assert.equal(await page.$eval('#values', (box) => box.value), '4,4,1,4,2,4');
  await expectSteps(
    page,
    expectedSteps(traceOf(['4', '4', '1', '4', '2', '4'])),
    'the linked values',
  );
  await page.evaluate(() => {
    location.hash = '#values=3,%201,2';
  });
  await page.waitForFunction(() => document.getElementById('values').value === '3, 1,2');
  await expectSteps(page, expectedSteps(traceOf(['3', '1', '2'])), 'the edited address');
  await typeValues(page, '9 8 7');
  assert.equal((await playgroundState(page)).hash, '#values=9,8,7');
  // Back to the edited address, at the step it says: the last one shown.
  const edited = expectedSteps(traceOf(['3', '1', '2']));
  await page.goBack();
  await page.waitForFunction(
    (step) => location.hash === `#values=3,%201,2&step=${step}`,
    {},
    edited.length,
  );
  await page.waitForFunction(
    (sorted) => window.tracePage.array().join(' ') === sorted,
    {},
    edited.at(-1).array.join(' '),
  );
  assert.equal(await page.evaluate(() => window.tracePage.position()), edited.length - 1);
  assert.deepEqual(problems, []);
  await page.close();
});

test('the screenshot of docs/learning.md', { skip: !process.env.TRACE_DOCS_DIR }, async () => {
  const args = ['--random', '16', '--seed', '4'];
  const { page, problems } = await openPage(args, 'docs', { width: 1100, height: 880 });
  for (let p = 0; p < 12; p++) await page.keyboard.press('ArrowRight');
  await settle();
  await page.screenshot({ path: path.join(process.env.TRACE_DOCS_DIR, 'trace.png') });
  assert.deepEqual(problems, []);
  await page.close();
});

test("the page's Content-Security-Policy runs its own script and module and nothing else", async (t) => {
  const { page, problems } = await openPage(['3', '7', '1', '9', '4'], 'csp', desktop);
  const policy = await page.$eval(
    'meta[http-equiv="Content-Security-Policy"]',
    (meta) => meta.content,
  );
  assert.match(
    policy,
    /^default-src 'none'; script-src 'sha256-[A-Za-z0-9+/]{43}=' 'wasm-unsafe-eval'; style-src 'sha256-[A-Za-z0-9+/]{43}=';/,
  );
  const refused = [];
  page.on('console', (message) => {
    if (/Content Security Policy/.test(message.text())) refused.push(message.text());
  });
  const ran = await page.evaluate(async () => {
    const script = document.createElement('script');
    script.textContent = 'window.injected = true;';
    document.body.appendChild(script);
    const style = document.createElement('style');
    style.textContent = 'body { color: rgb(255, 0, 0); }';
    document.head.appendChild(style);
    await new Promise((resolve) => {
      setTimeout(resolve, 100);
    });
    return {
      script: window.injected === true,
      style: getComputedStyle(document.body).color === 'rgb(255, 0, 0)',
    };
  });
  assert.deepEqual(
    ran,
    { script: false, style: false },
    'an injected script and style are refused',
  );
  assert.ok(refused.length >= 2, `the browser says why: ${refused.join(' | ')}`);
  if (await expectModule(page))
    assert.equal(
      await page.$eval('body', (body) => body.dataset.playground),
      'ready',
      'the module compiles',
    );
  else t.diagnostic('the page was made without its WebAssembly module');
  assert.deepEqual(
    problems.filter((problem) => !/Content Security Policy/.test(problem)),
    [],
  );
  await page.close();
});

test("the README's page, as committed, opens from disk and traces typed values with its module", async () => {
  const file = path.resolve(
    path.dirname(new URL(import.meta.url).pathname),
    '../../docs/quicksort-trace.html',
  );
  const page = await browser.newPage();
  await page.setViewport(desktop);
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('request', (request) => {
    if (!/^(file|data|blob):/.test(request.url())) problems.push(request.url());
  });
  await page.goto(`file://${file}#values=9,8,7`, { waitUntil: 'load' });
  await page.waitForSelector('body[data-playground="ready"]');
  await page.waitForFunction(() => window.tracePage.array().join(' ') === '9 8 7');
  await page.$eval('#values', (box) => {
    box.value = '';
  });
  await page.type('#values', '5 3 8 1');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.tracePage.array().join(' ') === '5 3 8 1');
  assert.deepEqual(problems, []);
  await page.close();
});

test('a newcomer reads what the page shows first, and each ? opens the glossary at its word', async () => {
  const { page, problems } = await openPage(['3', '7', '1', '9', '4'], 'glossary', phone);
  const order = await page.$$eval('header > *', (items) =>
    items.map((item) => item.id || item.tagName.toLowerCase()),
  );
  assert.deepEqual(
    order,
    ['h1', 'intro', 'glossary', 'about'],
    'the first line, the glossary, then the counts',
  );
  const terms = await page.$$eval('button.term', (buttons) =>
    buttons.map((button) => button.dataset.term),
  );
  assert.ok(terms.length >= 4, `${terms.length} words link to the glossary`);
  for (const term of terms) {
    await page.$eval('#glossary', (details) => {
      details.open = false;
    });
    await page.click(`button.term[data-term="${term}"]`);
    assert.deepEqual(
      await page.evaluate(() => [
        document.getElementById('glossary').open,
        document.activeElement.id,
      ]),
      [true, term],
    );
  }
  assert.deepEqual(await axeViolations(page), [], 'the glossary open');
  assert.deepEqual(problems, []);
  await page.close();
});
