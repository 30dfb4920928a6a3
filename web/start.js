// Loading: the program's file with its progress, then the program; or why
// it cannot run here.
import { buildId, fetchProgram, Mismatch, script } from './build_files.js';
import { keepForOffline } from './offline_copy.js';
import { say } from './page_state.js';

const loading = document.getElementById('loading');

function cannotRun() {
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.Module !== 'function') {
    return 'zqgraph cannot run in this browser: it has no WebAssembly. A current Chromium, Firefox or Safari has.';
  }
  try {
    new WebAssembly.Module(new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
  } catch (error) {
    return 'zqgraph cannot run here: this site\'s Content-Security-Policy forbids WebAssembly. ' +
           'The server must allow it, with \'wasm-unsafe-eval\' in its script-src.';
  }
  // The program fills and copies memory with WebAssembly's bulk memory
  // instructions (every browser took them with, or after, the saturating
  // conversions it also uses): a function that fills memory once.
  const bulk = [0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, 1, 4, 1, 0x60, 0, 0, 3, 2, 1, 0, 5, 3, 1, 0, 1,
                10, 13, 1, 11, 0, 0x41, 0, 0x41, 0, 0x41, 0, 0xfc, 11, 0, 11];
  if (!WebAssembly.validate(new Uint8Array(bulk))) {
    return 'zqgraph cannot run in this browser: its WebAssembly has no bulk memory instructions. ' +
           'Chrome or Edge 75, Firefox 79, Safari 15 or any later one has them.';
  }
  return null;
}

function failed(text) {
  loading.hidden = false;
  loading.className = 'error';
  loading.textContent = text;
  say(text, 'error');
}

const kilobytes = (bytes) => Math.round(bytes / 1024);
function fetchWithProgress() {
  return fetchProgram((received, total) => {
    loading.textContent = total > 0
      ? `Loading zqgraph: ${kilobytes(received)} of ${kilobytes(total)} KB (${Math.floor((100 * received) / total)} %)`
      : `Loading zqgraph: ${kilobytes(received)} KB`;
  });
}

// The server holds another build than this page: a reload brings the
// server's page, once; if its files still do not match, a new build is
// being put in place.
function anotherBuild(what) {
  const reloaded = `zqgraph reloaded for ${buildId}`;
  try {
    if (window.sessionStorage.getItem(reloaded) === null) {
      window.sessionStorage.setItem(reloaded, 'yes');
      window.location.reload();
      return;
    }
  } catch (ignored) { /* no storage: said below */ }
  failed(`zqgraph could not be loaded: ${what}. A new version is being put on the server: reload the page in a moment.`);
}

// Module must be set (web/program_calls.js): the program's script reads it.
export async function start() {
  // From a file: address web/not_started.js has said why not.
  if (window.location.protocol === 'file:') return;
  const reason = cannotRun();
  if (reason !== null) {
    failed(reason);
    return;
  }
  keepForOffline();
  let bytes;
  try {
    bytes = await fetchWithProgress();
  } catch (error) {
    if (error instanceof Mismatch) anotherBuild(error.message);
    else failed(`zqgraph could not be loaded: ${error.message || error}. Check the connection and reload the page.`);
    return;
  }
  loading.textContent = 'Starting zqgraph...';
  Module.wasmBinary = bytes;
  Module.onAbort = (what) => failed(`zqgraph stopped: ${what}`);
  const element = document.createElement('script');
  const program = script();
  element.src = program.url;
  if (program.integrity !== '') element.integrity = program.integrity;
  // A script refused for its content is another build's.
  element.onerror = () => (navigator.onLine && program.integrity !== ''
    ? anotherBuild('zqgraph.js on the server is not of this page\'s version')
    : failed('zqgraph could not be loaded: zqgraph.js did not arrive. Check the connection and reload the page.'));
  document.body.appendChild(element);
}
