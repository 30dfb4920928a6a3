// Open: a function file from the user's disk into the folder, under its
// own name, which must be one the file menu lists and none the program
// writes over from memory.
import { focusPicture, running, say, zqgraph } from './page_state.js';
import { exists, kFolder, kFreeSpace, kRecordSize, kStandardFile, listable, putKept } from './program_folder.js';

const open = document.getElementById('open');

// Why a file of this name and size is not opened, or null.
function refusalOf(name, size) {
  if (!running() || typeof Module._zq_listable_file_name !== 'function') {
    return `${name} was not opened: zqgraph is not running in this page.`;
  }
  if (!listable(name)) {
    return `${name} was not opened: the file menu lists only names of 1 to 8 letters, digits ` +
           'or signs (no spaces, dots or slashes) followed by .ZQN in capitals, such as MYSET.ZQN.';
  }
  if (name === kStandardFile) {
    return `${name} was not opened: zqgraph writes the standard set into ${name} at every start. ` +
           'Rename the file on your disk, for example to MYSET.ZQN, and open it again.';
  }
  // Until the main menu first opens, the current file is the start-up file.
  if (name === (zqgraph.currentFile || 'DEFAULT.ZQN')) {
    return `${name} was not opened: it is the file zqgraph is working on, and its next save would write ` +
           'the set in memory over it. Make another file current in the file menu (main-menu item I) first, ' +
           'or rename the file on your disk.';
  }
  if (size < kRecordSize) return `${name} was not opened: a function file holds ${kRecordSize} bytes, this one ${size}.`;
  return null;
}

async function openFile() {
  const file = open.files[0];
  open.value = '';
  if (!file) return;
  const name = file.name;
  const refused = refusalOf(name, file.size);
  if (refused !== null) {
    say(refused, 'error');
    return;
  }
  const path = `${kFolder}/${name}`;
  if (exists(path) && !window.confirm(`Replace ${name} in zqgraph's folder?`)) return;
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (error) {
    say(`${name} was not opened: ${error}`, 'error');
    return;
  }
  const keeping = putKept(name, bytes);
  const refusal = keeping === null ? null : await keeping;
  if (refusal !== null) {
    say(refusal === 'full' ? `${name} was not opened: the browser's storage for this site is full. ${kFreeSpace}`
                           : `${name} was not opened: the browser did not keep it (${refusal}).`, 'error');
    return;
  }
  Module.FS.writeFile(path, bytes);
  say(`${name} is in zqgraph's folder. The file menu lists it from the next start ` +
      '(reload the page) or after its next create, delete or rename.');
}

export function startOpenButton() {
  document.getElementById('open-file').addEventListener('click', () => open.click());
  open.addEventListener('cancel', () => focusPicture());
  open.addEventListener('change', async () => {
    try {
      await openFile();
    } finally {
      focusPicture();
    }
  });
}
