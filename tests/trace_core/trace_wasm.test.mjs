// The trace page's WebAssembly module traces exactly as the native program
// does: for each input of a table its JSON is the program's --json --steps,
// byte for byte; one table of the input grammar gives the same values or
// the same message through the program's standard input, its arguments and
// the module; the module reads an option's number as the program does; and
// it names a learner's seed as the man page says.
//
// usage: node trace_wasm.test.mjs QUICKSORT_TRACE MODULE.wasm

import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { learnerRecords } from '../page/learners.mjs';
import {
  compareWith,
  diagnosisWith,
  exerciseWith,
  instantiateTracer,
  learnerSeedWith,
  misconceptionsOf,
  numberWith,
  revealingValuesWith,
  runTrace,
  traceWith,
  valueLimitOf,
} from '../../trace/page/core/tracer.js';

const [program, modulePath] = process.argv.slice(2);

// The module as the page loads it, which needs no imports.
async function loadTracer() {
  const bytes = readFileSync(modulePath);
  assert.deepEqual(
    WebAssembly.Module.imports(new WebAssembly.Module(bytes)),
    [],
    'the module needs no imports',
  );
  return instantiateTracer(bytes);
}

function randomValues(n) {
  let state = 12345;
  return Array.from({ length: n }, () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return Math.floor((state / 2147483648) * 4294967296) - 2147483648;
  });
}

const ascending = Array.from({ length: 50 }, (_, k) => k - 25);
const inputs = {
  example: [3, 7, 1, 9, 4],
  equalsGoRight: [4, 4, 1, 4, 2, 4],
  limits: [2147483647, -2147483648, 0, -1, 2147483647, -2147483648],
  ascending,
  descending: ascending.slice().reverse(),
  allEqual: new Array(40).fill(7),
  single: [42],
  random: randomValues(300),
};

test("the module's trace is the program's, byte for byte", async () => {
  const tracer = await loadTracer();
  for (const [name, values] of Object.entries(inputs)) {
    const native = execFileSync(program, ['--json', '--steps'], {
      input: values.join(' '),
      encoding: 'utf8',
    });
    const { status, out } = runTrace(tracer, values.join(', '));
    assert.equal(status, 0, `${name}: ${out}`);
    assert.equal(out, native, name);
  }
});

// The input grammar: each text, with the values it holds or what is wrong.
const grammar = [
  ['3 7 1', [3, 7, 1]],
  ['3 1,5 2', [3, 1, 5, 2]],
  ['3,7,1', [3, 7, 1]],
  ['3, 7 ,1 , 9', [3, 7, 1, 9]],
  ['1\r2\v3\f4\t5\n6', [1, 2, 3, 4, 5, 6]],
  ['007 -0 -2147483648 2147483647', [7, 0, -2147483648, 2147483647]],
  ['3,,1', 'a comma with no value before it'],
  [', 3', 'a comma with no value before it'],
  [' , ', 'a comma with no value before it'],
  ['3 1,', 'a comma with no value after it'],
  ['abc', "not an integer: 'abc'"],
  ['1 1.5', "not an integer: '1.5'"],
  ['0x10', "not an integer: '0x10'"],
  ['3 - 4', "not an integer: '-'"],
  ['--5', "not an integer: '--5'"],
  ['+5', "not an integer: '+5'"],
  ['1\x012', "not an integer: '1\\x012'"],
  ['x\u00e9 1', "not an integer: 'x\u00e9'"],
  ['\u0663', "not an integer: '\u0663'"],
  ['a\u202ez', "not an integer: 'a\\xe2\\x80\\xaez'"],
  ['2147483648', "outside int (-2147483648 to 2147483647): '2147483648'"],
  ['-2147483649', "outside int (-2147483648 to 2147483647): '-2147483649'"],
  ['1'.repeat(40), "outside int (-2147483648 to 2147483647): '" + '1'.repeat(40) + "'"],
  ['1'.repeat(41), "outside int (-2147483648 to 2147483647): '" + '1'.repeat(40) + "'..."],
  [`${'\u00e9'.repeat(20)}x`, `not an integer: '${'\u00e9'.repeat(20)}'...`],
  [' \n', 'no values to sort'],
];

