'use strict';
// The page's address after #: values=...&step=N&mode=M, each field
// optional. values names a typed trace (the page's own without it), step
// the step shown (1 for the first), mode the way of learning. An address
// the reader changes, a link opened, back and forward are all followed.

// The fields of the address, each decoded.
function fragmentFields() {
  const fields = new Map();
  for (const part of location.hash.replace(/^#/, '').split('&')) {
    const at = part.indexOf('=');
    if (at < 0) continue;
    const raw = part.slice(at + 1);
    let value = raw;
    try {
      value = decodeURIComponent(raw);
    } catch {
      // A malformed escape stays as it was typed; the grammar refuses it.
    }
    fields.set(part.slice(0, at), value);
  }
  return fields;
}

// The address for fields, in a fixed order; a field that is null is left out.
function fragmentOf(fields) {
  const parts = [];
  for (const name of ['values', 'step', 'mode']) {
    const value = fields[name];
    if (value !== null && value !== undefined) parts.push(`${name}=${encodeURIComponent(value).replace(/%2C/g, ',')}`);
  }
  return `#${parts.join('&')}`;
}

// Changes fields of the address in place (null removes one), without a new
// entry in the history.
function updateAddress(changes) {
  const fields = Object.fromEntries(fragmentFields());
  Object.assign(fields, changes);
  const fragment = fragmentOf(fields);
  history.replaceState(null, '', fragment === '#' ? location.pathname + location.search : fragment);
}

// What follows the address, in this order: the playground, once it has
// loaded, traces the values it names; then the modes take the mode and the
// step, on the trace now shown.
const addressFollowers = {
  values: () => {},
  modeAndStep: () => {},
};

function followAddress() {
  const fields = fragmentFields();
  addressFollowers.values(fields);
  addressFollowers.modeAndStep(fields);
}

function bindAddress() {
  window.addEventListener('hashchange', followAddress);
  window.addEventListener('popstate', followAddress);
}
