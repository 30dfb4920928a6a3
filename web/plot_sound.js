// A waiting plot heard in the page: Space plays the samples the program's
// own synthesiser made (the window and zqtool listen play and write the
// same ones), through Web Audio; no sound is made here. While a plot waits
// for Enter the program reads no other key, so Space is the page's then;
// once Enter has gone to the program, the keys after it are the program's.
//
// window.zqgraph.sound tells a watching test what was last handed to Web
// Audio: { tone, rate, samples (the program's, interleaved left and right),
// buffer (the AudioBuffer played) }.
import { zqgraph } from './page_state.js';

const kSpace = 32;
const kEnter = 13;
let plotWaits = false;
let leaving = false;
let context = null;
let playing = null;
let told = false;

function stop() {
  if (playing === null) return;
  playing.stop();
  playing = null;
}

// The program's samples, 16-bit, as Web Audio's two channels of floats.
export function play(samples, rate, tone, tell) {
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) {
    if (!told) tell('This browser has no Web Audio, so the plot cannot be heard.');
    told = true;
    return;
  }
  if (context === null) context = new Context();
  const frames = samples.length >> 1;
  if (frames === 0) return;
  const buffer = context.createBuffer(2, frames, rate);
  const left = buffer.getChannelData(0);
  const right = buffer.getChannelData(1);
  for (let i = 0; i < frames; ++i) {
    left[i] = samples[2 * i] / 32768;
    right[i] = samples[2 * i + 1] / 32768;
  }
  stop();
  playing = context.createBufferSource();
  playing.buffer = buffer;
  playing.connect(context.destination);
  playing.start();
  // A page may start its audio only after a key: this is one.
  if (context.state === 'suspended') context.resume();
  zqgraph.sound = { tone, rate, samples, buffer };
}

// A plot began or ended its wait; its sound ends with it.
export function plotOffered(offered) {
  plotWaits = offered;
  leaving = false;
  if (!offered) stop();
}

// Whether a typed key is the plot's: Space, which asks the program for
// the plot's sound (playSound), until Enter goes on. A held Space's
// repeats are the plot's too, but start nothing over.
export function takes(key, playSound) {
  if (!plotWaits || leaving || key.extended) return false;
  if (key.code === kEnter) {
    leaving = true;
    return false;
  }
  if (key.code !== kSpace) return false;
  if (!key.repeat) playSound();
  return true;
}
