'use strict';
// Plays a trace of the library's quicksort. The trace (JSON, see
// quicksort-trace(1)) lists every partition call; with detail "steps" each
// call holds the scan's steps too. The page replays the exchanges from the
// input, so every frame's array is what the library had at that point. Where
// the page carries the library as WebAssembly, it traces values the reader
// types with the library's own code, and plays them the same way.

// Up to this many values are drawn as boxes with numbers, more as bars.
const boxLimit = 64;
// A long call's misplaced values and pairs are listed this far.
const pairsShown = 16;
// The most values the page traces step by step: with the module's budget of
// steps, this keeps every trace well under a second to compute and draw.
const typedValueLimit = 1000;
// How many values a preset makes.
const presetLength = 20;

const elements = {
  boxes: document.getElementById('boxes'),
  bars: document.getElementById('bars'),
  says: document.getElementById('says'),
  position: document.getElementById('position'),
  callSlider: document.getElementById('call'),
  play: document.getElementById('play'),
  speed: document.getElementById('speed'),
  stack: document.getElementById('stack'),
  form: document.getElementById('form'),
  about: document.getElementById('about'),
  tryForm: document.getElementById('try'),
  values: document.getElementById('values'),
  preset: document.getElementById('preset'),
  seed: document.getElementById('seed'),
  inputError: document.getElementById('input-error'),
  noModule: document.getElementById('no-module'),
};

// One event per step of every call, after a start event per call; or, by
// call, one event per call. Moving past an event applies its swaps.
function buildEvents(trace) {
  const events = [];
  trace.calls.forEach((call, c) => {
    if (trace.detail !== 'steps') {
      events.push({ call: c, kind: 'call', i: call.index, j: call.index, swaps: call.exchanges });
      return;
    }
    events.push({ call: c, kind: 'start', i: call.low, j: call.high, swaps: [] });
    for (const [kind, i, j] of call.steps) {
      let swaps = [];
      if (kind === 'exchange') swaps = [[i, j]];
      if (kind === 'pivot') swaps = [[i, call.high]];
      events.push({ call: c, kind, i, j, swaps });
    }
  });
  return events;
}

