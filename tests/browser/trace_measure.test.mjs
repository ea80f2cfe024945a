// Measure in headless Chromium: the table and the plot build up a row at a
// time while the page still answers the keyboard, a point's figures are the
// program's --measure --json figures, a run can be cancelled, the learner's
// values are a point and are judged for how slow they are, and axe finds
// nothing at either size. The harness says how it is run.

import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  axeViolations,
  desktop,
  expectModule,
  openPage,
  outputDir,
  phone,
  program,
} from './harness.mjs';

async function openMeasure(viewport, name) {
  const opened = await openPage(['3', '7', '1', '9', '4'], name, viewport, '#mode=measure');
  if (!(await expectModule(opened.page))) return null;
  return opened;
}

const finished = (page) =>
  page.waitForFunction(() => !document.getElementById('measure-start').disabled, {
    timeout: 120000,
  });

const tableRows = (page) =>
  page.$$eval('#measure-rows tr', (rows) =>
    rows.map((row) => [...row.cells].map((cell) => cell.textContent)),
  );

test("the rows build up one at a time while the page answers keys between them, and are the program's", async (t) => {
  const opened = await openMeasure(desktop, 'measure');
  if (!opened) return t.skip('the page has no WebAssembly module');
  const { page, problems } = opened;
  await page.click('#measure-form input[value="ascending"]');
  await page.click('#measure-form input[value="nearly"]');
  await page.select('#measure-largest', '16384');
  // What the page did, in order: each batch of rows added to the table (an
  // observer sees a task's changes at its end) and each key it handled. At
  // the fourth row the page stops in the debugger, which pauses virtual time
  // before it goes on: the page's timers, and so its next row, then wait
  // however fast the machine is, while the keys are typed.
  const session = await page.target().createCDPSession();
  await session.send('Debugger.enable');
  const held = new Promise((resolve) => {
    session.once('Debugger.paused', async () => {
      await session.send('Emulation.setVirtualTimePolicy', { policy: 'pause' });
      await session.send('Debugger.resume');
      resolve();
    });
  });
  await page.evaluate(() => {
    window.measured = [];
    const rows = document.getElementById('measure-rows');
    const observer = new MutationObserver((changes) => {
      const added = changes.reduce((sum, change) => sum + change.addedNodes.length, 0);
      if (added > 0) window.measured.push(added);
      if (rows.rows.length >= 4 && !window.stopped) {
        window.stopped = true;
        debugger;
      }
    });
    observer.observe(rows, { childList: true });
    document
      .getElementById('slow-values')
      .addEventListener('keydown', () => window.measured.push('key'));
  });
  await page.click('#measure-start');
  await held;
  await session.send('Debugger.disable');
  await page.focus('#slow-values');
  await page.keyboard.type('9 8 7 6 5');
  await session.send('Emulation.setVirtualTimePolicy', { policy: 'advance' });
  await finished(page);
  const rows = await tableRows(page);
  const measured = await page.evaluate(() => window.measured);
  // A timer already due when time stopped may still bring its row.
  const keys = measured.indexOf('key');
  assert.ok(keys >= 4 && keys < rows.length, `the keys came after row ${keys}`);
  assert.deepEqual(
    measured,
    [...Array(keys).fill(1), ...Array(9).fill('key'), ...Array(rows.length - keys).fill(1)],
    'one row a task, and the keys answered between two rows',
  );
  // The stage's values first, then each shape.
  assert.deepEqual(rows[0].slice(0, 4), ['values', '5', '3', '14']);
  assert.equal(rows.length, 1 + 2 * 11);
  const native = JSON.parse(
    execFileSync(program, ['--measure', 'random,few', '--sizes', '16..16384', '--json'], {
      encoding: 'utf8',
    }),
  ).rows;
  const shown = rows.slice(1);
  for (const cells of shown) {
    const row = native.find((r) => r.shape === cells[0] && r.n === Number(cells[1]));
    assert.ok(row, cells.join(' '));
    assert.deepEqual(
      cells.slice(2, 6).map(Number),
      [row.calls, row.comparisons, row.exchanges, row.depth],
      cells.join(' '),
    );
    assert.equal(cells[8], row.ratio === null ? '-' : row.ratio.toFixed(2));
  }
  // A point's figures, on focus, are its row's.
  const points = await page.$$('#measure-plot circle');
  assert.equal(points.length, rows.length);
  await points[5].evaluate((point) => point.focus());
  const figures = await page.$eval('#measure-point', (line) => line.textContent);
  const [, shape, n, comparisons] = figures.match(/^(\w+), n (\d+): (\d+) comparisons/);
  assert.equal(
    native.find((r) => r.shape === shape && r.n === Number(n)).comparisons,
    Number(comparisons),
  );
  assert.equal(
    await page.$eval('#measure-plot svg', (svg) => svg.querySelectorAll('script').length),
    0,
  );
  await page.screenshot({ path: path.join(outputDir, 'measure-desktop.png'), fullPage: true });
  assert.deepEqual(problems, []);
  await page.close();
});

