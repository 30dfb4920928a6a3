// Typed keys on their way to the program, oldest first: the code, or 256 +
// the scan code of an extended key. The program takes them at its next
// wait or key test; a waiting plot takes its own keys before they queue.
import { running, zqgraph } from './page_state.js';
import { plotTakes } from './plot_readout.js';
import * as plotSound from './plot_sound.js';
import { reader } from './reader_region.js';

// What takeKey gives when another tab has asked for the program.
const kHandOverAsked = -2;

const typed = [];
let wakeProgram = null;
let handOverAsked = false;
Object.defineProperty(zqgraph, 'pending', { get: () => typed.length, enumerable: true });

function wake() {
  if (wakeProgram === null) return;
  const waking = wakeProgram;
  wakeProgram = null;
  waking();
}

// A key from the keyboard or the key pad: { code, extended, repeat }.
export function send(key) {
  if (!running()) return;
  // Space on a waiting plot plays it (web/plot_sound.js).
  if (plotSound.takes(key, () => Module._zq_play_plot())) return;
  if (plotTakes(key)) return;
  typed.push(key.extended ? 256 + key.code : key.code);
  reader.keyTyped(key.extended ? 256 + key.code : key.code);
  wake();
}

// The program stops between keys and hands the folder over.
export function askHandOver() {
  handOverAsked = true;
  wake();
}

// The next key for the program, -1 when none is typed.
export function takeKey() {
  if (handOverAsked) {
    handOverAsked = false;
    return kHandOverAsked;
  }
  return typed.length > 0 ? typed.shift() : -1;
}

// Resolves once there is a key for the program to take.
export function keyArrival() {
  if (typed.length > 0 || handOverAsked) return Promise.resolve();
  return new Promise((resolve) => { wakeProgram = resolve; });
}

// The program has stopped for good: what is typed goes nowhere.
export function forgetKeys() {
  typed.length = 0;
}
