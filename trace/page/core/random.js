// The values of the presets. "random" draws exactly what
// `quicksort-trace --random N --seed S` draws: rand() % 10000 after
// srand(S), with the generator of the GNU C library, which the program
// uses, reproduced here since the page's WebAssembly library has another.

// glibc's rand(): an additive feedback generator, r[k] = r[k - 3] + r[k - 31]
// modulo 2^32, yielding r[k] >> 1. srand(S) fills the first 31 words by
// 16807 * r[k - 1] mod (2^31 - 1) from S (0 counts as 1) taken as a signed
// 32-bit int, then throws away 310 results.
export function glibcRandom(seed) {
  const degree = 31;
  const separation = 3;
  const state = new Uint32Array(degree);
  let word = (seed === 0 ? 1 : seed) | 0;
  state[0] = word;
  for (let k = 1; k < degree; k++) {
    // Schrage's method, as glibc computes it in C's integer division, which
    // rounds toward zero: no product overflows.
    const high = Math.trunc(word / 127773);
    const low = word % 127773;
    word = 16807 * low - 2836 * high;
    if (word < 0) word += 2147483647;
    state[k] = word;
  }
  let front = separation;
  let rear = 0;
  const next = () => {
    state[front] += state[rear];
    const result = state[front] >>> 1;
    front = (front + 1) % degree;
    rear = (rear + 1) % degree;
    return result;
  };
  for (let k = 0; k < degree * 10; k++) next();
  return next;
}

// The values of preset name: count of them, drawn from seed where they are
// random; null for no preset.
export function presetValues(name, count, seed) {
  const rand = glibcRandom(seed);
  const up = Array.from({ length: count }, (_, k) => k + 1);
  switch (name) {
    case 'random':
      return up.map(() => rand() % 10000);
    case 'ascending':
      return up;
    case 'descending':
      return up.reverse();
    case 'equal':
      return new Array(count).fill(5);
    case 'few':
      return up.map(() => rand() % 16);
    case 'example':
      return [3, 7, 1, 9, 4];
    default:
      return null;
  }
}
