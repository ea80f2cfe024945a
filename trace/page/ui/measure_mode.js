// Measure mode: choose shapes and the largest n, and watch the plot and the
// table build up a row at a time, with a point of the values on the stage;
// then try to make the sort slow with values of your own.

import { shownView } from './controls.js';
import { elements } from './dom.js';
import {
  MeasureRun,
  measurePlan,
  pageBudget,
  rowCells,
  rowHeadings,
  slowestComparisons,
  slownessText,
  stopText,
} from '../core/measure.js';
import { grouped } from '../core/text.js';
import { clearMeasurement, measureValuesWith, plotWith } from '../core/tracer.js';

const parts = {
  section: document.getElementById('measure'),
  unavailable: document.getElementById('measure-unavailable'),
  form: document.getElementById('measure-form'),
  largest: document.getElementById('measure-largest'),
  start: document.getElementById('measure-start'),
  cancel: document.getElementById('measure-cancel'),
  progress: document.getElementById('measure-progress'),
  status: document.getElementById('measure-status'),
  plot: document.getElementById('measure-plot'),
  point: document.getElementById('measure-point'),
  head: document.getElementById('measure-head'),
  rows: document.getElementById('measure-rows'),
  slowForm: document.getElementById('slow-form'),
  slowValues: document.getElementById('slow-values'),
  slowSays: document.getElementById('slow-says'),
};

let tracer = null;
let run = null;
let pending = null; // the timer of the next row

// The plot of the rows so far; each point takes the focus, and says its
// figures when clicked, tapped, focused or given Enter.
function drawPlot() {
  parts.plot.innerHTML = plotWith(tracer);
  for (const point of parts.plot.querySelectorAll('circle')) {
    const figures = point.querySelector('title').textContent;
    point.setAttribute('tabindex', '0');
    point.setAttribute('role', 'button');
    point.setAttribute('aria-label', figures);
    const say = () => {
      parts.point.textContent = figures;
    };
    point.addEventListener('click', say);
    point.addEventListener('focus', say);
    point.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') say();
    });
  }
}

function addRow(row) {
  const line = document.createElement('tr');
  rowCells(row).forEach((text, k) => {
    const cell = document.createElement(k === 0 ? 'th' : 'td');
    if (k === 0) cell.scope = 'row';
    cell.textContent = text;
    line.appendChild(cell);
  });
  parts.rows.appendChild(line);
}

// The values on the stage as a point of their own, where the page can
// count them at once.
function measureStageValues() {
  const values = shownView().trace.input;
  if (slowestComparisons(values.length) > pageBudget) {
    return `The ${values.length} values on the stage could take more comparisons than the page counts at once, so they are no point here; quicksort-trace --measure values counts them.`;
  }
  const { row, error } = measureValuesWith(tracer, values.join(' '), values.length);
  if (error) return error;
  addRow(row);
  return '';
}

function finish(said) {
  clearTimeout(pending);
  pending = null;
  parts.start.disabled = false;
  parts.cancel.disabled = true;
  parts.status.textContent = said;
}

function stopsText() {
  return run.stops.map((stop) => ` ${stopText(stop)}`).join('');
}

// One row, then the next after the page has answered whatever waits.
function nextRow() {
  const measured = run.rows.length;
  run.step();
  if (run.rows.length > measured) addRow(run.rows.at(-1));
  parts.progress.value = run.progress;
  drawPlot();
  if (run.done) {
    finish(`Measured ${run.rows.length} rows.${stopsText()}`);
    return;
  }
  parts.status.textContent = `Measuring ${run.plan[run.next].shape} at n = ${grouped(run.plan[run.next].n)} ...`;
  pending = setTimeout(nextRow, 0);
}

function start(event) {
  event.preventDefault();
  clearTimeout(pending);
  const shapes = [...parts.form.elements.shape]
    .filter((box) => box.checked)
    .map((box) => box.value);
  if (shapes.length === 0) {
    parts.status.textContent = 'Choose one shape or more.';
    return;
  }
  clearMeasurement(tracer);
  parts.rows.textContent = '';
  parts.point.textContent = '';
  const stageSaid = measureStageValues();
  run = new MeasureRun(tracer, measurePlan(shapes, Number(parts.largest.value)));
  parts.start.disabled = true;
  parts.cancel.disabled = false;
  parts.status.textContent = stageSaid;
  pending = setTimeout(nextRow, 0);
}

function cancel() {
  if (pending === null) return;
  finish(`Cancelled after ${run.rows.length} rows.`);
}

function countSlowness(event) {
  event.preventDefault();
  const { row, error } = measureValuesWith(tracer, parts.slowValues.value);
  if (error) {
    parts.slowSays.textContent = error;
    parts.slowValues.setAttribute('aria-invalid', 'true');
    return;
  }
  parts.slowValues.removeAttribute('aria-invalid');
  parts.slowSays.textContent = slownessText(row);
  drawPlot();
}

export const measureMode = {
  enter() {
    parts.section.hidden = false;
  },
  leave() {
    cancel();
    parts.section.hidden = true;
  },
  onShow() {},
  onStep() {},
  restart() {},
  holds() {
    return false;
  },
  bind() {
    for (const heading of rowHeadings) {
      const cell = document.createElement('th');
      cell.scope = 'col';
      cell.textContent = heading;
      parts.head.appendChild(cell);
    }
    parts.form.addEventListener('submit', start);
    parts.cancel.addEventListener('click', cancel);
    parts.slowForm.addEventListener('submit', countSlowness);
  },
  // The module, once loaded; without it the mode says so and measures nothing.
  useTracer(loaded) {
    tracer = loaded;
    parts.unavailable.hidden = tracer !== null;
    for (const control of [...parts.form.elements, ...parts.slowForm.elements])
      control.disabled = tracer === null;
    parts.cancel.disabled = true;
  },
};
