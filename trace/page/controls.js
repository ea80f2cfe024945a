'use strict';
// Where the page stands in the trace it shows, and the controls that move
// it: the buttons, the sliders over steps and calls, playing, and the keys.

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
    counts: buildCounts(events),
    doneAt: buildDoneAt(trace, events),
    callStacks: buildCallStacks(trace.calls),
    treeChains: buildTreeChains(trace.calls),
    firstEventOfCall,
    small,
    boxes: small ? makeBoxes(trace.input) : [],
    barMax: barHeights[0],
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

// What a mode adds: a gate that may hold the page before it moves forward
// onto an event (it returns true to hold, and takes over from there), and
// what it draws on each frame.
const modeHooks = {
  holds: () => false,
  onFrame: () => {},
  onShow: () => {},
  restart: () => {},
};

// Off where the learner moves the trace by their own moves: then the
// buttons, sliders and keys that step leave it alone.
let stepControlsOn = true;
function setStepControls(on) {
  stepControlsOn = on;
  for (const control of [elements.back, elements.play, elements.forward, elements.stepSlider, elements.callSlider]) {
    control.disabled = !on;
  }
}

function restart() {
  pause();
  if (stepControlsOn) goTo(-1);
  modeHooks.restart();
}

// Each swap undoes itself, so stepping back applies the same swaps again,
// in reverse order.
function goTo(position) {
  const target = Math.max(-1, Math.min(view.events.length - 1, position));
  while (view.position < target) applySwaps(view.array, view.events[++view.position].swaps);
  while (view.position > target) applySwaps(view.array, view.events[view.position--].swaps.slice().reverse());
  view.lastSwaps = target >= 0 ? view.events[target].swaps : [];
  render(view);
  modeHooks.onFrame();
}

// One event forward, unless the mode holds the page there; false if held.
function advance() {
  if (view.position >= view.events.length - 1) return true;
  if (modeHooks.holds(view.position + 1)) return false;
  goTo(view.position + 1);
  return true;
}

function layOut() {
  if (view.small) view.barMax = layOutBoxes(view);
}

// The trace the page was made with.
function pageTrace() {
  return JSON.parse(document.getElementById('trace').textContent);
}

// Puts trace on the stage, at its start.
function show(trace) {
  pause();
  view = makeView(trace);
  const summary = trace.summary;
  elements.about.textContent = `${counted(trace.input.length, 'value')}, ${counted(summary.calls, 'partition call')}, `
    + `${counted(summary.comparisons, 'comparison')}, ${counted(summary.exchanges, 'exchange')}, `
    + `greatest depth ${summary.greatestDepth}, call stack at most ${counted(summary.greatestStack, 'frame')} deep`
    + (view.byStep ? '' : '; one frame per call');
  elements.boxes.hidden = !view.small;
  elements.bars.hidden = view.small;
  for (const item of elements.legend.children) {
    item.hidden = item.dataset.shows !== 'both' && item.dataset.shows !== (view.byStep ? 'steps' : 'calls');
  }
  elements.stepSlider.max = String(view.events.length);
  elements.callSlider.max = String(Math.max(0, trace.calls.length - 1));
  elements.callSlider.value = '0';
  layOut();
  goTo(-1);
  modeHooks.onShow();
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
  if (view.position >= view.events.length - 1 || !advance()) {
    pause();
    return;
  }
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
  if (delta === 1) advance();
  else goTo(view.position + delta);
}

// The page's own keys, for where no control that takes them has the focus:
// a text box, a list or a slider keeps its keys, and a button is pressed by
// Space and Enter as any button is.
function pageKey(event) {
  const target = event.target;
  if (target instanceof HTMLInputElement || target instanceof HTMLSelectElement || target instanceof HTMLTextAreaElement) return;
  if (target instanceof HTMLButtonElement && (event.key === ' ' || event.key === 'Enter')) return;
  if (!stepControlsOn) return;
  const keys = {
    ' ': togglePlay,
    ArrowRight: () => step(1),
    ArrowLeft: () => step(-1),
    Home: restart,
    End: () => { pause(); goTo(view.events.length - 1); },
  };
  if (keys[event.key]) {
    event.preventDefault();
    keys[event.key]();
  }
}

function bindControls() {
  document.getElementById('restart').addEventListener('click', restart);
  document.getElementById('back').addEventListener('click', () => step(-1));
  document.getElementById('forward').addEventListener('click', () => step(1));
  elements.play.addEventListener('click', togglePlay);
  elements.stepSlider.addEventListener('input', () => {
    pause();
    goTo(Number(elements.stepSlider.value) - 1);
  });
  elements.callSlider.addEventListener('input', () => {
    pause();
    goTo(view.firstEventOfCall[Number(elements.callSlider.value)] ?? -1);
  });
  document.addEventListener('keydown', pageKey);
  // A new width lays the boxes out again; the last exchange does not slide again.
  window.addEventListener('resize', () => {
    layOut();
    view.lastSwaps = [];
    render(view);
  });
}
