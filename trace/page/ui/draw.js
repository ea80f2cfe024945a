// Draws the step a view stands at: up to boxLimit values as boxes with
// their values, indices and marks, more as bars on a canvas; the sentence
// on the step, the counts, the call stack, the tree of partitions, the
// scan's code and the closed form, and the whole tree. Nothing here changes
// the view.

import { elements, reducedMotion } from './dom.js';
import { treePath } from '../core/events.js';
import { barHeight, boxGrid, scrollDelta } from '../core/layout.js';
import {
  aboutText,
  closedFormText,
  countsSoFar,
  countsText,
  positionText,
  saysText,
  sortCodeLines,
  stackLines,
  treeLines,
} from '../core/sentences.js';
import { depthProfile, drawsEveryCall, profileNote, treeNodes } from '../core/tree.js';
import { boxMarks, markWords, marksOf } from '../core/playback.js';

// Makes a box for each of values, empty until drawn; returns them.
export function makeBoxes(values) {
  elements.boxes.textContent = '';
  return values.map((_, k) => {
    const box = document.createElement('div');
    box.className = 'box';
    box.dataset.index = String(k);
    box.innerHTML =
      '<div class="bar"></div><span class="value"></span><span class="unseen"> at index </span><span class="index"></span>' +
      '<span class="unseen told"></span><span class="marks" aria-hidden="true"><span class="i" hidden>i</span><span class="j" hidden>j</span></span>';
    box.querySelector('.index').textContent = String(k);
    elements.boxes.appendChild(box);
    return box;
  });
}

// Lays the boxes out in as few rows as fit the width, each box as wide as
// the widest label needs, so that every box is on screen without scrolling
// sideways. Returns the tallest bar for that many rows.
export function layOutBoxes(view) {
  const widest = view.trace.input.reduce(
    (a, v) => (String(v).length > a.length ? String(v) : a),
    '',
  );
  const probe = view.boxes[0].querySelector('.value');
  const shown = probe.textContent;
  probe.textContent = widest;
  const labelWidth = probe.getBoundingClientRect().width;
  probe.textContent = shown;
  // The lecture view sets the boxes further apart, in its own type.
  const gap = parseFloat(getComputedStyle(elements.boxes).columnGap) || undefined;
  const { columns, column, narrowest, barMax } = boxGrid(
    view.boxes.length,
    labelWidth,
    elements.boxes.clientWidth,
    gap,
  );
  elements.boxes.style.gridTemplateColumns = `repeat(${columns}, ${column}px)`;
  // Print lays the boxes out anew for the paper's width.
  elements.boxes.style.setProperty('--box-width', `${narrowest}px`);
  return barMax;
}

// The class of each of a box's marks.
const markClasses = {
  outside: 'outside',
  inRange: 'in-range',
  leftZone: 'left-zone',
  rightZone: 'right-zone',
  misplaced: 'misplaced',
  done: 'done',
  pivot: 'pivot',
  i: 'i',
  j: 'j',
};

