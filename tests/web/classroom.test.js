// The page as a class uses it: by touch, by keyboard alone, with modifier
// keys, on a slow or forbidding site, saving pictures, sharing a set by a
// link, offline, and through a screen reader. The program's pictures stay
// those of the headless host throughout.
'use strict';
const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { describe, test } = require('node:test');
const puppeteer = require('puppeteer-core');

const {
  settings, kClock, startServer, programFolder, runNative, expectedPicture,
  PageSession, downloadsOf, downloaded,
  siteAndBrowserForFile,
} = require('./support.js');

const site = siteAndBrowserForFile(puppeteer);
const { freshPage, clocked } = site;


const focused = (page) => page.evaluate(() => document.activeElement && (document.activeElement.id || document.activeElement.tagName));
const text = (page, selector) => page.$eval(selector, (e) => e.textContent);

// Which sides of the focused picture show its ring (2 px of #5555ff just
// outside it), as the screen shows them.
async function focusRingSides(page) {
  const box = await page.$eval('#screen', (e) => {
    const r = e.getBoundingClientRect();
    return { x: Math.round(r.left), y: Math.round(r.top), width: Math.round(r.width), height: Math.round(r.height) };
  });
  // The ring is 2 pixels wide; the picture may lie 2 pixels from the page's edge.
  const clip = { x: box.x - 2, y: box.y - 2, width: box.width + 4, height: box.height + 4 };
  const shot = await page.screenshot({ encoding: 'base64', clip });
  return page.evaluate(async (data, w, h) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const ring = (x, y) => {
      const [r, g, b] = context.getImageData(x, y, 1, 1).data;
      return b > 200 && r < 130 && g < 130;
    };
    return { top: ring(w / 2, 0), bottom: ring(w / 2, h - 1), left: ring(0, h / 2), right: ring(w - 1, h / 2) };
  }, shot, clip.width, clip.height);
}

describe('touch', () => {
  test('without touch the key pad is shown on request only', async () => {
    const { context, page } = await freshPage();
    try {
      await new PageSession(page).open(clocked());
      assert.equal(await page.$eval('#keypad', (e) => e.hidden), true);
      await page.click('#show-keypad');
      assert.equal(await page.$eval('#keypad', (e) => e.hidden), false);
      assert.equal(await focused(page), 'screen');
      // The focus ring shows on every side, the key pad's included.
      assert.deepEqual(await focusRingSides(page), { top: true, bottom: true, left: true, right: true });
    } finally {
      await context.close();
    }
  });
});

describe('keyboard alone', () => {
  test('Ctrl+M leaves the picture, the buttons are in the tab order, and the line says where keys go', async () => {
    const { context, page } = await freshPage();
    try {
      const session = new PageSession(page);
      const start = await session.open(clocked());
      assert.match(await text(page, '#hint'), /Ctrl\+M moves the focus out\.$/);
      // Tab is a key of the program's.
      await page.keyboard.press('Tab');
      assert.equal(await focused(page), 'screen');
      const afterTab = (await session.settle()).frames;
      assert.ok(afterTab > start.frames, 'Tab reached the program');

      await page.keyboard.down('Control');
      await page.keyboard.press('m');
      await page.keyboard.up('Control');
      const order = [await focused(page)];
      for (let n = 0; n < 6; ++n) {
        await page.keyboard.press('Tab');
        order.push(await focused(page));
      }
      assert.deepEqual(order, ['fullscreen', 'show-keypad', 'save-picture', 'share', 'download', 'open-file', 'read-screen']);
      assert.match(await text(page, '#hint'), /^Keys are not reaching zqgraph now/);
      assert.equal((await session.settle()).frames, afterTab, 'neither Ctrl+M nor the Tabs reached the program');
      await page.focus('#fullscreen');
      await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      await page.keyboard.up('Shift');
      assert.equal(await focused(page), 'screen', 'Shift+Tab goes back to the picture');

      // A click beside the picture gives it the keys back.
      await page.focus('#share');
      await page.click('header h1');
      assert.equal(await focused(page), 'screen');
      assert.match(await text(page, '#hint'), /^Keys go to zqgraph/);

      // So does a cancelled Open, from a real button.
      const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#open-file')]);
      await chooser.cancel();
      await page.waitForFunction(() => document.activeElement.id === 'screen', { timeout: 5000 });
    } finally {
      await context.close();
    }
  });

  test('keys held with Alt, Ctrl or Meta never reach the program; Alt+Enter is fullscreen', async () => {
    const { context, page } = await freshPage();
    try {
      const session = new PageSession(page);
      const start = await session.open(clocked());
      for (const [modifier, key] of [['Alt', 'g'], ['Alt', 'd'], ['Control', 'Enter'], ['Meta', 'e'], ['Alt', 'F1']]) {
        await page.keyboard.down(modifier);
        await page.keyboard.press(key);
        await page.keyboard.up(modifier);
      }
      await page.keyboard.down('Alt');
      await page.keyboard.press('Enter');
      await page.keyboard.up('Alt');
      await page.waitForFunction(() => document.fullscreenElement && document.fullscreenElement.id === 'stage');
      await page.keyboard.down('Alt');
      await page.keyboard.press('Enter');
      await page.keyboard.up('Alt');
      await page.waitForFunction(() => document.fullscreenElement === null);
      const state = await session.settle();
      assert.equal(state.frames, start.frames, 'no key reached the program');
      assert.equal(await focused(page), 'screen');
    } finally {
      await context.close();
    }
  });
});