test('one grammar: standard input, arguments and the module agree', async () => {
  const tracer = await loadTracer();
  for (const [text, expected] of grammar) {
    const fromInput = spawnSync(program, ['--json'], { input: text, encoding: 'utf8' });
    const args = text.split(/[ \t\n\r\v\f]+/).filter((arg) => arg !== '');
    const fromArgs = spawnSync(program, ['--json', '--', ...args], { encoding: 'utf8' });
    const { status, out } = runTrace(tracer, text);
    for (const [how, run] of [
      ['standard input', fromInput],
      ['arguments', fromArgs],
    ]) {
      if (Array.isArray(expected)) {
        assert.equal(run.status, 0, `${how}: ${text}: ${run.stderr}`);
        assert.deepEqual(JSON.parse(run.stdout).input, expected, `${how}: ${text}`);
      } else {
        assert.equal(run.status, 2, `${how}: ${text}`);
        assert.equal(run.stderr, `quicksort-trace: ${expected}\n`, `${how}: ${text}`);
      }
    }
    if (Array.isArray(expected)) {
      assert.equal(status, 0, `module: ${text}: ${out}`);
      assert.deepEqual(JSON.parse(out).input, expected, `module: ${text}`);
    } else {
      assert.equal(status, 2, `module: ${text}`);
      assert.equal(out, expected, `module: ${text}`);
    }
  }
});

test("the module reads an option's number with the program's words", async () => {
  const tracer = await loadTracer();
  for (const seed of ['0', '4294967295', '-5', '4294967296', '99999999999', 'abc', '1.5', '']) {
    const run = spawnSync(program, ['--random', '3', '--seed', seed], { encoding: 'utf8' });
    const read = numberWith(tracer, '--seed', seed, 0, 4294967295);
    if (run.status === 0) {
      assert.deepEqual(read, { number: Number(seed) }, seed);
    } else {
      assert.equal(run.status, 2, seed);
      assert.equal(`quicksort-trace: ${read.error}\n`, run.stderr, seed);
    }
  }
});

test("the module keeps the page's limits", async () => {
  const tracer = await loadTracer();
  const tooMany = runTrace(tracer, new Array(valueLimitOf(tracer) + 1).fill(1).join(' '));
  assert.equal(tooMany.status, 2);
  assert.equal(tooMany.out, 'more than 1000 values: the page traces that many at most; try fewer');
  const sorted = runTrace(tracer, Array.from({ length: 1000 }, (_, k) => k).join(' '));
  assert.equal(sorted.status, 2);
  assert.equal(
    sorted.out,
    'the step trace of these 1000 values takes more than 200000 steps; try fewer values',
  );
  // A trace after a refusal, and after memory has grown, is still right.
  const after = runTrace(tracer, '3,7,1,9,4');
  assert.equal(
    after.out,
    execFileSync(program, ['--json', '3', '7', '1', '9', '4'], { encoding: 'utf8' }),
  );
  // As the page takes them: the trace, or the message.
  assert.deepEqual(traceWith(tracer, '3 1 2'), {
    trace: JSON.parse(execFileSync(program, ['--json', '3', '1', '2'], { encoding: 'utf8' })),
  });
  assert.deepEqual(traceWith(tracer, '3 x'), { error: "not an integer: 'x'" });
});

// Unicode's White_Space, as trim() takes it.
const whiteSpace = /^\s$/u;

