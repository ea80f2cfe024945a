'use strict';
// The page's elements that the scripts after this one draw into and read.
// The scripts are inlined in this order: dom, events, random, draw,
// controls, address, predict, yourself, present, modes, playground, main.

const elements = {
  boxes: document.getElementById('boxes'),
  bars: document.getElementById('bars'),
  says: document.getElementById('says'),
  legend: document.getElementById('legend'),
  position: document.getElementById('position'),
  counts: document.getElementById('counts'),
  stepSlider: document.getElementById('step'),
  callSlider: document.getElementById('call'),
  play: document.getElementById('play'),
  back: document.getElementById('back'),
  forward: document.getElementById('forward'),
  speed: document.getElementById('speed'),
  stack: document.getElementById('stack'),
  tree: document.getElementById('tree'),
  form: document.getElementById('form'),
  code: document.getElementById('code'),
  codeNote: document.getElementById('code-note'),
  about: document.getElementById('about'),
  tryForm: document.getElementById('try'),
  values: document.getElementById('values'),
  preset: document.getElementById('preset'),
  count: document.getElementById('count'),
  seed: document.getElementById('seed'),
  inputError: document.getElementById('input-error'),
  noModule: document.getElementById('no-module'),
  mode: document.getElementById('mode'),
  often: document.getElementById('often'),
  oftenLabel: document.getElementById('often-label'),
  task: document.getElementById('task'),
  taskTitle: document.getElementById('task-title'),
  question: document.getElementById('question'),
  answerForm: document.getElementById('answer-form'),
  answer: document.getElementById('answer'),
  placePivot: document.getElementById('place-pivot'),
  feedback: document.getElementById('feedback'),
  continue: document.getElementById('continue'),
  tally: document.getElementById('tally'),
  present: document.getElementById('present'),
  link: document.getElementById('link'),
  presentStatus: document.getElementById('present-status'),
  handout: document.getElementById('handout'),
  handoutTitle: document.getElementById('handout-title'),
  handoutRows: document.getElementById('handout-rows'),
};

// Whether the reader asked for less motion: then nothing animates.
function reducedMotion() {
  return window.matchMedia('(prefers-reduced-motion: reduce)').matches;
}

// "1 exchange", "2 exchanges".
function counted(count, noun) {
  return `${count} ${noun}${count === 1 ? '' : 's'}`;
}

// "[3, 4]", the way every sentence names a range.
function rangeText(low, high) {
  return `[${low}, ${high}]`;
}