describe('loading and failure', () => {
  const cases = [
    { name: 'a Content-Security-Policy without wasm-unsafe-eval', headers: { 'Content-Security-Policy': "default-src 'self'" },
      said: /Content-Security-Policy forbids WebAssembly.*'wasm-unsafe-eval'/ },
    { name: 'a browser without WebAssembly', hide: true, said: /no WebAssembly/ },
    { name: 'a browser without WebAssembly\'s bulk memory instructions', noBulkMemory: true,
      said: /no bulk memory instructions.*Safari 15/ },
    { name: 'a file: address', file: true, said: /cannot run from a file: address.*make serve/ },
  ];
  for (const given of cases) {
    test(`${given.name} is named on the picture and in the line below it`, async () => {
      const forbidding = given.headers ? await startServer(settings.site, [], given.headers) : site.server;
      const { context, page } = await freshPage();
      try {
        if (given.hide) await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
        if (given.noBulkMemory) {
          // Such a browser refuses any module with memory.fill (0xFC 0x0B).
          await page.evaluateOnNewDocument(() => {
            const validate = WebAssembly.validate;
            WebAssembly.validate = (bytes) => {
              const code = new Uint8Array(bytes);
              return !code.some((byte, at) => byte === 0xfc && code[at + 1] === 0x0b) && validate(bytes);
            };
          });
        }
        await page.goto(given.file ? `file://${path.join(settings.site, 'index.html')}` : forbidding.url);
        await page.waitForFunction(() => document.getElementById('loading').className === 'error', { timeout: 10000 });
        assert.match(await text(page, '#loading'), given.said);
        assert.match(await text(page, '#status'), given.said);
        assert.equal(await page.$eval('#loading', (e) => e.hidden), false);
        const topmost = await page.$eval('#loading', (loading) => {
          const words = document.createRange();
          words.selectNodeContents(loading);
          const box = words.getBoundingClientRect();
          return loading.contains(document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2));
        });
        assert.ok(topmost, 'the reason is on top of the picture');
      } finally {
        await context.close();
        if (forbidding !== site.server) await forbidding.close();
      }
    });
  }

  test('a Content-Security-Policy as stamp_site.py --policy prints it runs the page, its modules checked', async () => {
    const script = path.join(__dirname, '..', '..', 'web', 'stamp_site.py');
    const allowed = childProcess.execFileSync('python3', [script, '--policy', settings.site], { encoding: 'utf8' }).trim();
    const strict = await startServer(settings.site, [], { 'Content-Security-Policy': `default-src 'self'; ${allowed}` });
    const { context, page } = await freshPage();
    try {
      await page.evaluateOnNewDocument(() => {
        window.refused = [];
        document.addEventListener('securitypolicyviolation', (e) => window.refused.push(`${e.violatedDirective} ${e.blockedURI}`));
      });
      await page.goto(strict.url);
      await page.waitForFunction(() => window.zqgraph && window.zqgraph.frames > 0, { timeout: 20000 });
      assert.deepEqual(await page.evaluate(() => window.refused), []);
      // The import map was taken: the modules came under their checked names.
      const modules = await page.evaluate(() => performance.getEntriesByType('resource')
        .map((entry) => new URL(entry.name).pathname + new URL(entry.name).search)
        .filter((name) => /\/layout\.js/.test(name)));
      assert.equal(modules.length, 1);
      assert.match(modules[0], /layout\.js\?v=[0-9a-f]{16}$/);
    } finally {
      await context.close();
      await strict.close();
    }
  });

  test('a slow network shows how much of the program has arrived', async () => {
    const { context, page } = await freshPage();
    try {
      await page.evaluateOnNewDocument(() => {
        window.loadingTexts = [];
        document.addEventListener('DOMContentLoaded', () => {
          const loading = document.getElementById('loading');
          // Each text as it is shown, and whether it is on top where it is.
          new MutationObserver(() => {
            const words = document.createRange();
            words.selectNodeContents(loading);
            const box = words.getBoundingClientRect();
            const there = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
            window.loadingTexts.push({ text: loading.textContent, topmost: loading.contains(there) });
          }).observe(loading, { childList: true, characterData: true, subtree: true });
        });
      });
      const cdp = await page.createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions',
        { offline: false, latency: 20, downloadThroughput: 2000000 / 8, uploadThroughput: 2000000 / 8 });
      await new PageSession(page).open(clocked());
      const shown = await page.evaluate(() => window.loadingTexts);
      const texts = shown.map((t) => t.text);
      const progress = shown.filter((t) => /^Loading zqgraph: \d+ of \d+ KB \(\d+ %\)$/.test(t.text));
      assert.ok(progress.length >= 3, texts.join(' | '));
      assert.ok(texts.includes('Starting zqgraph...'), texts.join(' | '));
      assert.deepEqual(progress.filter((t) => !t.topmost), [], 'the progress is on top of the picture');
      assert.equal(await page.$eval('#loading', (e) => e.hidden), true, 'the picture is shown once it comes');
    } finally {
      await context.close();
    }
  });
});

