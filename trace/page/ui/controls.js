// The trace on the stage and the controls that move it: the buttons, the
// sliders over steps and calls, playing, and the keys.

import { elements } from './dom.js';
import { layOutBoxes, makeBoxes, render } from './draw.js';
import { barHeights } from '../core/layout.js';
import { stepInterval, paceText } from '../core/pace.js';
import { legendItems, makeView, moveTo } from '../core/playback.js';

// The view on the stage, with the boxes it is drawn in (none above
// boxLimit values) and the tallest bar their layout allows. Only show puts
// another on the stage; the other modules ask for the one there now.
let view = null;
export function shownView() {
  return view;
}

// What a mode adds: a gate that may hold the page before it moves forward
// onto an event (it returns true to hold, and takes over from there), and
// what it does on each step shown, on a new trace and on Restart.
export const modeHooks = {
  holds: () => false,
  // The first position after from, up to to, that the page may not pass
  // without holding there (an exercise's next question), or null.
  stopBetween: () => null,
  onStep: () => {},
  onShow: () => {},
  restart: () => {},
  // Playing stopped, or a step shown while not playing.
  onRest: () => {},
};

// Off where the learner moves the trace by their own moves: then the
// buttons, sliders and keys that step leave it alone. A trace without a
// step (one value) has nothing for them to do either.
let stepControlsOn = true;
export function setStepControls(on) {
  stepControlsOn = on;
  for (const control of [
    elements.back,
    elements.play,
    elements.forward,
    elements.stepSlider,
    elements.callSlider,
  ]) {
    control.disabled = !on || view.events.length === 0;
  }
}

function restart() {
  pause();
  if (stepControlsOn) goTo(-1);
  modeHooks.restart();
}

// Keeps the current call's future out of sight, or shows it again (see
// concealedNow in core/playback.js), and draws the step again.
export function hideFuture(on) {
  view.hidesFuture = on;
  render(view);
}

// Shows the step at position, held inside the trace.
export function goTo(position) {
  moveTo(view, position);
  render(view);
  modeHooks.onStep();
  if (timer === null) modeHooks.onRest();
}

// One event forward, unless the mode holds the page there; false if held.
function advance() {
  if (view.position >= view.events.length - 1) return true;
  if (modeHooks.holds(view.position + 1)) return false;
  goTo(view.position + 1);
  return true;
}

// Goes to position as the sliders, End and the tree go: forward, no
// further than the mode's next stop, which is then held at as Forward holds.
export function seek(position) {
  pause();
  const stop = position > view.position ? modeHooks.stopBetween(view.position, position) : null;
  if (stop === null) {
    goTo(position);
    return;
  }
  goTo(stop - 1);
  advance();
}

function layOut() {
  if (view.small) view.barMax = layOutBoxes(view);
}

// The trace the page was made with.
export function pageTrace() {
  return JSON.parse(document.getElementById('trace').textContent);
}

// The most boxes the lecture view draws in its largest type.
const lectureFewBoxes = 16;

// Puts trace on the stage, at its start.
export function show(trace) {
  pause();
  const made = makeView(trace);
  view = Object.assign(made, {
    boxes: made.small ? makeBoxes(trace.input) : [],
    barMax: barHeights[0],
  });
  elements.boxes.hidden = !view.small;
  elements.bars.hidden = view.small;
  // The lecture view sets many boxes in smaller type, to keep them, i, j,
  // the sentence and the controls on one screen.
  document.body.dataset.boxes = view.small && trace.input.length > lectureFewBoxes ? 'many' : 'few';
  const drawn = legendItems(view);
  for (const item of elements.legend.children)
    if (item.dataset.item) item.hidden = !drawn.includes(item.dataset.item);
  elements.stepSlider.max = String(view.events.length);
  elements.callSlider.max = String(Math.max(0, trace.calls.length - 1));
  elements.callSlider.value = '0';
  showPace();
  layOut();
  setStepControls(stepControlsOn);
  goTo(-1);
  modeHooks.onShow();
}

// Playing: a step every interval, at the rate the Speed slider says.
let timer = null;

// The slider's rate in words, by steps or by calls as the trace is.
function showPace() {
  const text = paceText(Number(elements.speed.value), view.byStep);
  elements.pace.textContent = text;
  elements.speed.setAttribute('aria-valuetext', text);
}

export function isPlaying() {
  return timer !== null;
}

// While playing, the step's sentence is not read out at every step; once
// paused, the sentence it stopped on is.
export function pause() {
  const playing = timer !== null;
  clearTimeout(timer);
  timer = null;
  elements.play.textContent = 'Play';
  elements.says.setAttribute('aria-live', 'polite');
  if (playing) {
    elements.says.textContent = elements.says.textContent; // written anew, for the live region to read
    modeHooks.onRest();
  }
}

function tick() {
  if (view.position >= view.events.length - 1 || !advance()) {
    pause();
    return;
  }
  timer = setTimeout(tick, stepInterval(Number(elements.speed.value)));
}

export function play() {
  if (view.position >= view.events.length - 1) goTo(-1);
  elements.play.textContent = 'Pause';
  elements.says.setAttribute('aria-live', 'off');
  timer = setTimeout(tick, 0);
}

function togglePlay() {
  if (timer === null) play();
  else pause();
}

function step(delta) {
  pause();
  if (delta === 1) advance();
  else goTo(view.position + delta);
}

// Whether a key is the page's own: no control that takes it has the focus.
// A text box, a list or a slider keeps its keys, and a button is pressed by
// Space and Enter as any button is.
export function isPageKey(event) {
  const target = event.target;
  if (
    target instanceof HTMLInputElement ||
    target instanceof HTMLSelectElement ||
    target instanceof HTMLTextAreaElement
  )
    return false;
  return !(target instanceof HTMLButtonElement && (event.key === ' ' || event.key === 'Enter'));
}

function pageKey(event) {
  // An exercise waiting for its values shows no trace to step.
  if (!isPageKey(event) || !stepControlsOn || document.body.dataset.exercise === 'waiting') return;
  const keys = {
    ' ': togglePlay,
    ArrowRight: () => step(1),
    ArrowLeft: () => step(-1),
    Home: restart,
    End: () => seek(view.events.length - 1),
  };
  if (keys[event.key]) {
    event.preventDefault();
    keys[event.key]();
  }
}

export function bindControls() {
  // A call of the whole tree, pressed, is gone to, as the call slider goes.
  elements.treeBoxes.addEventListener('click', (event) => {
    const button = event.target.closest('button');
    if (!button || !stepControlsOn) return;
    seek(view.firstEventOfCall[Number(button.dataset.call)]);
  });
  document.getElementById('restart').addEventListener('click', restart);
  document.getElementById('back').addEventListener('click', () => step(-1));
  document.getElementById('forward').addEventListener('click', () => step(1));
  elements.play.addEventListener('click', togglePlay);
  elements.speed.addEventListener('input', showPace);
  elements.stepSlider.addEventListener('input', () => seek(Number(elements.stepSlider.value) - 1));
  elements.callSlider.addEventListener('input', () =>
    seek(view.firstEventOfCall[Number(elements.callSlider.value)] ?? -1),
  );
  document.addEventListener('keydown', pageKey);
  window.addEventListener('resize', relayOut);
}

// Lays the boxes out again, for a new width or a new size of type; the last
// exchange does not slide again.
export function relayOut() {
  layOut();
  view.lastSwaps = [];
  render(view);
}
