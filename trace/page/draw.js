'use strict';
// Draws the frame a view stands at: up to boxLimit values as boxes with
// their values, indices and marks, more as bars on a canvas; the sentence
// on the step, the counts, the call stack, the tree of partitions, the
// scan's code and the closed form. Nothing here changes the view.

// Up to this many values are drawn as boxes with numbers, more as bars.
const boxLimit = 64;
// A long call's misplaced values and pairs are listed this far.
const pairsShown = 16;
// The tallest bar, by how many rows of boxes there are.
const barHeights = [96, 64, 44, 32];

function makeBoxes(values) {
  elements.boxes.textContent = '';
  return values.map((_, k) => {
    const box = document.createElement('div');
    box.className = 'box';
    box.dataset.index = String(k);
    box.innerHTML = '<div class="bar"></div><span class="value"></span><span class="unseen"> at index </span><span class="index"></span>'
      + '<span class="marks"><span class="i" hidden>i</span><span class="j" hidden>j</span></span>';
    box.querySelector('.index').textContent = String(k);
    elements.boxes.appendChild(box);
    return box;
  });
}

// Lays the boxes out in as few rows as fit the width, each box as wide as
// the widest label needs, so that every box is on screen without scrolling
// sideways. Returns the tallest bar for that many rows.
function layOutBoxes(view) {
  const boxes = elements.boxes;
  const widest = view.trace.input.reduce((a, v) => (String(v).length > a.length ? String(v) : a), '');
  const probe = view.boxes[0].querySelector('.value');
  const shown = probe.textContent;
  probe.textContent = widest;
  const labelWidth = Math.max(probe.getBoundingClientRect().width, 14);
  probe.textContent = shown;
  const gap = 2;
  const narrowest = Math.ceil(labelWidth) + 6;
  const width = boxes.clientWidth;
  const n = view.boxes.length;
  const fit = Math.max(1, Math.floor((width + gap) / (narrowest + gap)));
  const rows = Math.ceil(n / Math.min(n, fit));
  const columns = Math.ceil(n / rows);
  const column = Math.min(72, Math.floor((width - gap * (columns - 1)) / columns));
  boxes.style.gridTemplateColumns = `repeat(${columns}, ${column}px)`;
  return barHeights[Math.min(rows, barHeights.length) - 1];
}

function barHeight(view, value, full) {
  const span = view.highest - view.lowest || 1;
  return full * (0.15 + 0.85 * ((value - view.lowest) / span));
}

// What the current frame marks: the call's range, i, j and the pivot; null
// before the first event and on the sorted array.
function marksOf(view) {
  if (view.position < 0) return null;
  const event = view.events[view.position];
  if (event.kind === 'sorted') return null;
  const call = view.calls[event.call];
  const pivotPlaced = event.kind === 'pivot' || event.kind === 'call';
  return { event, call, i: event.i, j: event.j, pivotAt: pivotPlaced ? call.index : call.high };
}

function renderBoxes(view, marks) {
  const misplaced = new Set();
  if (marks && marks.event.kind === 'start') {
    for (const k of marks.call.closedForm.leftMisplaced) misplaced.add(k);
    for (const k of marks.call.closedForm.rightMisplaced) misplaced.add(k);
  }
  const split = marks ? marks.call.closedForm.split : 0;
  view.boxes.forEach((box, k) => {
    const value = view.array[k];
    box.querySelector('.value').textContent = String(value);
    box.querySelector('.bar').style.height = `${barHeight(view, value, view.barMax)}px`;
    const inRange = Boolean(marks) && k >= marks.call.low && k <= marks.call.high;
    const at = (index) => Boolean(marks) && k === index;
    const isI = view.byStep && at(marks?.i);
    const isJ = view.byStep && at(marks?.j);
    box.classList.toggle('outside', Boolean(marks) && !inRange);
    box.classList.toggle('in-range', inRange);
    box.classList.toggle('left-zone', inRange && k < split);
    box.classList.toggle('right-zone', inRange && k >= split && k < marks.call.high);
    box.classList.toggle('misplaced', misplaced.has(k));
    box.classList.toggle('done', view.doneAt[k] <= view.position);
    box.classList.toggle('pivot', at(marks?.pivotAt));
    box.classList.toggle('i', isI);
    box.classList.toggle('j', isJ);
    box.querySelector('.marks .i').hidden = !isI;
    box.querySelector('.marks .j').hidden = !isJ;
    box.classList.remove('arrive');
  });
  if (reducedMotion()) return;
  // Each value of an exchange slides in from where it was.
  for (const [a, b] of view.lastSwaps) {
    if (a === b) continue;
    for (const [from, to] of [[a, b], [b, a]]) {
      const box = view.boxes[to];
      const there = view.boxes[from].getBoundingClientRect();
      const here = box.getBoundingClientRect();
      box.style.setProperty('--from-x', `${there.left - here.left}px`);
      box.style.setProperty('--from-y', `${there.top - here.top}px`);
      void box.offsetWidth; // restarts the animation
      box.classList.add('arrive');
    }
  }
}

