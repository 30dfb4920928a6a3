// The folder in memory before the program starts, filled from the kept one;
// the shipped files go in only where the folder has none, so the user's
// calibration stays.
import { open } from './kept_folder.js';
import { ask } from './lasting_storage.js';
import { takeTurn } from './one_tab.js';
import { say } from './page_state.js';
import { kFolder, kFreeSpace, exists, keepIn } from './program_folder.js';
import { takeSharedFile } from './shared_file.js';

const kShipped = '/shipped';
const kShippedFiles = ['ZQCAL.DAT', 'ZQ_INTRO.TXT', 'ZQ_INSTR.TXT'];

// Asked once the program has started and shown its first picture (it
// starts as the folder is ready): the start never waits for the answer.
function sayHowKept() {
  const lasting = document.getElementById('lasting');
  setTimeout(() => ask(navigator.storage, (text) => { lasting.textContent = text; }), 0);
}

// The kept folder, or null when the browser keeps nothing: the page then
// says so.
async function openKept() {
  try {
    return await open(window.location.href);
  } catch (error) {
    say(`This browser keeps no files for this page (${error && error.message ? error.message : error}): ` +
        'your files last only until the page is closed.', 'error');
    return null;
  }
}

export async function prepareFolder() {
  await takeTurn();
  Module.FS.mkdir(kFolder);
  const kept = await openKept();
  keepIn(kept);
  if (kept !== null) {
    for (const [name, bytes] of await kept.files()) Module.FS.writeFile(`${kFolder}/${name}`, bytes);
    if (kept.broughtOverRefusal) {
      say(kept.broughtOverRefusal === 'full'
        ? 'The browser\'s storage for this site is full, so the files of the earlier version of this page ' +
          `were not brought over; they are kept as they were. ${kFreeSpace}`
        : `The files of the earlier version of this page were not brought over (${kept.broughtOverRefusal}).`,
      'error');
    }
    sayHowKept();
  }
  await takeSharedFile();
  for (const name of kShippedFiles) {
    if (!exists(`${kFolder}/${name}`)) Module.FS.writeFile(`${kFolder}/${name}`, Module.FS.readFile(`${kShipped}/${name}`));
  }
  Module.FS.chdir(kFolder);
}
