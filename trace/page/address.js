// The page's address after #: values=...&step=N&mode=M&view=lecture, each
// field optional. values names a typed trace (the page's own without it),
// step the step shown (1 for the first), mode the way of learning, view the
// lecture view.

// The fields of the fragment hash (with or without its #), each decoded.
// A field without = is left out; a malformed escape stays as it was typed,
// for the grammar of its field to refuse.
export function parseFragment(hash) {
  const fields = new Map();
  for (const part of hash.replace(/^#/, '').split('&')) {
    const at = part.indexOf('=');
    if (at < 0) continue;
    const raw = part.slice(at + 1);
    let value = raw;
    try {
      value = decodeURIComponent(raw);
    } catch {
      // kept as typed
    }
    fields.set(part.slice(0, at), value);
  }
  return fields;
}

// The fragment for fields (an object), in a fixed order, with its #; a
// field that is null or missing is left out, and commas stay commas.
export function fragmentOf(fields) {
  const parts = [];
  for (const name of ['values', 'step', 'mode', 'view']) {
    const value = fields[name];
    if (value !== null && value !== undefined) parts.push(`${name}=${encodeURIComponent(value).replace(/%2C/g, ',')}`);
  }
  return `#${parts.join('&')}`;
}

// The step field for the frame at position in mode: none at the start, nor
// in partition it yourself, where the learner's own moves decide the frame.
export function stepField(position, mode) {
  return position < 0 || mode === 'partition' ? null : String(position + 1);
}

// The position the step field names (step N is position N - 1), or null
// where there is none or it is not a whole number in decimal digits.
export function stepPosition(fields) {
  const step = fields.get('step');
  return step !== undefined && /^\d+$/.test(step) ? Number(step) - 1 : null;
}
