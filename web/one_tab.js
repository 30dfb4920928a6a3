// One running program per folder: the tab that runs it holds the folder's
// lock; another tab of the same folder offers to move it there, and the
// running one hands over between keys, unless its edits are not saved.
import { databaseName } from './kept_folder.js';
import { focusPicture, note, running, say, zqgraph } from './page_state.js';
import { askHandOver } from './typed_keys.js';

const folderName = databaseName(window.location.href);
const locks = navigator.locks || null;
const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(folderName) : null;
const loading = document.getElementById('loading');
const elsewhere = document.getElementById('elsewhere');
const moveHere = document.getElementById('move-here');
let releaseLock = () => {};
let waitingForLock = null;  // the AbortController of a request for the lock

// Resolves to true once the lock is held (until releaseLock), false when
// another tab holds it and ifAvailable was asked.
function takeLock(options) {
  if (locks === null) return Promise.resolve(true);
  return new Promise((resolve, reject) => {
    locks.request(folderName, options, (lock) => {
      if (!lock) {
        resolve(false);
        return null;
      }
      resolve(true);
      return new Promise((release) => { releaseLock = release; });
    }).catch(reject);
  });
}

function waitElsewhere() {
  zqgraph.elsewhere = true;
  loading.hidden = true;
  elsewhere.hidden = false;
  say('');
  return new Promise((resolve) => {
    moveHere.onclick = async () => {
      if (waitingForLock !== null) return;
      const abort = new AbortController();
      waitingForLock = abort;
      say('Asking the other tab to hand zqgraph over...');
      if (channel !== null) channel.postMessage({ ask: 'move' });
      // A tab the browser has put to sleep answers only once woken.
      const silent = setTimeout(() => say('The other tab has not answered yet: switch to it, or close it; ' +
                                          'zqgraph then starts here.'), 3000);
      try {
        await takeLock({ signal: abort.signal });
      } catch (aborted) {
        return;
      } finally {
        clearTimeout(silent);
        if (waitingForLock === abort) waitingForLock = null;
      }
      elsewhere.hidden = true;
      zqgraph.elsewhere = false;
      say('');
      focusPicture();
      resolve();
    };
  });
}

// Resolves once this tab holds the folder, at once where no other has it.
export async function takeTurn() {
  if (!(await takeLock({ ifAvailable: true }))) await waitElsewhere();
  if (locks === null) {
    note('This browser cannot tell whether zqgraph is open in another tab of this page: ' +
         'use it in one tab at a time.');
  }
}

export function releaseTurn() {
  releaseLock();
}

// The program would not hand over: the tab that asked hears why.
export function refuseHandOver() {
  if (channel !== null) channel.postMessage({ answer: 'unsaved', file: zqgraph.currentFile });
}

export function startOneTab() {
  if (channel === null) return;
  channel.onmessage = (event) => {
    const message = event.data || {};
    if (message.ask === 'move' && running()) {
      askHandOver();
    } else if (message.answer === 'unsaved' && waitingForLock !== null) {
      waitingForLock.abort();
      waitingForLock = null;
      say(`zqgraph in the other tab has changes to ${message.file} that are not saved yet. ` +
          'Save them there (main-menu item J) or leave them there, then press "Move zqgraph here" again.',
          'error');
    }
  };
}
