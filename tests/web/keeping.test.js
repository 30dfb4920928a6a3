// What the page keeps of the user's work in Chromium: one running program per
// folder however many tabs, one folder per page address, a full storage, the
// prompt before leaving with edits not saved, and the names Open and the
// folder take.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { describe, test } = require('node:test');
const puppeteer = require('puppeteer-core');

const {
  settings, kClock, startServer, launchChromium, parseKeyScript, programFolder,
  runNative, PageSession,
  siteAndBrowserForFile,
} = require('./support.js');

const kClassB = '/school/class-b/';
const site = siteAndBrowserForFile(puppeteer, [kClassB]);

const address = (folder = '/') => `${site.server.url.replace(/\/$/, '')}${folder}?clock=${kClock}`;
const origin = () => site.server.url.replace(/\/$/, '');

async function newPage(context) {
  const page = await context.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  return { page, session: new PageSession(page), errors };
}

// Types a key script at the program's waits, as PageSession.type does,
// without comparing pictures.
async function press(session, script) {
  let state = await session.settle();
  for (const group of parseKeyScript(script)) {
    assert.equal(state.ended, null, `the program ended before ${script} did`);
    for (const key of group) await session.page.keyboard.press(key);
    state = await session.settle();
  }
  return state;
}

const state = (page) => page.evaluate(() => ({ ...window.zqgraph }));
const statusOf = (page) => page.$eval('#status', (e) => e.textContent);
const screenTextOf = (page) => page.$eval('#screen-text', (e) => e.textContent);

// The files of the program's folder in memory, name -> bytes.
async function folderFiles(page) {
  const files = await page.evaluate(() => {
    const found = {};
    for (const name of Module.FS.readdir('/zqgraph')) {
      if (name === '.' || name === '..') continue;
      found[name] = Array.from(Module.FS.readFile(`/zqgraph/${name}`));
    }
    return found;
  });
  return Object.fromEntries(Object.entries(files).map(([name, bytes]) => [name, Buffer.from(bytes)]));
}

// The records of an IndexedDB database of the page's origin, key -> value.
async function storedRecords(page, database, store) {
  const records = await page.evaluate(async (name, storeName) => {
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open(name);
      request.onupgradeneeded = () => request.transaction.abort();
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    try {
      const all = db.transaction(storeName, 'readonly').objectStore(storeName);
      const [keys, values] = await Promise.all([all.getAllKeys(), all.getAll()].map(
        (request) => new Promise((resolve) => { request.onsuccess = () => resolve(request.result); })));
      return keys.map((key, at) => {
        const value = values[at];
        const bytes = value instanceof Uint8Array ? value : value && value.contents;
        return [key, bytes ? Array.from(bytes) : null];
      });
    } finally {
      db.close();
    }
  }, database, store);
  return Object.fromEntries(records.map(([key, bytes]) => [key, bytes && Buffer.from(bytes)]));
}
const keptFiles = (page, folder = '/') => storedRecords(page, `zqgraph ${folder}`, 'files');

// Puts records into a database of the page's origin as a script could; an
// array of numbers, or an object's contents given so, are stored as bytes.
function storeRecords(page, database, store, records, version) {
  const plain = records.map(([key, value]) => [key, Buffer.isBuffer(value) ? Array.from(value) : value]);
  return page.evaluate(async (name, storeName, entries, dbVersion) => {
    const revive = (value) => {
      if (Array.isArray(value)) return new Uint8Array(value);
      if (value && Array.isArray(value.contents)) return { ...value, contents: new Uint8Array(value.contents) };
      return value;
    };
    const db = await new Promise((resolve, reject) => {
      const request = dbVersion ? indexedDB.open(name, dbVersion) : indexedDB.open(name);
      request.onupgradeneeded = () => {
        if (!request.result.objectStoreNames.contains(storeName)) request.result.createObjectStore(storeName);
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    await new Promise((resolve, reject) => {
      const transaction = db.transaction(storeName, 'readwrite');
      for (const [key, value] of entries) transaction.objectStore(storeName).put(revive(value), key);
      transaction.oncomplete = resolve;
      transaction.onabort = () => reject(transaction.error);
    });
    db.close();
  }, database, store, plain, version);
}

function nativeFolderWith(files) {
  const folder = programFolder();
  for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(folder, name), bytes);
  return folder;
}

// A function file as the program would never make it, so it is told apart.
function marked(tag) {
  const record = Buffer.alloc(2085);
  for (let i = 0; i < record.length; ++i) record[i] = (i * 7 + tag) & 0xFF;
  return record;
}

async function uploadAs(page, name, bytes) {
  await page.evaluate((fileName, content) => {
    document.getElementById('status').textContent = '';
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(content)], fileName));
    const input = document.getElementById('open');
    input.files = transfer.files;
    input.dispatchEvent(new Event('change'));
  }, name, Array.from(bytes));
  await page.waitForFunction(() => document.getElementById('status').textContent !== '');
  return statusOf(page);
}

