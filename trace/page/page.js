'use strict';
// Plays a trace of the library's quicksort. The trace (JSON, see
// quicksort-trace(1)) lists every partition call; with detail "steps" each
// call holds the scan's steps too. The page replays the exchanges from the
// input, so every frame's array is what the library had at that point.

const trace = JSON.parse(document.getElementById('trace').textContent);
const input = trace.input;
const calls = trace.calls;
const byStep = trace.detail === 'steps';
// Up to this many values are drawn as boxes with numbers, more as bars.
const boxLimit = 64;
// A long call's misplaced values and pairs are listed this far.
const pairsShown = 16;

// One event per step of every call, after a start event per call; or, by
// call, one event per call. Moving past an event applies its swaps.
function buildEvents() {
  const events = [];
  calls.forEach((call, c) => {
    if (!byStep) {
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
function buildDoneAt(events) {
  const doneAt = new Array(input.length).fill(events.length);
  const ends = [];
  events.forEach((event, p) => {
    if (event.kind === 'pivot' || event.kind === 'call') ends[event.call] = p;
  });
  calls.forEach((call, c) => {
    const p = ends[c];
    doneAt[call.index] = Math.min(doneAt[call.index], p);
    if (call.index - 1 === call.low) doneAt[call.low] = Math.min(doneAt[call.low], p);
    if (call.index + 1 === call.high) doneAt[call.high] = Math.min(doneAt[call.high], p);
  });
  if (calls.length === 0) doneAt.fill(-1);
  return doneAt;
}

// For each call, the calls whose ranges hold its range, outermost first.
function buildStacks() {
  const stacks = [];
  const open = [];
  calls.forEach((call, c) => {
    while (open.length > 0 && calls[open[open.length - 1]].depth >= call.depth) open.pop();
    stacks.push(open.slice());
    open.push(c);
  });
  return stacks;
}

const events = buildEvents();
const doneAt = buildDoneAt(events);
const stacks = buildStacks();
const firstEventOfCall = [];
events.forEach((event, p) => {
  if (firstEventOfCall[event.call] === undefined) firstEventOfCall[event.call] = p;
});

// The array after the events up to position, kept by walking: each swap
// undoes itself, so stepping back applies the same swaps again.
const state = { position: -1, array: input.slice(), lastSwaps: [] };

function applySwaps(swaps) {
  for (const [a, b] of swaps) {
    const t = state.array[a];
    state.array[a] = state.array[b];
    state.array[b] = t;
  }
}

function goTo(position) {
  const target = Math.max(-1, Math.min(events.length - 1, position));
  while (state.position < target) applySwaps(events[++state.position].swaps);
  while (state.position > target) applySwaps(events[state.position--].swaps.slice().reverse());
  state.lastSwaps = target >= 0 ? events[target].swaps : [];
  render();
}

function describe(event) {
  const call = calls[event.call];
  const value = (k) => state.array[k];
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
};

function makeBoxes() {
  const boxes = [];
  for (let k = 0; k < input.length; k++) {
    const box = document.createElement('div');
    box.className = 'box';
    box.dataset.index = String(k);
    box.innerHTML = '<div class="bar"></div><span class="value"></span><span class="marks"></span>';
    elements.boxes.appendChild(box);
    boxes.push(box);
  }
  return boxes;
}

const small = input.length <= boxLimit;
const boxes = small ? makeBoxes() : [];
const lowest = input.reduce((a, b) => Math.min(a, b), Infinity);
const highest = input.reduce((a, b) => Math.max(a, b), -Infinity);

function barHeight(value, full) {
  const span = highest - lowest || 1;
  return full * (0.15 + 0.85 * ((value - lowest) / span));
}

// What the current frame marks: the call's range, i, j and the pivot.
function marksNow() {
  if (state.position < 0) return null;
  const event = events[state.position];
  const call = calls[event.call];
  const pivotPlaced = event.kind === 'pivot' || event.kind === 'call';
  return { event, call, i: event.i, j: event.j, pivotAt: pivotPlaced ? call.index : call.high };
}

function renderBoxes(marks) {
  const misplaced = new Set();
  if (marks) {
    for (const k of marks.call.closedForm.leftMisplaced) misplaced.add(k);
    for (const k of marks.call.closedForm.rightMisplaced) misplaced.add(k);
  }
  const width = boxes.length > 0 ? boxes[0].getBoundingClientRect().width + 2 : 0;
  boxes.forEach((box, k) => {
    const value = state.array[k];
    box.querySelector('.value').textContent = String(value);
    box.querySelector('.bar').style.height = `${barHeight(value, 96)}px`;
    const inRange = marks && k >= marks.call.low && k <= marks.call.high;
    const split = marks ? marks.call.closedForm.split : 0;
    box.classList.toggle('outside', Boolean(marks) && !inRange);
    box.classList.toggle('in-range', Boolean(inRange));
    box.classList.toggle('left-zone', Boolean(inRange) && k < split);
    box.classList.toggle('right-zone', Boolean(inRange) && k >= split && k < marks.call.high);
    box.classList.toggle('misplaced', misplaced.has(k) && Boolean(marks) && marks.event.kind === 'start');
    box.classList.toggle('done', doneAt[k] <= state.position);
    box.classList.toggle('pivot', Boolean(marks) && k === marks.pivotAt);
    box.classList.toggle('i', Boolean(marks) && byStep && k === marks.i);
    box.classList.toggle('j', Boolean(marks) && byStep && k === marks.j);
    const labels = [];
    if (marks && byStep && k === marks.i) labels.push('i');
    if (marks && byStep && k === marks.j) labels.push('j');
    box.querySelector('.marks').textContent = labels.join(' ');
    box.classList.remove('arrive');
  });
  for (const [a, b] of state.lastSwaps) {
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
  const n = state.array.length;
  const w = canvas.width / n;
  const colours = { done: '#b9c4b0', range: '#3f74c9', outside: '#d5d9df', pivot: '#e08a00' };
  for (let k = 0; k < n; k++) {
    let colour = colours.outside;
    if (marks && k >= marks.call.low && k <= marks.call.high) colour = colours.range;
    if (doneAt[k] <= state.position) colour = colours.done;
    if (marks && k === marks.pivotAt) colour = colours.pivot;
    context.fillStyle = colour;
    const h = barHeight(state.array[k], full - 4);
    context.fillRect(k * w, full - h, Math.max(w, 1), h);
  }
  // i and j as ticks above the bars, where steps are shown.
  if (marks && byStep) {
    for (const [k, colour] of [[marks.i, '#2a9d5c'], [marks.j, '#7b4fd6']]) {
      context.fillStyle = colour;
      context.fillRect(k * w + w / 2 - 2, 0, 4, 10);
    }
  }
  // The recursion below the bars: each range on the stack at its depth.
  if (marks) {
    const chain = stacks[marks.event.call].concat([marks.event.call]);
    const row = depthBand / Math.max(8, trace.summary.greatestDepth + 1);
    chain.forEach((c) => {
      const call = calls[c];
      context.fillStyle = c === marks.event.call ? colours.pivot : colours.range;
      context.fillRect(call.low * w, full + 4 + call.depth * row, Math.max((call.high - call.low + 1) * w, 1), Math.max(row - 1, 1));
    });
  }
}

function renderStack(marks) {
  elements.stack.textContent = '';
  if (!marks) return;
  for (const c of stacks[marks.event.call].concat([marks.event.call])) {
    const item = document.createElement('li');
    const call = calls[c];
    item.textContent = `depth ${call.depth}: partition(${call.low}, ${call.high}), pivot ${call.pivot}`;
    elements.stack.appendChild(item);
  }
}

function renderForm(marks) {
  elements.form.textContent = '';
  if (!marks) {
    elements.form.textContent = 'Start the trace to see each call worked out in advance.';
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
  const lines = [
    `c = ${form.count}: ${form.count} values of the range are less than the pivot ${call.pivot}, so i and j meet at ${form.split}.`,
    `Left zone ${zone(call.low, form.split - 1)}, not less than the pivot: ${at(form.leftMisplaced)}.`,
    `Right zone ${zone(form.split, call.high - 1)}, less than the pivot: ${at(form.rightMisplaced)}.`,
  ];
  for (const line of lines) {
    const p = document.createElement('p');
    p.textContent = line;
    elements.form.appendChild(p);
  }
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
  const heading = document.createElement('p');
  heading.textContent = form.leftMisplaced.length === 0
    ? 'No pairs: the scan exchanges nothing before the pivot.'
    : 'Pairs, first from the left with first from the right: exactly the scan\u2019s exchanges.';
  elements.form.appendChild(heading);
  elements.form.appendChild(pairs);
}

// The array just before call c, from the walk's cache of call starts.
const callStarts = new Map();
function valuesBeforeCall(c) {
  if (!callStarts.has(c)) {
    const array = input.slice();
    for (let p = 0; p < firstEventOfCall[c]; p++) {
      for (const [a, b] of events[p].swaps) {
        const t = array[a];
        array[a] = array[b];
        array[b] = t;
      }
    }
    if (callStarts.size > 64) callStarts.clear();
    callStarts.set(c, array);
  }
  return callStarts.get(c);
}

function renderCode(marks) {
  const line = marks ? codeLine[marks.event.kind] : '';
  for (const item of document.querySelectorAll('#code li')) {
    item.classList.toggle('lit', item.dataset.line === line);
  }
}

function render() {
  const marks = marksNow();
  if (small) renderBoxes(marks);
  else renderBars(marks);
  renderStack(marks);
  renderForm(marks);
  renderCode(marks);
  const atEnd = state.position === events.length - 1;
  if (marks) {
    elements.says.textContent = describe(marks.event) + (atEnd ? '. Sorted.' : '');
    elements.callSlider.value = String(marks.event.call);
  } else {
    elements.says.textContent = calls.length === 0 ? 'Nothing to partition: the values are sorted.' : 'Press Forward or Play to start.';
  }
  elements.position.textContent = `step ${state.position + 1} of ${events.length}` + (marks ? `, call ${marks.event.call + 1} of ${calls.length}` : '');
  document.body.dataset.position = String(state.position);
  document.body.dataset.sorted = String(atEnd || calls.length === 0);
}

// Playing: a frame every interval, from 1 (slow) to 10 (fast) on the slider.
let timer = null;
function interval() {
  const speed = Number(elements.speed.value);
  return (byStep ? 900 : 120) / (speed * speed / 5);
}
function pause() {
  clearTimeout(timer);
  timer = null;
  elements.play.textContent = 'Play';
}
function tick() {
  if (state.position >= events.length - 1) {
    pause();
    return;
  }
  goTo(state.position + 1);
  timer = setTimeout(tick, interval());
}
function play() {
  if (state.position >= events.length - 1) goTo(-1);
  elements.play.textContent = 'Pause';
  timer = setTimeout(tick, 0);
}
function togglePlay() {
  if (timer === null) play();
  else pause();
}

function step(delta) {
  pause();
  goTo(state.position + delta);
}

function bindControls() {
  document.getElementById('restart').addEventListener('click', () => { pause(); goTo(-1); });
  document.getElementById('back').addEventListener('click', () => step(-1));
  document.getElementById('forward').addEventListener('click', () => step(1));
  elements.play.addEventListener('click', togglePlay);
  elements.callSlider.max = String(Math.max(0, calls.length - 1));
  elements.callSlider.addEventListener('input', () => {
    pause();
    goTo(firstEventOfCall[Number(elements.callSlider.value)]);
  });
  document.addEventListener('keydown', (event) => {
    const inField = event.target instanceof HTMLInputElement;
    if (event.key === ' ' && !inField) {
      event.preventDefault();
      togglePlay();
    } else if (event.key === 'ArrowRight' && !inField) {
      event.preventDefault();
      step(1);
    } else if (event.key === 'ArrowLeft' && !inField) {
      event.preventDefault();
      step(-1);
    } else if ((event.key === 'Home' || event.key === 'End') && !inField) {
      event.preventDefault();
      pause();
      goTo(event.key === 'Home' ? -1 : events.length - 1);
    }
  });
  // Space on a focused button would also press it when released.
  document.addEventListener('keyup', (event) => {
    if (event.key === ' ' && event.target instanceof HTMLButtonElement) event.preventDefault();
  });
}

// For tests and the curious: what the page shows now.
window.tracePage = {
  array: () => state.array.slice(),
  position: () => state.position,
  events: () => events.length,
};

elements.about.textContent = `${input.length} values, ${calls.length} partition calls, ${trace.summary.comparisons} comparisons, ${trace.summary.exchanges} exchanges, greatest depth ${trace.summary.greatestDepth}` + (byStep ? '' : '; one frame per call');
elements.boxes.hidden = !small;
elements.bars.hidden = small;
bindControls();
goTo(-1);
