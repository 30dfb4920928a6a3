// The page around zqgraph: the canvas the program draws on, the keys it
// reads, its folder kept in the browser (IndexedDB), and the buttons that
// the window has no need of: fullscreen, Download and Open.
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
// and each picture shown at a wait raises a 'zqgraph-frame' event on window,
// its detail { frames, cursor }, while the canvas shows that picture.
'use strict';
(function () {
  const kFolder = '/zqgraph';
  const kShipped = '/shipped';
  const kShippedFiles = ['ZQCAL.DAT', 'ZQ_INTRO.TXT', 'ZQ_INSTR.TXT'];
  const kRecordSize = 2085;
  const kWidth = 640;
  const kHeight = 350;

  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const status = document.getElementById('status');
  const context = canvas.getContext('2d', { alpha: false });
  const picture = context.createImageData(kWidth, kHeight);
  const parameters = new URLSearchParams(window.location.search);

  const zqgraph = { waiting: false, frames: 0, cursor: null, ended: null, currentFile: '' };
  window.zqgraph = zqgraph;

  function say(text, kind) {
    status.textContent = text;
    status.className = kind || '';
  }

  // Typed keys, oldest first: the code, or 256 + the scan code of an
  // extended key. The program takes them at its next wait or key test.
  const typed = [];
  let wakeProgram = null;
  Object.defineProperty(zqgraph, 'pending', { get: () => typed.length, enumerable: true });

  canvas.addEventListener('keydown', (event) => {
    const key = window.zqKeys.keyOfEvent(event);
    if (key === null) return;
    event.preventDefault();
    if (zqgraph.ended !== null) return;
    typed.push(key.extended ? 256 + key.code : key.code);
    if (wakeProgram !== null) {
      const wake = wakeProgram;
      wakeProgram = null;
      wake();
    }
  });

  // One synchronisation with IndexedDB at a time: the program's own (each
  // save is flushed, which syncs the folder) and the page's.
  let syncing = Promise.resolve();
  function queueSyncs(idbfs) {
    const sync = idbfs.syncfs;
    idbfs.syncfs = (mount, populate, callback) => {
      syncing = syncing.then(() => new Promise((done) => {
        sync.call(idbfs, mount, populate, (error) => {
          done();
          callback(error);
        });
      }));
    };
  }
  function syncFolder(populate) {
    return new Promise((resolve, reject) => {
      Module.FS.syncfs(populate, (error) => (error ? reject(error) : resolve()));
    });
  }

  function exists(path) {
    return Module.FS.analyzePath(path).exists;
  }

  // The folder survives reloads; the shipped files are copied into it only
  // when missing, so the user's calibration is never overwritten.
  async function prepareFolder() {
    Module.FS.mkdir(kFolder);
    let lasting = true;
    try {
      queueSyncs(Module.FS.filesystems.IDBFS);
      Module.FS.mount(Module.FS.filesystems.IDBFS, {}, kFolder);
      await syncFolder(true);
    } catch (error) {
      lasting = false;
      try { Module.FS.unmount(kFolder); } catch (ignored) { /* never mounted */ }
      say('This browser keeps no files for this page: your files last only until it is closed.', 'error');
    }
    // A save's temporary file (.NAME.PID-N.tmp) can outlast a reload that
    // came between its two syncs; no program of this page runs yet, so every
    // one left is stale.
    for (const name of Module.FS.readdir(kFolder)) {
      if (/^\..+\.\d+-\d+\.tmp$/.test(name)) Module.FS.unlink(`${kFolder}/${name}`);
    }
    for (const name of kShippedFiles) {
      if (!exists(`${kFolder}/${name}`)) Module.FS.writeFile(`${kFolder}/${name}`, Module.FS.readFile(`${kShipped}/${name}`));
    }
    if (lasting) await syncFolder(false);
    Module.FS.chdir(kFolder);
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
        return typed.length > 0 ? typed.shift() : -1;
      },
      keyArrival() {
        if (typed.length > 0) return Promise.resolve();
        return new Promise((resolve) => { wakeProgram = resolve; });
      },
      state(waiting, frames) {
        const shown = frames > zqgraph.frames;
        zqgraph.waiting = waiting;
        zqgraph.frames = frames;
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
      refuse(text) {
        zqgraph.ended = 64;
        say(text, 'error');
      },
      async ended(exitCode) {
        try { await syncFolder(false); } catch (ignored) { /* nothing more to keep */ }
        zqgraph.ended = exitCode;
        document.body.classList.add('ended');
        say('zqgraph has ended; reload to start again', 'ended');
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
  // own name, which must be one the file menu lists.
  const open = document.getElementById('open');
  open.addEventListener('change', async () => {
    const file = open.files[0];
    open.value = '';
    if (!file) return;
    const name = file.name;
    if (!listable(name)) {
      say(`${name} was not opened: the file menu lists only names of 1 to 8 letters, digits ` +
          'or signs (no spaces or dots) followed by .ZQN in capitals, such as MYSET.ZQN.', 'error');
      return;
    }
    if (file.size < kRecordSize) {
      say(`${name} was not opened: a function file holds ${kRecordSize} bytes, this one ${file.size}.`, 'error');
      return;
    }
    const path = `${kFolder}/${name}`;
    if (exists(path) && !window.confirm(`Replace ${name} in zqgraph's folder?`)) return;
    try {
      Module.FS.writeFile(path, new Uint8Array(await file.arrayBuffer()));
      await syncFolder(false);
    } catch (error) {
      say(`${name} was not opened: ${error}`, 'error');
      return;
    }
    say(`${name} is in zqgraph's folder. The file menu lists it from the next start ` +
        '(reload the page) or after its next create, delete or rename.');
    canvas.focus();
  });

  canvas.focus();
})();
