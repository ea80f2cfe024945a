// Compare: the library's sort plays on the stage as in Watch, and beside it
// one that holds a misconception the learner picks, at the same step: its
// sentence and values, where the two part (with a button to go there),
// each one's counts, and where the other goes wrong. The comparison is
// the module's, as quicksort-trace --compare makes it.

import { goTo, shownView } from './controls.js';
import { otherAt, partsAt } from '../core/compare.js';
import { compareWith, misconceptionsOf } from '../core/tracer.js';

const section = document.getElementById('compare');
const unavailable = document.getElementById('compare-unavailable');
const ideaBox = document.getElementById('compare-idea');
const saysLine = document.getElementById('compare-says');
const partButton = document.getElementById('compare-part');
const stepLine = document.getElementById('compare-step');
const boxes = document.getElementById('compare-boxes');
const counts = document.querySelector('#compare-counts tbody');
const faultLine = document.getElementById('compare-fault');

// The page's module; undefined until it has loaded, null where it did not.
let tracer;

export const compareMode = {
  active: false,
  // The comparison shown, and the trace and idea it is of.
  run: null,
  of: null,

  useTracer(loaded) {
    tracer = loaded;
    if (tracer) {
      for (const { id, idea } of misconceptionsOf(tracer)) ideaBox.add(new Option(idea, id));
    }
    if (this.active) this.load();
  },
  enter() {
    this.active = true;
    section.hidden = false;
    this.load();
  },
  leave() {
    this.active = false;
    section.hidden = true;
  },
  onShow() {
    if (this.active) this.load();
  },
  restart() {},
  holds() {
    return false;
  },
  onStep() {
    if (this.active) this.render();
  },

  // The comparison of the trace shown with the idea picked.
  load() {
    const view = shownView();
    unavailable.hidden = Boolean(tracer);
    ideaBox.disabled = !tracer || !view.small;
    this.run = null;
    if (!tracer) return;
    if (!view.small) {
      saysLine.textContent = 'Compare sets the two sorts side by side on up to 64 values.';
      return;
    }
    const run = compareWith(tracer, ideaBox.value, view.trace.input.join(' '));
    if (run.error) {
      saysLine.textContent = run.error;
      return;
    }
    this.run = run;
    this.of = view;
    saysLine.textContent = `${run.title} ${run.says}`;
    faultLine.textContent = run.fault;
    counts.textContent = '';
    for (const row of run.counts) {
      const line = counts.insertRow();
      row.forEach((cell, k) => {
        const place = k === 0 ? document.createElement('th') : line.insertCell();
        if (k === 0) {
          place.scope = 'row';
          line.appendChild(place);
        }
        place.textContent = cell;
      });
    }
    this.render();
  },

  // The other at the step shown.
  render() {
    const view = shownView();
    partButton.hidden = !this.run || this.run.parted === null;
    stepLine.textContent = '';
    boxes.textContent = '';
    if (!this.run || this.of !== view) return;
    const other = otherAt(this.run, view.trace.input, view.position);
    const parts = partsAt(this.run, view.position);
    stepLine.textContent = parts ? `${other.says}, where the two part` : other.says;
    section.dataset.parts = String(parts);
    other.values.forEach((value, k) => {
      const item = document.createElement('li');
      item.textContent = String(value);
      item.classList.toggle('i', k === other.i);
      item.classList.toggle('j', k === other.j);
      boxes.appendChild(item);
    });
  },

  bind() {
    ideaBox.addEventListener('change', () => this.load());
    partButton.addEventListener('click', () => {
      if (this.run?.parted !== null) goTo(this.run.parted);
    });
  },
};