// Scrolls the page as little as brings i, j and the pivot into view, when
// one of them has left it.
function keepInView(view, marks) {
  if (!marks) return;
  const marked = [marks.pivotAt].concat(view.byStep ? [marks.i, marks.j] : []);
  const rects = marked.map((k) => view.boxes[k].getBoundingClientRect());
  const top = Math.min(...rects.map((r) => r.top));
  const bottom = Math.max(...rects.map((r) => r.bottom));
  if (top >= 0 && bottom <= window.innerHeight) return;
  const delta = bottom - top > window.innerHeight || top < 0 ? top - 8 : bottom - window.innerHeight + 8;
  window.scrollBy(0, delta);
}

function cssColour(name) {
  return getComputedStyle(document.documentElement).getPropertyValue(name).trim();
}

function renderBars(view, marks) {
  const canvas = elements.bars;
  const context = canvas.getContext('2d');
  const depthBand = 60;
  const full = canvas.height - depthBand;
  context.clearRect(0, 0, canvas.width, canvas.height);
  const n = view.array.length;
  const w = canvas.width / n;
  const colours = { done: cssColour('--done'), range: cssColour('--range'), outside: cssColour('--outside-bar'),
    bar: cssColour('--bar'), pivot: cssColour('--pivot'), tree: cssColour('--tree') };
  for (let k = 0; k < n; k++) {
    let colour = marks ? colours.outside : colours.bar;
    if (marks && k >= marks.call.low && k <= marks.call.high) colour = colours.range;
    if (view.doneAt[k] <= view.position) colour = colours.done;
    if (marks && k === marks.pivotAt) colour = colours.pivot;
    context.fillStyle = colour;
    const h = barHeight(view, view.array[k], full - 4);
    context.fillRect(k * w, full - h, Math.max(w, 1), h);
  }
  if (!marks) return;
  // The tree of partitions below the bars: each range that holds this call's
  // range, at its depth.
  const chain = view.treeChains[marks.event.call].concat([marks.event.call]);
  const row = depthBand / Math.max(8, view.trace.summary.greatestDepth + 1);
  chain.forEach((c) => {
    const call = view.calls[c];
    context.fillStyle = c === marks.event.call ? colours.pivot : colours.tree;
    context.fillRect(call.low * w, full + 4 + call.depth * row, Math.max((call.high - call.low + 1) * w, 1), Math.max(row - 1, 1));
  });
}

function listItem(text, className) {
  const item = document.createElement('li');
  item.textContent = text;
  if (className) item.className = className;
  return item;
}

function renderStack(view, marks) {
  elements.stack.textContent = '';
  elements.tree.textContent = '';
  if (!marks) {
    elements.stack.appendChild(listItem(view.position < 0 ? 'quickSort has not started.' : 'Empty: quickSort has returned.'));
    return;
  }
  const frames = view.callStacks[marks.event.call];
  frames.forEach((frame, level) => {
    const top = level === frames.length - 1;
    const [low, high] = frame.now;
    const now = top ? `partition(${low}, ${high}) now` : `recursing from its loop on ${rangeText(low, high)}`;
    elements.stack.appendChild(listItem(`quickSort(${frame.called[0]}, ${frame.called[1]}): ${now}`, top ? 'current' : ''));
  });
  for (const c of view.treeChains[marks.event.call].concat([marks.event.call])) {
    const call = view.calls[c];
    elements.tree.appendChild(listItem(`depth ${call.depth}: ${rangeText(call.low, call.high)}, pivot ${call.pivot}`));
  }
}