// The stage shows view.shownArray where free practice has left the scan's
// arrangement, without the scan's i and j.
function renderBoxes(view, marks) {
  const own = view.shownArray;
  const shown = boxMarks(view, own ? { ...marks, i: undefined, j: undefined } : marks);
  view.boxes.forEach((box, k) => {
    const value = (own ?? view.array)[k];
    const mark = shown[k];
    box.querySelector('.value').textContent = String(value);
    box.querySelector('.bar').style.height = `${barHeight(view, value, view.barMax)}px`;
    for (const [name, className] of Object.entries(markClasses))
      box.classList.toggle(className, mark[name]);
    box.querySelector('.told').textContent = markWords(mark);
    box.querySelector('.marks .i').hidden = !mark.i;
    box.querySelector('.marks .j').hidden = !mark.j;
    box.classList.remove('arrive');
  });
  if (reducedMotion()) return;
  // Each value of an exchange slides in from where it was.
  for (const [a, b] of view.lastSwaps) {
    if (a === b) continue;
    for (const [from, to] of [
      [a, b],
      [b, a],
    ]) {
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
// one of them has left it: into the part of the window below the task
// panel, which stays at its top.
function keepInView(view, marks) {
  if (!marks) return;
  const marked = [marks.pivotAt].concat(view.byStep ? [marks.i, marks.j] : []);
  const rects = marked.map((k) => view.boxes[k].getBoundingClientRect());
  const covered = elements.task.hidden
    ? 0
    : Math.max(0, elements.task.getBoundingClientRect().bottom);
  const delta = scrollDelta(
    Math.min(...rects.map((r) => r.top)) - covered,
    Math.max(...rects.map((r) => r.bottom)) - covered,
    window.innerHeight - covered,
  );
  if (delta !== 0) window.scrollBy(0, delta);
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
  const colours = {
    done: cssColour('--done'),
    range: cssColour('--range'),
    outside: cssColour('--outside-bar'),
    bar: cssColour('--bar'),
    pivot: cssColour('--pivot'),
    tree: cssColour('--tree'),
  };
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
  const chain = treePath(view.treeParents, marks.event.call);
  const row = depthBand / Math.max(8, view.trace.summary.greatestDepth + 1);
  chain.forEach((c) => {
    const call = view.calls[c];
    context.fillStyle = c === marks.event.call ? colours.pivot : colours.tree;
    context.fillRect(
      call.low * w,
      full + 4 + call.depth * row,
      Math.max((call.high - call.low + 1) * w, 1),
      Math.max(row - 1, 1),
    );
  });
}

export function listItem(text, className) {
  const item = document.createElement('li');
  item.textContent = text;
  if (className) item.className = className;
  return item;
}

function renderStack(view, marks) {
  elements.stack.textContent = '';
  elements.tree.textContent = '';
  for (const { text, current } of stackLines(view, marks))
    elements.stack.appendChild(listItem(text, current ? 'current' : ''));
  for (const text of treeLines(view, marks)) elements.tree.appendChild(listItem(text));
}

// Each row of the whole tree, in rem.
const treeRow = 1.7;

// The whole tree: each call a button over its range's columns at its
// depth, which goes to the call (see controls.js); or, for more values,
// the profile by depth, drawn once for each trace.
let profiled = null;
function renderWholeTree(view) {
  const every = drawsEveryCall(view);
  elements.treeBoxes.hidden = !every;
  elements.treeProfile.hidden = every;
  if (!every) {
    if (profiled === view) return;
    profiled = view;
    elements.wholeTreeNote.textContent = profileNote(view);
    elements.treeProfileRows.textContent = '';
    for (const row of depthProfile(view)) {
      const line = document.createElement('tr');
      const cells = row.gap ? [row.gap] : [row.depth, row.calls, row.values];
      for (const text of cells) {
        const cell = document.createElement('td');
        cell.textContent = String(text);
        if (row.gap) cell.colSpan = 3;
        line.appendChild(cell);
      }
      if (row.log2) line.className = 'log2';
      elements.treeProfileRows.appendChild(line);
    }
    return;
  }
  profiled = null;
  elements.wholeTreeNote.textContent =
    "Each call's range at its depth, the whole array on top, each box labelled with its pivot; the current call and the ranges above it marked. Press a call to go to it.";
  const nodes = treeNodes(view);
  const focused =
    document.activeElement?.parentElement === elements.treeBoxes
      ? document.activeElement.dataset.call
      : null;
  elements.treeBoxes.textContent = '';
  elements.treeBoxes.style.height = `${(view.trace.summary.greatestDepth + 1) * treeRow}rem`;
  for (const node of nodes) {
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.call = String(node.call);
    button.textContent = String(node.pivot);
    button.setAttribute('aria-label', node.label);
    if (node.current) button.setAttribute('aria-current', 'step');
    button.className = node.current ? 'current' : node.onPath ? 'on-path' : '';
    button.style.left = `${node.left * 100}%`;
    button.style.width = `${node.width * 100}%`;
    button.style.top = `${node.depth * treeRow}rem`;
    elements.treeBoxes.appendChild(button);
  }
  if (focused !== null) elements.treeBoxes.querySelector(`[data-call="${focused}"]`)?.focus();
}

function paragraph(text) {
  const p = document.createElement('p');
  p.textContent = text;
  return p;
}

function renderForm(view, marks) {
  elements.form.textContent = '';
  const { paragraphs, pairs } = closedFormText(view, marks);
  for (const text of paragraphs) elements.form.appendChild(paragraph(text));
  if (!marks) return;
  const list = document.createElement('ul');
  list.id = 'pairs';
  for (const { text, pair } of pairs) {
    const item = listItem(text);
    if (pair) item.dataset.pair = pair.join(',');
    list.appendChild(item);
  }
  elements.form.appendChild(list);
}

const codeLine = {
  start: 'start',
  'i-passes': 'i',
  'i-stops': 'i',
  'j-passes': 'j',
  'j-stops': 'j',
  exchange: 'exchange',
  meet: 'loop',
  pivot: 'pivot',
};

// By call, no line of the scan is lit: no single line is what the step
// shows. quickSort's lines are lit as sortCodeLines says.
function renderCode(view, marks) {
  const line = marks && view.byStep ? codeLine[marks.event.kind] : '';
  for (const item of elements.code.children)
    item.classList.toggle('lit', item.dataset.line === line);
  elements.codeNote.hidden = view.byStep;
  const lit = sortCodeLines(view);
  for (const item of elements.sortCode.children)
    item.classList.toggle('lit', lit.includes(item.dataset.line));
}

export function render(view) {
  const marks = marksOf(view);
  if (view.small) {
    renderBoxes(view, marks);
    keepInView(view, marks);
  } else {
    renderBars(view, marks);
  }
  renderStack(view, marks);
  renderWholeTree(view);
  renderForm(view, marks);
  renderCode(view, marks);
  const event = view.position < 0 ? null : view.events[view.position];
  elements.says.textContent = view.shownArray
    ? 'Your arrangement, from your own exchanges.'
    : saysText(view);
  const counts = countsSoFar(view);
  elements.about.textContent = aboutText(view);
  elements.counts.textContent = countsText(view);
  elements.position.textContent = positionText(view);
  elements.stepSlider.value = String(view.position + 1);
  if (event) elements.callSlider.value = String(event.call);
  const body = document.body.dataset;
  body.position = String(view.position);
  body.sorted = String(event?.kind === 'sorted' || view.calls.length === 0);
  body.comparisons = String(counts.comparisons);
  body.exchanges = String(counts.exchanges);
}
