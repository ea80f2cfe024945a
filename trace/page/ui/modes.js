// The ways of learning, chosen by one control and named in the address:
// watch (the trace plays), predict, partition it yourself and its free
// practice, present, measure how the cost grows, and compare with a
// quicksort that holds a wrong idea.

import { stepField, stepPosition } from '../core/address.js';
import { askSettings } from '../core/rules.js';
import { modeHooks, pause, seek, shownView } from './controls.js';
import { compareMode } from './compare_mode.js';
import { measureMode } from './measure_mode.js';
import { elements } from './dom.js';
import { addressFollowers, updateAddress } from './navigation.js';
import { predictMode } from './predict_mode.js';
import { presentMode } from './present_mode.js';
import { bindTask } from './task.js';
import { partitionMode, practiceMode } from './partition_mode.js';
import { heldExercise } from './held_exercise.js';
import { onExerciseWorkSaved } from './saved_work.js';

const modes = {
  watch: { enter() {}, leave() {}, onShow() {}, onStep() {}, restart() {}, holds: () => false },
  predict: predictMode,
  partition: partitionMode,
  practice: practiceMode,
  present: presentMode,
  measure: measureMode,
  compare: compareMode,
};

let modeName = 'watch';

export function currentMode() {
  return modeName;
}

// The address says the step shown, once the page is at rest: not at every
// step of playing, which would flood the browser's history.
function showStepInAddress() {
  updateAddress({ step: stepField(shownView().position, modeName) });
}

// Switches to the mode name (watch for a name the page does not know), and
// puts it in the address with the step shown; one the address names
// (fromAddress) is shown next.
function setMode(name, fromAddress = false) {
  const known = Object.hasOwn(modes, name);
  const next = known ? name : 'watch';
  if (next !== modeName) {
    pause();
    modes[modeName].leave();
    modeName = next;
    elements.mode.value = next;
    document.body.dataset.mode = next;
    modes[next].enter();
  }
  // A mode the address names wrongly stays in it, where an exercise link
  // names it as its wrong field, rather than turning into watch unsaid.
  if (fromAddress && !known) return;
  updateAddress({
    mode: next === 'watch' ? null : next,
    ...(fromAddress ? {} : { step: stepField(shownView().position, next) }),
  });
}

// The Ask setting an address names, where it is one of the settings.
function followAsk(fields) {
  const ask = fields.get('ask');
  if (!askSettings.includes(ask) || elements.ask.value === ask) return;
  elements.ask.value = ask;
  if (modeName === 'predict') predictMode.reset();
}

// The Ask setting, the mode and the step an address names. Partition it
// yourself moves by the learner's own moves, so it takes no step.
function followModeAndStep(fields) {
  followAsk(fields);
  setMode(fields.get('mode') ?? 'watch', true);
  const position = stepPosition(fields);
  if (position !== null && stepField(0, modeName) !== null) {
    seek(position);
  } else {
    showStepInAddress();
  }
}

export function bindModes() {
  Object.assign(modeHooks, {
    holds: (p) => modes[modeName].holds(p),
    stopBetween: (from, to) => modes[modeName].stopBetween?.(from, to) ?? null,
    onStep: () => modes[modeName].onStep(),
    onShow: () => modes[modeName].onShow(),
    restart: () => modes[modeName].restart(),
    onRest: showStepInAddress,
  });
  addressFollowers.modeAndStep = followModeAndStep;
  elements.mode.addEventListener('change', () => setMode(elements.mode.value));
  elements.ask.addEventListener('change', () => {
    updateAddress({ ask: elements.ask.value });
    predictMode.reset();
  });
  // An answer or move made in another tab is this tab's too: Predict takes
  // the record up again at its open question, Partition it yourself where
  // its moves stand.
  onExerciseWorkSaved(() => {
    if (heldExercise() === null) return;
    if (modeName === 'predict') predictMode.reset();
    if (modeName === 'partition') partitionMode.start();
  });
  bindTask();
  partitionMode.bind();
  practiceMode.bind();
  presentMode.bind();
  measureMode.bind();
  compareMode.bind();
}
