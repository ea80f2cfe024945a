// What Present makes of the step shown, as text: the step as a
// self-contained SVG picture, and the handout of the call's steps.

import { applySwaps } from './events.js';
import { barHeight } from './layout.js';
import { describe } from './sentences.js';
import { marksOf, valuesBeforeCall } from './playback.js';
import { pictureColours as colours } from './picture_colours.js';

export function escapeXml(text) {
  return text.replace(
    /[<>&"]/g,
    (c) => ({ '<': '&lt;', '>': '&gt;', '&': '&amp;', '"': '&quot;' })[c],
  );
}

// The widest the bars of a large trace are drawn, in columns of a pixel
// or more.
const barsWidth = 1200;
const barColumns = 600;

// Up to boxLimit values: each a cell, shaded by the call's range or done,
// with its bar, its number and its index; the pivot outlined, i and j
// below.
function boxesSvg(view, marks, left, cell) {
  const parts = [];
  view.array.forEach((value, k) => {
    const x = left + k * cell;
    const inRange = marks && k >= marks.call.low && k <= marks.call.high;
    const fill =
      view.doneAt[k] <= view.position ? colours.done : inRange ? colours.range : colours.outside;
    const bar = barHeight(view, value, 64);
    parts.push(
      `<rect x="${x}" y="32" width="${Math.max(cell - 2, 1)}" height="104" fill="${fill}"/>`,
      `<rect x="${x + cell / 2 - Math.min(9, cell / 2)}" y="${100 - bar}" width="${Math.min(18, cell)}" height="${bar}" fill="${colours.bar}"/>`,
      `<text class="value" x="${x + cell / 2}" y="116" text-anchor="middle">${value}</text>`,
      `<text x="${x + cell / 2}" y="131" text-anchor="middle" font-size="11" fill="${colours.quiet}">${k}</text>`,
    );
  });
  if (marks) {
    parts.push(
      `<rect class="pivot" x="${left + marks.pivotAt * cell}" y="30" width="${cell}" height="92" fill="none" stroke="${colours.pivot}" stroke-width="3"/>`,
    );
    if (view.byStep) {
      parts.push(
        `<text class="i" x="${left + marks.i * cell + cell / 2 - 6}" y="148" text-anchor="middle" font-weight="bold" fill="${colours.i}">i</text>`,
        `<text class="j" x="${left + marks.j * cell + cell / 2 + 6}" y="148" text-anchor="middle" font-weight="bold" fill="${colours.j}">j</text>`,
      );
    }
  }
  return parts;
}

// Above boxLimit values: the call's range as a band, then the values as
// columns, each as tall as the highest value in it and shaded done where
// all of its values are; the pivot's place as a line over them.
function barsSvg(view, marks, left) {
  const n = view.array.length;
  const columns = Math.min(n, barColumns);
  const w = barsWidth / columns;
  const paths = { [colours.bar]: '', [colours.done]: '' };
  for (let c = 0; c < columns; c++) {
    const from = Math.floor((c * n) / columns);
    const to = Math.floor(((c + 1) * n) / columns);
    const values = view.array.slice(from, to);
    const h = barHeight(view, Math.max(...values), 96);
    const done = view.doneAt.slice(from, to).every((p) => p <= view.position);
    paths[done ? colours.done : colours.bar] += `M${left + c * w} ${132 - h}h${w}v${h}h${-w}z`;
  }
  const at = (k) => left + (k * barsWidth) / n;
  const parts = [];
  if (marks) {
    const { low, high } = marks.call;
    parts.push(
      `<rect class="range" x="${at(low)}" y="32" width="${Math.max(at(high + 1) - at(low), 2)}" height="104" fill="${colours.range}"/>`,
    );
  }
  for (const [fill, d] of Object.entries(paths))
    if (d) parts.push(`<path d="${d}" fill="${fill}"/>`);
  if (marks)
    parts.push(
      `<rect class="pivot" x="${at(marks.pivotAt)}" y="30" width="${Math.max(barsWidth / n, 2)}" height="106" fill="${colours.pivot}"/>`,
    );
  return parts;
}

// The legend of what the picture draws, from x at y.
function legendSvg(view, x, y) {
  const items = [
    [
      'pivot',
      `<rect x="0" y="-10" width="12" height="12" fill="none" stroke="${colours.pivot}" stroke-width="3"/>`,
    ],
    [
      'the call\u2019s range',
      `<rect x="0" y="-10" width="12" height="12" fill="${colours.range}"/>`,
    ],
    ['in its final place', `<rect x="0" y="-10" width="12" height="12" fill="${colours.done}"/>`],
  ];
  if (view.small && view.byStep) {
    items.push(
      [
        'i',
        `<text x="6" y="0" text-anchor="middle" font-weight="bold" fill="${colours.i}">i</text>`,
      ],
      [
        'j',
        `<text x="6" y="0" text-anchor="middle" font-weight="bold" fill="${colours.j}">j</text>`,
      ],
    );
  }
  let at = x;
  return items.map(([name, mark]) => {
    const item = `<g class="legend" transform="translate(${at} ${y})">${mark}<text x="18" y="0" font-size="12">${name}</text></g>`;
    at += 30 + name.length * 7;
    return item;
  });
}

// The step view stands at as an SVG picture: the step's position (title,
// such as "step 7 of 25, call 1 of 3") above, the values as boxes or bars,
// the step's sentence (says) and a legend below.
export function stepSvg(view, { says, title }) {
  const marks = marksOf(view);
  const n = view.array.length;
  const widest = view.array.reduce((a, v) => Math.max(a, String(v).length), 1);
  const cell = Math.max(36, widest * 8 + 10);
  const drawn = view.small ? n * cell : barsWidth;
  const width = Math.max(600, 24 + drawn);
  const left = (width - drawn) / 2;
  const parts = [
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${width} 214" width="${width}" height="214" font-family="sans-serif" font-size="13">`,
    `<title>${escapeXml(title)}</title>`,
    `<rect width="100%" height="100%" fill="${colours.paper}"/>`,
    `<text class="position" x="12" y="20" fill="${colours.quiet}">${escapeXml(title)}</text>`,
    ...(view.small ? boxesSvg(view, marks, left, cell) : barsSvg(view, marks, left)),
    `<text class="says" x="12" y="176" font-weight="bold">${escapeXml(says)}</text>`,
    ...legendSvg(view, 12, 202),
    '</svg>',
  ];
  return `${parts.join('\n')}\n`;
}

// The handout of the call shown: its title, and every step of the call,
// each with its step, its sentence, the call's range after it where the
// step changes it (and on the first) and whether it is the step shown;
// where the future is out of sight, the steps up to the one shown. Before
// the first call and at the end, no rows.
export function handoutOf(view) {
  const marks = marksOf(view);
  if (!marks) return { title: 'Steps of a call: move to a call to list them', rows: [] };
  const c = marks.event.call;
  const call = view.calls[c];
  const replay = { ...view, array: valuesBeforeCall(view, c).slice() };
  const rows = [];
  // The sorted event ends the last call.
  const last = view.hidesFuture ? view.position : view.events.length - 1;
  for (
    let p = view.firstEventOfCall[c];
    p <= last && view.events[p].call === c && view.events[p].kind !== 'sorted';
    p++
  ) {
    const event = view.events[p];
    applySwaps(replay.array, event.swaps);
    const changed = p === view.firstEventOfCall[c] || event.swaps.some(([a, b]) => a !== b);
    rows.push({
      step: String(p + 1),
      text: describe(replay, event),
      range: changed ? replay.array.slice(call.low, call.high + 1).join(' ') : '',
      current: p === view.position,
    });
  }
  return { title: `Steps of partition(${call.low}, ${call.high}), pivot ${call.pivot}`, rows };
}
