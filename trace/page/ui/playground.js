// Every page is a playground: where it carries the library and the trace
// core as WebAssembly (core/tracer.js), it traces values the reader types, or a
// preset, and plays them as it plays its own trace. The values go into the
// page's address (#values=..., see address.js).

import { fragmentOf } from '../core/address.js';
import { pageTrace, show } from './controls.js';
import { elements } from './dom.js';
import { currentMode } from './modes.js';
import { addressFollowers, followAddress, fragmentFields } from './navigation.js';
import { presetValues } from '../core/random.js';
import { instantiateTracer, numberWith, traceWith, valueLimitOf } from '../core/tracer.js';

// The page's module (base64 in the page itself), ready; null where the
// page was made without it.
export async function loadTracer() {
  const text = document.getElementById('module').textContent.trim();
  if (text === '') return null;
  return instantiateTracer(Uint8Array.from(atob(text), (c) => c.charCodeAt(0)));
}

// Without the module, says so in one line and turns the box off.
export function withoutPlayground(why) {
  elements.noModule.hidden = false;
  if (why) elements.noModule.textContent = why;
  for (const control of elements.tryForm.elements) control.disabled = true;
  document.body.dataset.playground = 'unavailable';
}

function sayInputError(message) {
  elements.inputError.textContent = message;
  elements.values.setAttribute('aria-invalid', 'true');
}

export function bindPlayground(tracer) {
  if (!tracer) {
    withoutPlayground();
    return;
  }
  document.body.dataset.playground = 'ready';
  // The text of the values on the stage, as the address holds it.
  let shownText = null;
  // Traces text; bad input is said beside the box, and the last good trace
  // stays on the stage. A new trace goes into the address and its history.
  const run = (text, fromAddress) => {
    const result = traceWith(tracer, text);
    if (result.error) {
      sayInputError(result.error);
      return;
    }
    elements.inputError.textContent = '';
    elements.values.removeAttribute('aria-invalid');
    shownText = result.trace.input.join(',');
    if (!fromAddress && fragmentFields().get('values') !== shownText) {
      const mode = currentMode();
      history.pushState(
        null,
        '',
        fragmentOf({ values: shownText, mode: mode === 'watch' ? null : mode }),
      );
    }
    show(result.trace);
  };
  const runPreset = () => {
    if (elements.preset.value === '') return;
    const count = numberWith(tracer, 'N', elements.count.value.trim(), 1, valueLimitOf(tracer));
    const seed = numberWith(tracer, '--seed', elements.seed.value.trim(), 0, 4294967295);
    const wrong = count.error ?? seed.error;
    if (wrong) {
      sayInputError(wrong);
      return;
    }
    elements.values.value = presetValues(elements.preset.value, count.number, seed.number).join(
      ' ',
    );
    run(elements.values.value, false);
  };
  elements.tryForm.addEventListener('submit', (event) => {
    event.preventDefault();
    elements.preset.value = '';
    run(elements.values.value, false);
  });
  elements.preset.addEventListener('change', runPreset);
  elements.seed.addEventListener('change', runPreset);
  elements.count.addEventListener('change', runPreset);
  // Opening a link, editing the address, going back or forward; an address
  // without values is the page's own trace.
  addressFollowers.values = (fields) => {
    const text = fields.get('values');
    if (text === shownText || (text === undefined && shownText === null)) return;
    if (text === undefined) {
      shownText = null;
      show(pageTrace());
      return;
    }
    elements.preset.value = '';
    elements.values.value = text;
    run(text, true);
  };
  followAddress();
}
