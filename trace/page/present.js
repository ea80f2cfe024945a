'use strict';
// Present: a link to the step shown (the address follows each step), the
// frame as a self-contained SVG picture, and a handout of the call's steps
// that prints on its own.

// The address of the frame shown, in this mode.
function presentLink() {
  const fields = { ...Object.fromEntries(fragmentFields()), step: String(view.position + 1), mode: 'present' };
  return location.href.replace(/#.*$/, '') + fragmentOf(fields);
}

function escapeXml(text) {
  return text.replace(/[<>&"]/g, (c) => ({ '<': '&lt;', '>': '&gt;', '&': '&amp;', '"': '&quot;' })[c]);
}

// The frame shown as an SVG picture: each value as a bar and its number
// above its index, the call's range shaded, the pivot outlined, i and j
// below, and the frame's sentence.
function frameSvg() {
  const marks = marksOf(view);
  const n = view.array.length;
  const widest = view.array.reduce((a, v) => Math.max(a, String(v).length), 1);
  const cell = view.small ? Math.max(36, widest * 8 + 10) : Math.max(1, 1200 / n);
  const width = Math.max(600, 24 + n * cell);
  const left = (width - n * cell) / 2;
  const says = elements.says.textContent;
  const parts = [`<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${width} 190" width="${width}" height="190" font-family="sans-serif" font-size="13">`,
    `<title>${escapeXml(elements.position.textContent)}</title>`,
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

function saveFrame() {
  const url = URL.createObjectURL(new Blob([frameSvg()], { type: 'image/svg+xml' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = `quicksort-step-${view.position + 1}.svg`;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
  elements.presentStatus.textContent = `Saved ${link.download}.`;
}

async function copyLink() {
  elements.link.select();
  try {
    await navigator.clipboard.writeText(elements.link.value);
    elements.presentStatus.textContent = 'Link copied.';
  } catch {
    elements.presentStatus.textContent = 'The browser did not let the page copy: the link is selected, copy it with Ctrl+C.';
  }
}

// The handout: every frame of the call shown, each with its sentence and
// the call's range after it.
function renderHandout() {
  const marks = marksOf(view);
  const table = elements.handoutRows;
  table.textContent = '';
  if (!marks) {
    elements.handoutTitle.textContent = 'Steps of a call: move to a call to list them';
    return;
  }
  const c = marks.event.call;
  const call = view.calls[c];
  elements.handoutTitle.textContent = `Steps of partition(${call.low}, ${call.high}), pivot ${call.pivot}`;
  const shown = { position: view.position, array: view.array };
  const replay = { ...view, array: valuesBeforeCall(view, c).slice() };
  for (let p = view.firstEventOfCall[c]; p < view.events.length && view.events[p].call === c && view.events[p].kind !== 'sorted'; p++) {
    const event = view.events[p];
    applySwaps(replay.array, event.swaps);
    const row = document.createElement('tr');
    if (p === shown.position) row.className = 'current';
    for (const text of [String(p + 1), describe(replay, event), replay.array.slice(call.low, call.high + 1).join(' ')]) {
      const cell = document.createElement('td');
      cell.textContent = text;
      row.appendChild(cell);
    }
    table.appendChild(row);
  }
}

const presentMode = {
  enter() {
    elements.present.hidden = false;
    elements.handout.hidden = false;
    this.onFrame();
  },
  leave() {
    elements.present.hidden = true;
    elements.handout.hidden = true;
  },
  onShow() {},
  restart() {},
  holds() { return false; },
  // The address and the link follow the step, and the handout the call.
  onFrame() {
    elements.link.value = presentLink();
    updateAddress({ step: String(view.position + 1), mode: 'present' });
    renderHandout();
  },
};
