// The page's loader of the WebAssembly module (tracer.js), on a module made
// here: each function it imports gets a stub that fails as a missing
// system call does, and _initialize runs first. The module's traces are
// tested against the program by tests/trace_wasm.test.mjs.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { instantiateTracer } from '../../trace/page/core/tracer.js';

const name = (text) => [text.length, ...new TextEncoder().encode(text)];
const section = (id, content) => [id, content.length, ...content];

// Imports wasi.f, () -> i32; exports _initialize, which calls it and keeps
// what it returns in a global, and initialized, which returns that.
const module = Uint8Array.from([
  0x00,
  0x61,
  0x73,
  0x6d,
  0x01,
  0x00,
  0x00,
  0x00,
  ...section(1, [2, 0x60, 0, 1, 0x7f, 0x60, 0, 0]),
  ...section(2, [1, ...name('wasi'), ...name('f'), 0x00, 0]),
  ...section(3, [2, 1, 0]),
  ...section(6, [1, 0x7f, 1, 0x41, 0, 0x0b]),
  ...section(7, [2, ...name('_initialize'), 0x00, 1, ...name('initialized'), 0x00, 2]),
  ...section(10, [2, 6, 0, 0x10, 0, 0x24, 0, 0x0b, 4, 0, 0x23, 0, 0x0b]),
]);

test("a module's imported functions are stubs that fail, and _initialize runs first", async () => {
  const exports = await instantiateTracer(module);
  assert.equal(exports.initialized(), 52, 'the stub returned 52, ENOSYS, to _initialize');
});
