// The page's entry. Each file of trace/page is an ES module that imports
// what it uses; esbuild bundles them from here into the one inline script
// of the page quicksort-trace --html writes (see ../embed_page.cmake), so
// the page stays a single file that works from disk.
//
// Two kinds of module, in two folders. Those in core/ decide what the page
// shows and how an answer is graded, touch no document or window and import
// nothing of ui/, and node's test runner tests them directly (tests/page);
// tests/lint holds them to that. Those in ui/, this one among them, draw the
// page and bind its controls, and the browser tests (tests/browser) check
// them in Chromium.
//
// Starts the page: the controls, the trace it was made with, the modes and
// the address, then the playground once the module has loaded.

import { bindControls, pageTrace, show, shownView } from './controls.js';
import { measureMode } from './measure_mode.js';
import { bindCourse } from './course.js';
import { bindExercise, useExerciseTracer } from './exercise.js';
import { bindGlossary } from './glossary.js';
import { bindHandin, resultNow } from './handin.js';
import { bindLecture } from './lecture.js';
import { bindModes } from './modes.js';
import { bindAddress, followAddress } from './navigation.js';
import { bindPlayground, loadTracer, withoutPlayground } from './playground.js';
import { compareMode } from './compare_mode.js';
import { useDiagnosisTracer } from './diagnosis.js';
import { shownStepSvg } from './present_mode.js';

// For tests and the curious: what the page shows now.
window.tracePage = {
  input: () => shownView().trace.input.slice(),
  array: () => shownView().array.slice(),
  position: () => shownView().position,
  events: () => shownView().events.length,
  stepSvg: shownStepSvg,
  result: resultNow,
};

bindControls();
show(pageTrace());
bindModes();
bindLecture();
bindGlossary();
bindExercise();
bindHandin();
bindAddress();
// The course first, so that an exercise it launches draws from the learner
// it names and goes on with the record it keeps.
bindCourse();
followAddress();
loadTracer().then(
  (tracer) => {
    useExerciseTracer(tracer);
    bindPlayground(tracer);
    measureMode.useTracer(tracer);
    useDiagnosisTracer(tracer);
    compareMode.useTracer(tracer);
  },
  (error) => {
    withoutPlayground(`The page's WebAssembly module did not load: ${error.message}`);
    useExerciseTracer(null);
    measureMode.useTracer(null);
    useDiagnosisTracer(null);
    compareMode.useTracer(null);
  },
);
