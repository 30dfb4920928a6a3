// A function file carried by the page's address (web/share_link.js) goes
// into the folder before the program starts, so that the file menu lists
// it, once the user agrees; under DEFAULT.ZQN it is the set the program
// starts with. All of it is checked before the user is asked anything.
import { exists, kFolder, kRecordSize, kStandardFile, listable, putKept } from './program_folder.js';
import { say } from './page_state.js';
import { carriesFile, fileOfFragment, shownName } from './share_link.js';

// Why a file from an address is not taken, or null.
function sharedRefusal(name, bytes) {
  if (!listable(name)) {
    return `its name, ${shownName(name)}, is not one the file menu lists ` +
           '(1 to 8 letters, digits or signs without spaces, dots or slashes, then .ZQN)';
  }
  if (name === kStandardFile) return `zqgraph writes the standard set into ${kStandardFile} at every start`;
  if (bytes.length !== kRecordSize) {
    return `it holds ${bytes.length} bytes, and a function file holds ${kRecordSize}`;
  }
  return null;
}

export async function takeSharedFile() {
  const fragment = window.location.hash;
  if (!carriesFile(fragment)) return;
  // Read once: a reload of the address does not ask or refuse again.
  window.history.replaceState(null, '', window.location.pathname + window.location.search);
  let shared;
  try {
    shared = await fileOfFragment(fragment);
  } catch (error) {
    say(error.broken === false
      ? `The function file in this address was not taken: ${error.message}.`
      : `The function file in this address could not be read: ${error.message}. Ask for the address again.`, 'error');
    return;
  }
  const { name, bytes } = shared;
  const why = sharedRefusal(name, bytes);
  if (why !== null) {
    say(`The function file in this address was not taken: ${why}.`, 'error');
    return;
  }
  const path = `${kFolder}/${name}`;
  const question = exists(path)
    ? `Replace ${name} in zqgraph's folder with the shared one?`
    : `Put the shared function file ${name} into zqgraph's folder?`;
  if (!window.confirm(question)) {
    say(`The shared ${name} was not taken.`);
    return;
  }
  const keeping = putKept(name, bytes);
  const refusal = keeping === null ? null : await keeping;
  if (refusal !== null) {
    say(refusal === 'full' ? `The shared ${name} was not taken: the browser's storage for this site is full.`
                           : `The shared ${name} was not taken: the browser did not keep it (${refusal}).`, 'error');
    return;
  }
  Module.FS.writeFile(path, bytes);
  say(name === 'DEFAULT.ZQN'
    ? 'The shared DEFAULT.ZQN is in zqgraph\'s folder and is the current set.'
    : `The shared ${name} is in zqgraph's folder. To make it the current set, open the file menu ` +
      `(main-menu item I), move to ${name.slice(0, -4)} with the arrow keys and press 4 (Load).`);
}

// A share link pasted into the running tab is taken as at a fresh load:
// leaving asks first when there are edits not saved.
export function startSharedLinks() {
  window.addEventListener('hashchange', () => {
    if (carriesFile(window.location.hash)) window.location.reload();
  });
}
