// The shared table of exercise links (tests/trace_core/exercise_links.json) through the
// page's reading of them, its module ($QUICKSORT_TRACE_WASM): each link's
// exercise, or the sentence that says why it cannot be followed. The
// program's tests run the same table through quicksort-trace.

import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { exerciseWith, instantiateTracer } from '../../trace/page/core/tracer.js';

const modulePath = process.env.QUICKSORT_TRACE_WASM;
const skip = modulePath
  ? false
  : 'the build has no WebAssembly module (QUICKSORT_TRACE_WASM is not set)';
const table = JSON.parse(
  readFileSync(new URL('../trace_core/exercise_links.json', import.meta.url), 'utf8'),
);

// What the page reads: the address's text after its #.
const fragmentOf = (link) => link.slice(link.indexOf('#') + 1);

test('the page reads every link of the table as the table says', { skip }, async () => {
  const tracer = await instantiateTracer(readFileSync(modulePath));
  for (const { name, link, error, exercise } of table) {
    const read = exerciseWith(tracer, fragmentOf(link));
    assert.deepEqual(read, error === undefined ? exercise : { error }, name);
  }
});
