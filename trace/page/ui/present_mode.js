// Present: a link to the step shown (the address follows each step), the
// step as a self-contained SVG picture, and a handout of the call's steps
// that prints on its own.

import { fragmentOf, stepField } from '../core/address.js';
import { shownView } from './controls.js';
import { elements } from './dom.js';
import { fragmentFields } from './navigation.js';
import { stepSvg, handoutOf } from '../core/presentation.js';

// The address of the step shown, in this mode.
function presentLink() {
  const fields = {
    ...Object.fromEntries(fragmentFields()),
    step: stepField(shownView().position, 'present'),
    mode: 'present',
  };
  return location.href.replace(/#.*$/, '') + fragmentOf(fields);
}

// The step shown as an SVG picture, with the sentence and the position the
// page shows.
export function shownStepSvg() {
  return stepSvg(shownView(), {
    says: elements.says.textContent,
    title: elements.position.textContent,
  });
}

function saveStep() {
  const url = URL.createObjectURL(new Blob([shownStepSvg()], { type: 'image/svg+xml' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = `quicksort-step-${shownView().position + 1}.svg`;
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
    elements.presentStatus.textContent =
      'The browser did not let the page copy: the link is selected, copy it with Ctrl+C.';
  }
}

function renderHandout() {
  const { title, rows } = handoutOf(shownView());
  elements.handoutTitle.textContent = title;
  const table = elements.handoutRows;
  table.textContent = '';
  for (const { step, text, range, current } of rows) {
    const row = document.createElement('tr');
    if (current) row.className = 'current';
    for (const content of [step, text, range]) {
      const cell = document.createElement('td');
      cell.textContent = content;
      row.appendChild(cell);
    }
    table.appendChild(row);
  }
}

export const presentMode = {
  enter() {
    elements.present.hidden = false;
    elements.handout.hidden = false;
    this.onStep();
  },
  leave() {
    elements.present.hidden = true;
    elements.handout.hidden = true;
  },
  onShow() {},
  restart() {},
  holds() {
    return false;
  },
  // The link follows the step, and the handout the call.
  onStep() {
    elements.link.value = presentLink();
    renderHandout();
  },
  bind() {
    document.getElementById('copy-link').addEventListener('click', copyLink);
    document.getElementById('save-svg').addEventListener('click', saveStep);
    document.getElementById('print').addEventListener('click', () => window.print());
    window.addEventListener('beforeprint', renderHandout);
  },
};