test("a run is cancelled, and the learner's values are judged, by the keyboard alone", async (t) => {
  const opened = await openMeasure(phone, 'measure-phone');
  if (!opened) return t.skip('the page has no WebAssembly module');
  const { page, problems } = opened;
  await page.focus('#measure-start');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !document.getElementById('measure-cancel').disabled);
  await page.focus('#measure-cancel');
  await page.keyboard.press('Enter');
  const status = await page.$eval('#measure-status', (line) => line.textContent);
  assert.match(status, /^Cancelled after \d+ rows\.$/);
  const rows = (await tableRows(page)).length;
  await new Promise((resolve) => {
    setTimeout(resolve, 300);
  });
  assert.equal((await tableRows(page)).length, rows, 'nothing is measured after cancelling');
  await page.focus('#slow-values');
  await page.keyboard.type('1 2 3 4 5 6');
  await page.keyboard.press('Enter');
  assert.equal(
    await page.$eval('#slow-says', (line) => line.textContent),
    'Your 6 values took 25 comparisons: as many as 6 values can take. Sorted, reversed or equal values do it too: every call splits off only its pivot.',
  );
  await page.keyboard.press('Tab');
  await page.$eval('#slow-values', (box) => {
    box.value = '3 1 x';
  });
  await page.focus('#slow-values');
  await page.keyboard.press('Enter');
  assert.equal(await page.$eval('#slow-says', (line) => line.textContent), "not an integer: 'x'");
  // The table before the plot, and the plot's labels readable and apart.
  const plot = await page.evaluate(() => {
    const texts = [...document.querySelectorAll('#measure-plot svg text')]
      .filter((text) => text.textContent.trim() !== '')
      .map((text) => text.getBoundingClientRect());
    const overlapping = texts.flatMap((a, k) =>
      texts
        .slice(k + 1)
        .filter((b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
        .map(() => k),
    );
    const svg = document.querySelector('#measure-plot svg');
    const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
    const sizes = [...svg.querySelectorAll('text')].map(
      (text) => parseFloat(getComputedStyle(text).fontSize) * scale,
    );
    return {
      smallest: Math.min(...sizes),
      overlapping: overlapping.length,
      tableFirst:
        document.getElementById('measure-scroll').getBoundingClientRect().top <
        document.getElementById('measure-plot').getBoundingClientRect().top,
    };
  });
  assert.ok(plot.smallest >= 11, `the plot's smallest label is ${plot.smallest} px`);
  assert.deepEqual([plot.overlapping, plot.tableFirst], [0, true]);
  assert.deepEqual(await axeViolations(page), [], 'phone');
  const width = await page.evaluate(() => document.documentElement.scrollWidth);
  assert.ok(width <= phone.width, `the page is ${width} px wide on a phone`);
  await page.screenshot({ path: path.join(outputDir, 'measure-phone.png'), fullPage: true });
  assert.deepEqual(problems, []);
  await page.close();
});

test("the quadratic shapes stop at the page's budget, which the page names; axe finds nothing", async (t) => {
  const opened = await openMeasure(desktop, 'measure-axe');
  if (!opened) return t.skip('the page has no WebAssembly module');
  const { page } = opened;
  await page.select('#measure-largest', '65536');
  await page.click('#measure-start');
  await finished(page);
  const status = await page.$eval('#measure-status', (line) => line.textContent);
  assert.match(
    status,
    /ascending stops below 8,192: at 8,192 values it could take up to [\d,]+ comparisons, four times those at 4,096, more than the 20,000,000 the page counts in one row; quicksort-trace --measure ascending goes further\./,
  );
  const rows = await tableRows(page);
  assert.equal(rows.filter((cells) => cells[0] === 'random').at(-1)[1], '65536');
  assert.deepEqual(await axeViolations(page), [], 'desktop');
  // The program's plot is well-formed SVG to a browser's XML parser.
  const plot = execFileSync(
    program,
    ['--measure', 'random,ascending,values', '--sizes', '16..1024', '--svg', '-'],
    { input: '3 1 2', encoding: 'utf8' },
  );
  assert.equal(
    await page.evaluate(
      (svg) =>
        new DOMParser().parseFromString(svg, 'image/svg+xml').querySelector('parsererror')
          ?.textContent ?? null,
      plot,
    ),
    null,
  );
  await page.close();
});
