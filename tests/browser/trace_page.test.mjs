// Opens pages made by quicksort-trace --html in headless Chromium, from
// disk, and checks that what they show at chosen steps is what the JSON
// trace of the same input says.
//
// usage: node trace_page.test.mjs QUICKSORT_TRACE OUTPUT_DIR
// Chromium comes from $CHROMIUM or PATH. With $TRACE_DOCS_DIR set, the
// README's screenshots (trace.png, playground.png) are written there too.
// Exits 77, saying why, when no browser or no puppeteer-core is installed.

import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

const [program, outputDir] = process.argv.slice(2);
if (!program || !outputDir) {
  console.error('usage: node trace_page.test.mjs QUICKSORT_TRACE OUTPUT_DIR');
  process.exit(2);
}

// Where the browser is required (QUICKSORT_REQUIRE_BROWSER set, as CI sets
// it) a missing one fails the test instead.
function skip(reason) {
  if (process.env.QUICKSORT_REQUIRE_BROWSER) {
    console.error(`cannot run: ${reason}`);
    process.exit(1);
  }
  console.log(`skipped: ${reason}`);
  process.exit(77);
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (existsSync(candidate)) return candidate;
    }
  }
  return null;
}

const chromium = findChromium();
if (!chromium) skip('no chromium on PATH or in $CHROMIUM (Debian package chromium)');
let puppeteer;
try {
  puppeteer = (await import('puppeteer-core')).default;
} catch {
  skip('puppeteer-core is not installed (npm ci in tests/browser)');
}

mkdirSync(outputDir, { recursive: true });
const scratch = mkdtempSync(path.join(tmpdir(), 'quicksort-trace-page-'));
let browser;

before(async () => {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  // Chromium will not start as root with its sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: chromium, headless: true, args,
    userDataDir: path.join(scratch, 'profile') });
});

after(async () => {
  await browser?.close();
  rmSync(scratch, { recursive: true, force: true });
});

function traceOf(args) {
  return JSON.parse(execFileSync(program, ['--json', ...args], { encoding: 'utf8', maxBuffer: 1 << 28 }));
}

// A page for args, opened from disk, with every console error, page error
// and failed request collected in problems.
async function openPage(args, name, viewport) {
  const file = path.join(scratch, `${name}.html`);
  execFileSync(program, ['--html', file, ...args]);
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const problems = [];
  page.on('console', (message) => { if (message.type() === 'error') problems.push(message.text()); });
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('requestfailed', (request) => problems.push(`failed request ${request.url()}`));
  page.on('request', (request) => {
    if (!request.url().startsWith('file:') && !request.url().startsWith('data:')) {
      problems.push(`request off the disk: ${request.url()}`);
    }
  });
  await page.goto(`file://${file}`, { waitUntil: 'load' });
  return { page, problems };
}

// The frames the page should show, replayed from the JSON alone: for each
// event, the array after it, i, j and where the pivot stands.
function expectedFrames(trace) {
  const array = trace.input.slice();
  const frames = [];
  const swap = (a, b) => { const t = array[a]; array[a] = array[b]; array[b] = t; };
  trace.calls.forEach((call, c) => {
    if (trace.detail === 'calls') {
      for (const [a, b] of call.exchanges) swap(a, b);
      frames.push({ call: c, array: array.slice(), pivot: call.index });
      return;
    }
    frames.push({ call: c, array: array.slice(), i: call.low, j: call.high, pivot: call.high });
    for (const [kind, i, j] of call.steps) {
      if (kind === 'exchange') swap(i, j);
      if (kind === 'pivot') swap(i, call.high);
      frames.push({ call: c, array: array.slice(), i, j, pivot: kind === 'pivot' ? call.index : call.high });
    }
  });
  return frames;
}

async function shown(page) {
  return page.evaluate(() => {
    const marked = (name) => [...document.querySelectorAll(`#boxes .box.${name}`)].map((box) => Number(box.dataset.index));
    return {
      position: Number(document.body.dataset.position),
      values: [...document.querySelectorAll('#boxes .box .value')].map((value) => Number(value.textContent)),
      array: window.tracePage.array(),
      i: marked('i'),
      j: marked('j'),
      pivot: marked('pivot'),
      sorted: document.body.dataset.sorted === 'true',
      pairs: [...document.querySelectorAll('#pairs li[data-pair]')].map((item) => item.dataset.pair),
    };
  });
}

function expectBoxes(now, frame, where) {
  assert.deepEqual(now.values, frame.array, `values at ${where}`);
  assert.deepEqual(now.i, [frame.i], `i at ${where}`);
  assert.deepEqual(now.j, [frame.j], `j at ${where}`);
  assert.deepEqual(now.pivot, [frame.pivot], `pivot at ${where}`);
}

async function jumpToCall(page, call) {
  await page.$eval('#call', (slider, value) => {
    slider.value = String(value);
    slider.dispatchEvent(new Event('input'));
  }, call);
}

// Lets an exchange's animation finish, so that a screenshot shows the frame.
function settle() {
  return new Promise((resolve) => { setTimeout(resolve, 400); });
}

