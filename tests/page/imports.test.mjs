// The page's modules import one another without a cycle, so that each
// can be read, and loaded, after those it needs.

import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import assert from 'node:assert/strict';

const pageDir = new URL('../../trace/page/', import.meta.url).pathname;

// Each module's path under trace/page, and the modules it imports there.
function importGraph() {
  const graph = new Map();
  for (const folder of ['core', 'ui']) {
    for (const file of readdirSync(path.join(pageDir, folder)).filter((name) =>
      name.endsWith('.js'),
    )) {
      const name = `${folder}/${file}`;
      const text = readFileSync(path.join(pageDir, name), 'utf8');
      const imported = [...text.matchAll(/^import[^;]*?from '(\.[^']+)';/gms)].map(([, from]) =>
        path.posix.normalize(path.posix.join(folder, from)),
      );
      graph.set(name, imported);
    }
  }
  return graph;
}

// A cycle of imports as a list of modules, first and last the same, or null.
function cycleIn(graph) {
  const state = new Map();
  const trail = [];
  const visit = (name) => {
    state.set(name, 'open');
    trail.push(name);
    for (const next of graph.get(name) ?? []) {
      if (state.get(next) === 'open') return [...trail.slice(trail.indexOf(next)), next];
      if (!state.has(next)) {
        const found = visit(next);
        if (found) return found;
      }
    }
    trail.pop();
    state.set(name, 'done');
    return null;
  };
  for (const name of graph.keys()) {
    if (!state.has(name)) {
      const found = visit(name);
      if (found) return found;
    }
  }
  return null;
}

test("the page's modules import each other without a cycle", () => {
  const graph = importGraph();
  assert.ok(graph.get('ui/main.js').length > 5, 'the imports are read');
  for (const [name, imported] of graph) {
    for (const target of imported)
      assert.ok(graph.has(target), `${name} imports ${target}, a module of the page`);
  }
  assert.equal(cycleIn(graph)?.join(' -> ') ?? null, null);
});

test('a cycle is found where there is one', () => {
  const graph = new Map([
    ['a', ['b']],
    ['b', ['c']],
    ['c', ['a']],
    ['d', []],
  ]);
  assert.deepEqual(cycleIn(graph), ['a', 'b', 'c', 'a']);
});