// The array just before call c, kept for the calls looked at last.
function valuesBeforeCall(view, c) {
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

function renderForm(view, marks) {
  elements.form.textContent = '';
  if (!marks) {
    elements.form.appendChild(paragraph(view.position < 0 ? 'Start the trace to see each call worked out in advance.' : 'Every call is done.'));
    return;
  }
  const call = marks.call;
  const form = call.closedForm;
  const before = valuesBeforeCall(view, marks.event.call);
  const zone = (from, to) => (from > to ? 'empty' : rangeText(from, to));
  const at = (list) => {
    if (list.length === 0) return 'none';
    const shown = list.slice(0, pairsShown).map((k) => `${before[k]} at ${k}`).join(', ');
    return list.length > pairsShown ? `${shown} and ${list.length - pairsShown} more` : shown;
  };
  const values = form.count === 1 ? '1 value of the range is' : `${form.count} values of the range are`;
  elements.form.appendChild(paragraph(`c = ${form.count}: ${values} less than the pivot ${call.pivot}, so i and j meet at ${form.split}.`));
  elements.form.appendChild(paragraph(`Left zone ${zone(call.low, form.split - 1)}, misplaced (not less than the pivot): ${at(form.leftMisplaced)}.`));
  elements.form.appendChild(paragraph(`Right zone ${zone(form.split, call.high - 1)}, misplaced (less than the pivot): ${at(form.rightMisplaced)}.`));
  elements.form.appendChild(paragraph(form.leftMisplaced.length === 0
    ? 'No pairs: the scan exchanges nothing before the pivot.'
    : 'Pairs, first from the left with first from the right: exactly the scan\u2019s exchanges.'));
  const pairs = document.createElement('ul');
  pairs.id = 'pairs';
  form.leftMisplaced.slice(0, pairsShown).forEach((left, k) => {
    const right = form.rightMisplaced[k];
    const item = listItem(`${before[left]} at ${left} with ${before[right]} at ${right}`);
    item.dataset.pair = `${left},${right}`;
    pairs.appendChild(item);
  });
  if (form.leftMisplaced.length > pairsShown) {
    pairs.appendChild(listItem(`and ${form.leftMisplaced.length - pairsShown} more pairs`));
  }
  elements.form.appendChild(pairs);
}

const codeLine = {
  start: 'start', 'i-passes': 'i', 'i-stops': 'i', 'j-passes': 'j', 'j-stops': 'j',
  exchange: 'exchange', meet: 'loop', pivot: 'pivot',
};

// By call, no line of the scan is lit: no single line is what the frame shows.
function renderCode(view, marks) {
  const line = marks && view.byStep ? codeLine[marks.event.kind] : '';
  for (const item of elements.code.children) item.classList.toggle('lit', item.dataset.line === line);
  elements.codeNote.hidden = view.byStep;
}

// What quickSort does after call, in a sentence.
function partsSentence(call) {
  const { recursed, looped, equal } = partsAfter(call);
  if (sizeOf(recursed) >= 2) {
    const which = equal ? 'The parts are equally long, so the right one goes first: quickSort recurses into'
      : 'quickSort recurses into the smaller part,';
    return ` ${which} ${rangeText(...recursed)}, then loops over ${sizeOf(looped) >= 2 ? rangeText(...looped) : 'the other part, which needs nothing'}.`;
  }
  if (sizeOf(looped) >= 2) return ` quickSort loops over ${rangeText(...looped)}; the other part needs nothing.`;
  return ' Both parts hold at most one value: this range is sorted.';
}

// One sentence on what event does, with the array as it is after it.
function describe(view, event) {
  if (event.kind === 'sorted') return 'Sorted: every value is in its final place, and the call stack is empty.';
  const call = view.calls[event.call];
  const value = (k) => view.array[k];
  const p = call.pivot;
  switch (event.kind) {
    case 'call':
      return `partition(${call.low}, ${call.high}): the pivot ${p} lands at index ${call.index}, after ${counted(call.exchanges.length - 1, 'exchange')}.` + partsSentence(call);
    case 'start':
      return `partition(${call.low}, ${call.high}): the pivot is ${p}, the value at high; i starts at ${call.low}, and j at ${call.high}, on the pivot itself.`;
    case 'i-passes':
      return `i passes ${value(event.i - 1)}: less than the pivot ${p}.`;
    case 'i-stops':
      return event.i === event.j ? `i stops where j is (it still compares ${value(event.i)} with the pivot first).`
        : `i stops on ${value(event.i)}: not less than the pivot ${p}.`;
    case 'j-passes':
      return event.j + 1 === call.high ? `j passes ${p}, the pivot itself: j starts on it, and the pivot is not less than itself.`
        : `j passes ${value(event.j + 1)}: not less than the pivot ${p}.`;
    case 'j-stops':
      return event.i === event.j ? `j stops where i is (it still compares ${value(event.j)} with the pivot first).`
        : `j stops on ${value(event.j)}: less than the pivot ${p}.`;
    case 'exchange':
      return `exchange ${value(event.j)} and ${value(event.i)}.`;
    case 'meet':
      return `i and j meet at ${event.i}: the scan is over.`;
    case 'pivot': {
      const move = call.index === call.high
        ? `the pivot ${p} is in its place already; the scan exchanges it with itself, at index ${call.index}`
        : `exchange the pivot ${p} into index ${call.index}`;
      return `${move}: partition returns ${call.index}.` + partsSentence(call);
    }
    default:
      return '';
  }
}

function render(view) {
  const marks = marksOf(view);
  if (view.small) {
    renderBoxes(view, marks);
    keepInView(view, marks);
  } else {
    renderBars(view, marks);
  }
  renderStack(view, marks);
  renderForm(view, marks);
  renderCode(view, marks);
  const atStart = view.position < 0;
  const event = atStart ? null : view.events[view.position];
  if (event) elements.says.textContent = describe(view, event);
  else elements.says.textContent = view.calls.length === 0 ? 'Nothing to partition: the values are sorted already.' : 'Press Forward or Play to start.';
  const counts = atStart ? { comparisons: 0, exchanges: 0 } : view.counts[view.position];
  elements.counts.textContent = `so far: ${counted(counts.comparisons, 'comparison')}, ${counted(counts.exchanges, 'exchange')}`;
  elements.position.textContent = `step ${view.position + 1} of ${view.events.length}` + (event && event.kind !== 'sorted' ? `, call ${event.call + 1} of ${view.calls.length}` : '');
  elements.stepSlider.value = String(view.position + 1);
  if (event) elements.callSlider.value = String(event.call);
  const body = document.body.dataset;
  body.position = String(view.position);
  body.sorted = String(event?.kind === 'sorted' || view.calls.length === 0);
  body.comparisons = String(counts.comparisons);
  body.exchanges = String(counts.exchanges);
}
