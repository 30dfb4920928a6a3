// The page in Firefox (ESR, over WebDriver BiDi): it starts without anyone
// answering the browser's question about lasting storage, draws the pictures
// of the headless host, and keeps a saved file over a reload.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, test } = require('node:test');
const puppeteer = require('puppeteer-core');

const {
  settings, kClock, startServer, launchFirefox, programFolder, runNative, PageSession,
} = require('./support.js');

let server;
let browser;

before(async () => {
  server = await startServer(settings.site);
  browser = await launchFirefox(puppeteer);
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

test('Firefox starts the program with the storage question unanswered, draws as the window does and keeps a save', async () => {
  // Edit F, plot it, save the set with J.
  const keys = 'd0<Right><Right>0<Right><Right>2<Left><Esc>l<Enter>j';
  const folder = programFolder();
  const native = runNative(keys, folder);
  assert.equal(native.exitCode, 3, native.errors);
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  try {
    // Lasting storage is asked for as the page starts; headless Firefox
    // never answers.
    await page.evaluateOnNewDocument(() => {
      window.zqgraphPersistAsked = 0;
      const storage = navigator.storage;
      const persist = storage.persist.bind(storage);
      storage.persist = () => {
        window.zqgraphPersistAsked += 1;
        return persist();
      };
    });
    const session = new PageSession(page);
    await session.keepFrames();
    await session.open(`${server.url}?clock=${kClock}`);
    const state = await session.type(keys, native.snapshots, 'Firefox');
    assert.equal(state.ended, null);
    assert.equal(state.frames, native.snapshots.length - 1);
    assert.equal(await page.evaluate(() => window.zqgraphPersistAsked), 1);
    await page.waitForFunction(() => /may ask whether this site may keep its data for good/.test(
      document.getElementById('lasting').textContent), { timeout: 5000 });

    const saved = fs.readFileSync(path.join(folder, 'DEFAULT.ZQN'));
    await session.reload();
    const kept = await page.evaluate(() => Array.from(Module.FS.readFile('/zqgraph/DEFAULT.ZQN')));
    assert.deepEqual(Buffer.from(kept), saved);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});
