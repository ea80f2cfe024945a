// The trace page's WebAssembly module traces exactly as the native program
// does: for each input of a table its JSON is the program's --json --steps,
// byte for byte, and its messages for bad input are the program's.
//
// usage: node trace_wasm.test.mjs QUICKSORT_TRACE MODULE.wasm

import { execFileSync, spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import assert from 'node:assert/strict';

const [program, modulePath] = process.argv.slice(2);
const pageValueLimit = 1000;

// The module as the page loads it: no imports, _initialize first.
async function loadTracer() {
  const module = await WebAssembly.compile(readFileSync(modulePath));
  assert.deepEqual(WebAssembly.Module.imports(module), [], 'the module needs no imports');
  const instance = await WebAssembly.instantiate(module, {});
  instance.exports._initialize();
  return instance.exports;
}

function traceWith(tracer, text, limit = pageValueLimit) {
  const bytes = new TextEncoder().encode(text);
  const at = tracer.trace_input_buffer(bytes.length);
  new Uint8Array(tracer.memory.buffer, at, bytes.length).set(bytes);
  const status = tracer.trace_run(limit);
  const out = new TextDecoder().decode(new Uint8Array(tracer.memory.buffer, tracer.trace_output(), tracer.trace_output_size()));
  return { status, out };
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

test('the module\'s trace is the program\'s, byte for byte', async () => {
  const tracer = await loadTracer();
  for (const [name, values] of Object.entries(inputs)) {
    const native = execFileSync(program, ['--json', '--steps'], { input: values.join(' '), encoding: 'utf8' });
    // The page separates by commas too.
    const { status, out } = traceWith(tracer, values.join(', '));
    assert.equal(status, 0, `${name}: ${out}`);
    assert.equal(out, native, name);
  }
});

test('the module rejects what the program rejects, with the same words', async () => {
  const tracer = await loadTracer();
  for (const text of ['abc', '1 1.5', '0x10', '2147483648', '-2147483649', ' \n', '3 - 4', 'x\u00e9']) {
    const native = spawnSync(program, [], { input: text, encoding: 'utf8' });
    const { status, out } = traceWith(tracer, text);
    assert.equal(status, 2, text);
    assert.equal(native.status, 2, text);
    assert.equal(`quicksort-trace: ${out}\n`, native.stderr, text);
  }
});

test('the module keeps the page\'s limits', async () => {
  const tracer = await loadTracer();
  const tooMany = traceWith(tracer, new Array(pageValueLimit + 1).fill(1).join(' '));
  assert.equal(tooMany.status, 2);
  assert.equal(tooMany.out, 'more than 1000 values: the page traces that many at most; try fewer');
  const sorted = traceWith(tracer, Array.from({ length: 1000 }, (_, k) => k).join(' '));
  assert.equal(sorted.status, 2);
  assert.equal(sorted.out, 'the step trace of these 1000 values takes more than 200000 steps; try fewer values');
  // A trace after a refusal, and after memory has grown, is still right.
  const after = traceWith(tracer, '3,7,1,9,4');
  assert.equal(after.out, execFileSync(program, ['--json', '3', '7', '1', '9', '4'], { encoding: 'utf8' }));
});
