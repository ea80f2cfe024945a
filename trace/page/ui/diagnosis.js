// The wrong ideas a learner's answers or moves follow, as --grade finds
// them, from the page's module (core/tracer.js diagnosisWith): for Predict
// and Partition it yourself alike.

import { shownView } from './controls.js';
import { elements } from './dom.js';
import { resultOf } from '../core/results.js';
import { diagnosisWith } from '../core/tracer.js';

// The page's module; null until it has loaded, and where it did not.
let tracer = null;
export function useDiagnosisTracer(loaded) {
  tracer = loaded;
}

// What mode's records on the values shown, summed up as summary, show of
// each wrong idea; null without the module.
export function diagnosisOf(mode, records, summary) {
  if (!tracer) return null;
  return diagnosisWith(
    tracer,
    resultOf({
      page: '',
      name: '',
      title: '',
      mode,
      ask: elements.ask.value,
      values: shownView().trace.input,
      records,
      summary,
    }),
  );
}