const kEditF = 'd0<Right><Right>0<Right><Right>2<Left><Esc>';
const kCreate = (name) => `i<Right>1${name}<Enter>5`;

describe('one program per folder, however many tabs', () => {
  test('a second tab waits and offers to move the program; the first hands over between keys, never with edits unsaved', async () => {
    const context = await site.browser.createBrowserContext();
    try {
      const a = await newPage(context);
      await a.session.open(address());
      await press(a.session, kCreate('alpha') + kEditF);
      assert.equal((await state(a.page)).unsaved, true);

      const b = await newPage(context);
      await b.session.keepFrames();
      await b.page.goto(address());
      await b.page.waitForFunction(() => window.zqgraph.elsewhere === true);
      assert.equal(await b.page.$eval('#elsewhere', (e) => !e.hidden), true);
      assert.match(await b.page.$eval('#elsewhere', (e) => e.textContent),
        /zqgraph is open in another tab or window of this browser/);
      assert.equal((await state(b.page)).frames, 0, 'the waiting tab runs nothing');

      // Edits not saved keep the program where it is.
      await b.page.bringToFront();
      await b.page.click('#move-here');
      await b.page.waitForFunction(() => /not saved yet/.test(document.getElementById('status').textContent));
      assert.match(await statusOf(b.page), /changes to ALPHA\.ZQN that are not saved yet/);
      assert.equal((await state(a.page)).moved, false);
      assert.equal((await press(a.session, 'j')).unsaved, false);

      await b.page.click('#move-here');
      await a.page.waitForFunction(() => window.zqgraph.moved === true);
      assert.match(await statusOf(a.page), /^zqgraph moved to another tab of this browser at \d\d:\d\d; reload this page to bring it back here\.$/);
      const saved = await folderFiles(a.page);
      await a.page.keyboard.press('x');
      assert.equal((await state(a.page)).pending, 0, 'the tab moved from takes no keys');

      // The tab moved to starts from everything the first one kept, and its
      // file menu lists the first one's file.
      const native = runNative('i', nativeFolderWith({ 'ALPHA.ZQN': saved['ALPHA.ZQN'], 'DEFAULT.ZQN': saved['DEFAULT.ZQN'] }));
      await b.session.type('i', native.snapshots, 'the tab moved to');
      const there = await folderFiles(b.page);
      assert.deepEqual(there['ALPHA.ZQN'], saved['ALPHA.ZQN']);
      assert.deepEqual(there['DEFAULT.ZQN'], saved['DEFAULT.ZQN']);
      await press(b.session, '<Right>1bravo<Enter>5');

      // And back: the first tab reloaded waits, then takes it over.
      await a.page.reload();
      // A tab in the background paints no frames: polled by time.
      await a.page.waitForFunction(() => window.zqgraph.elsewhere === true, { polling: 50 });
      await a.page.bringToFront();
      await a.page.click('#move-here');
      await b.page.waitForFunction(() => window.zqgraph.moved === true);
      await a.session.settle();
      assert.ok((await folderFiles(a.page))['BRAVO.ZQN'], 'the file made in the second tab is there');
      assert.deepEqual(a.errors, []);
      assert.deepEqual(b.errors, []);
    } finally {
      await context.close();
    }
  });

  test('where the browser has no Web Locks, two tabs run at once and each write touches only its own file', async () => {
    const context = await site.browser.createBrowserContext();
    try {
      const pages = [];
      for (let i = 0; i < 2; ++i) {
        const opened = await newPage(context);
        await opened.page.evaluateOnNewDocument(() => {
          Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined });
        });
        await opened.session.open(address());
        pages.push(opened);
      }
      const [a, b] = pages;
      assert.match(await a.page.$eval('#keeping', (e) => e.textContent), /cannot tell whether zqgraph is open in another tab/);
      await press(a.session, kCreate('alpha'));
      await press(b.session, kCreate('bravo') + kEditF + 'j');
      await press(a.session, kCreate('charlie'));
      await press(a.session, 'h');
      const kept = await keptFiles(b.page);
      for (const name of ['ALPHA.ZQN', 'BRAVO.ZQN', 'CHARLIE.ZQN', 'DEFAULT.ZQN', 'STANDARD.ZQN']) {
        assert.ok(kept[name], `${name} is kept`);
      }
      assert.deepEqual(kept['BRAVO.ZQN'], (await folderFiles(b.page))['BRAVO.ZQN'], 'BRAVO keeps the set saved into it');
    } finally {
      await context.close();
    }
  });
});