test("a learner's name is compared trimmed, its white space one space, lower-cased as Unicode maps each letter", async () => {
  const tracer = await loadTracer();
  const cases = [
    ['Ada', 'ada'],
    ['  Li \t  Lei\u3000', 'li lei'],
    ['\u00c9MILE \u0141UKASZ', '\u00e9mile \u0142ukasz'],
    [
      '\u039f\u0394\u03a5\u03a3\u03a3\u0395\u03a5\u03a3',
      '\u03bf\u03b4\u03c5\u03c3\u03c3\u03b5\u03c5\u03c3',
    ],
    ['\u0130stanbul', '\u0130stanbul'],
    ['\u674e\u96f7', '\u674e\u96f7'],
    ['\ud801\udc00', '\ud801\udc28'],
    [' \u00a0\n', ''],
  ];
  for (const [name, normalised] of cases)
    assert.equal(learnerSeedWith(tracer, 1, name).normalised, normalised, name);
  // Every code point of white space, each between two letters.
  const spaces = [];
  for (let point = 0; point < 0x110000; point++) {
    if ((point < 0xd800 || point >= 0xe000) && whiteSpace.test(String.fromCodePoint(point)))
      spaces.push(String.fromCodePoint(point));
  }
  assert.equal(
    learnerSeedWith(tracer, 1, `a${spaces.join('a')}a`).normalised,
    Array(spaces.length + 1)
      .fill('a')
      .join(' '),
    `each of ${spaces.length} code points of white space`,
  );
  // Every code point but white space, each with a space after it: where
  // JavaScript lower-cases it to one code point, the module does the same;
  // where to more, or to none other, the module keeps it. A node of another
  // Unicode than the table's is held only to the letters it maps.
  const table = readFileSync(
    new URL('../../trace/core/lower_case_table.h', import.meta.url),
    'utf8',
  );
  const sameUnicode = table.includes(`lowerCaseUnicode = "${process.versions.unicode}"`);
  const points = [];
  for (let point = 0; point < 0x110000; point++) {
    const character = String.fromCodePoint(point);
    if ((point < 0xd800 || point >= 0xe000) && !whiteSpace.test(character)) points.push(character);
  }
  const read = learnerSeedWith(tracer, 1, points.join(' ')).normalised.split(' ');
  assert.equal(read.length, points.length);
  const wrong = [];
  for (let k = 0; k < points.length; k++) {
    const lower = points[k].toLowerCase();
    const expected = [...lower].length === 1 ? lower : points[k];
    if (read[k] !== expected && (sameUnicode || expected !== points[k]))
      wrong.push(points[k].codePointAt(0).toString(16));
  }
  assert.deepEqual(
    wrong.slice(0, 20),
    [],
    `${wrong.length} code points lower-cased otherwise than by node ${process.versions.unicode}`,
  );
});

// 32-bit FNV-1a, a plain model of the derivation the man page states.
function fnv1a(bytes) {
  let hash = 2166136261;
  for (const byte of bytes) hash = Math.imul(hash ^ byte, 16777619) >>> 0;
  return hash;
}

test("a learner's seed is FNV-1a of the seed's four bytes, least first, then the name normalised", async () => {
  const tracer = await loadTracer();
  for (const [seed, name] of [
    [7, 'Li Lei'],
    [0, 'ada'],
    [4294967295, '\u674e\u96f7'],
    [1, ''],
  ]) {
    const seedBytes = [0, 8, 16, 24].map((shift) => (seed >>> shift) & 0xff);
    const { seed: drawnFrom, normalised } = learnerSeedWith(tracer, seed, name);
    assert.equal(
      drawnFrom,
      fnv1a([...seedBytes, ...new TextEncoder().encode(normalised)]),
      `${seed} ${name}`,
    );
  }
  assert.equal(
    learnerSeedWith(tracer, 7, '  LI lei ').seed,
    learnerSeedWith(tracer, 7, 'Li Lei').seed,
  );
  assert.notEqual(
    learnerSeedWith(tracer, 7, 'Li Lei').seed,
    learnerSeedWith(tracer, 8, 'Li Lei').seed,
  );
});

// The page and --grade read the same files and diagnose them alike: a
// learner holding each of three ideas is diagnosed with it, an honest one
// and one who slips once with none.
test('the module diagnoses a result as --grade does', async () => {
  const tracer = await loadTracer();
  // Values with places for each of the three at ask 1: two equal values
  // before a greater one, two splits that leave the longer part left, and
  // j starting on the pivot.
  const values = [6, 5, 3, 6, 6, 1, 4, 3, 4, 1];
  const folder = mkdtempSync(path.join(tmpdir(), 'quicksort-diagnosis-'));
  // The page that saves a result names the program that made it.
  execFileSync(program, ['--html', path.join(folder, 'page.html'), '1']);
  const page = readFileSync(path.join(folder, 'page.html'), 'utf8').match(
    /<meta name="generator" content="([^"]*)">/,
  )[1];
  const learners = [
    [
      'i-passes-equal',
      learnerRecords(tracer, page, values, 1, 'i-passes-equal'),
      ['i-passes-equal'],
    ],
    [
      'left-part-first',
      learnerRecords(tracer, page, values, 1, 'left-part-first'),
      ['left-part-first'],
    ],
    [
      'j-stops-on-pivot',
      learnerRecords(tracer, page, values, 1, 'j-stops-on-pivot'),
      ['j-stops-on-pivot'],
    ],
    ['honest', learnerRecords(tracer, page, values, 1, null), []],
    ['slipped', learnerRecords(tracer, page, values, 1, null, 1), []],
  ];
  for (const [name, result, expected] of learners) {
    const module = diagnosisWith(tracer, result);
    assert.equal(module.problem, '', name);
    const diagnosed = module.ideas
      .filter((idea) => idea.verdict === 'diagnosed')
      .map(({ id }) => id);
    assert.deepEqual(diagnosed, expected, `${name}: the page's diagnosis`);
    const file = path.join(folder, `${name}.json`);
    writeFileSync(file, JSON.stringify(result));
    const graded = spawnSync(program, ['--grade', '--csv', file], { encoding: 'utf8' });
    assert.equal(graded.status, 0, graded.stdout + graded.stderr);
    const [heading, row] = graded.stdout
      .trim()
      .split('\r\n')
      .map((line) => line.split(','));
    assert.deepEqual(
      module.ideas.map(({ id, verdict }) => [id, verdict]),
      module.ideas.map(({ id }) => [id, row[heading.indexOf(id)]]),
      `${name}: --grade --csv says the same`,
    );
  }
  rmSync(folder, { recursive: true });
});

