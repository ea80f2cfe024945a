// The library and the trace core as WebAssembly (trace/wasm/wasm_exports.cpp):
// the values a reader types traced with the library's own code and the
// program's own rules and messages.

// The module made from bytes, ready. It needs no imports; any it names get
// a stub that fails, as a system call would that is not there.
export async function instantiateTracer(bytes) {
  const module = await WebAssembly.compile(bytes);
  const imports = {};
  for (const { module: from, name, kind } of WebAssembly.Module.imports(module)) {
    if (kind === 'function') (imports[from] ??= {})[name] = () => 52;
  }
  const instance = await WebAssembly.instantiate(module, imports);
  instance.exports._initialize();
  return instance.exports;
}

// Puts text in the module's input buffer. Views of the module's memory are
// made after each call, since a call may grow it.
function putInput(tracer, text) {
  const bytes = new TextEncoder().encode(text);
  const at = tracer.trace_input_buffer(bytes.length);
  new Uint8Array(tracer.memory.buffer, at, bytes.length).set(bytes);
  return bytes.length;
}

function outputOf(tracer) {
  return new TextDecoder().decode(
    new Uint8Array(tracer.memory.buffer, tracer.trace_output(), tracer.trace_output_size()),
  );
}

// The most values the page traces step by step, as the module says.
export function valueLimitOf(tracer) {
  return tracer.trace_value_limit();
}

// Traces text by steps, at most limit values: { status, out }, out the
// JSON for status 0, else the message.
export function runTrace(tracer, text, limit = valueLimitOf(tracer)) {
  putInput(tracer, text);
  const status = tracer.trace_run(limit);
  return { status, out: outputOf(tracer) };
}

// Traces text with the module: { trace } or { error }.
export function traceWith(tracer, text) {
  const { status, out } = runTrace(tracer, text);
  return status === 0 ? { trace: JSON.parse(out) } : { error: out };
}

// The number text gives option, lowest to highest, by the program's rules:
// { number } or { error } with the program's message.
export function numberWith(tracer, option, text, lowest, highest) {
  const nameLength = new TextEncoder().encode(option).length;
  putInput(tracer, option + text);
  const status = tracer.trace_read_number(nameLength, lowest, highest);
  return status === 0 ? { number: Number(text) } : { error: outputOf(tracer) };
}

// The exercise an address's fragment (its text after #, as written) sets,
// by the program's grammar of exercise links: { mode, ask, title, mastery,
// values, draw } (values a list, or null where draw, { random, seed,
// perLearner }, draws them), null where it sets none, or { error }, the
// sentence that says why the link cannot be followed.
export function exerciseWith(tracer, fragment) {
  putInput(tracer, fragment);
  const status = tracer.exercise_link();
  const out = outputOf(tracer);
  return status === 0 ? JSON.parse(out) : { error: out };
}

// The seed the values of the learner named name are drawn after, from the
// exercise's seed, and the name as the module compares names (trimmed, its
// runs of white space one space, lower-cased): { seed, normalised }.
export function learnerSeedWith(tracer, seed, name) {
  putInput(tracer, name);
  const learnerSeed = tracer.learner_seed(seed) >>> 0;
  return { seed: learnerSeed, normalised: outputOf(tracer) };
}

// Starts a new measurement in the module, which keeps its rows to plot.
export function clearMeasurement(tracer) {
  tracer.measure_clear();
}

// Measures shape, by its name as --measure takes it, at n against budget,
// half the comparisons of the row at n / 2 before it (or null): { row } kept
// for the plot, or { error } that says n is past the budget.
export function measureShapeWith(tracer, shape, n, half, budget) {
  putInput(tracer, shape);
  const status = tracer.measure_shape(n, half ?? -1, budget);
  const out = outputOf(tracer);
  return status === 0 ? { row: JSON.parse(out) } : { error: out };
}

// Measures the values of text: { row } kept for the plot, or { error }.
export function measureValuesWith(tracer, text, limit = valueLimitOf(tracer)) {
  putInput(tracer, text);
  const status = tracer.measure_values(limit);
  const out = outputOf(tracer);
  return status === 0 ? { row: JSON.parse(out) } : { error: out };
}

// The SVG plot of the rows measured since the measurement started.
export function plotWith(tracer) {
  tracer.measure_plot();
  return outputOf(tracer);
}

// What a learner's result (as core/results.js makes it) shows of each
// misconception, as --grade diagnoses it: { ideas, last, problem }, ideas
// each { id, idea, rule, verdict, places, supports, contradictions }, last
// the ids of those the last answer follows.
export function diagnosisWith(tracer, result) {
  putInput(tracer, JSON.stringify(result));
  tracer.result_diagnosis();
  return JSON.parse(outputOf(tracer));
}

// The values an exercise draws whose reveal= names ids: count of them after
// seed for mode at ask, on which each of those misconceptions has two
// places to show: { values } or { error }.
export function revealingValuesWith(tracer, count, seed, mode, ask, ids) {
  putInput(tracer, ids.join(','));
  const status = tracer.reveal_values(count, seed, mode === 'partition' ? 1 : 0, Number(ask));
  const out = outputOf(tracer);
  return status === 0 ? { values: out.split(',').map(Number) } : { error: out };
}

// The misconceptions the module knows: a list of { id, idea, rule }.
export function misconceptionsOf(tracer) {
  tracer.misconception_words();
  return JSON.parse(outputOf(tracer));
}

// The library's quicksort beside one that holds the misconception id, on
// the values of text, as --compare sets them: { title, says, parted,
// other, counts, fault } (see compareJson in trace/output/compare_output.h),
// or { error }.
export function compareWith(tracer, id, text) {
  putInput(tracer, `${id}\n${text}`);
  const status = tracer.compare_run(valueLimitOf(tracer));
  const out = outputOf(tracer);
  return status === 0 ? JSON.parse(out) : { error: out };
}
