// The page's words for counts, ranges and values, and the grammar of the
// indices a learner types as an answer.

// "1 exchange", "2 exchanges".
export function counted(count, noun) {
  return `${count} ${noun}${count === 1 ? '' : 's'}`;
}

// "16,384": a count as the page's words write it, its digits in threes.
export function grouped(count) {
  return count.toLocaleString('en-US');
}

// log2 n to one decimal, as the program's --measure shows it.
export function log2Text(n) {
  return Math.log2(n).toFixed(1);
}

// "[3, 4]", the way every sentence names a range.
export function rangeText(low, high) {
  return `[${low}, ${high}]`;
}

// "7 at 1": the value at index k of array, and where it is.
export function valueText(array, k) {
  return `${array[k]} at ${k}`;
}

// The indices typed: whole numbers separated by spaces or commas; null for
// anything else, or nothing.
export function typedIndices(text) {
  const parts = text.split(/[\s,]+/).filter((part) => part !== '');
  if (parts.length === 0 || !parts.every((part) => /^\d+$/.test(part))) return null;
  return parts.map(Number);
}

// The indices of the answer field after picking box k: the field's own
// indices with k added, or taken out where it holds k already. A field
// that holds no indices starts afresh.
export function togglePick(text, k) {
  const indices = typedIndices(text) ?? [];
  return indices.includes(k) ? indices.filter((index) => index !== k) : [...indices, k];
}

// Whether two lists hold the same indices, in any order.
export function sameIndices(a, b) {
  const sorted = (list) =>
    list
      .slice()
      .sort((x, y) => x - y)
      .join(' ');
  return sorted(a) === sorted(b);
}
