'use strict';
// Every page is a playground: where it carries the library and the trace
// core as WebAssembly, it traces values the reader types, or a preset, with
// the library's own code and the program's own rules and messages, and
// plays them as it plays its own trace. The values go into the page's
// address (#values=..., see address.js).

// The most values the page traces step by step: with the module's budget of
// steps, this keeps every trace well under a second to compute and draw.
const typedValueLimit = 1000;

// The library as WebAssembly, from the page itself (base64), or null where
// the page was made without it. It needs no imports; any it names get a
// stub that fails, as a system call would that is not there.
async function loadTracer() {
  const text = document.getElementById('module').textContent.trim();
  if (text === '') return null;
  const bytes = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  const module = await WebAssembly.compile(bytes);
  const imports = {};
  for (const { module: from, name, kind } of WebAssembly.Module.imports(module)) {
    if (kind === 'function') (imports[from] ??= {})[name] = () => 52;
  }
  const instance = await WebAssembly.instantiate(module, imports);
  instance.exports._initialize();
  return instance.exports;
}

// Puts text in the module's input buffer. Views of the module's memory are
// made after each call, since a call may grow it.
function putInput(tracer, text) {
  const bytes = new TextEncoder().encode(text);
  const at = tracer.trace_input_buffer(bytes.length);
  new Uint8Array(tracer.memory.buffer, at, bytes.length).set(bytes);
  return bytes.length;
}

function outputOf(tracer) {
  return new TextDecoder().decode(new Uint8Array(tracer.memory.buffer, tracer.trace_output(), tracer.trace_output_size()));
}

// Traces text with the module: { trace } or { error }.
function traceWith(tracer, text) {
  putInput(tracer, text);
  const status = tracer.trace_run(typedValueLimit);
  const out = outputOf(tracer);
  return status === 0 ? { trace: JSON.parse(out) } : { error: out };
}

// The number text gives option, lowest to highest, by the program's rules:
// { number } or { error } with the program's message.
function numberWith(tracer, option, text, lowest, highest) {
  const nameLength = new TextEncoder().encode(option).length;
  putInput(tracer, option + text);
  const status = tracer.trace_read_number(nameLength, lowest, highest);
  return status === 0 ? { number: Number(text) } : { error: outputOf(tracer) };
}

// Without the module, says so in one line and turns the box off.
function withoutPlayground(why) {
  elements.noModule.hidden = false;
  if (why) elements.noModule.textContent = why;
  for (const control of elements.tryForm.elements) control.disabled = true;
  document.body.dataset.playground = 'unavailable';
}

function sayInputError(message) {
  elements.inputError.textContent = message;
  elements.values.setAttribute('aria-invalid', 'true');
}

function bindPlayground(tracer) {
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
      history.pushState(null, '', fragmentOf({ values: shownText, mode: mode === 'watch' ? null : mode }));
    }
    show(result.trace);
  };
  const runPreset = () => {
    if (elements.preset.value === '') return;
    const count = numberWith(tracer, 'N', elements.count.value.trim(), 1, typedValueLimit);
    const seed = numberWith(tracer, '--seed', elements.seed.value.trim(), 0, 4294967295);
    const wrong = count.error ?? seed.error;
    if (wrong) {
      sayInputError(wrong);
      return;
    }
    elements.values.value = presetValues(elements.preset.value, count.number, seed.number).join(' ');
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