// The event position from which each index holds its final value: its
// call's pivot move, or the call that leaves it alone in a part of one.
function buildDoneAt(trace, events) {
  const doneAt = new Array(trace.input.length).fill(events.length);
  if (trace.calls.length === 0) return doneAt.fill(-1);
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

// For each call, the calls whose ranges hold its range, outermost first.
function buildStacks(calls) {
  const stacks = [];
  const open = [];
  calls.forEach((call, c) => {
    while (open.length > 0 && calls[open[open.length - 1]].depth >= call.depth) open.pop();
    stacks.push(open.slice());
    open.push(c);
  });
  return stacks;
}

function makeBoxes(values) {
  elements.boxes.textContent = '';
  // Long numbers get boxes as wide as they need.
  elements.boxes.classList.toggle('wide', values.some((value) => String(value).length > 5));
  const boxes = [];
  for (let k = 0; k < values.length; k++) {
    const box = document.createElement('div');
    box.className = 'box';
    box.dataset.index = String(k);
    box.innerHTML = '<div class="bar"></div><span class="value"></span><span class="marks"></span>';
    elements.boxes.appendChild(box);
    boxes.push(box);
  }
  return boxes;
}

// Everything the page derives from one trace, and where it stands in it.
function makeView(trace) {
  const events = buildEvents(trace);
  const firstEventOfCall = [];
  events.forEach((event, p) => {
    if (firstEventOfCall[event.call] === undefined) firstEventOfCall[event.call] = p;
  });
  const small = trace.input.length <= boxLimit;
  return {
    trace,
    calls: trace.calls,
    byStep: trace.detail === 'steps',
    events,
    doneAt: buildDoneAt(trace, events),
    stacks: buildStacks(trace.calls),
    firstEventOfCall,
    small,
    boxes: small ? makeBoxes(trace.input) : [],
    lowest: trace.input.reduce((a, b) => Math.min(a, b), Infinity),
    highest: trace.input.reduce((a, b) => Math.max(a, b), -Infinity),
    // The array after the events up to position, kept by walking.
    position: -1,
    array: trace.input.slice(),
    lastSwaps: [],
    callStarts: new Map(),
  };
}

let view = null;

function applySwaps(array, swaps) {
  for (const [a, b] of swaps) {
    const t = array[a];
    array[a] = array[b];
    array[b] = t;
  }
}

// Each swap undoes itself, so stepping back applies the same swaps again,
// in reverse order.
function goTo(position) {
  const target = Math.max(-1, Math.min(view.events.length - 1, position));
  while (view.position < target) applySwaps(view.array, view.events[++view.position].swaps);
  while (view.position > target) applySwaps(view.array, view.events[view.position--].swaps.slice().reverse());
  view.lastSwaps = target >= 0 ? view.events[target].swaps : [];
  render();
}

function describe(event) {
  const call = view.calls[event.call];
  const value = (k) => view.array[k];
  const p = call.pivot;
  switch (event.kind) {
    case 'call':
      return `partition(${call.low}, ${call.high}) at depth ${call.depth}: the pivot ${p} lands at index ${call.index}, after ${call.exchanges.length - 1} exchanges`;
    case 'start':
      return `partition(${call.low}, ${call.high}) at depth ${call.depth}: the pivot is ${p}, i starts at ${call.low}, j at ${call.high}`;
    case 'i-passes':
      return `i passes ${value(event.i - 1)}: less than the pivot ${p}`;
    case 'i-stops':
      return event.i === event.j ? 'i stops where j is' : `i stops on ${value(event.i)}: not less than the pivot ${p}`;
    case 'j-passes':
      return `j passes ${value(event.j + 1)}: not less than the pivot ${p}`;
    case 'j-stops':
      return event.i === event.j ? 'j stops where i is' : `j stops on ${value(event.j)}: less than the pivot ${p}`;
    case 'exchange':
      return `exchange ${value(event.j)} and ${value(event.i)}`;
    case 'meet':
      return `i and j meet at ${event.i}`;
    case 'pivot':
      return `exchange the pivot ${p} into index ${event.i}: partition returns ${call.index}`;
    default:
      return '';
  }
}

const codeLine = {
  start: 'start', 'i-passes': 'i', 'i-stops': 'i', 'j-passes': 'j', 'j-stops': 'j',
  exchange: 'exchange', meet: 'loop', pivot: 'pivot', call: 'return',
};

function barHeight(value, full) {
  const span = view.highest - view.lowest || 1;
  return full * (0.15 + 0.85 * ((value - view.lowest) / span));
}

// What the current frame marks: the call's range, i, j and the pivot.
function marksNow() {
  if (view.position < 0) return null;
  const event = view.events[view.position];
  const call = view.calls[event.call];
  const pivotPlaced = event.kind === 'pivot' || event.kind === 'call';
  return { event, call, i: event.i, j: event.j, pivotAt: pivotPlaced ? call.index : call.high };
}

function renderBoxes(marks) {
  const misplaced = new Set();
  if (marks && marks.event.kind === 'start') {
    for (const k of marks.call.closedForm.leftMisplaced) misplaced.add(k);
    for (const k of marks.call.closedForm.rightMisplaced) misplaced.add(k);
  }
  const boxes = view.boxes;
  const width = boxes.length > 0 ? boxes[0].getBoundingClientRect().width + 2 : 0;
  boxes.forEach((box, k) => {
    const value = view.array[k];
    box.querySelector('.value').textContent = String(value);
    box.querySelector('.bar').style.height = `${barHeight(value, 96)}px`;
    const inRange = Boolean(marks) && k >= marks.call.low && k <= marks.call.high;
    const split = marks ? marks.call.closedForm.split : 0;
    const at = (index) => Boolean(marks) && k === index;
    box.classList.toggle('outside', Boolean(marks) && !inRange);
    box.classList.toggle('in-range', inRange);
    box.classList.toggle('left-zone', inRange && k < split);
    box.classList.toggle('right-zone', inRange && k >= split && k < marks.call.high);
    box.classList.toggle('misplaced', misplaced.has(k));
    box.classList.toggle('done', view.doneAt[k] <= view.position);
    box.classList.toggle('pivot', at(marks?.pivotAt));
    box.classList.toggle('i', view.byStep && at(marks?.i));
    box.classList.toggle('j', view.byStep && at(marks?.j));
    const labels = [];
    if (view.byStep && at(marks?.i)) labels.push('i');
    if (view.byStep && at(marks?.j)) labels.push('j');
    box.querySelector('.marks').textContent = labels.join(' ');
    box.classList.remove('arrive');
  });
  for (const [a, b] of view.lastSwaps) {
    if (a === b) continue;
    for (const [from, to] of [[a, b], [b, a]]) {
      const box = boxes[to];
      box.style.setProperty('--from', `${(from - to) * width}px`);
      void box.offsetWidth; // restarts the animation
      box.classList.add('arrive');
    }
  }
}

function renderBars(marks) {
  const canvas = elements.bars;
  const context = canvas.getContext('2d');
  const depthBand = 60;
  const full = canvas.height - depthBand;
  context.clearRect(0, 0, canvas.width, canvas.height);
  const n = view.array.length;
  const w = canvas.width / n;
  const colours = { done: '#b9c4b0', range: '#3f74c9', outside: '#d5d9df', pivot: '#e08a00' };
  for (let k = 0; k < n; k++) {
    let colour = colours.outside;
    if (marks && k >= marks.call.low && k <= marks.call.high) colour = colours.range;
    if (view.doneAt[k] <= view.position) colour = colours.done;
    if (marks && k === marks.pivotAt) colour = colours.pivot;
    context.fillStyle = colour;
    const h = barHeight(view.array[k], full - 4);
    context.fillRect(k * w, full - h, Math.max(w, 1), h);
  }
  // i and j as ticks above the bars, where steps are shown.
  if (marks && view.byStep) {
    for (const [k, colour] of [[marks.i, '#2a9d5c'], [marks.j, '#7b4fd6']]) {
      context.fillStyle = colour;
      context.fillRect(k * w + w / 2 - 2, 0, 4, 10);
    }
  }
  // The recursion below the bars: each range on the stack at its depth.
  if (marks) {
    const chain = view.stacks[marks.event.call].concat([marks.event.call]);
    const row = depthBand / Math.max(8, view.trace.summary.greatestDepth + 1);
    chain.forEach((c) => {
      const call = view.calls[c];
      context.fillStyle = c === marks.event.call ? colours.pivot : colours.range;
      context.fillRect(call.low * w, full + 4 + call.depth * row, Math.max((call.high - call.low + 1) * w, 1), Math.max(row - 1, 1));
    });
  }
}

function renderStack(marks) {
  elements.stack.textContent = '';
  if (!marks) return;
  for (const c of view.stacks[marks.event.call].concat([marks.event.call])) {
    const item = document.createElement('li');
    const call = view.calls[c];
    item.textContent = `depth ${call.depth}: partition(${call.low}, ${call.high}), pivot ${call.pivot}`;
    elements.stack.appendChild(item);
  }
}

// The array just before call c, kept for the calls looked at last.
function valuesBeforeCall(c) {
  if (!view.callStarts.has(c)) {
    const array = view.trace.input.slice();
    for (let p = 0; p < view.firstEventOfCall[c]; p++) applySwaps(array, view.events[p].swaps);
    if (view.callStarts.size > 64) view.callStarts.clear();
    view.callStarts.set(c, array);
  }
  return view.callStarts.get(c);
}

function paragraph(text) {
  const p = document.createElement('p');
  p.textContent = text;
  return p;
}

function renderForm(marks) {
  elements.form.textContent = '';
  if (!marks) {
    elements.form.appendChild(paragraph('Start the trace to see each call worked out in advance.'));
    return;
  }
  const call = marks.call;
  const form = call.closedForm;
  const before = valuesBeforeCall(marks.event.call);
  const zone = (from, to) => (from > to ? 'empty' : `[${from}, ${to}]`);
  const at = (list) => {
    if (list.length === 0) return 'none';
    const shown = list.slice(0, pairsShown).map((k) => `${before[k]} at ${k}`).join(', ');
    return list.length > pairsShown ? `${shown} and ${list.length - pairsShown} more` : shown;
  };
  const values = form.count === 1 ? '1 value of the range is' : `${form.count} values of the range are`;
  elements.form.appendChild(paragraph(`c = ${form.count}: ${values} less than the pivot ${call.pivot}, so i and j meet at ${form.split}.`));
  elements.form.appendChild(paragraph(`Left zone ${zone(call.low, form.split - 1)}, not less than the pivot (as the call began): ${at(form.leftMisplaced)}.`));
  elements.form.appendChild(paragraph(`Right zone ${zone(form.split, call.high - 1)}, less than the pivot: ${at(form.rightMisplaced)}.`));
  elements.form.appendChild(paragraph(form.leftMisplaced.length === 0
    ? 'No pairs: the scan exchanges nothing before the pivot.'
    : 'Pairs, first from the left with first from the right: exactly the scan\u2019s exchanges.'));
  const pairs = document.createElement('ul');
  pairs.id = 'pairs';
  form.leftMisplaced.slice(0, pairsShown).forEach((left, k) => {
    const right = form.rightMisplaced[k];
    const item = document.createElement('li');
    item.textContent = `${before[left]} at ${left} with ${before[right]} at ${right}`;
    item.dataset.pair = `${left},${right}`;
    pairs.appendChild(item);
  });
  if (form.leftMisplaced.length > pairsShown) {
    const more = document.createElement('li');
    more.textContent = `and ${form.leftMisplaced.length - pairsShown} more pairs`;
    pairs.appendChild(more);
  }
  elements.form.appendChild(pairs);
}

function renderCode(marks) {
  const line = marks ? codeLine[marks.event.kind] : '';
  for (const item of document.querySelectorAll('#code li')) {
    item.classList.toggle('lit', item.dataset.line === line);
  }
}

function render() {
  const marks = marksNow();
  if (view.small) renderBoxes(marks);
  else renderBars(marks);
  renderStack(marks);
  renderForm(marks);
  renderCode(marks);
  const atEnd = view.position === view.events.length - 1;
  if (marks) {
    elements.says.textContent = describe(marks.event) + (atEnd ? '. Sorted.' : '');
    elements.callSlider.value = String(marks.event.call);
  } else {
    elements.says.textContent = view.calls.length === 0 ? 'Nothing to partition: the values are sorted already.' : 'Press Forward or Play to start.';
  }
  elements.position.textContent = `step ${view.position + 1} of ${view.events.length}` + (marks ? `, call ${marks.event.call + 1} of ${view.calls.length}` : '');
  document.body.dataset.position = String(view.position);
  document.body.dataset.sorted = String(atEnd || view.calls.length === 0);
}

// Puts trace on the stage, at its start.
function show(trace) {
  pause();
  view = makeView(trace);
  const summary = trace.summary;
  elements.about.textContent = `${trace.input.length} values, ${summary.calls} partition calls, ${summary.comparisons} comparisons, ${summary.exchanges} exchanges, greatest depth ${summary.greatestDepth}` + (view.byStep ? '' : '; one frame per call');
  elements.boxes.hidden = !view.small;
  elements.bars.hidden = view.small;
  elements.callSlider.max = String(Math.max(0, trace.calls.length - 1));
  elements.callSlider.value = '0';
  goTo(-1);
}

// Playing: a frame every interval, from 1 (slow) to 10 (fast) on the slider.
let timer = null;
function interval() {
  const speed = Number(elements.speed.value);
  return (view.byStep ? 900 : 120) / (speed * speed / 5);
}
function pause() {
  clearTimeout(timer);
  timer = null;
  elements.play.textContent = 'Play';
}
function tick() {
  if (view.position >= view.events.length - 1) {
    pause();
    return;
  }
  goTo(view.position + 1);
  timer = setTimeout(tick, interval());
}
function play() {
  if (view.position >= view.events.length - 1) goTo(-1);
  elements.play.textContent = 'Pause';
  timer = setTimeout(tick, 0);
}
function togglePlay() {
  if (timer === null) play();
  else pause();
}

function step(delta) {
  pause();
  goTo(view.position + delta);
}

function bindControls() {
  document.getElementById('restart').addEventListener('click', () => { pause(); goTo(-1); });
  document.getElementById('back').addEventListener('click', () => step(-1));
  document.getElementById('forward').addEventListener('click', () => step(1));
  elements.play.addEventListener('click', togglePlay);
  elements.callSlider.addEventListener('input', () => {
    pause();
    goTo(view.firstEventOfCall[Number(elements.callSlider.value)] ?? -1);
  });
  document.addEventListener('keydown', (event) => {
    const target = event.target;
    if (target instanceof HTMLInputElement || target instanceof HTMLSelectElement) return;
    const keys = {
      ' ': togglePlay,
      ArrowRight: () => step(1),
      ArrowLeft: () => step(-1),
      Home: () => { pause(); goTo(-1); },
      End: () => { pause(); goTo(view.events.length - 1); },
    };
    if (keys[event.key]) {
      event.preventDefault();
      keys[event.key]();
    }
  });
  // Space on a focused button would also press it when released.
  document.addEventListener('keyup', (event) => {
    if (event.key === ' ' && event.target instanceof HTMLButtonElement) event.preventDefault();
  });
}

// The library as WebAssembly, from the page itself (base64), or null where
// the page was made without it. It needs no imports; any it names get a
// stub that fails, as a system call would that is not there.
async function loadTracer() {
  const text = document.getElementById('module').textContent.trim();
  if (text === '') return null;
  const bytes = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  const module = await WebAssembly.compile(bytes);
  const imports = {};
  for (const { module: from, name, kind } of WebAssembly.Module.imports(module)) {
    if (kind === 'function') (imports[from] ??= {})[name] = () => 52;
  }
  const instance = await WebAssembly.instantiate(module, imports);
  instance.exports._initialize();
  return instance.exports;
}

// Traces text with the module: { trace } or { error }. Views of the
// module's memory are made after each call, since a call may grow it.
function traceWith(tracer, text) {
  const bytes = new TextEncoder().encode(text);
  const at = tracer.trace_input_buffer(bytes.length);
  new Uint8Array(tracer.memory.buffer, at, bytes.length).set(bytes);
  const status = tracer.trace_run(typedValueLimit);
  const out = new TextDecoder().decode(new Uint8Array(tracer.memory.buffer, tracer.trace_output(), tracer.trace_output_size()));
  return status === 0 ? { trace: JSON.parse(out) } : { error: out };
}

// Values for a preset, from the seed where they are random.
function presetValues(name, seed) {
  let state = (Number(seed) >>> 0) || 1;
  const next = () => {
    state ^= state << 13;
    state >>>= 0;
    state ^= state >>> 17;
    state ^= state << 5;
    state >>>= 0;
    return state;
  };
  const count = presetLength;
  const up = Array.from({ length: count }, (_, k) => k + 1);
  switch (name) {
    case 'random': return Array.from({ length: count }, () => next() % 100);
    case 'ascending': return up;
    case 'descending': return up.reverse();
    case 'equal': return new Array(count).fill(5);
    case 'few': return Array.from({ length: count }, () => next() % 3);
    case 'example': return [3, 7, 1, 9, 4];
    default: return null;
  }
}

// The values named in the page's address after #values=, or null.
function fragmentValues() {
  const match = /^#values=(.*)$/.exec(location.hash);
  if (!match) return null;
  try {
    return decodeURIComponent(match[1]);
  } catch {
    return match[1];
  }
}

// Without the module, says so in one line and turns the box off.
function withoutPlayground(why) {
  elements.noModule.hidden = false;
  if (why) elements.noModule.textContent = why;
  for (const control of elements.tryForm.elements) control.disabled = true;
  document.body.dataset.playground = 'unavailable';
}

function bindPlayground(tracer) {
  if (!tracer) {
    withoutPlayground();
    return;
  }
  document.body.dataset.playground = 'ready';
  // Traces the box's text; bad input is said beside the box, and the last
  // good trace stays on the stage.
  const run = () => {
    const result = traceWith(tracer, elements.values.value);
    if (result.error) {
      elements.inputError.textContent = result.error;
      elements.values.setAttribute('aria-invalid', 'true');
      return;
    }
    elements.inputError.textContent = '';
    elements.values.removeAttribute('aria-invalid');
    history.replaceState(null, '', `#values=${result.trace.input.join(',')}`);
    show(result.trace);
  };
  elements.tryForm.addEventListener('submit', (event) => {
    event.preventDefault();
    elements.preset.value = '';
    run();
  });
  elements.preset.addEventListener('change', () => {
    const values = presetValues(elements.preset.value, elements.seed.value);
    if (values) {
      elements.values.value = values.join(' ');
      run();
    }
  });
  const fromAddress = fragmentValues();
  if (fromAddress !== null) {
    elements.values.value = fromAddress.replaceAll(',', ' ');
    run();
  }
}

// For tests and the curious: what the page shows now.
window.tracePage = {
  array: () => view.array.slice(),
  position: () => view.position,
  events: () => view.events.length,
};

bindControls();
show(JSON.parse(document.getElementById('trace').textContent));
loadTracer().then(bindPlayground, (error) => {
  withoutPlayground(`The page's WebAssembly module did not load: ${error.message}`);
});