describe('one folder per page address', () => {
  test('copies of the site at two paths keep apart folders; the earlier shared folder is brought into each new one, once, and kept', async () => {
    const context = await site.browser.createBrowserContext();
    try {
      const { page, session, errors } = await newPage(context);
      // The earlier page kept its files in emscripten's database "/zqgraph".
      await page.goto(`${site.server.url}keys.js`);
      const old = marked(1);
      await storeRecords(page, '/zqgraph', 'FILE_DATA', [
        ['/zqgraph', { timestamp: 0, mode: 0o40777 }],
        ['/zqgraph/OLD.ZQN', { timestamp: 0, mode: 0o100666, contents: Array.from(old) }],
        ['/zqgraph/.OLD.ZQN.42-0.tmp', { timestamp: 0, mode: 0o100666, contents: Array.from(old.subarray(0, 10)) }],
      ], 21);

      const native = runNative('i', nativeFolderWith({ 'OLD.ZQN': old }));
      await session.keepFrames();
      await session.open(address(kClassB));
      await session.type('i', native.snapshots, 'class B, first start');
      let files = await folderFiles(page);
      assert.deepEqual(files['OLD.ZQN'], old);
      assert.equal(Object.keys(files).some((name) => name.endsWith('.tmp')), false, 'no temporary is brought over');
      await press(session, '<Right>1classb<Enter>5');

      // The copy at / has the earlier files too, and none of class B's.
      await session.open(address('/'));
      files = await folderFiles(page);
      assert.deepEqual(files['OLD.ZQN'], old);
      assert.equal(files['CLASSB.ZQN'], undefined);
      await press(session, 'i<Right>2');  // deletes OLD
      assert.equal((await folderFiles(page))['OLD.ZQN'], undefined);

      // index.html is the same page as its folder; nothing is brought over
      // twice, and the earlier database keeps every file.
      await session.open(`${site.server.url}index.html?clock=${kClock}`);
      assert.equal((await folderFiles(page))['OLD.ZQN'], undefined);
      assert.deepEqual((await storedRecords(page, '/zqgraph', 'FILE_DATA'))['/zqgraph/OLD.ZQN'], old);
      await session.open(address(kClassB));
      files = await folderFiles(page);
      assert.deepEqual(files['OLD.ZQN'], old);
      assert.ok(files['CLASSB.ZQN']);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});

describe('full storage', () => {
  // The override counts from the first use of the site's storage.
  // As in a browser without service workers: the site's offline copy
  // would take part of so small a quota.
  async function withQuota(page, quotaSize) {
    await page.evaluateOnNewDocument(() => { delete Navigator.prototype.serviceWorker; });
    await page.goto(`${site.server.url}keys.js`);
    const cdp = await page.createCDPSession();
    const setQuota = (size) => cdp.send('Storage.overrideQuotaForOrigin', { origin: origin(), quotaSize: size });
    await setQuota(quotaSize);
    return setQuota;
  }

  test('a save the browser refuses ends as a full disk does and keeps the old file whole; the program starts again, and Open says it could not store', async () => {
    const context = await site.browser.createBrowserContext();
    try {
      const { page, session, errors } = await newPage(context);
      const kQuota = 160000;
      const setQuota = await withQuota(page, kQuota);
      // Full to the last byte, whatever the browser has compacted since the
      // refusal: how much room a reload frees is the browser's affair.
      const fillUp = () => setQuota(1);
      await session.open(address());
      const first = await folderFiles(page);
      let made = 0;
      let ended = null;
      while (ended === null && made < 100) {
        ++made;
        await press(session, `i<Right>1f${made}<Enter>`);
        ended = (await state(page)).ended;
        if (ended === null) await press(session, '5');
      }
      assert.equal(ended, 101, 'the create the browser refused ends with run-time error 101');
      // The halt reaches the program's end with its report on the screen.
      assert.match(await screenTextOf(page), new RegExp(`^Runtime error 101 at write F${made}\\.ZQN\\.$`, 'm'));
      const status = await statusOf(page);
      assert.match(status, new RegExp(`^zqgraph has ended: the browser's storage for this site is full, so F${made}\\.ZQN was not saved\\. To free space, delete function files`));
      const left = await folderFiles(page);
      assert.equal(left[`F${made}.ZQN`], undefined);
      assert.equal(Object.keys(left).some((name) => name.startsWith('.')), false, 'no temporary is left');

      // With the storage still full the program starts, and a save of an
      // existing file that the browser refuses leaves it as it was.
      let started = await session.reload();
      assert.equal(started.ended, null);
      assert.equal(started.waiting, true);
      const kept = await folderFiles(page);
      for (let n = 1; n < made; ++n) assert.ok(kept[`F${n}.ZQN`], `F${n}.ZQN is kept`);
      assert.equal(kept[`F${made}.ZQN`], undefined);
      await fillUp();
      await press(session, kEditF + 'j');
      assert.equal((await state(page)).ended, 101);
      assert.match(await statusOf(page), /so DEFAULT\.ZQN was not saved\. The DEFAULT\.ZQN kept before is unchanged\./);
      assert.match(await screenTextOf(page), /^Runtime error 101 at write DEFAULT\.ZQN\.$/m);
      await setQuota(kQuota);
      started = await session.reload();
      assert.equal(started.ended, null);
      assert.deepEqual((await folderFiles(page))['DEFAULT.ZQN'], first['DEFAULT.ZQN']);
      assert.deepEqual((await keptFiles(page))['DEFAULT.ZQN'], first['DEFAULT.ZQN']);

      await fillUp();
      assert.match(await uploadAs(page, 'GOOD.ZQN', marked(2)),
        /^GOOD\.ZQN was not opened: the browser's storage for this site is full\. To free space/);
      assert.equal((await folderFiles(page))['GOOD.ZQN'], undefined);
      assert.equal((await keptFiles(page))['GOOD.ZQN'], undefined);

      const lasting = await page.evaluate(() => navigator.storage.persisted());
      const note = await page.$eval('#lasting', (e) => e.textContent);
      if (lasting) assert.match(note, /keeps zqgraph's files for good/);
      else assert.match(note, /has not promised to keep zqgraph's files.*a private window removes them when it closes/);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test('a first start with the storage full says why the program cannot start', async () => {
    const context = await site.browser.createBrowserContext();
    try {
      const { page, session } = await newPage(context);
      await withQuota(page, 120000);
      const ended = await session.open(address());
      assert.equal(ended.ended, 101);
      assert.match(await statusOf(page),
        /^zqgraph has ended: the browser's storage for this site is full, so STANDARD\.ZQN was not saved\. To free space, remove data of this or other sites in the browser's settings, then reload the page\.$/);
    } finally {
      await context.close();
    }
  });
});

describe('a browser that keeps nothing', () => {
  test('the program runs in memory, and the page says its files last only until the page is closed', async () => {
    const context = await site.browser.createBrowserContext();
    try {
      const { page, session, errors } = await newPage(context);
      await page.evaluateOnNewDocument(() => {
        Object.defineProperty(window, 'indexedDB', { get: () => undefined });
      });
      await session.open(address());
      assert.equal((await press(session, kCreate('alpha'))).ended, null);
      assert.ok((await folderFiles(page))['ALPHA.ZQN']);
      assert.match(await statusOf(page), /^This browser keeps no files for this page .*your files last only until the page is closed\.$/);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});

describe('leaving the page', () => {
  test('with edits not saved the browser asks before the page goes; once saved it does not', async () => {
    const context = await site.browser.createBrowserContext();
    try {
      const { page, session } = await newPage(context);
      const asked = [];
      page.on('dialog', (dialog) => {
        asked.push(dialog.type());
        if (dialog.type() === 'beforeunload') dialog.dismiss();
      });
      await session.open(address());
      await press(session, 'x');
      await session.reload();
      assert.deepEqual(asked, [], 'nothing to save, nothing asked');

      assert.equal((await press(session, kEditF)).unsaved, true);
      const frames = (await state(page)).frames;
      await page.evaluate(() => setTimeout(() => window.location.reload(), 0));
      for (let tries = 0; tries < 100 && asked.length === 0; ++tries) await new Promise((r) => setTimeout(r, 50));
      assert.deepEqual(asked, ['beforeunload']);
      const stayed = await state(page);
      assert.equal(stayed.frames, frames, 'the page stayed when the user said so');
      assert.equal(stayed.unsaved, true);

      assert.equal((await press(session, 'j')).unsaved, false);
      await session.reload();
      assert.deepEqual(asked, ['beforeunload']);
    } finally {
      await context.close();
    }
  });
});

describe('Open and the names in the folder', () => {
  test('Open refuses the current file, STANDARD.ZQN and a name with a slash; stored names the list would show as others are not loaded, and go', async () => {
    const context = await site.browser.createBrowserContext();
    try {
      const { page, session, errors } = await newPage(context);
      await session.open(address());
      await press(session, 'x');  // the main menu, which names the current file
      const before = await folderFiles(page);
      const cases = [
        { name: 'DEFAULT.ZQN', said: /^DEFAULT\.ZQN was not opened: it is the file zqgraph is working on, and its next save would write the set in memory over it\./ },
        { name: 'STANDARD.ZQN', said: /^STANDARD\.ZQN was not opened: zqgraph writes the standard set into STANDARD\.ZQN at every start\./ },
        { name: 'A/B.ZQN', said: /^A\/B\.ZQN was not opened: the file menu lists only names/ },
      ];
      for (const { name, said } of cases) {
        assert.match(await uploadAs(page, name, marked(3)), said, name);
      }
      assert.deepEqual(await folderFiles(page), before);
      assert.deepEqual(Object.keys(await keptFiles(page)).sort(), ['DEFAULT.ZQN', 'STANDARD.ZQN']);

      // Names a script put into the folder: none is listed or loaded.
      const odd = ['X.ZQN\u0000', 'Y.ZQN\u0000.TXT', '.HIDDEN.ZQN', '.DEFAULT.ZQN.42-0.tmp', 'SUB/Z.ZQN', 'TAB\t.ZQN'];
      await storeRecords(page, 'zqgraph /', 'files', odd.map((name) => [name, marked(4)]));
      const native = runNative('i', programFolder());
      await session.keepFrames();
      await session.reload();
      await session.type('i', native.snapshots, 'the file menu with odd names stored');
      assert.deepEqual(Object.keys(await folderFiles(page)).sort(), Object.keys(before).sort());
      // Nothing could ever list or free them: the start removed them.
      assert.deepEqual(Object.keys(await keptFiles(page)).sort(), ['DEFAULT.ZQN', 'STANDARD.ZQN']);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});
