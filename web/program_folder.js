// The program's folder: in the program's memory (emscripten's file system),
// and kept in the browser (web/kept_folder.js) where it keeps anything. A
// rename or removal of the program is done in memory only once the browser
// has kept it (web/kept_folder_calls.js), so a refused save leaves the file
// as it was; without a kept folder the program works in memory only.
import { sentence, say, zqgraph } from './page_state.js';

export const kFolder = '/zqgraph';
export const kStandardFile = 'STANDARD.ZQN';
export const kRecordSize = 2085;
export const kFreeSpace = 'To free space, delete function files in zqgraph\'s file menu (main-menu item I) ' +
                          'or remove other data of this site in the browser\'s settings, then reload the page.';

let kept = null;
let refused = null;  // the change the browser refused last: { name, refusal, existed }

// The kept folder the program's changes go to, or null for none.
export function keepIn(folder) {
  kept = folder;
}
export const keepsFiles = () => kept !== null;

export function exists(path) {
  return Module.FS.analyzePath(path).exists;
}

function inFolder(path) {
  return path.startsWith(`${kFolder}/`) && !path.slice(kFolder.length + 1).includes('/');
}
const nameOf = (path) => path.slice(kFolder.length + 1);

// Why a change of a file was not kept, and what is left of the file.
export function notKept(change) {
  const before = change.existed ? ` The ${change.name} kept before is unchanged.` : '';
  if (change.refusal === 'full') {
    // Before the main menu opens there is no file menu to delete files in.
    const free = zqgraph.currentFile !== '' ? kFreeSpace
      : 'To free space, remove data of this or other sites in the browser\'s settings, then reload the page.';
    return `the browser's storage for this site is full, so ${change.name} was not saved.${before} ${free}`;
  }
  return `the browser did not keep ${change.name} (${change.refusal}).${before}`;
}

// The change the browser refused last, or null.
export const lastRefused = () => refused;

// A rename or removal of the program: a promise of null once the browser
// has kept it, or of the refusal; null when there is nothing to keep.
export function keep(change) {
  if (kept === null) return null;
  let keeping;
  let name;
  let existed = true;
  if (change.remove !== undefined) {
    if (!inFolder(change.remove)) return null;
    name = nameOf(change.remove);
    keeping = kept.remove(name);
  } else {
    const fromKept = inFolder(change.rename);
    if (!inFolder(change.to)) return fromKept ? kept.remove(nameOf(change.rename)) : null;
    name = nameOf(change.to);
    existed = exists(change.to);
    const bytes = Module.FS.readFile(change.rename);
    keeping = fromKept ? kept.rename(nameOf(change.rename), name, bytes) : kept.put(name, bytes);
  }
  return keeping.then((refusal) => {
    if (refusal !== null) {
      refused = { name, refusal, existed };
      say(sentence(notKept(refused)), 'error');
    }
    return refusal;
  });
}

// A file the page puts into the folder: a promise of null once kept, or of
// the browser's refusal; null when nothing is kept.
export function putKept(name, bytes) {
  return kept === null ? null : kept.put(name, bytes);
}

export function closeFolder() {
  if (kept !== null) kept.close();
}

// Whether the file menu lists a file of this name: the program's own rule,
// given the whole name with its length, so that a NUL in it counts.
export function listable(name) {
  const length = Module.lengthBytesUTF8(name);
  const text = Module._malloc(length + 1);
  try {
    Module.stringToUTF8(name, text, length + 1);
    return Module._zq_listable_file_name(text, length) !== 0;
  } finally {
    Module._free(text);
  }
}
