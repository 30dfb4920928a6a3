// What the program asks of the page (src/host/web_host.cpp calls
// Module.zqPage): show a picture, take a key, say its state, keep a file,
// hand over to another tab, end. Set as emscripten's Module before its
// script loads.
import { prepareFolder } from './folder_start.js';
import { pad } from './key_pad_button.js';
import { pictureChanged } from './layout.js';
import { releaseTurn, refuseHandOver } from './one_tab.js';
import { canvas, picture, say, zqgraph } from './page_state.js';
import { readoutOffered } from './plot_readout.js';
import * as plotSound from './plot_sound.js';
import { closeFolder, keep, lastRefused, notKept } from './program_folder.js';
import { reader } from './reader_region.js';
import { forgetKeys, keyArrival, takeKey } from './typed_keys.js';

const kWidth = 640;
const kHeight = 350;
const loading = document.getElementById('loading');
const parameters = new URLSearchParams(window.location.search);

// Leaving the page with edits not saved asks first.
function askBeforeLeaving(event) {
  event.preventDefault();
  event.returnValue = '';
}
function setUnsaved(unsaved) {
  if (unsaved === zqgraph.unsaved) return;
  zqgraph.unsaved = unsaved;
  if (unsaved) window.addEventListener('beforeunload', askBeforeLeaving);
  else window.removeEventListener('beforeunload', askBeforeLeaving);
}

function clock() {
  const now = new Date();
  return [now.getHours(), now.getMinutes()].map((n) => String(n).padStart(2, '0')).join(':');
}

function finish() {
  setUnsaved(false);
  forgetKeys();
  releaseTurn();
  closeFolder();
}

const zqPage = {
  present(rgba, top, rows, cursorRow, cursorColumn) {
    // Set again, hidden costs the browser a style recalculation at every
    // picture, more than a tenth of a short plot's time.
    if (!loading.hidden) loading.hidden = true;
    // Straight from the program's memory: the canvas makes its own copy
    // of the rows that changed.
    if (rows > 0) {
      picture.putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length),
                                         kWidth, kHeight), 0, 0, 0, top, kWidth, rows);
      pictureChanged();
    }
    zqgraph.cursor = cursorRow >= 0 ? { row: cursorRow, column: cursorColumn } : null;
  },
  takeKey,
  keyArrival,
  state(waiting, frames, unsaved) {
    const shown = frames > zqgraph.frames;
    zqgraph.waiting = waiting;
    zqgraph.frames = frames;
    setUnsaved(unsaved);
    if (shown) {
      window.dispatchEvent(new CustomEvent('zqgraph-frame', { detail: { frames, cursor: zqgraph.cursor } }));
    }
  },
  screen(kind, shown, attributes) {
    reader.screen(kind, shown, attributes);
  },
  readoutOffered(offered, curves, window, points) {
    plotSound.plotOffered(offered);
    pad.showPlotKeys(offered);
    reader.plotOffered(offered, curves, window, points);
    readoutOffered(offered);
  },
  play(samples, rate, tone) {
    plotSound.play(samples, rate, tone, (text) => say(text, 'error'));
  },
  currentFile(name) {
    zqgraph.currentFile = name;
  },
  clockSetting() {
    return parameters.get('clock') || '';
  },
  keep,
  // The program stops between keys for good; the tab that asked gets
  // the folder.
  handOver() {
    zqgraph.moved = true;
    finish();
    document.body.classList.add('ended');
    say(`zqgraph moved to another tab of this browser at ${clock()}; reload this page to bring it back here.`,
        'ended');
    return new Promise(() => {});
  },
  keepsFolder: refuseHandOver,
  refuse(text) {
    zqgraph.ended = 64;
    finish();
    say(text, 'error');
  },
  ended(exitCode) {
    zqgraph.ended = exitCode;
    finish();
    document.body.classList.add('ended');
    const refused = lastRefused();
    if (refused === null) say('zqgraph has ended; reload to start again', 'ended');
    else say(`zqgraph has ended: ${notKept(refused)}${refused.refusal === 'full' ? '' : ' Reload to start again.'}`, 'error');
  },
};

// emscripten's Module: the canvas, the console, the folder made ready
// before main() runs, and the page's side of the host.
export function startProgramCalls() {
  window.Module = {
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    preRun: [() => {
      Module.addRunDependency('zqgraph-folder');
      prepareFolder().then(
        () => Module.removeRunDependency('zqgraph-folder'),
        (error) => say(`zqgraph cannot start: ${error}`, 'error'));
    }],
    zqPage,
  };
}