describe('Save picture and Share', () => {
  test('Save picture gives the window\'s 1280 x 960 screenshot of what the picture shows', async () => {
    // A plot, and a text screen with its cursor.
    for (const keys of ['n', 'd0<Right><Right>0<Right><Right>2<Left><Esc>l<Enter>']) await savesPicture(keys);
  });
  async function savesPicture(keys) {
    const native = runNative(keys, programFolder());
    const { context, page } = await freshPage();
    try {
      const session = new PageSession(page);
      await session.keepFrames();
      await session.open(clocked());
      const state = await session.type(keys, native.snapshots, 'plot');
      const folder = await downloadsOf(page, context);
      await page.click('#save-picture');
      const [name] = await downloaded(folder);
      assert.match(name, /^zqgraph-\d{8}-\d{6}\.png$/);
      assert.match(await text(page, '#status'), new RegExp(`saved as ${name}`));
      const png = fs.readFileSync(path.join(folder, name)).toString('base64');
      const saved = await page.evaluate(async (base64) => {
        const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${base64}`)).blob());
        const sheet = new OffscreenCanvas(bitmap.width, bitmap.height);
        const drawing = sheet.getContext('2d');
        drawing.drawImage(bitmap, 0, 0);
        const pixels = drawing.getImageData(0, 0, bitmap.width, bitmap.height).data;
        let text = '';
        for (let at = 0; at < pixels.length; at += 0x8000) text += String.fromCharCode.apply(null, pixels.subarray(at, at + 0x8000));
        return { width: bitmap.width, height: bitmap.height, base64: btoa(text) };
      }, png);
      assert.deepEqual([saved.width, saved.height], [1280, 960]);
      // The window's stretch: each output pixel's centre taken from the
      // display pixel it falls in.
      // What the picture shows: the text cursor too, as in the window.
      const shown = expectedPicture(native.snapshots[state.frames - 1], state.cursor);
      const expected = Buffer.alloc(1280 * 960 * 4);
      for (let y = 0; y < 960; ++y) {
        const row = Math.floor(((y + 0.5) * 350) / 960);
        for (let x = 0; x < 1280; ++x) shown.copy(expected, 4 * (y * 1280 + x), 4 * (row * 640 + (x >> 1)), 4 * (row * 640 + (x >> 1)) + 4);
      }
      const got = Buffer.from(saved.base64, 'base64');
      let differing = 0;
      let first = -1;
      for (let i = 0; i < expected.length; i += 4) {
        if (got.readUInt32BE(i) !== expected.readUInt32BE(i)) {
          if (first < 0) first = i / 4;
          ++differing;
        }
      }
      if (differing > 0) assert.fail(`${keys}: the saved picture is the screenshot; the first of the pixels that differ is ` +
        `(${first % 1280}, ${Math.floor(first / 1280)}): ${got.readUInt32BE(4 * first).toString(16)} for ${expected.readUInt32BE(4 * first).toString(16)}, ${differing} in all`);
    } finally {
      await context.close();
    }
  }

  test('a share link puts the set into another browser\'s folder, and its plot there is the same', async () => {
    const edit = 'd0<Right><Right>0<Right><Right>2<Left><Esc>j';
    const native = runNative(edit, programFolder());
    const teacher = await freshPage();
    const student = await freshPage();
    try {
      const session = new PageSession(teacher.page);
      await session.keepFrames();
      await session.open(clocked());
      let state = await session.type(edit, native.snapshots, 'teacher');
      await teacher.page.click('#share');
      await teacher.page.waitForFunction(() => !document.getElementById('share-box').hidden);
      const address = await teacher.page.$eval('#share-address', (e) => e.value);
      assert.match(address, /\?clock=[^#]*#zqn=DEFAULT\.ZQN:d:[A-Za-z0-9_-]+$/);
      assert.match(await text(teacher.page, '#status'), /shares DEFAULT\.ZQN/);
      const saved = await teacher.page.evaluate(() => Array.from(Module.FS.readFile('/zqgraph/DEFAULT.ZQN')));
      await teacher.page.focus('#screen');
      await teacher.page.keyboard.press('n');
      state = await session.settle();
      const plotted = (await session.picture(state.frames)).rgba;

      const asked = [];
      student.page.on('dialog', (dialog) => {
        asked.push(dialog.message());
        dialog.accept();
      });
      const other = new PageSession(student.page);
      await other.keepFrames();
      await other.open(address);
      assert.deepEqual(asked, ['Put the shared function file DEFAULT.ZQN into zqgraph\'s folder?']);
      assert.match(await text(student.page, '#status'), /shared DEFAULT\.ZQN is in zqgraph's folder and is the current set/);
      assert.equal(await student.page.evaluate(() => window.location.hash), '', 'a reload does not ask again');
      assert.deepEqual(await student.page.evaluate(() => Array.from(Module.FS.readFile('/zqgraph/DEFAULT.ZQN'))), saved);
      await student.page.keyboard.press('n');
      state = await other.settle();
      assert.ok((await other.picture(state.frames)).rgba.equals(plotted), 'the plot is the teacher\'s, pixel for pixel');
      assert.deepEqual(student.errors, []);
    } finally {
      await teacher.context.close();
      await student.context.close();
    }
  });

  test('a shared file is taken only when the user agrees, replacing one only when asked, and a broken link says so', async () => {
    const record = Buffer.alloc(2085);
    for (let i = 0; i < record.length; ++i) record[i] = (i * 11) & 0xFF;
    const { context, page } = await freshPage();
    try {
      const session = new PageSession(page);
      await session.open(clocked());
      const fragment = await page.evaluate((bytes) => window.zqShareLink.fragmentOf('LESSON.ZQN', new Uint8Array(bytes)), Array.from(record));
      const cases = [
        { answer: 'dismiss', asked: 'Put the shared function file LESSON.ZQN into zqgraph\'s folder?', kept: null, said: /not taken/ },
        { answer: 'accept', asked: 'Put the shared function file LESSON.ZQN into zqgraph\'s folder?', kept: record, said: /item I.*LESSON.*4 \(Load\)/ },
        { answer: 'dismiss', asked: 'Replace LESSON.ZQN in zqgraph\'s folder with the shared one?', kept: record, said: /not taken/ },
      ];
      for (const given of cases) {
        const asked = [];
        const answer = (dialog) => {
          asked.push(dialog.message());
          dialog[given.answer]();
        };
        page.on('dialog', answer);
        await page.goto('about:blank');
        await session.open(`${clocked()}${fragment}`);
        page.off('dialog', answer);
        assert.deepEqual(asked, [given.asked]);
        assert.match(await text(page, '#status'), given.said);
        const kept = await page.evaluate(() => (Module.FS.analyzePath('/zqgraph/LESSON.ZQN').exists
          ? Array.from(Module.FS.readFile('/zqgraph/LESSON.ZQN')) : null));
        assert.deepEqual(kept, given.kept === null ? null : Array.from(given.kept));
      }
      for (const broken of ['#zqn=LESSON.ZQN:d:AAAA', '#zqn=LESSON.ZQN:x:AAAA', '#zqn=STANDARD.ZQN:r:AAAA']) {
        await page.goto('about:blank');
        await session.open(`${clocked()}${broken}`);
        assert.match(await text(page, '#status'), /could not be read|not taken/, broken);
      }
    } finally {
      await context.close();
    }
  });
});

// A share link made as anyone could make one: NAME as written in the
// address, the bytes deflated (d) or as they are (r).
function linkOf(nameText, bytes, how = 'd') {
  const carried = how === 'd' ? zlib.deflateRawSync(bytes) : bytes;
  return `#zqn=${nameText}:${how}:${carried.toString('base64url')}`;
}

// The names in the page's folder in memory and in the browser's storage.
function namesKept(page) {
  return page.evaluate(async () => {
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open('zqgraph /');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const request = db.transaction('files', 'readonly').objectStore('files').getAllKeys();
    const stored = await new Promise((resolve) => { request.onsuccess = () => resolve(request.result); });
    db.close();
    return { inMemory: Module.FS.readdir('/zqgraph').sort(), stored: stored.sort() };
  });
}

describe('share links from anyone', () => {
  test('a share link that is no function file is refused, saying why, before any question', async () => {
    const record = Buffer.alloc(2085, 3);
    const cases = [
      { name: 'a NUL after a valid name', link: linkOf('X.ZQN%00', record), said: /its name, "X\.ZQN\\u0000", is not one the file menu lists/ },
      { name: 'the start-up file and a NUL', link: linkOf('DEFAULT.ZQN%00', record), said: /its name, "DEFAULT\.ZQN\\u0000", is not one/ },
      { name: 'a long name', link: linkOf('ABCDEFGHIJKLMNOPQRST.ZQN', record), said: /its name, "ABCDEFGHIJKLMNOP" and 8 more characters, is not one/ },
      { name: 'a name of 100,000 characters', link: linkOf(`${'A'.repeat(100000)}.ZQN`, record), said: /its name is 100004 characters long/ },
      { name: 'the standard set', link: linkOf('STANDARD.ZQN', record), said: /writes the standard set into STANDARD\.ZQN at every start/ },
      { name: 'a short file', link: linkOf('LESSON.ZQN', record.subarray(0, 100)), said: /it holds 100 bytes, and a function file holds 2085\.$/ },
      { name: 'a byte more', link: linkOf('LESSON.ZQN', Buffer.alloc(2086, 3)), said: /it carries more than the 2085 bytes of a function file\.$/ },
      { name: 'a byte more, not packed', link: linkOf('LESSON.ZQN', Buffer.alloc(2086, 3), 'r'), said: /carries more than the 2085 bytes/ },
      // A short link that unpacks to a mebibyte, and a long one to far more.
      { name: 'a small bomb', link: linkOf('LESSON.ZQN', Buffer.alloc(1 << 20)), said: /carries more than the 2085 bytes/ },
      { name: 'a large bomb', link: linkOf('LESSON.ZQN', Buffer.alloc(16 << 20)), said: /carries more than the 2085 bytes/ },
      { name: 'a broken escape', link: linkOf('LESSON.ZQN%E0', record), said: /could not be read: the address is not whole/ },
    ];
    const { context, page } = await freshPage();
    const asked = [];
    page.on('dialog', (dialog) => {
      asked.push(dialog.message());
      dialog.dismiss();
    });
    try {
      const session = new PageSession(page);
      await session.open(clocked());
      const before = await namesKept(page);
      for (const given of cases) {
        await page.goto('about:blank');
        await session.open(`${clocked()}${given.link}`);
        const said = await text(page, '#status');
        assert.match(said, /^The function file in this address (was not taken|could not be read): /, given.name);
        assert.match(said, given.said, given.name);
        assert.ok(said.length < 300, `${given.name}: ${said.length} characters said`);
        assert.deepEqual(asked, [], given.name);
        assert.deepEqual(await namesKept(page), before, given.name);
      }
    } finally {
      await context.close();
    }
  });

  test('a share link pasted into a running tab is taken as at a fresh load, edits not saved asked about first', async () => {
    const { context, page } = await freshPage();
    const asked = [];
    page.on('dialog', (dialog) => {
      asked.push(dialog.type() === 'beforeunload' ? 'beforeunload' : dialog.message());
      dialog.accept();
    });
    try {
      const session = new PageSession(page);
      await session.open(clocked());
      await page.keyboard.press('x');
      await session.settle();
      // The standard set at 30 points, under the start-up file's name.
      const shared = await page.evaluate(() => {
        const bytes = Module.FS.readFile('/zqgraph/STANDARD.ZQN');
        bytes[2082] = 30;
        bytes[2083] = 0;
        return Array.from(bytes);
      });
      for (const key of ['d', 'ArrowDown', 'Enter']) {
        await page.keyboard.press(key);
        await session.settle();
      }
      assert.equal((await session.settle()).unsaved, true);
      await Promise.all([
        page.waitForNavigation(),
        page.evaluate((link) => { window.location.hash = link; }, linkOf('DEFAULT.ZQN', Buffer.from(shared))),
      ]);
      await session.settle();
      assert.deepEqual(asked, ['beforeunload', 'Replace DEFAULT.ZQN in zqgraph\'s folder with the shared one?']);
      assert.match(await text(page, '#status'), /shared DEFAULT\.ZQN is in zqgraph's folder and is the current set/);
      assert.deepEqual(await page.evaluate(() => Array.from(Module.FS.readFile('/zqgraph/DEFAULT.ZQN'))), shared);
      assert.equal(await page.evaluate(() => window.location.hash), '');
    } finally {
      await context.close();
    }
  });
});

describe('offline, installed, read aloud', () => {
  test('after one visit the page starts with the network gone, and it can be installed', async () => {
    const own = await startServer(settings.site);
    const { context, page, errors } = await freshPage();
    try {
      await new PageSession(page).open(own.url);
      // The build's own cache, filled whole, the program in it.
      await page.waitForFunction(async () => {
        const names = (await caches.keys()).filter((name) => name.startsWith('zqgraph-site-'));
        if (navigator.serviceWorker.controller === null || names.length !== 1) return false;
        const kept = await (await caches.open(names[0])).keys();
        return kept.some((request) => /\/zqgraph\.wasm\?v=[0-9a-f]{16}$/.test(request.url));
      }, { timeout: 20000, polling: 100 });
      const manifest = await page.evaluate(async () => {
        const answer = await fetch(document.querySelector('link[rel=manifest]').href);
        return answer.json();
      });
      assert.equal(manifest.name, 'zqgraph');
      assert.equal(manifest.icons[0].src, 'zqgraph.svg');
      assert.equal(manifest.display, 'standalone');
      await own.close();
      await page.setOfflineMode(true);
      const session = new PageSession(page);
      await session.reload();
      assert.match(await page.$eval('#screen-text', (e) => e.textContent), /MAIN MENU/);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test('the text screen reaches the accessibility tree, as it changes and whole on request', async () => {
    const { context, page } = await freshPage();
    try {
      // With the real clock the title gives way to the main menu.
      await new PageSession(page).open(site.server.url);
      const cdp = await page.createCDPSession();
      const names = async () => {
        const { nodes } = await cdp.send('Accessibility.getFullAXTree');
        return nodes.map((node) => (node.name && node.name.value) || '').join('\n');
      };
      assert.match(await names(), /MAIN MENU/);
      const log = await page.$eval('#said', (e) => ({ role: e.getAttribute('role'), live: e.getAttribute('aria-live') }));
      assert.deepEqual(log, { role: 'log', live: 'polite' });
      await page.click('#read-screen');
      assert.equal(await focused(page), 'screen-text');
      assert.match(await page.$eval('#screen-text', (e) => e.innerText), /MAIN MENU/);
      const shown = await page.$eval('#screen-text', (e) => e.textContent.split('\n').length);
      assert.equal(shown, 25);
      // The file menu's lines are said when it opens.
      await page.focus('#screen');
      await page.keyboard.press('i');
      await new PageSession(page).settle();
      assert.match(await page.$eval('#said', (e) => e.lastElementChild.textContent), /Load/);
    } finally {
      await context.close();
    }
  });
});

describe('reading a plot', () => {
  test('keys moving a trace point on a plot reads it column by column, curve by curve, at the ends and at each point of interest, marked above the picture', async () => {
    const { context, page, errors } = await freshPage({ width: 1024, height: 768 });
    try {
      const session = new PageSession(page);
      await session.open(clocked());
      await page.keyboard.press('x');
      await session.settle();
      await page.keyboard.press('n');
      await session.settle();
      const program = () => page.$eval('#picture', (c) =>
        Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data).join(','));
      const shownBefore = await program();
      const framesBefore = await page.evaluate(() => window.zqgraph.frames);
      const press = async (key) => {
        await page.keyboard.press(key);
        return page.evaluate(() => ({ ...window.zqgraph.trace, readout: document.getElementById('readout').textContent }));
      };
      const number = (line, name) => Number(line.match(new RegExp(`(?:^|\\s)${name.replace(/[()]/g, '\\$&')} = (-?[0-9.e+-]+)`))[1]);
      // The standard set: F(x) = -0.25x^2 - 0.5x + 1 over x from -9.999 to 9.999.
      const F = (x) => -0.25 * x * x - 0.5 * x + 1;

      const start = await press('Home');
      assert.equal(start.lines.length, 2, start.readout);
      assert.equal(number(start.lines[0], 'x'), -9.999, start.lines[0]);
      assert.ok(Math.abs(number(start.lines[0], 'y') - F(-9.999)) <= 0.005 + 1e-9, start.lines[0]);
      assert.match(start.lines[1], /^F\(x\) = .*  G\(x\) = .*  H\(x\) = /);
      assert.ok(start.lines[0].startsWith('F(x): x = '), start.lines[0]);
      assert.equal(start.readout, start.lines.join('\n'), 'the readout shows the trace point');
      // One pixel column to the right: the box's 444 columns span the window.
      const right = await press('ArrowRight');
      assert.equal(right.x, start.x + 1);
      const further = await press('ArrowRight');
      assert.equal(further.x, start.x + 2);
      // Each x shown to the hundredth that tells the columns apart.
      const step = number(further.lines[0], 'x') - number(right.lines[0], 'x');
      assert.ok(Math.abs(step - 19.998 / 444) <= 0.01 + 1e-9, `a column is ${step}`);
      assert.ok(Math.abs(number(right.lines[0], 'y') - F(number(right.lines[0], 'x'))) <= 0.005 + 1e-9, right.lines[0]);
      // Up and Down choose among the curves drawn, F, G and H, around.
      assert.match((await press('ArrowDown')).lines[0], /^G\(x\): x = /);
      assert.match((await press('ArrowUp')).lines[0], /^F\(x\): x = /);
      assert.match((await press('ArrowUp')).lines[0], /^H\(x\): x = /);
      const end = await press('End');
      assert.equal(number(end.lines[0], 'x'), 9.999, end.lines[0]);

      // PageDown from the left end: the first point of interest, F's root at
      // -1 - sqrt(5), marked where the curve crosses the x axis.
      await press('Home');
      const root = await press('PageDown');
      const reached = root.lines[1].match(/^F\(x\) (?:= 0|crosses 0) at x = (-[0-9.]+)$/);
      assert.ok(reached, root.lines[1]);
      assert.ok(root.lines[0].startsWith(`F(x): x = ${reached[1]}  y = `), root.lines[0]);
      assert.ok(Math.abs(Number(reached[1]) - (-1 - Math.sqrt(5))) < 1e-9, reached[1]);
      assert.ok(Math.abs(root.y - (91 + 328) / 2) <= 2, `the root is marked at row ${root.y}`);
      const next = await press('PageDown');
      assert.match(next.lines[1], /^H\(x\) (?:= 0|crosses 0) at x = -2\.04/);
      assert.match(next.lines[0], /^H\(x\): /, 'the jump traces the curve it reached');
      assert.deepEqual((await press('PageUp')).lines, root.lines, 'PageUp goes back');
      // The mark is on its own layer, over the picture; the program's picture
      // and its waits are untouched: it never saw these keys.
      const marked = await page.$eval('#trace-mark', (c, x, y) => {
        const s = c.width / 640;
        const data = c.getContext('2d').getImageData(Math.round((x - 8) * s), Math.round((y - 8) * s), 16 * s, 16 * s).data;
        return data.some((v, i) => i % 4 === 3 && v > 0);
      }, root.x, root.y);
      assert.ok(marked, 'the trace point is marked');
      assert.equal(await program(), shownBefore, 'the program\'s picture is as it was');
      assert.equal(await page.evaluate(() => window.zqgraph.frames), framesBefore);

      // Enter and Down typed at once: the Down follows Enter to the main
      // menu, which moves its highlight from Edit F(x) to the item below.
      const said = () => page.$eval('#said', (region) => region.textContent);
      const saidBefore = await said();
      await page.$eval('#screen', (canvas) => {
        for (const key of ['Enter', 'ArrowDown']) canvas.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }));
      });
      await session.settle();
      assert.equal(await page.evaluate(() => window.zqgraph.trace), null, 'a plot left has no trace');
      await page.waitForFunction((before) => document.getElementById('said').textContent !== before, { timeout: 5000 }, saidBefore);
      assert.match(await said(), /Edit G\(x\), E, 5 of 15$/, 'the Down after Enter went to the menu');
      const cleared = await page.$eval('#trace-mark', (c) =>
        c.getContext('2d').getImageData(0, 0, c.width, c.height).data.every((v, i) => i % 4 !== 3 || v === 0));
      assert.ok(cleared, 'its mark is gone');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test('the pointer, or a finger, on a plot reads its point and the curves\' values below the picture', async () => {
    const { context, page, errors } = await freshPage({ width: 1024, height: 768, hasTouch: true });
    try {
      const session = new PageSession(page);
      await session.open(clocked());
      await page.keyboard.press('x');
      await session.settle();
      await page.keyboard.press('n');
      await session.settle();
      assert.equal(await page.evaluate(() => window.zqgraph.readout), true, 'the plot offers its readout');
      assert.match(await page.$eval('#said', (e) => e.lastElementChild.textContent),
        new RegExp('^A plot is on the screen, x from -9\\.999 to 9\\.999, y from -6\\.923 to 6\\.923\\. ' +
          'Drawn: F\\(x\\) = -0\\.25x\\^2 \\+ -0\\.5x \\+ 1; G\\(x\\) = \\(x \\+ 2\\) \\(3x \\+ 4\\) \\(5x\\); ' +
          'H\\(x\\) = F\\(x\\) \\+ G\\(x\\)\\. [0-9]+ points of interest: .* Enter leaves it\\.$'));
      const box = await page.$eval('#screen', (canvas) => {
        const b = canvas.getBoundingClientRect();
        return { left: b.left, top: b.top, width: b.width, height: b.height };
      });
      // The page's point of display pixel (x, y): its centre.
      const at = (x, y) => [box.left + ((x + 0.5) * box.width) / 640, box.top + ((y + 0.5) * box.height) / 350];
      const readAt = async (x, y, how = 'mouse') => {
        const [pageX, pageY] = at(x, y);
        if (how === 'mouse') await page.mouse.move(pageX, pageY);
        else await page.touchscreen.tap(pageX, pageY);
        return page.$eval('#readout', (e) => e.textContent);
      };
      const field = (line, name) => Number(line.match(new RegExp(`(?:^|\\s)${name.replace(/[()]/g, '\\$&')} = (-?[0-9.]+)`))[1]);
      const here = await readAt(300, 200);
      const [point, values] = here.split('\n');
      const x = field(point, 'x');
      // The standard set's F(x) = -0.25x^2 + -0.5x + 1, at the readout's x.
      assert.ok(Math.abs(field(values, 'F(x)') - (-0.25 * x * x - 0.5 * x + 1)) < 0.01, here);
      assert.match(values, /G\(x\) = (-?[0-9.]+|undefined)/);
      const right = await readAt(301, 200);
      const up = await readAt(300, 199);
      assert.ok(field(right.split('\n')[0], 'x') > x, `${right} is right of ${here}`);
      assert.ok(field(up.split('\n')[0], 'y') > field(point, 'y'), `${up} is above ${here}`);
      assert.equal(await readAt(300, 200, 'finger'), here, 'a finger reads as the pointer does');
      assert.equal(await readAt(2, 2), '', 'nothing is read off the plot');
      await page.keyboard.press('Enter');
      await session.settle();
      assert.equal(await page.evaluate(() => window.zqgraph.readout), false, 'a plot left reads nothing');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});
