// A learner's work on a trace, kept in the tab's session storage under the
// trace's values: it outlasts a reload and the browser's Back and Forward,
// and comes back when the same values are traced again. Where the browser
// keeps no storage, nothing is kept and nothing fails.

function keyOf(kind, values) {
  return `quicksort-trace ${kind} ${values.join(',')}`;
}

// The work saved for kind on values, or null.
export function loadWork(kind, values) {
  try {
    const text = sessionStorage.getItem(keyOf(kind, values));
    return text === null ? null : JSON.parse(text);
  } catch {
    return null;
  }
}

export function saveWork(kind, values, work) {
  try {
    sessionStorage.setItem(keyOf(kind, values), JSON.stringify(work));
  } catch {
    // No storage, or none left: the work lasts as long as the page.
  }
}
