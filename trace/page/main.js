'use strict';
// Starts the page: the controls, the trace it was made with, the modes and
// the address, then the playground once the module has loaded.

// For tests and the curious: what the page shows now.
window.tracePage = {
  array: () => view.array.slice(),
  position: () => view.position,
  events: () => view.events.length,
  frameSvg,
};

bindControls();
show(pageTrace());
bindModes();
bindAddress();
followAddress();
loadTracer().then(bindPlayground, (error) => {
  withoutPlayground(`The page's WebAssembly module did not load: ${error.message}`);
});
