// What Present makes of the frame shown, as text: the frame as a
// self-contained SVG picture, and the handout of the call's steps.

import { applySwaps } from './events.js';
import { barHeight } from './layout.js';
import { describe } from './sentences.js';
import { marksOf, valuesBeforeCall } from './view.js';

export function escapeXml(text) {
  return text.replace(/[<>&"]/g, (c) => ({ '<': '&lt;', '>': '&gt;', '&': '&amp;', '"': '&quot;' })[c]);
}

// The frame view stands at as an SVG picture: each value as a bar and its
// number above its index, the call's range shaded, the pivot outlined, i
// and j below, and says, the frame's sentence; title names the frame.
export function frameSvg(view, { says, title }) {
  const marks = marksOf(view);
  const n = view.array.length;
  const widest = view.array.reduce((a, v) => Math.max(a, String(v).length), 1);
  const cell = view.small ? Math.max(36, widest * 8 + 10) : Math.max(1, 1200 / n);
  const width = Math.max(600, 24 + n * cell);
  const left = (width - n * cell) / 2;
  const parts = [`<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${width} 190" width="${width}" height="190" font-family="sans-serif" font-size="13">`,
    `<title>${escapeXml(title)}</title>`,
    `<rect width="100%" height="100%" fill="#fbfaf7"/>`];
  for (let k = 0; k < n; k++) {
    const x = left + k * cell;
    const inRange = marks && k >= marks.call.low && k <= marks.call.high;
    const fill = view.doneAt[k] <= view.position ? '#dfe8d8' : inRange ? '#dce7f8' : '#ffffff';
    const bar = barHeight(view, view.array[k], 64);
    parts.push(`<rect x="${x}" y="32" width="${Math.max(cell - 2, 1)}" height="104" fill="${fill}"/>`,
      `<rect x="${x + cell / 2 - Math.min(9, cell / 2)}" y="${100 - bar}" width="${Math.min(18, cell)}" height="${bar}" fill="#8fa3bf"/>`);
    if (view.small) {
      parts.push(`<text class="value" x="${x + cell / 2}" y="116" text-anchor="middle">${view.array[k]}</text>`,
        `<text x="${x + cell / 2}" y="131" text-anchor="middle" font-size="11" fill="#4f5866">${k}</text>`);
    }
  }
  if (marks) {
    parts.push(`<rect class="pivot" x="${left + marks.pivotAt * cell}" y="30" width="${cell}" height="92" fill="none" stroke="#f2a541" stroke-width="3"/>`);
    if (view.byStep) {
      parts.push(`<text class="i" x="${left + marks.i * cell + cell / 2 - 6}" y="148" text-anchor="middle" font-weight="bold" fill="#1e7b47">i</text>`,
        `<text class="j" x="${left + marks.j * cell + cell / 2 + 6}" y="148" text-anchor="middle" font-weight="bold" fill="#6b3fce">j</text>`);
    }
  }
  parts.push(`<text class="says" x="12" y="176" font-weight="bold">${escapeXml(says)}</text>`, '</svg>');
  return `${parts.join('\n')}\n`;
}

// The handout of the call shown: its title, and every frame of the call,
// each with its step, its sentence, the call's range after it where the
// frame changes it (and on the first) and whether it is the frame shown.
// Before the first call and at the end, no rows.
export function handoutOf(view) {
  const marks = marksOf(view);
  if (!marks) return { title: 'Steps of a call: move to a call to list them', rows: [] };
  const c = marks.event.call;
  const call = view.calls[c];
  const replay = { ...view, array: valuesBeforeCall(view, c).slice() };
  const rows = [];
  // The sorted event ends the last call.
  for (let p = view.firstEventOfCall[c]; view.events[p].call === c && view.events[p].kind !== 'sorted'; p++) {
    const event = view.events[p];
    applySwaps(replay.array, event.swaps);
    const changed = p === view.firstEventOfCall[c] || event.swaps.some(([a, b]) => a !== b);
    rows.push({ step: String(p + 1), text: describe(replay, event),
      range: changed ? replay.array.slice(call.low, call.high + 1).join(' ') : '', current: p === view.position });
  }
  return { title: `Steps of partition(${call.low}, ${call.high}), pivot ${call.pivot}`, rows };
}
