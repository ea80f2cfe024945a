// The lecture view (view=lecture in the address): the array, the step's
// sentence, the legend, the code and the step controls only, in type large
// enough for the back of a room; the Full screen button or F toggles full
// screen, and every other key works as it does anywhere on the page.

import { isPageKey, relayOut } from './controls.js';
import { addressFollowers, updateAddress } from './navigation.js';

const toggle = document.getElementById('lecture');
const fullScreen = document.getElementById('fullscreen');

function setLecture(on) {
  if ((document.body.dataset.view === 'lecture') === on) return;
  if (on) document.body.dataset.view = 'lecture';
  else delete document.body.dataset.view;
  toggle.setAttribute('aria-pressed', String(on));
  relayOut();
}

function toggleFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else document.documentElement.requestFullscreen?.();
}

export function bindLecture() {
  toggle.addEventListener('click', () => {
    const on = document.body.dataset.view !== 'lecture';
    setLecture(on);
    updateAddress({ view: on ? 'lecture' : null });
  });
  document.addEventListener('keydown', (event) => {
    if (document.body.dataset.view !== 'lecture' || !isPageKey(event)) return;
    if (event.key === 'f' || event.key === 'F') {
      event.preventDefault();
      toggleFullScreen();
    }
  });
  fullScreen.addEventListener('click', toggleFullScreen);
  document.addEventListener('fullscreenchange', () =>
    fullScreen.setAttribute('aria-pressed', String(document.fullscreenElement !== null)),
  );
  addressFollowers.view = (fields) => setLecture(fields.get('view') === 'lecture');
}
