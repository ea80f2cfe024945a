// What the browser tests of quicksort-trace's page share: the program and
// the output folder from the command line, headless Chromium (from
// $CHROMIUM or PATH) started once for the file that imports this, pages
// made by the program and opened from disk, and axe-core. Chromium sees only
// the fonts of Debian's fonts-dejavu-core, so that a layout a test measures
// is the same whatever fonts the machine has.
//
// A test file is run as: node FILE.test.mjs QUICKSORT_TRACE OUTPUT_DIR
// Its modules come from the folder QUICKSORT_BROWSER_MODULES names (the
// build tree's, where configuring installed them), or else from this one.
// It exits 77, saying why, when no browser, no puppeteer-core or none of
// those fonts is installed, or fails instead where QUICKSORT_REQUIRE_BROWSER
// is set. QUICKSORT_BROWSER_FONTS names the fonts' folder where it is not
// Debian's.

import { execFileSync } from 'node:child_process';
import {
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  rmSync,
  symlinkSync,
  writeFileSync,
} from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { after, before } from 'node:test';
import assert from 'node:assert/strict';

export const [program, outputDir] = process.argv.slice(2);
if (!program || !outputDir) {
  console.error(`usage: node ${path.basename(process.argv[1])} QUICKSORT_TRACE OUTPUT_DIR`);
  process.exit(2);
}

// Where the browser is required (QUICKSORT_REQUIRE_BROWSER set, as CI sets
// it) a missing one fails the test instead.
export function skip(reason) {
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
if (!existsSync(chromium)) skip(`$CHROMIUM names ${chromium}, which does not exist`);
const modules =
  process.env.QUICKSORT_BROWSER_MODULES || path.dirname(fileURLToPath(import.meta.url));
const requireModule = createRequire(path.join(modules, 'package.json'));
let puppeteer;
let axeSource;
try {
  // Its CommonJS build, which a require resolves to, exports launch itself.
  puppeteer = (await import(pathToFileURL(requireModule.resolve('puppeteer-core')).href)).default;
  axeSource = readFileSync(requireModule.resolve('axe-core/axe.min.js'), 'utf8');
} catch {
  skip(
    `puppeteer-core or axe-core is not installed in ${modules} (configuring a test preset ` +
      'installs them in build/PRESET/browser-modules, which ctest passes as QUICKSORT_BROWSER_MODULES)',
  );
}

// The file a module's name resolves to among the tests' modules.
export function moduleFile(specifier) {
  return requireModule.resolve(specifier);
}

mkdirSync(outputDir, { recursive: true });
export const scratch = mkdtempSync(path.join(tmpdir(), 'quicksort-trace-page-'));
export let browser;

// The fonts of fonts-dejavu-core, each linked into a folder of the scratch
// one, and a fontconfig file that names that folder alone and nothing of the
// machine's own configuration: every family resolves to one of these.
const fontFiles = [
  'DejaVuSans.ttf',
  'DejaVuSans-Bold.ttf',
  'DejaVuSansMono.ttf',
  'DejaVuSansMono-Bold.ttf',
  'DejaVuSerif.ttf',
  'DejaVuSerif-Bold.ttf',
];
function pinnedFonts() {
  const from = process.env.QUICKSORT_BROWSER_FONTS || '/usr/share/fonts/truetype/dejavu';
  const missing = fontFiles.filter((name) => !existsSync(path.join(from, name)));
  if (missing.length > 0)
    skip(`${missing.join(', ')} not in ${from} (Debian package fonts-dejavu-core)`);
  const folder = path.join(scratch, 'fonts');
  mkdirSync(folder);
  for (const name of fontFiles) symlinkSync(path.join(from, name), path.join(folder, name));
  const families = [
    ['sans-serif', 'DejaVu Sans'],
    ['system-ui', 'DejaVu Sans'],
    ['serif', 'DejaVu Serif'],
    ['monospace', 'DejaVu Sans Mono'],
    ['ui-monospace', 'DejaVu Sans Mono'],
  ];
  const config = path.join(scratch, 'fonts.conf');
  writeFileSync(
    config,
    [
      '<?xml version="1.0"?>',
      '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">',
      '<fontconfig>',
      `  <dir>${folder}</dir>`,
      `  <cachedir>${path.join(scratch, 'font-cache')}</cachedir>`,
      ...families.map(
        ([family, font]) =>
          `  <alias><family>${family}</family><prefer><family>${font}</family></prefer></alias>`,
      ),
      '</fontconfig>',
      '',
    ].join('\n'),
  );
  return config;
}
const fontConfig = pinnedFonts();

before(async () => {
  const args = [
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
  ];
  // Chromium will not start as root with its sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args,
    userDataDir: path.join(scratch, 'profile'),
    env: { ...process.env, FONTCONFIG_FILE: fontConfig },
  });
});

