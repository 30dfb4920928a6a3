// The page around zqgraph: the canvas the program draws on, the keys it
// reads, its folder kept in the browser (web/kept_folder.js), one running
// program per folder, and the buttons that the window has no need of:
// fullscreen, Download and Open.
//
// window.zqgraph tells a watching test what the program is doing:
//   waiting  true while the program waits for a key and none is pending
//   frames   how many pictures it has shown at its waits (a key read, a line
//            input, the end of a timed pause, the end), numbered as the
//            headless host numbers its snapshots
//   cursor   { row, column } of the text cursor shown, null in graphics
//   ended    the exit code once the program has ended, else null
//   pending  how many typed keys the program has not taken yet
//   currentFile  the function file the main menu saves to
//   unsaved  true while the set in memory differs from its file (leaving
//            the page then asks first)
//   moved    true once the program has moved to another tab
//   elsewhere  true while the program runs in another tab and this one waits
// and each picture shown at a wait raises a 'zqgraph-frame' event on window,
// its detail { frames, cursor }, while the canvas shows that picture.
'use strict';
(function () {
  const kFolder = '/zqgraph';
  const kShipped = '/shipped';
  const kShippedFiles = ['ZQCAL.DAT', 'ZQ_INTRO.TXT', 'ZQ_INSTR.TXT'];
  const kStandardFile = 'STANDARD.ZQN';
  const kRecordSize = 2085;
  const kWidth = 640;
  const kHeight = 350;
  const kHandOverAsked = -2;

  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const status = document.getElementById('status');
  const keeping = document.getElementById('keeping');
  const elsewhere = document.getElementById('elsewhere');
  const moveHere = document.getElementById('move-here');
  const context = canvas.getContext('2d', { alpha: false });
  const picture = context.createImageData(kWidth, kHeight);
  const parameters = new URLSearchParams(window.location.search);
  const folderName = window.zqKeptFolder.databaseName(window.location.href);

  const zqgraph = {
    waiting: false, frames: 0, cursor: null, ended: null, currentFile: '', unsaved: false,
    moved: false, elsewhere: false,
  };
  window.zqgraph = zqgraph;

  // How the browser keeps the files, below the buttons.
  function note(text) {
    keeping.textContent = keeping.textContent === '' ? text : `${keeping.textContent} ${text}`;
  }

  function say(text, kind) {
    status.textContent = text;
    status.className = kind || '';
  }

  const kFreeSpace = 'To free space, delete function files in zqgraph\'s file menu (main-menu item I) ' +
                     'or remove other data of this site in the browser\'s settings, then reload the page.';
  // Why a change of a file was not kept, and what is left of the file.
  function notKept(change) {
    const before = change.existed ? ` The ${change.name} kept before is unchanged.` : '';
    if (change.refusal === 'full') {
      // Before the main menu opens there is no file menu to delete files in.
      const free = zqgraph.currentFile !== '' ? kFreeSpace
        : 'To free space, remove data of this or other sites in the browser\'s settings, then reload the page.';
      return `the browser's storage for this site is full, so ${change.name} was not saved.${before} ${free}`;
    }
    return `the browser did not keep ${change.name} (${change.refusal}).${before}`;
  }
  const sentence = (text) => text.charAt(0).toUpperCase() + text.slice(1);

  // Typed keys, oldest first: the code, or 256 + the scan code of an
  // extended key. The program takes them at its next wait or key test.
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

  const running = () => zqgraph.ended === null && !zqgraph.moved && !zqgraph.elsewhere;

  canvas.addEventListener('keydown', (event) => {
    const key = window.zqKeys.keyOfEvent(event);
    if (key === null) return;
    event.preventDefault();
    if (!running()) return;
    typed.push(key.extended ? 256 + key.code : key.code);
    wake();
  });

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

  // The kept folder, null when the browser keeps nothing: the program then
  // works in memory only, and the page says so.
  let kept = null;
  let refused = null;  // the change the browser refused last: { name, refusal }

  function inFolder(path) {
    return path.startsWith(`${kFolder}/`) && !path.slice(kFolder.length + 1).includes('/');
  }
  const nameOf = (path) => path.slice(kFolder.length + 1);

  // A rename or removal of the program (web/kept_folder_calls.js): a promise
  // of null once the browser has kept it, or of the refusal; null when there
  // is nothing to keep.
  function keep(change) {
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

  // One running program per folder: the tab that runs it holds the folder's
  // lock; another tab of the same folder offers to move it there, and the
  // running one hands over between keys, unless its edits are not saved.
  const locks = navigator.locks || null;
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(folderName) : null;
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

  if (channel !== null) {
    channel.onmessage = (event) => {
      const message = event.data || {};
      if (message.ask === 'move' && running()) {
        handOverAsked = true;
        wake();
      } else if (message.answer === 'unsaved' && waitingForLock !== null) {
        waitingForLock.abort();
        waitingForLock = null;
        say(`zqgraph in the other tab has changes to ${message.file} that are not saved yet. ` +
            'Save them there (main-menu item J) or leave them there, then press "Move zqgraph here" again.',
            'error');
      }
    };
  }

  function waitElsewhere() {
    zqgraph.elsewhere = true;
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
        canvas.focus();
        resolve();
      };
    });
  }

  function clock() {
    const now = new Date();
    return [now.getHours(), now.getMinutes()].map((n) => String(n).padStart(2, '0')).join(':');
  }

  function exists(path) {
    return Module.FS.analyzePath(path).exists;
  }

  async function sayHowKept() {
    if (kept === null) return;
    let lasting = false;
    try {
      lasting = navigator.storage && navigator.storage.persist ? await navigator.storage.persist() : false;
    } catch (ignored) { /* not kept for sure */ }
    if (!lasting) {
      note('This browser has not promised to keep zqgraph\'s files: it may remove them when it runs short of ' +
           'space, and a private window removes them when it closes. Download the files you want to keep.');
    }
  }

  // The folder in memory, filled from the kept one; the shipped files go in
  // only where the folder has none, so the user's calibration stays.
  async function prepareFolder() {
    if (!(await takeLock({ ifAvailable: true }))) await waitElsewhere();
    if (locks === null) {
      note('This browser cannot tell whether zqgraph is open in another tab of this page: ' +
           'use it in one tab at a time.');
    }
    Module.FS.mkdir(kFolder);
    try {
      kept = await window.zqKeptFolder.open(window.location.href);
    } catch (error) {
      kept = null;
      say(`This browser keeps no files for this page (${error && error.message ? error.message : error}): ` +
          'your files last only until the page is closed.', 'error');
    }
    if (kept !== null) {
      for (const [name, bytes] of await kept.files()) Module.FS.writeFile(`${kFolder}/${name}`, bytes);
      if (kept.broughtOverRefusal) {
        say(kept.broughtOverRefusal === 'full'
          ? 'The browser\'s storage for this site is full, so the files of the earlier version of this page ' +
            `were not brought over; they are kept as they were. ${kFreeSpace}`
          : `The files of the earlier version of this page were not brought over (${kept.broughtOverRefusal}).`,
        'error');
      }
      await sayHowKept();
    }
    for (const name of kShippedFiles) {
      if (!exists(`${kFolder}/${name}`)) Module.FS.writeFile(`${kFolder}/${name}`, Module.FS.readFile(`${kShipped}/${name}`));
    }
    Module.FS.chdir(kFolder);
  }

  function finish() {
    setUnsaved(false);
    typed.length = 0;
    releaseLock();
    if (kept !== null) kept.close();
  }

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
    zqPage: {
      present(rgba, cursorRow, cursorColumn) {
        picture.data.set(rgba);
        context.putImageData(picture, 0, 0);
        zqgraph.cursor = cursorRow >= 0 ? { row: cursorRow, column: cursorColumn } : null;
      },
      takeKey() {
        if (handOverAsked) {
          handOverAsked = false;
          return kHandOverAsked;
        }
        return typed.length > 0 ? typed.shift() : -1;
      },
      keyArrival() {
        if (typed.length > 0 || handOverAsked) return Promise.resolve();
        return new Promise((resolve) => { wakeProgram = resolve; });
      },
      state(waiting, frames, unsaved) {
        const shown = frames > zqgraph.frames;
        zqgraph.waiting = waiting;
        zqgraph.frames = frames;
        setUnsaved(unsaved);
        if (shown) {
          window.dispatchEvent(new CustomEvent('zqgraph-frame', { detail: { frames, cursor: zqgraph.cursor } }));
        }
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
      keepsFolder() {
        if (channel !== null) channel.postMessage({ answer: 'unsaved', file: zqgraph.currentFile });
      },
      refuse(text) {
        zqgraph.ended = 64;
        finish();
        say(text, 'error');
      },
      ended(exitCode) {
        zqgraph.ended = exitCode;
        finish();
        document.body.classList.add('ended');
        if (refused === null) say('zqgraph has ended; reload to start again', 'ended');
        else say(`zqgraph has ended: ${notKept(refused)}${refused.refusal === 'full' ? '' : ' Reload to start again.'}`, 'error');
      },
    },
  };

  document.getElementById('fullscreen').addEventListener('click', () => {
    const request = stage.requestFullscreen ? stage.requestFullscreen() : Promise.reject(new Error('no fullscreen'));
    request.then(() => canvas.focus(), () => say('This browser does not allow fullscreen here.', 'error'));
  });

  // Download: the current function file as the program last saved it.
  document.getElementById('download').addEventListener('click', () => {
    const name = zqgraph.currentFile;
    const path = `${kFolder}/${name}`;
    if (name === '' || !exists(path)) {
      say('There is no current function file to download yet.', 'error');
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([Module.FS.readFile(path)], { type: 'application/octet-stream' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    say(`${name} downloaded.`);
    canvas.focus();
  });

  // Whether the file menu lists a file of this name: the program's own rule.
  function listable(name) {
    const size = Module.lengthBytesUTF8(name) + 1;
    const text = Module._malloc(size);
    try {
      Module.stringToUTF8(name, text, size);
      return Module._zq_listable_file_name(text) !== 0;
    } finally {
      Module._free(text);
    }
  }

  // Open: a function file from the user's disk into the folder, under its
  // own name, which must be one the file menu lists and none the program
  // writes over from memory.
  const open = document.getElementById('open');
  open.addEventListener('change', async () => {
    const file = open.files[0];
    open.value = '';
    if (!file) return;
    const name = file.name;
    if (!running() || typeof Module._zq_listable_file_name !== 'function') {
      say(`${name} was not opened: zqgraph is not running in this page.`, 'error');
      return;
    }
    if (!listable(name)) {
      say(`${name} was not opened: the file menu lists only names of 1 to 8 letters, digits ` +
          'or signs (no spaces, dots or slashes) followed by .ZQN in capitals, such as MYSET.ZQN.', 'error');
      return;
    }
    if (name === kStandardFile) {
      say(`${name} was not opened: zqgraph writes the standard set into ${name} at every start. ` +
          'Rename the file on your disk, for example to MYSET.ZQN, and open it again.', 'error');
      return;
    }
    // Until the main menu first opens, the current file is the start-up file.
    if (name === (zqgraph.currentFile || 'DEFAULT.ZQN')) {
      say(`${name} was not opened: it is the file zqgraph is working on, and its next save would write ` +
          'the set in memory over it. Make another file current in the file menu (main-menu item I) first, ' +
          'or rename the file on your disk.', 'error');
      return;
    }
    if (file.size < kRecordSize) {
      say(`${name} was not opened: a function file holds ${kRecordSize} bytes, this one ${file.size}.`, 'error');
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
    const refusal = kept === null ? null : await kept.put(name, bytes);
    if (refusal !== null) {
      say(refusal === 'full' ? `${name} was not opened: the browser's storage for this site is full. ${kFreeSpace}`
                             : `${name} was not opened: the browser did not keep it (${refusal}).`, 'error');
      return;
    }
    Module.FS.writeFile(path, bytes);
    say(`${name} is in zqgraph's folder. The file menu lists it from the next start ` +
        '(reload the page) or after its next create, delete or rename.');
    canvas.focus();
  });

  canvas.focus();
})();
