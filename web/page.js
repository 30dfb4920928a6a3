// The page around zqgraph: the canvas the program draws on, the keys it
// reads, its folder kept in the browser (web/kept_folder.js), one running
// program per folder, and the buttons that the window has no need of:
// fullscreen, a key pad for touch screens, Save picture, Share, Download and
// Open, and the text of the screen for a screen reader.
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
  const hint = document.getElementById('hint');
  const loading = document.getElementById('loading');
  const keypad = document.getElementById('keypad');
  const showKeypad = document.getElementById('show-keypad');
  const screenText = document.getElementById('screen-text');
  const reader = window.zqReader.startReader(document);
  // The program's picture, one pixel per display pixel; web/layout.js shows it.
  const context = document.getElementById('picture').getContext('2d', { alpha: false });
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
  const plotSound = window.zqPlotSound;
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

  function send(key) {
    if (!running()) return;
    // Space on a waiting plot plays it (web/plot_sound.js).
    if (plotSound.takes(key, () => Module._zq_play_plot())) return;
    // A plot waiting for Enter ignores every other key: the trace takes these,
    // until an Enter has gone on; the keys after it are the program's.
    if (readoutOn && !key.extended && key.code === kEnterCode) plotLeft = true;
    if (readoutOn && !plotLeft && key.extended && traceMove(key.code)) return;
    typed.push(key.extended ? 256 + key.code : key.code);
    reader.keyTyped(key.extended ? 256 + key.code : key.code);
    wake();
  }

  // The picture takes the keys; the page stays where it is scrolled to.
  function focusPicture() {
    canvas.focus({ preventScroll: true });
  }

  canvas.addEventListener('keydown', (event) => {
    if (window.zqKeys.togglesFullscreen(event)) {
      event.preventDefault();
      toggleFullscreen();
      return;
    }
    if (window.zqKeys.leavesPicture(event)) {
      event.preventDefault();
      document.getElementById('fullscreen').focus();
      return;
    }
    const key = window.zqKeys.keyOfEvent(event);
    if (key === null) return;
    event.preventDefault();
    send({ ...key, repeat: event.repeat });
  });

  // The line under the picture says whether keys reach the program.
  const kKeysGo = 'Keys go to zqgraph while the picture has the focus: click the picture, then type. ' +
                  `${window.zqKeys.leavingKey} moves the focus out.`;
  const kKeysDoNotGo = 'Keys are not reaching zqgraph now: click the picture, or Tab to it, to type into it.';
  const hintText = document.getElementById('hint-text');
  function sayWhereKeysGo() {
    const going = document.activeElement === canvas;
    hintText.textContent = going ? kKeysGo : kKeysDoNotGo;
    hint.dataset.other = going ? kKeysDoNotGo : kKeysGo;
  }
  canvas.addEventListener('focus', sayWhereKeysGo);
  canvas.addEventListener('blur', sayWhereKeysGo);
  // A click beside the picture, on nothing that takes keys, gives it the keys back.
  document.addEventListener('click', (event) => {
    if (event.target.closest('button, input, a, label, select, textarea, #reader')) return;
    focusPicture();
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

  function clock() {
    const now = new Date();
    return [now.getHours(), now.getMinutes()].map((n) => String(n).padStart(2, '0')).join(':');
  }

  function exists(path) {
    return Module.FS.analyzePath(path).exists;
  }

  // Asked once the program has started and shown its first picture (it
  // starts as the folder is ready): the start never waits for the answer.
  function sayHowKept() {
    if (kept === null) return;
    const lasting = document.getElementById('lasting');
    setTimeout(() => window.zqLastingStorage.ask(navigator.storage, (text) => { lasting.textContent = text; }), 0);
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
      sayHowKept();
    }
    await takeSharedFile();
    for (const name of kShippedFiles) {
      if (!exists(`${kFolder}/${name}`)) Module.FS.writeFile(`${kFolder}/${name}`, Module.FS.readFile(`${kShipped}/${name}`));
    }
    Module.FS.chdir(kFolder);
  }

  // Why a file from an address is not taken, or null: all of it is checked
  // before the user is asked anything.
  function sharedRefusal(name, bytes) {
    if (!listable(name)) {
      return `its name, ${window.zqShareLink.shownName(name)}, is not one the file menu lists ` +
             '(1 to 8 letters, digits or signs without spaces, dots or slashes, then .ZQN)';
    }
    if (name === kStandardFile) return `zqgraph writes the standard set into ${kStandardFile} at every start`;
    if (bytes.length !== kRecordSize) {
      return `it holds ${bytes.length} bytes, and a function file holds ${kRecordSize}`;
    }
    return null;
  }

  // A function file carried by the page's address goes into the folder before
  // the program starts, so that the file menu lists it, once the user agrees;
  // under DEFAULT.ZQN it is the set the program starts with.
  async function takeSharedFile() {
    const fragment = window.location.hash;
    if (!window.zqShareLink.carriesFile(fragment)) return;
    // Read once: a reload of the address does not ask or refuse again.
    window.history.replaceState(null, '', window.location.pathname + window.location.search);
    let shared;
    try {
      shared = await window.zqShareLink.fileOfFragment(fragment);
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
    const refusal = kept === null ? null : await kept.put(name, bytes);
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
      present(rgba, top, rows, cursorRow, cursorColumn) {
        loading.hidden = true;
        // Straight from the program's memory: the canvas makes its own copy
        // of the rows that changed.
        if (rows > 0) {
          context.putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length),
                                             kWidth, kHeight), 0, 0, 0, top, kWidth, rows);
          window.zqLayout.pictureChanged();
        }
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
      screen(kind, shown, attributes) {
        reader.screen(kind, shown, attributes);
      },
      readoutOffered(offered, curves, window, points) {
        readoutOn = offered;
        plotLeft = false;
        plotSound.plotOffered(offered);
        // A finger on a plot reads it rather than moving the page.
        canvas.classList.toggle('reading', offered);
        pad.showPlotKeys(offered);
        reader.plotOffered(offered, curves, window, points);
        zqgraph.readout = offered;
        readout.textContent = '';
        clearTrace();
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

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().then(() => focusPicture(), () => {});
      return;
    }
    const request = stage.requestFullscreen ? stage.requestFullscreen() : Promise.reject(new Error('no fullscreen'));
    request.then(() => focusPicture(), () => say('This browser does not allow fullscreen here.', 'error'));
  }
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);

  // Save picture: what the picture shows, as the window's F12 saves it, at
  // 1280 x 960, each pixel the nearest display pixel.
  const kSavedWidth = 1280;
  const kSavedHeight = 960;
  function savedPicture() {
    const from = context.getImageData(0, 0, kWidth, kHeight).data;
    const stretched = new ImageData(kSavedWidth, kSavedHeight);
    const to = stretched.data;
    for (let y = 0; y < kSavedHeight; ++y) {
      const sourceRow = Math.floor(((2 * y + 1) * kHeight) / (2 * kSavedHeight)) * kWidth;
      for (let x = 0; x < kSavedWidth; ++x) {
        const at = 4 * (sourceRow + Math.floor(((2 * x + 1) * kWidth) / (2 * kSavedWidth)));
        const out = 4 * (y * kSavedWidth + x);
        to[out] = from[at];
        to[out + 1] = from[at + 1];
        to[out + 2] = from[at + 2];
        to[out + 3] = 0xFF;
      }
    }
    const sheet = document.createElement('canvas');
    sheet.width = kSavedWidth;
    sheet.height = kSavedHeight;
    sheet.getContext('2d').putImageData(stretched, 0, 0);
    return new Promise((resolve) => sheet.toBlob(resolve, 'image/png'));
  }
  const twoDigits = (n) => String(n).padStart(2, '0');
  function pictureName(now) {
    return `zqgraph-${now.getFullYear()}${twoDigits(now.getMonth() + 1)}${twoDigits(now.getDate())}-` +
           `${twoDigits(now.getHours())}${twoDigits(now.getMinutes())}${twoDigits(now.getSeconds())}.png`;
  }
  function offer(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }
  document.getElementById('save-picture').addEventListener('click', async () => {
    const name = pictureName(new Date());
    const blob = await savedPicture();
    if (blob === null) {
      say('This browser could not make the picture.', 'error');
    } else {
      offer(blob, name);
      say(`The picture is saved as ${name}, among the browser's downloads.`);
    }
    focusPicture();
  });

  // Share: an address that carries the current file as last saved.
  const shareBox = document.getElementById('share-box');
  const shareAddress = document.getElementById('share-address');
  document.getElementById('share').addEventListener('click', async () => {
    const name = zqgraph.currentFile;
    const path = `${kFolder}/${name}`;
    if (name === '' || !exists(path)) {
      say('There is no current function file to share yet.', 'error');
      focusPicture();
      return;
    }
    // What the program reads of the file, as a link carries no more.
    const bytes = Module.FS.readFile(path).subarray(0, kRecordSize);
    const fragment = await window.zqShareLink.fragmentOf(name, bytes);
    const address = `${window.location.origin}${window.location.pathname}${window.location.search}${fragment}`;
    shareAddress.value = address;
    shareBox.hidden = false;
    let copied = false;
    try {
      await navigator.clipboard.writeText(address);
      copied = true;
    } catch (ignored) { /* the address stays in the box */ }
    const saved = zqgraph.unsaved ? ` It carries ${name} as last saved: save with main-menu item J first to share your changes.` : '';
    say(`The address that shares ${name} is ${copied ? 'copied, and ' : ''}in the box below.${saved}`);
    shareAddress.focus();
    shareAddress.select();
  });

  // Download: the current function file as the program last saved it.
  document.getElementById('download').addEventListener('click', () => {
    const name = zqgraph.currentFile;
    const path = `${kFolder}/${name}`;
    if (name === '' || !exists(path)) {
      say('There is no current function file to download yet.', 'error');
      return;
    }
    offer(new Blob([Module.FS.readFile(path)], { type: 'application/octet-stream' }), name);
    say(`${name} downloaded.`);
    focusPicture();
  });

  // Whether the file menu lists a file of this name: the program's own rule,
  // given the whole name with its length, so that a NUL in it counts.
  function listable(name) {
    const length = Module.lengthBytesUTF8(name);
    const text = Module._malloc(length + 1);
    try {
      Module.stringToUTF8(name, text, length + 1);
      return Module._zq_listable_file_name(text, length) !== 0;
    } finally {
      Module._free(text);
    }
  }

  // Open: a function file from the user's disk into the folder, under its
  // own name, which must be one the file menu lists and none the program
  // writes over from memory.
  const open = document.getElementById('open');
  document.getElementById('open-file').addEventListener('click', () => open.click());
  open.addEventListener('cancel', () => focusPicture());
  open.addEventListener('change', async () => {
    try {
      await openFile();
    } finally {
      focusPicture();
    }
  });
  async function openFile() {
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
  }


  // While a plot waits, the point under the pointer, or under a finger
  // resting on the picture, in the plot's own units below it.
  const readout = document.getElementById('readout');
  let readoutOn = false;
  let plotLeft = false;
  const kEnterCode = 13;
  zqgraph.readout = false;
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
  // The trace point, moved by keys along the plot's curves (Left, Right,
  // Up, Down, Home, End, PageUp, PageDown): the program reads it off, the
  // readout shows it, and its mark is drawn on a layer above the picture,
  // never into it.
  const kTraceMoves = { 75: 0, 77: 1, 72: 2, 80: 3, 71: 4, 79: 5, 73: 6, 81: 7 };
  const traceMark = document.getElementById('trace-mark');
  zqgraph.trace = null;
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
  function clearTrace() {
    zqgraph.trace = null;
    drawTraceMark(-1, -1);
  }
  canvas.addEventListener('pointermove', readAt);
  canvas.addEventListener('pointerdown', readAt);
  canvas.addEventListener('pointerleave', (event) => {
    if (event.pointerType === 'mouse') readout.textContent = '';
  });

  // The screen for a screen reader (web/reader.js): said as it changes,
  // whole on request.
  const readButton = document.getElementById('read-screen');
  readButton.addEventListener('click', () => {
    screenText.hidden = !screenText.hidden;
    readButton.textContent = screenText.hidden ? 'Read the screen' : 'Hide the screen text';
    if (!screenText.hidden) screenText.focus();
  });

  // The key pad: the keys the program reads, sent as typed keys are, the
  // focus staying on the picture.
  const pad = window.zqKeypad.build(keypad, send);
  window.zqLayout.arrangePad = (columns, withPad) => pad.arrange(columns, withPad);
  function setKeypad(shown) {
    keypad.hidden = !shown;
    document.body.classList.toggle('with-keypad', shown);
    showKeypad.setAttribute('aria-expanded', String(shown));
    showKeypad.textContent = shown ? 'Hide key pad' : 'Key pad';
    window.zqLayout.fit();
  }
  showKeypad.addEventListener('click', () => {
    setKeypad(keypad.hidden);
    focusPicture();
  });
  const touchScreen = (navigator.maxTouchPoints || 0) > 0 ||
                      (typeof window.matchMedia === 'function' && window.matchMedia('(pointer: coarse)').matches);
  setKeypad(touchScreen);

  // Loading: the program's file with its progress, then the program; or why
  // it cannot run here.
  function cannotRun() {
    if (window.location.protocol === 'file:') {
      return 'zqgraph cannot run from a file: address, as the browser does not let such a page load its program. ' +
             'Serve the site (make serve) and open the http:// address it names.';
    }
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.Module !== 'function') {
      return 'zqgraph cannot run in this browser: it has no WebAssembly. A current Chromium, Firefox or Safari has.';
    }
    try {
      new WebAssembly.Module(new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
    } catch (error) {
      return 'zqgraph cannot run here: this site\'s Content-Security-Policy forbids WebAssembly. ' +
             'The server must allow it, with \'wasm-unsafe-eval\' in its script-src.';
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
  async function fetchProgram() {
    return window.zqBuildFiles.fetchProgram((received, total) => {
      loading.textContent = total > 0
        ? `Loading zqgraph: ${kilobytes(received)} of ${kilobytes(total)} KB (${Math.floor((100 * received) / total)} %)`
        : `Loading zqgraph: ${kilobytes(received)} KB`;
    });
  }
  // The server holds another build than this page: a reload brings the
  // server's page, once; if its files still do not match, a new build is
  // being put in place.
  function anotherBuild(what) {
    const reloaded = `zqgraph reloaded for ${window.zqBuildFiles.id}`;
    try {
      if (window.sessionStorage.getItem(reloaded) === null) {
        window.sessionStorage.setItem(reloaded, 'yes');
        window.location.reload();
        return;
      }
    } catch (ignored) { /* no storage: said below */ }
    failed(`zqgraph could not be loaded: ${what}. A new version is being put on the server: reload the page in a moment.`);
  }
  // The site's files are kept for visits without the network, but only where
  // they cannot take the room the user's files need: they count against the
  // same storage of the site.
  const kRoomForOffline = 16 * 1024 * 1024;
  async function keepForOffline() {
    if (!('serviceWorker' in navigator)) return;
    try {
      const { quota, usage } = navigator.storage && navigator.storage.estimate
        ? await navigator.storage.estimate() : { quota: Infinity, usage: 0 };
      if (quota - usage < kRoomForOffline) return;
      await navigator.serviceWorker.register('sw.js');
    } catch (error) {
      console.warn(`zqgraph is not kept for use offline: ${error}`);
    }
  }

  async function start() {
    const reason = cannotRun();
    if (reason !== null) {
      failed(reason);
      return;
    }
    keepForOffline();
    let bytes;
    try {
      bytes = await fetchProgram();
    } catch (error) {
      if (error instanceof window.zqBuildFiles.Mismatch) anotherBuild(error.message);
      else failed(`zqgraph could not be loaded: ${error.message || error}. Check the connection and reload the page.`);
      return;
    }
    loading.textContent = 'Starting zqgraph...';
    Module.wasmBinary = bytes;
    Module.onAbort = (what) => failed(`zqgraph stopped: ${what}`);
    const script = document.createElement('script');
    const program = window.zqBuildFiles.script();
    script.src = program.url;
    if (program.integrity !== '') script.integrity = program.integrity;
    // A script refused for its content is another build's.
    script.onerror = () => (navigator.onLine && program.integrity !== ''
      ? anotherBuild('zqgraph.js on the server is not of this page\'s version')
      : failed('zqgraph could not be loaded: zqgraph.js did not arrive. Check the connection and reload the page.'));
    document.body.appendChild(script);
  }

  // A share link pasted into the running tab is taken as at a fresh load:
  // leaving asks first when there are edits not saved.
  window.addEventListener('hashchange', () => {
    if (window.zqShareLink.carriesFile(window.location.hash)) window.location.reload();
  });

  sayWhereKeysGo();
  focusPicture();
  start();
})();
