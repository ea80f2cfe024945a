// The arithmetic of the page's layout: how many boxes a row holds, how
// tall a value's bar is, and how far to scroll to bring marks into view.

// The tallest bar, by how many rows of boxes there are.
export const barHeights = [96, 64, 44, 32];
// Pixels between two boxes, unless the layout sets more.
const boxGap = 2;
// The widest a box grows, unless its label needs more.
const widestBox = 72;

// The grid for count boxes in width pixels, gap pixels apart, each box
// wide enough for a label labelWidth wide: as few rows as fit, the columns
// as wide as the width allows. Returns the columns, their width, the
// narrowest a box may be, and the tallest bar.
export function boxGrid(count, labelWidth, width, gap = boxGap) {
  const narrowest = Math.ceil(Math.max(labelWidth, 14)) + 6;
  const fit = Math.max(1, Math.floor((width + gap) / (narrowest + gap)));
  const rows = Math.ceil(count / Math.min(count, fit));
  const columns = Math.ceil(count / rows);
  const column = Math.min(
    Math.max(widestBox, narrowest),
    Math.floor((width - gap * (columns - 1)) / columns),
  );
  return { columns, column, narrowest, barMax: barHeights[Math.min(rows, barHeights.length) - 1] };
}

// The height of value's bar, out of full: the lowest value of view gets
// 15% of it, so that no bar vanishes, and the highest all of it.
export function barHeight(view, value, full) {
  const span = view.highest - view.lowest || 1;
  return full * (0.15 + 0.85 * ((value - view.lowest) / span));
}

// How far to scroll a window height pixels tall so that the span from top
// to bottom (relative to the window) is in view: 0 where it is; its top
// first where it is taller than the window or above it.
export function scrollDelta(top, bottom, height) {
  if (top >= 0 && bottom <= height) return 0;
  return bottom - top > height || top < 0 ? top - 8 : bottom - height + 8;
}

// The box the arrow keys move to from box k of count, laid out in rows of
// columns: left and right by one, up and down by a row, Home and End to the
// ends; k itself at an edge, and null for any other key.
export function rovingTarget(k, key, count, columns) {
  const moves = {
    ArrowLeft: k - 1,
    ArrowRight: k + 1,
    ArrowUp: k - columns,
    ArrowDown: k + columns,
    Home: 0,
    End: count - 1,
  };
  if (!(key in moves)) return null;
  const to = moves[key];
  return to >= 0 && to < count ? to : k;
}