// A link that reveals draws in the page, through the module, what the
// program draws: for twenty learners the values --audit lists, each
// misconception with two places; and --grade --exercise takes a learner's
// result on their own values and refuses it under another name.
test('a reveal=all link draws the same values in the module and the program, and --grade checks them', async () => {
  const tracer = await loadTracer();
  const link = 'random=24&seed=5&per=learner&mode=predict&ask=1&reveal=all&exercise=1';
  const exercise = exerciseWith(tracer, link);
  assert.equal(exercise.draw.reveal.length, 11);
  const names = Array.from({ length: 20 }, (_, k) => `learner-${k + 1}`);
  const audit = spawnSync(program, ['--audit', link, ...names], { encoding: 'utf8' });
  assert.equal(audit.status, 0, audit.stderr);
  assert.match(audit.stdout, /every misconception reveal= names has two places or more/);
  const drawn = (name) =>
    revealingValuesWith(
      tracer,
      exercise.draw.random,
      learnerSeedWith(tracer, exercise.draw.seed, name).seed,
      exercise.mode,
      exercise.ask,
      exercise.draw.reveal,
    ).values;
  for (const name of names)
    assert.ok(audit.stdout.includes(`${name}: ${drawn(name).join(' ')}\n`), name);
  const folder = mkdtempSync(path.join(tmpdir(), 'quicksort-reveal-'));
  execFileSync(program, ['--html', path.join(folder, 'page.html'), '1']);
  const page = readFileSync(path.join(folder, 'page.html'), 'utf8').match(
    /<meta name="generator" content="([^"]*)">/,
  )[1];
  const result = learnerRecords(tracer, page, drawn('Ada'), 1, null);
  const grade = (name) => {
    const file = path.join(folder, `${name}.json`);
    writeFileSync(file, JSON.stringify({ ...result, name }));
    return spawnSync(program, ['--grade', '--exercise', link, file], { encoding: 'utf8' });
  };
  assert.equal(grade('Ada').status, 0, grade('Ada').stdout);
  assert.match(grade('Bob').stdout, /its values are not those drawn for its name/);
  rmSync(folder, { recursive: true });
});

// The page's Compare is --compare's: on the README's two examples, for
// every misconception, the same title and the same step where they part.
test('the module compares the two sorts as --compare does', async () => {
  const tracer = await loadTracer();
  for (const { id } of misconceptionsOf(tracer)) {
    for (const values of ['3 7 1 9 4', '4 4 1 4 2 4']) {
      const run = compareWith(tracer, id, values);
      const printed = spawnSync(program, ['--compare', id, ...values.split(' ')], {
        encoding: 'utf8',
      });
      const [title, says] = printed.stdout.split('\n');
      assert.deepEqual([run.title, run.says], [title, says], `${id} on ${values}`);
      if (run.parted !== null)
        assert.match(says, new RegExp(`^They part at step ${run.parted + 1}\\.`));
      assert.equal(run.fault === '', !printed.stdout.includes('The other goes wrong'), id);
    }
  }
  assert.deepEqual(compareWith(tracer, 'no-such-idea', '3 1'), { error: 'no such misconception' });
});
