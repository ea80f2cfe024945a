// The trace (JSON, see quicksort-trace(1)) as the page plays it: a list of
// events, each a step the page shows. With detail "steps" each call is a start event and
// one event per step of its scan; with "calls" one event per call. A last
// event shows the sorted array. Moving past an event applies its swaps, so
// every step's array is what the library had at that point.

// The events of trace, each with the swaps it makes and how many
// comparisons and exchanges it adds to the counts: every pass and every
// stop of a scan is one comparison.
export function buildEvents(trace) {
  const events = [];
  trace.calls.forEach((call, c) => {
    if (trace.detail !== 'steps') {
      events.push({
        call: c,
        kind: 'call',
        i: call.index,
        j: call.index,
        swaps: call.exchanges,
        compared: call.comparisons,
        exchanged: call.exchanges.length,
      });
      return;
    }
    events.push({
      call: c,
      kind: 'start',
      i: call.low,
      j: call.high,
      swaps: [],
      compared: 0,
      exchanged: 0,
    });
    for (const [kind, i, j] of call.steps) {
      let swaps = [];
      if (kind === 'exchange') swaps = [[i, j]];
      if (kind === 'pivot') swaps = [[i, call.high]];
      const compared = kind.endsWith('-passes') || kind.endsWith('-stops') ? 1 : 0;
      events.push({ call: c, kind, i, j, swaps, compared, exchanged: swaps.length });
    }
  });
  if (events.length > 0) {
    events.push({
      call: trace.calls.length - 1,
      kind: 'sorted',
      i: -1,
      j: -1,
      swaps: [],
      compared: 0,
      exchanged: 0,
    });
  }
  return events;
}

// Makes each exchange of swaps in array, in order.
export function applySwaps(array, swaps) {
  for (const [a, b] of swaps) {
    const t = array[a];
    array[a] = array[b];
    array[b] = t;
  }
}

// The comparisons and exchanges made up to and including each event.
export function buildCounts(events) {
  let comparisons = 0;
  let exchanges = 0;
  return events.map((event) => {
    comparisons += event.compared;
    exchanges += event.exchanged;
    return { comparisons, exchanges };
  });
}

// The event position from which each index holds its final value: its
// call's pivot move, or the call that leaves it alone in a part of one.
export function buildDoneAt(trace, events) {
  // The sorted array, the last event, shows every value done; with no call
  // there is no event, and every value is done from the start.
  const doneAt = new Array(trace.input.length).fill(events.length - 1);
  const ends = [];
  events.forEach((event, p) => {
    if (event.kind === 'pivot' || event.kind === 'call') ends[event.call] = p;
  });
  trace.calls.forEach((call, c) => {
    const p = ends[c];
    doneAt[call.index] = Math.min(doneAt[call.index], p);
    if (call.index - 1 === call.low) doneAt[call.low] = Math.min(doneAt[call.low], p);
    if (call.index + 1 === call.high) doneAt[call.high] = Math.min(doneAt[call.high], p);
  });
  return doneAt;
}

// quickSort's call stack during each call, outermost frame first: each
// frame with the range it was called on and the range its loop is on now.
// A frame opens only by recursion, from the frame one level up, so a call
// on an open level belongs to that level's frame, and a call on a lower
// level means the frames above it have returned.
export function buildCallStacks(calls) {
  const open = [];
  return calls.map((call) => {
    const range = [call.low, call.high];
    open.length = Math.min(open.length, call.frame + 1);
    if (open.length === call.frame + 1)
      open[call.frame] = { called: open[call.frame].called, now: range };
    else open.push({ called: range, now: range });
    return open.slice();
  });
}

// For each call, its parent in the tree of partitions: the call one level
// up whose range holds its range, or -1 for the first call. Calls come in
// depth-first order, so the parent is the last call on the path down to it.
export function buildTreeParents(calls) {
  const path = [];
  return calls.map((call, c) => {
    while (path.length > 0 && calls[path[path.length - 1]].depth >= call.depth) path.pop();
    const parent = path.length > 0 ? path[path.length - 1] : -1;
    path.push(c);
    return parent;
  });
}

// The calls whose ranges hold call c's in the tree, from the first call
// down to c itself, by the parents of each.
export function treePath(parents, c) {
  const path = [];
  for (let d = c; d >= 0; d = parents[d]) path.push(d);
  return path.reverse();
}

// What quickSort does with the two parts that call leaves: it recurses
// into the smaller one (the right one when they are equally long) and
// loops over the other. Ranges are [low, high]; a part of fewer than two
// values needs nothing.
export function partsAfter(call) {
  const left = [call.low, call.index - 1];
  const right = [call.index + 1, call.high];
  const rightFirst = !(call.index - call.low < call.high - call.index);
  return {
    recursed: rightFirst ? right : left,
    looped: rightFirst ? left : right,
    equal: call.index - call.low === call.high - call.index,
  };
}

// How many values range, [low, high], holds.
export function sizeOf(range) {
  return range[1] - range[0] + 1;
}
