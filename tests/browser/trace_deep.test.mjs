// Pages of the deepest traces quicksort-trace makes, in headless Chromium:
// they load, step and play within a bound on memory. The harness says how
// it is run. Making a page of 100,000 ascending values takes the program
// seconds (its sort is quadratic there), and minutes in the sanitizer
// build, whose test preset leaves this file out (label deep): the page is
// the same whatever build made it.

import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { browser, desktop, program, scratch, setSlider } from './harness.mjs';

// The deepest traces there are: ascending values up to the program's
// limit, and descending and equal ones, each a path n - 1 calls deep. The
// page keeps one parent a call, not the path of each, so it loads, steps
// and plays in memory that grows with the trace.
test('traces n - 1 calls deep, up to 100,000 values, load, step and play within a memory bound', async () => {
  const shapes = [
    ['ascending', 40000, (k) => k + 1],
    ['ascending', 100000, (k) => k + 1],
    ['descending', 40000, (k) => 40000 - k],
    ['equal', 40000, () => 7],
  ];
  for (const [shape, n, value] of shapes) {
    const file = path.join(scratch, `${shape}-${n}.html`);
    execFileSync(program, ['--html', file], {
      input: Array.from({ length: n }, (_, k) => value(k)).join('\n'),
    });
    const page = await browser.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(String(error)));
    page.on('error', (error) => problems.push(`crashed: ${error}`));
    await page.setViewport(desktop);
    const started = Date.now();
    await page.goto(`file://${file}`, { waitUntil: 'load' });
    const loaded = Date.now() - started;
    const calls = (await page.evaluate(() => window.tracePage.events())) - 1;
    await page.evaluate(() => document.activeElement?.blur());
    await setSlider(page, '#call', calls - 10);
    for (let p = 0; p < 5; p++) await page.keyboard.press('ArrowRight');
    const { position, tree } = await page.evaluate(() => ({
      position: window.tracePage.position(),
      tree: document.querySelectorAll('#tree li').length,
    }));
    const where = `${n} ${shape}`;
    assert.equal(position, calls - 10 + 5, `${where}: five steps on from call ${calls - 10}`);
    assert.ok(tree <= 12, `${where}: the tree lists ${tree} ranges`);
    await page.keyboard.press('End');
    assert.equal(
      await page.evaluate(() => document.body.dataset.sorted),
      'true',
      `${where}: the end is sorted`,
    );
    const { JSHeapUsedSize: heap, Nodes: nodes } = await page.metrics();
    console.log(
      `# ${where}: ${calls} calls, loaded in ${loaded} ms, ${(heap / 2 ** 20).toFixed(0)} MB of heap, ${nodes} DOM nodes`,
    );
    // Some 400 bytes a call: its JSON, its event and its counts.
    assert.ok(heap < calls * 600 + 30 * 2 ** 20, `${where}: ${heap} bytes of heap`);
    assert.ok(nodes < 5000, `${where}: ${nodes} DOM nodes`);
    assert.deepEqual(problems, []);
    await page.close();
  }
});
