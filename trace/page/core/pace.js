// How fast the page plays: the rates the Speed slider offers, in steps a
// second, and what the slider says of each.

// The slider's rates, slowest first. The page starts at the third, two a
// second, a pace at which a learner can read each step's sentence.
const playRates = [0.5, 1, 2, 3, 5, 8, 12, 20, 30, 60];

// The milliseconds between two steps at the slider's position.
export function stepInterval(position) {
  return 1000 / playRates[position];
}

// "2 steps a second", "1 call a second": the slider's position in words,
// by steps or by calls.
export function paceText(position, byStep) {
  const rate = playRates[position];
  const noun = byStep ? 'step' : 'call';
  return `${String(rate)} ${noun}${rate === 1 ? '' : 's'} a second`;
}
