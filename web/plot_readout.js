// While a plot waits, the point under the pointer, or under a finger
// resting on the picture, in the plot's own units below it; and the trace
// point, moved by keys along the plot's curves (Left, Right, Up, Down, Home,
// End, PageUp, PageDown): the program reads it off, the readout shows it,
// and its mark is drawn on a layer above the picture, never into it.
import { canvas, zqgraph } from './page_state.js';
import { reader } from './reader_region.js';

const kWidth = 640;
const kHeight = 350;
const kEnterCode = 13;
const kTraceMoves = { 75: 0, 77: 1, 72: 2, 80: 3, 71: 4, 79: 5, 73: 6, 81: 7 };

const readout = document.getElementById('readout');
const traceMark = document.getElementById('trace-mark');
let readoutOn = false;
let plotLeft = false;
zqgraph.readout = false;
zqgraph.trace = null;

// Each "name = value" stays whole on a narrow line.
function showReadout(text) {
  readout.textContent = '';
  text.split('\n').forEach((line, row) => {
    if (row > 0) readout.append('\n');
    line.split('  ').forEach((pair, at) => {
      if (at > 0) readout.append('  ');
      const whole = document.createElement('span');
      whole.className = 'readout-pair';
      whole.textContent = pair;
      readout.append(whole);
    });
  });
}

function readAt(event) {
  if (!readoutOn || typeof Module._zq_readout_at !== 'function') return;
  const box = canvas.getBoundingClientRect();
  const x = Math.floor(((event.clientX - box.left) * kWidth) / box.width);
  const y = Math.floor(((event.clientY - box.top) * kHeight) / box.height);
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) {
    readout.textContent = '';
    return;
  }
  const text = Module._zq_readout_at(x, y);
  showReadout(Module.UTF8ToString(text));
  Module._free(text);
}

function drawTraceMark(x, y) {
  if (traceMark === null) return;
  const context = traceMark.getContext('2d');
  const scale = traceMark.width / kWidth;
  context.clearRect(0, 0, traceMark.width, traceMark.height);
  if (x < 0) return;
  const cx = (x + 0.5) * scale;
  context.lineWidth = Math.max(1, scale / 2);
  context.strokeStyle = '#ffffff';
  if (y < 0) {
    // The curve has no value in the window here: the column alone.
    context.setLineDash([2 * scale, 2 * scale]);
    context.beginPath();
    context.moveTo(cx, 0);
    context.lineTo(cx, traceMark.height);
    context.stroke();
    context.setLineDash([]);
    return;
  }
  const cy = (y + 0.5) * scale;
  context.beginPath();
  context.arc(cx, cy, 4 * scale, 0, 2 * Math.PI);
  context.stroke();
  context.beginPath();
  context.moveTo(cx - 7 * scale, cy);
  context.lineTo(cx + 7 * scale, cy);
  context.moveTo(cx, cy - 7 * scale);
  context.lineTo(cx, cy + 7 * scale);
  context.stroke();
}

function traceMove(scanCode) {
  if (!Object.prototype.hasOwnProperty.call(kTraceMoves, scanCode)) return false;
  if (typeof Module._zq_trace !== 'function') return false;
  const text = Module._zq_trace(kTraceMoves[scanCode]);
  const shown = Module.UTF8ToString(text);
  Module._free(text);
  // No trace offered: the key goes to the program, which ignores it.
  if (shown === '') return false;
  const [where, ...lines] = shown.split('\n');
  const [x, y] = where.split(' ').map(Number);
  zqgraph.trace = { x, y, lines };
  showReadout(lines.join('\n'));
  drawTraceMark(x, y);
  reader.traceStep(lines.join('\n'));
  return true;
}

// Whether a typed key is the trace's. A plot waiting for Enter ignores
// every other key: the trace takes these, until an Enter has gone on; the
// keys after it are the program's.
export function plotTakes(key) {
  if (readoutOn && !key.extended && key.code === kEnterCode) plotLeft = true;
  return readoutOn && !plotLeft && key.extended && traceMove(key.code);
}

// A plot began or ended its wait.
export function readoutOffered(offered) {
  readoutOn = offered;
  plotLeft = false;
  // A finger on a plot reads it rather than moving the page.
  canvas.classList.toggle('reading', offered);
  zqgraph.readout = offered;
  readout.textContent = '';
  zqgraph.trace = null;
  drawTraceMark(-1, -1);
}

export function startReadout() {
  canvas.addEventListener('pointermove', readAt);
  canvas.addEventListener('pointerdown', readAt);
  canvas.addEventListener('pointerleave', (event) => {
    if (event.pointerType === 'mouse') readout.textContent = '';
  });
}