after(async () => {
  await browser?.close();
  rmSync(scratch, { recursive: true, force: true });
});

export function traceOf(args) {
  return JSON.parse(
    execFileSync(program, ['--json', ...args], { encoding: 'utf8', maxBuffer: 1 << 28 }),
  );
}

// A page for args, opened from disk at the address fragment hash, with
// every console error, page error and failed request collected in problems.
// Still, where motion says so, so that a box clicked is not sliding.
export async function openPage(args, name, viewport, hash = '', motion = 'no-preference') {
  const file = path.join(scratch, `${name}.html`);
  execFileSync(program, ['--html', file, ...args]);
  // Each page in a context of its own, so that what one test's exercise
  // keeps in local storage is not another's; a second tab of the same
  // learner opens in page.browserContext().
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.once('close', () => context.close().catch(() => {}));
  await page.setViewport(viewport);
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: motion }]);
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(message.text());
  });
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('requestfailed', (request) => problems.push(`failed request ${request.url()}`));
  page.on('request', (request) => {
    if (!/^(file|data|blob):/.test(request.url())) {
      problems.push(`request off the disk: ${request.url()}`);
    }
  });
  await page.goto(`file://${file}${hash}`, { waitUntil: 'load' });
  return { page, problems };
}

export async function setSlider(page, selector, value) {
  await page.$eval(
    selector,
    (slider, to) => {
      slider.value = String(to);
      slider.dispatchEvent(new Event('input'));
    },
    value,
  );
}

// Lets an exchange's animation finish, so that a screenshot shows the step.
export function settle() {
  return new Promise((resolve) => {
    setTimeout(resolve, 400);
  });
}

// Waits for the page to draw two frames, so that what a new viewport sets
// off (the resize that lays the boxes out again) is done and drawn.
export function laidOut(page) {
  return page.evaluate(
    () =>
      new Promise((resolve) => {
        requestAnimationFrame(() => requestAnimationFrame(resolve));
      }),
  );
}

// What axe-core finds to fault on the page as it is now. It is run as the
// DevTools run code, which the page's Content-Security-Policy, letting in
// only the page's own script, does not stop.
export async function axeViolations(page) {
  if (!(await page.evaluate(() => typeof window.axe !== 'undefined')))
    await page.evaluate(axeSource);
  const results = await page.evaluate(() =>
    window.axe.run(document, { resultTypes: ['violations'] }),
  );
  return results.violations.map(
    (v) =>
      `${v.id}: ${v.nodes
        .slice(0, 3)
        .map((n) => n.target.join(' '))
        .join('; ')}`,
  );
}

export const desktop = { width: 1280, height: 800 };
export const phone = {
  width: 390,
  height: 844,
  isMobile: true,
  hasTouch: true,
  deviceScaleFactor: 2,
};

export async function playgroundState(page) {
  return page.evaluate(() => ({
    error: document.getElementById('input-error').textContent,
    about: document.getElementById('about').textContent,
    hash: location.hash,
    noModule: !document.getElementById('no-module').hidden,
  }));
}

// Whether the page's module has loaded; a page without one says so in its
// one line, which fails the test where the browser tests are required.
export async function expectModule(page) {
  await page.waitForSelector('body[data-playground]');
  const ready = await page.$eval('body', (body) => body.dataset.playground === 'ready');
  const { noModule } = await playgroundState(page);
  assert.equal(noModule, !ready, 'the page says whether it takes typed values');
  if (!ready && !process.env.QUICKSORT_REQUIRE_BROWSER) return false;
  assert.ok(ready, 'the page carries its WebAssembly module');
  return true;
}

// The moves that sort trace in Partition it yourself, in order: each
// exchange of the scan, place the pivot, its place, the next range.
export function partitionMoves(trace) {
  return trace.calls.flatMap((call, c) => [
    ...call.exchanges.slice(0, -1),
    'place-pivot',
    [call.index],
    ...(c + 1 < trace.calls.length ? [[trace.calls[c + 1].low, trace.calls[c + 1].high]] : []),
  ]);
}

// Makes move on a page or a frame, as partitionMoves gives it: each press
// an element's own click, which no box still settling on a loaded machine
// can be in the way of (the pointer's clicks are tested in trace_modes).
export async function makePartitionMove(page, move) {
  const press = (selector) => page.$eval(selector, (element) => element.click());
  if (move === 'place-pivot') await press('#place-pivot');
  else for (const k of move) await press(`#boxes .box[data-index="${k}"]`);
}