async function playToEnd(page) {
  await page.$eval('#speed', (slider) => { slider.value = slider.max; });
  await page.focus('#play');
  await page.keyboard.press('Space');
  await page.waitForSelector('body[data-sorted="true"]', { timeout: 30000 });
}

const desktop = { width: 1200, height: 900 };
const phone = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };

test('steps through 3 7 1 9 4 as the JSON trace says', async () => {
  const args = ['3', '7', '1', '9', '4'];
  const frames = expectedFrames(traceOf(args));
  const { page, problems } = await openPage(args, 'example', desktop);
  const firstCall = traceOf(args).calls[0];
  for (let p = 0; p < frames.length; p++) {
    await page.keyboard.press('ArrowRight');
    const now = await shown(page);
    assert.equal(now.position, p);
    expectBoxes(now, frames[p], `step ${p}`);
    if (frames[p].call === 0) {
      const pairs = firstCall.closedForm.leftMisplaced.map((left, k) => `${left},${firstCall.closedForm.rightMisplaced[k]}`);
      assert.deepEqual(now.pairs, pairs, 'the closed form lists the first call\'s pairs');
      assert.deepEqual(pairs, firstCall.exchanges.slice(0, -1).map((pair) => pair.join(',')),
        'and they are its exchanges');
    }
    if (p === 4) await settle().then(() => page.screenshot({ path: path.join(outputDir, 'trace-desktop.png') }));
  }
  assert.ok((await shown(page)).sorted, 'the last step shows the sorted array');
  for (let p = frames.length - 2; p >= frames.length - 6; p--) {
    await page.keyboard.press('ArrowLeft');
    expectBoxes(await shown(page), frames[p], `step ${p}, stepping back`);
  }
  await jumpToCall(page, 2);
  const jumped = await shown(page);
  assert.equal(frames[jumped.position].call, 2);
  assert.equal(frames[jumped.position - 1].call, 1, 'the jump lands on the call\'s first step');
  expectBoxes(jumped, frames[jumped.position], 'the jump to call 2');
  await page.keyboard.press('Home');
  assert.equal((await shown(page)).position, -1);
  await playToEnd(page);
  assert.deepEqual((await shown(page)).values, [1, 3, 4, 7, 9]);
  assert.deepEqual(problems, []);
  await page.close();
});

test('fits a phone, with 4 4 1 4 2 4 and every value equal to the pivot going right', async () => {
  const args = ['4', '4', '1', '4', '2', '4'];
  const frames = expectedFrames(traceOf(args));
  const { page, problems } = await openPage(args, 'phone', phone);
  const endOfFirstCall = frames.findLastIndex((frame) => frame.call === 0);
  for (let p = 0; p <= endOfFirstCall; p++) await page.keyboard.press('ArrowRight');
  expectBoxes(await shown(page), frames[endOfFirstCall], `step ${endOfFirstCall}`);
  assert.deepEqual((await shown(page)).values, [2, 1, 4, 4, 4, 4], 'the first call ends with the 4s on the right');
  const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
  assert.ok(overflow <= 0, `the page is ${overflow} px wider than a phone`);
  await settle();
  await page.screenshot({ path: path.join(outputDir, 'trace-phone.png'), fullPage: true });
  assert.deepEqual(problems, []);
  await page.close();
});

test('plays 10,000 values one call a frame, as the JSON trace says', async () => {
  const args = ['--random', '10000', '--seed', '1'];
  const trace = traceOf(args);
  const frames = expectedFrames(trace);
  const { page, problems } = await openPage(args, 'large', desktop);
  assert.ok(await page.$eval('#bars', (canvas) => !canvas.hidden), 'large inputs are drawn on a canvas');
  for (let p = 0; p < 3; p++) await page.keyboard.press('ArrowRight');
  assert.deepEqual((await shown(page)).array, frames[2].array, 'the array after three calls');
  const middle = Math.floor(trace.calls.length / 2);
  await jumpToCall(page, middle);
  const now = await shown(page);
  assert.equal(now.position, middle);
  assert.deepEqual(now.array, frames[middle].array, 'the array after the jump');
  // How long a frame takes to draw, for the record; a test does not time.
  const milliseconds = await page.evaluate(() => {
    const start = performance.now();
    for (let k = 0; k < 20; k++) document.getElementById('forward').click();
    return (performance.now() - start) / 20;
  });
  console.log(`# 10,000 values: ${milliseconds.toFixed(2)} ms a frame`);
  assert.equal((await shown(page)).position, middle + 20, 'twenty frames forward');
  await page.screenshot({ path: path.join(outputDir, 'trace-large.png') });
  await jumpToCall(page, trace.calls.length - 5);
  await playToEnd(page);
  const end = await shown(page);
  assert.deepEqual(end.array, trace.sorted, 'playing to the end shows the sorted array');
  assert.deepEqual(problems, []);
  await page.close();
});

async function typeValues(page, text) {
  await page.$eval('#values', (box) => { box.value = ''; });
  await page.type('#values', text);
  await page.keyboard.press('Enter');
}

