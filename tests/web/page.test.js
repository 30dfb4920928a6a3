// zqgraph's web page in a real Chromium: the same key scripts as the native
// headless host, compared picture by picture, the files written, kept over a
// reload, downloaded and opened, and the page around the picture.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { describe, test } = require('node:test');
const puppeteer = require('puppeteer-core');

const {
  settings, kClock, temporaryFolder, startServer, launchChromium, programFolder, runNative,
  PageSession,
  sharePointCount,
  siteAndBrowserForFile,
} = require('./support.js');

const site = siteAndBrowserForFile(puppeteer);
const { freshPage, clocked } = site;



// The bytes of a file in the page's folder, or null.
function pageFile(page, name) {
  return page.evaluate((file) => {
    const where = `/zqgraph/${file}`;
    if (!Module.FS.analyzePath(where).exists) return null;
    return Array.from(Module.FS.readFile(where));
  }, name).then((bytes) => (bytes === null ? null : Buffer.from(bytes)));
}

describe('the page runs the program of the window', () => {
  const scripts = [
    {
      name: 'menu moves, viewer paging, then quit',
      keys: '<Right><Down><Down><Left><Up>a<Enter>skip<Backspace><Backspace>' +
            '<Enter>'.repeat(12) + '<Down>h',
    },
    {
      name: 'edit F, plot it, then a plot stopped by keys typed ahead',
      keys: 'd0<Right><Right>0<Right><Right>2<Left><Esc>l<Enter>{n<Enter>}',
    },
    {
      name: 'edit G and plot it in polar coordinates',
      keys: 'e<Down>0<Right>3<Right>cos<Right><Right>2<Left><Esc>k<Down><Down><Down><Down><Down>p<Esc>m',
    },
    {
      name: 'math patterns with the clock fixed',
      keys: 'p<Enter><Enter>p<Enter><Enter>p<Enter><Enter>',
    },
  ];
  for (const script of scripts) {
    test(script.name, async () => {
      const native = runNative(script.keys, programFolder());
      const { context, page, errors } = await freshPage();
      try {
        const session = new PageSession(page);
        await session.keepFrames();
        await session.open(clocked());
        const state = await session.type(script.keys, native.snapshots, script.name);
        if (native.exitCode === 0) {
          assert.equal(state.ended, 0);
          assert.equal(state.frames, native.snapshots.length);
          assert.equal(await page.$eval('#status', (e) => e.textContent),
            'zqgraph has ended; reload to start again');
        } else {
          // The headless host ends when its script is used up; the page waits.
          assert.equal(native.exitCode, 3, native.errors);
          assert.equal(state.ended, null);
          assert.equal(state.waiting, true);
          assert.equal(state.frames, native.snapshots.length - 1);
        }
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }

  test('without the fixed clock the title takes its time and the menu is the same', async () => {
    const native = runNative('x', programFolder());
    const { context, page } = await freshPage();
    try {
      const session = new PageSession(page);
      await session.keepFrames();
      const started = Date.now();
      await session.open(site.server.url);
      assert.ok(Date.now() - started >= 2900, 'the title shows for three seconds');
      const state = await session.settle();
      assert.equal(state.frames, 3);  // the rose, the title, the menu
      session.compared = 2;  // the rose and the title come from the clock
      await session.compare(state, native.snapshots, 'main menu');
      assert.equal(state.currentFile, 'DEFAULT.ZQN');
    } finally {
      await context.close();
    }
  });

  test('without the fixed clock a drawing begun by a key shows nothing until a frame after the key', async () => {
    const { context, page } = await freshPage();
    page.on('dialog', (dialog) => dialog.accept());
    try {
      const session = new PageSession(page);
      // The standard set at 1001 points: a plot long enough for its key
      // tests to read the clock many times.
      await sharePointCount(session, clocked(), site.server.url, 1001);
      const shown = await page.evaluate(async () => {
        await new Promise((resolve) => setTimeout(resolve, 200));  // a pause at the menu
        const times = [];
        const present = Module.zqPage.present;
        Module.zqPage.present = (...picture) => {
          times.push(performance.now());
          present(...picture);
        };
        // Up to the finished plot's own picture, the last of these.
        const finished = new Promise((resolve) => {
          window.addEventListener('zqgraph-frame', () => resolve(times.slice()), { once: true });
        });
        const typed = performance.now();
        document.getElementById('screen').dispatchEvent(new KeyboardEvent('keydown', { key: 'n', bubbles: true }));
        const drawing = await finished;
        Module.zqPage.present = present;
        return drawing.map((time) => time - typed);
      });
      assert.ok(shown.length >= 1, 'the finished plot is shown');
      for (const after of shown.slice(0, -1)) {
        assert.ok(after >= 33, `a picture of the drawing ${after.toFixed(1)} ms after its key, before a frame had passed`);
      }
    } finally {
      await context.close();
    }
  });

  test('a clock parameter not of the form is refused', async () => {
    const { context, page } = await freshPage();
    try {
      await page.goto(`${site.server.url}?clock=noon`);
      await page.waitForFunction(() => window.zqgraph.ended !== null);
      assert.equal(await page.evaluate(() => window.zqgraph.ended), 64);
      assert.match(await page.$eval('#status', (e) => e.textContent), /HH:MM:SS\.hh/);
    } finally {
      await context.close();
    }
  });
});

describe('the folder lasts', () => {
  test('saves of J, K, the file menu and the calibration survive a reload; Download gives the current file', async () => {
    const folder = programFolder();
    // A new file from the file menu, J, a change of plot parameters saved on
    // leaving K, then the calibration, moved, saved on leaving.
    const keys = 'i<Right>1new<Enter>5jk-5<Down><Esc>' +
                 'c<Enter>x<F1><Home><PgDn><Tab><Right><Right><Down><Enter>';
    const native = runNative(keys, folder);
    const { context, page, errors } = await freshPage();
    try {
      const session = new PageSession(page);
      await session.keepFrames();
      await session.open(clocked());
      const state = await session.type(keys, native.snapshots, 'files');
      assert.equal(state.currentFile, 'NEW.ZQN');

      // Download gives the current file as it was saved.
      const downloads = temporaryFolder('downloads');
      const cdp = await page.createCDPSession();
      await cdp.send('Browser.setDownloadBehavior',
        { behavior: 'allow', downloadPath: downloads, browserContextId: context.id });
      await page.click('#download');
      const downloaded = path.join(downloads, 'NEW.ZQN');
      for (let tries = 0; tries < 100 && !fs.existsSync(downloaded); ++tries) {
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      assert.deepEqual(fs.readFileSync(downloaded), fs.readFileSync(path.join(folder, 'NEW.ZQN')));

      // A temporary left in memory by a save cut short is never kept.
      await page.evaluate(() => Module.FS.writeFile('/zqgraph/.NEW.ZQN.42-0.tmp', new Uint8Array(100)));

      // Reloaded at once: every save was done only once it was kept.
      await session.reload();
      assert.equal(await pageFile(page, '.NEW.ZQN.42-0.tmp'), null, 'a temporary is not kept');
      assert.notDeepEqual(fs.readFileSync(path.join(folder, 'ZQCAL.DAT')),
        fs.readFileSync(path.join(settings.data, 'ZQCAL.DAT')), 'the calibration was changed');
      const names = ['DEFAULT.ZQN', 'NEW.ZQN', 'STANDARD.ZQN', 'ZQCAL.DAT'];
      for (const name of names) {
        assert.deepEqual(await pageFile(page, name), fs.readFileSync(path.join(folder, name)), name);
      }
      // The program started again in the same folder lists the new file.
      const again = runNative('i', folder);
      await session.type('i', again.snapshots, 'files after the reload');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test('Open takes a function file under a name the file menu lists, and nothing else', async () => {
    const uploads = temporaryFolder('uploads');
    const record = Buffer.alloc(2085);
    for (let i = 0; i < record.length; ++i) record[i] = (i * 7) & 0xFF;
    const files = {
      'GOOD.ZQN': record,
      'LONGER.ZQN': Buffer.concat([record, Buffer.from('more')]),
      'SHORT.ZQN': record.subarray(0, 2084),
      'two words.ZQN': record,
      'NINECHARS.ZQN': record,
      'lower.zqn': record,
      'NOTES.TXT': record,
    };
    for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(uploads, name), bytes);

    const { context, page } = await freshPage();
    try {
      const session = new PageSession(page);
      await session.keepFrames();
      await session.open(clocked());
      const input = await page.$('#open');
      const status = () => page.$eval('#status', (e) => e.textContent);
      for (const name of Object.keys(files)) {
        await page.evaluate(() => { document.getElementById('status').textContent = ''; });
        await input.uploadFile(path.join(uploads, name));
        await page.waitForFunction(() => document.getElementById('status').textContent !== '');
        const said = await status();
        const taken = name === 'GOOD.ZQN' || name === 'LONGER.ZQN';
        if (taken) {
          assert.match(said, new RegExp(`^${name} is in zqgraph's folder`));
        } else {
          assert.match(said, new RegExp(`^${name.replace('.', '\\.')} was not opened: `));
          if (name === 'SHORT.ZQN') assert.match(said, /2085 bytes, this one 2084/);
        }
        assert.deepEqual(await pageFile(page, name), taken ? files[name] : null, name);
      }

      // A file of the same name is replaced only when the user says so.
      const newer = temporaryFolder('newer');
      const changed = Buffer.from(record);
      changed[0] ^= 0xFF;
      fs.writeFileSync(path.join(newer, 'GOOD.ZQN'), changed);
      for (const answer of ['dismiss', 'accept']) {
        const asked = new Promise((resolve) => page.once('dialog', (dialog) => {
          resolve(dialog.message());
          dialog[answer]();
        }));
        await page.evaluate(() => { document.getElementById('status').textContent = ''; });
        await input.uploadFile(path.join(newer, 'GOOD.ZQN'));
        assert.equal(await asked, "Replace GOOD.ZQN in zqgraph's folder?");
        if (answer === 'accept') {
          await page.waitForFunction(() => document.getElementById('status').textContent !== '');
        }
        assert.deepEqual(await pageFile(page, 'GOOD.ZQN'), answer === 'accept' ? changed : record);
      }

      await session.reload();
      assert.deepEqual(await pageFile(page, 'GOOD.ZQN'), changed);
    } finally {
      await context.close();
    }
  });
});

describe('the page around the picture', () => {
  test('a 640 x 350 picture shown at 4:3, a focus line, fullscreen, nothing from elsewhere', async () => {
    const { context, page } = await freshPage();
    const requests = [];
    page.on('request', (request) => requests.push(request.url()));
    try {
      const session = new PageSession(page);
      await session.keepFrames();
      await session.open(clocked());
      // The program's picture, one pixel a display pixel; the canvas shown
      // is sized for the page (tests/web/layout.test.js).
      const layout = await page.$eval('#screen', (canvas) => {
        const box = canvas.getBoundingClientRect();
        const picture = document.getElementById('picture');
        return {
          width: picture.width, height: picture.height, shownWidth: box.width, shownHeight: box.height,
          focused: document.activeElement === canvas,
        };
      });
      assert.equal(layout.width, 640);
      assert.equal(layout.height, 350);
      assert.ok(Math.abs(layout.shownWidth / layout.shownHeight - 4 / 3) < 0.01, JSON.stringify(layout));
      assert.ok(layout.focused, 'the picture has the focus from the start');
      assert.match(await page.$eval('#hint', (e) => e.textContent), /^Keys go to zqgraph while the picture has the focus/);

      await page.click('#fullscreen');
      await page.waitForFunction(() => document.fullscreenElement !== null);
      const full = await page.$eval('#screen', (canvas) => {
        const box = canvas.getBoundingClientRect();
        return { ratio: box.width / box.height, focused: document.activeElement === canvas,
                 stage: document.fullscreenElement.id };
      });
      assert.equal(full.stage, 'stage');
      assert.ok(Math.abs(full.ratio - 4 / 3) < 0.01);
      assert.ok(full.focused, 'keys still go to the program in fullscreen');
      await page.evaluate(() => document.exitFullscreen());

      for (const url of requests) assert.ok(url.startsWith(site.server.url) || url.startsWith('data:'), url);
      const shipped = new Set(fs.readdirSync(settings.site).map((name) => `/${name}`));
      for (const name of site.server.requested) assert.ok(name === '/' || shipped.has(name), name);
    } finally {
      await context.close();
    }
  });
});