async function playgroundState(page) {
  return page.evaluate(() => ({
    error: document.getElementById('input-error').textContent,
    about: document.getElementById('about').textContent,
    hash: location.hash,
    noModule: !document.getElementById('no-module').hidden,
  }));
}

// Whether the page's module has loaded; a page without one says so in its
// one line, which fails the test where the browser tests are required.
async function expectModule(page) {
  await page.waitForSelector('body[data-playground]');
  const ready = await page.$eval('body', (body) => body.dataset.playground === 'ready');
  const { noModule } = await playgroundState(page);
  assert.equal(noModule, !ready, 'the page says whether it takes typed values');
  if (!ready && !process.env.QUICKSORT_REQUIRE_BROWSER) return false;
  assert.ok(ready, 'the page carries its WebAssembly module');
  return true;
}

async function expectSteps(page, frames, where) {
  await page.keyboard.press('Home');
  for (let p = 0; p < frames.length; p++) {
    await page.keyboard.press('ArrowRight');
    expectBoxes(await shown(page), frames[p], `${where}, step ${p}`);
  }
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
  await page.focus('#forward');
  await expectSteps(page, expectedFrames(traceOf(typed.map(String))), 'typed values');
  await page.keyboard.press('Home');
  await playToEnd(page);
  assert.deepEqual((await shown(page)).values, typed.slice().sort((a, b) => a - b));

  const good = await shown(page);
  const goodAbout = (await playgroundState(page)).about;
  const sortedThousand = Array.from({ length: 1000 }, (_, k) => k).join(' ');
  for (const [text, message] of [
    ['3 abc 4', 'not an integer: \'abc\''],
    ['1.5', 'not an integer: \'1.5\''],
    ['0x10', 'not an integer: \'0x10\''],
    ['2147483648', 'outside int (-2147483648 to 2147483647): \'2147483648\''],
    [' , ', 'no values to sort'],
    [new Array(1001).fill(1).join(','), 'more than 1000 values: the page traces that many at most; try fewer'],
    [sortedThousand, 'the step trace of these 1000 values takes more than 200000 steps; try fewer values'],
  ]) {
    if (text.length > 100) {
      await page.$eval('#values', (box, value) => { box.value = value; }, text);
      await page.$eval('#try', (form) => form.requestSubmit());
    } else {
      await typeValues(page, text);
    }
    const now = await playgroundState(page);
    assert.equal(now.error, message, text.slice(0, 40));
    assert.equal(now.about, goodAbout, 'the last good trace stays');
    assert.deepEqual((await shown(page)).values, good.values, 'and so does its frame');
  }

  await page.select('#preset', 'equal');
  assert.equal(await page.$eval('#values', (box) => box.value), new Array(20).fill(5).join(' '));
  assert.equal((await playgroundState(page)).error, '');
  await page.focus('#forward');
  await expectSteps(page, expectedFrames(traceOf(new Array(20).fill('5'))).slice(0, 12), 'all equal');
  await page.$eval('#seed', (box) => { box.value = '7'; });
  await page.select('#preset', 'random');
  const random = (await page.$eval('#values', (box) => box.value)).split(' ');
  assert.equal(random.length, 20);
  await page.focus('#forward');
  await expectSteps(page, expectedFrames(traceOf(random)).slice(0, 12), 'random preset');
  if (process.env.TRACE_DOCS_DIR) {
    await typeValues(page, '4, 4, 1, 4, 2, 4, 9, -3, 4');
    await page.focus('#forward');
    for (let p = 0; p < 7; p++) await page.keyboard.press('ArrowRight');
    await settle();
    await page.screenshot({ path: path.join(process.env.TRACE_DOCS_DIR, 'playground.png') });
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test('a link with values in its address opens on them', async (t) => {
  const file = path.join(scratch, 'shared.html');
  execFileSync(program, ['--html', file, '1', '2']);
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('console', (message) => { if (message.type() === 'error') problems.push(message.text()); });
  await page.goto(`file://${file}#values=4,4,1,4,2,4`, { waitUntil: 'load' });
  if (!(await expectModule(page))) {
    t.skip('the page was made without its WebAssembly module');
    return;
  }
  await page.waitForFunction(() => document.getElementById('values').value !== '');
  assert.equal(await page.$eval('#values', (box) => box.value), '4 4 1 4 2 4');
  await page.focus('#forward');
  await expectSteps(page, expectedFrames(traceOf(['4', '4', '1', '4', '2', '4'])), 'the linked values');
  assert.deepEqual(problems, []);
  await page.close();
});

test('the README\'s screenshot', { skip: !process.env.TRACE_DOCS_DIR }, async () => {
  const args = ['--random', '16', '--seed', '4'];
  const { page, problems } = await openPage(args, 'docs', { width: 1100, height: 880 });
  for (let p = 0; p < 12; p++) await page.keyboard.press('ArrowRight');
  await settle();
  await page.screenshot({ path: path.join(process.env.TRACE_DOCS_DIR, 'trace.png') });
  assert.deepEqual(problems, []);
  await page.close();
});
