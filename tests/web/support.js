// What the browser tests need around the page: a server of the site, a
// Chromium, the native program's snapshots of the same key script, and a
// driver that types a script into the page wait by wait.
'use strict';
const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { after, before } = require('node:test');
const zlib = require('node:zlib');

const settings = {
  site: process.env.ZQ_WEB_SITE,        // the built site: index.html and its files
  program: process.env.ZQ_PROGRAM,      // the native zqgraph, for the snapshots
  data: process.env.ZQ_DATA_DIR,        // the shipped files
  chromium: process.env.ZQ_CHROMIUM || '/usr/bin/chromium',
  firefox: process.env.ZQ_FIREFOX || '/usr/bin/firefox-esr',
};
const kClock = '12:00:00.00';
const kShippedFiles = ['ZQCAL.DAT', 'ZQ_INTRO.TXT', 'ZQ_INSTR.TXT'];

function temporaryFolder(prefix) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `zqgraph-web-${prefix}-`));
}

// The site on 127.0.0.1 at a port of the system's choosing, at / and at
// each folder path of copies (as "/school/class-b/"), as copies of one site
// on one server; headers are added to every answer.
async function startServer(root, copies = [], headers = {}) {
  const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.svg': 'image/svg+xml',
    '.webmanifest': 'application/manifest+json',
  };
  const requested = [];
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    requested.push(name);
    const copy = copies.find((folder) => name.startsWith(folder));
    if (copy) name = name.slice(copy.length - 1);
    const file = path.join(root, name === '/' ? 'index.html' : path.normalize(name));
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {
      ...headers, 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Content-Length': fs.statSync(file).size,
    });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    requested,
    close: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
}

async function launchChromium(puppeteer) {
  const args = [
    '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync',
  ];
  if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: settings.chromium,
    headless: true,
    userDataDir: temporaryFolder('profile'),
    args,
  });
}

// Firefox over WebDriver BiDi, with a profile of its own.
async function launchFirefox(puppeteer) {
  return puppeteer.launch({
    browser: 'firefox',
    executablePath: settings.firefox,
    headless: true,
    userDataDir: temporaryFolder('firefox-profile'),
  });
}

// A palette PNG as the headless host writes it, as RGBA.
function readPalettePng(file) {
  const bytes = fs.readFileSync(file);
  assert.equal(bytes.subarray(0, 8).toString('latin1'), '\x89PNG\r\n\x1a\n');
  let width = 0, height = 0, palette = null;
  const compressed = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.deepEqual([body[8], body[9], body[12]], [8, 3, 0], 'an 8-bit palette image, not interlaced');
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'IDAT') {
      compressed.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(compressed));
  const indices = Buffer.alloc(width * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (width + 1)];
    const line = raw.subarray(y * (width + 1) + 1, (y + 1) * (width + 1));
    for (let x = 0; x < width; ++x) {
      const left = x > 0 ? indices[y * width + x - 1] : 0;
      const up = y > 0 ? indices[(y - 1) * width + x] : 0;
      const upLeft = x > 0 && y > 0 ? indices[(y - 1) * width + x - 1] : 0;
      let predictor = 0;
      if (filter === 1) predictor = left;
      else if (filter === 2) predictor = up;
      else if (filter === 3) predictor = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        predictor = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      indices[y * width + x] = (line[x] + predictor) & 0xFF;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    palette.copy(rgba, 4 * i, 3 * indices[i], 3 * indices[i] + 3);
    rgba[4 * i + 3] = 0xFF;
  }
  return { width, height, rgba, palette };
}

// Key scripts as the headless host reads them: a character stands for
// itself, <Name> for a named key, << for "<", braces for keys typed ahead.
// Each group is a list of puppeteer key names.
function parseKeyScript(script) {
  const named = {
    Enter: 'Enter', Esc: 'Escape', Backspace: 'Backspace', Tab: 'Tab', Up: 'ArrowUp',
    Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', Home: 'Home', End: 'End',
    PgUp: 'PageUp', PgDn: 'PageDown', Ins: 'Insert', Del: 'Delete',
  };
  for (let n = 1; n <= 10; ++n) named[`F${n}`] = `F${n}`;
  const groups = [];
  let braced = null;
  for (let at = 0; at < script.length;) {
    let key;
    if (script.startsWith('<<', at)) {
      key = '<';
      at += 2;
    } else if (script[at] === '<') {
      const end = script.indexOf('>', at);
      key = named[script.slice(at + 1, end)];
      assert.ok(end > at && key, `key script: ${script.slice(at)}`);
      at = end + 1;
    } else if (script[at] === '{') {
      braced = [];
      at += 1;
      continue;
    } else if (script[at] === '}') {
      groups.push(braced);
      braced = null;
      at += 1;
      continue;
    } else {
      key = script[at];
      at += 1;
    }
    if (braced) braced.push(key);
    else groups.push([key]);
  }
  return groups;
}

// A folder holding the shipped files, as the program finds its own.
function programFolder() {
  const folder = temporaryFolder('native');
  for (const name of kShippedFiles) fs.copyFileSync(path.join(settings.data, name), path.join(folder, name));
  return folder;
}

// The native headless program on the script, with the clock fixed; its
// snapshots in order: the picture, and in text mode each cell's attribute.
function runNative(script, folder) {
  const snapshots = fs.mkdtempSync(path.join(folder, 'snapshots-'));
  const result = childProcess.spawnSync(settings.program, [], {
    cwd: folder,
    env: {
      ...process.env, ZQ_HOST: 'headless', ZQ_CLOCK: kClock, ZQ_KEYS: script, ZQ_SNAPSHOTS: snapshots,
    },
    encoding: 'latin1',
  });
  const pictures = [];
  for (let n = 1; ; ++n) {
    const base = path.join(snapshots, String(n).padStart(4, '0'));
    if (!fs.existsSync(`${base}.png`)) break;
    const attributes = fs.existsSync(`${base}.attr`)
      ? fs.readFileSync(`${base}.attr`, 'latin1').split('\n').slice(0, 25) : null;
    pictures.push({ number: n, ...readPalettePng(`${base}.png`), attributes });
  }
  fs.rmSync(snapshots, { recursive: true });
  return { exitCode: result.status, errors: result.stderr, snapshots: pictures };
}

// The picture the window shows for a snapshot: in text mode the cursor is a
// steady underline, the cell's last two rows in its foreground colour.
function expectedPicture(snapshot, cursor) {
  const rgba = Buffer.from(snapshot.rgba);
  if (snapshot.attributes && cursor) {
    const foreground = parseInt(snapshot.attributes[cursor.row][2 * cursor.column], 16);
    for (let y = (cursor.row + 1) * 14 - 2; y < (cursor.row + 1) * 14; ++y) {
      for (let x = cursor.column * 8; x < cursor.column * 8 + 8; ++x) {
        snapshot.palette.copy(rgba, 4 * (y * 640 + x), 3 * foreground, 3 * foreground + 3);
      }
    }
  }
  return rgba;
}

// A page of the site driven as the headless host is driven: each group of
// keys is typed when the program waits for a key and none is pending. Every
// picture the page shows at a wait is kept as it is shown and compared with
// the snapshot of the same number.
class PageSession {
  constructor(page) {
    this.page = page;
    this.compared = 0;  // the number of the last picture compared
  }

  // Keeps each picture the page shows at a wait, before anything else runs.
  async keepFrames() {
    await this.page.evaluateOnNewDocument(() => {
      window.zqgraphFrames = {};
      window.addEventListener('zqgraph-frame', (event) => {
        // The program's picture, one pixel a display pixel, as it is shown.
        const canvas = document.getElementById('picture');
        window.zqgraphFrames[event.detail.frames] = {
          pixels: canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data,
          cursor: event.detail.cursor,
        };
      });
    });
  }

  async open(url) {
    this.compared = 0;
    await this.page.goto(url);
    return this.settle();
  }

  async reload() {
    this.compared = 0;
    await this.page.reload();
    return this.settle();
  }

  // Until the program waits with nothing pending, or has ended.
  async settle() {
    await this.page.waitForFunction(
      () => window.zqgraph && window.zqgraph.pending === 0 &&
            (window.zqgraph.waiting || window.zqgraph.ended !== null),
      { timeout: 30000, polling: 20 });
    return this.page.evaluate(() => ({ ...window.zqgraph }));
  }

  // A kept picture, which the page then forgets.
  async picture(number) {
    const kept = await this.page.evaluate((n) => {
      const frame = window.zqgraphFrames[n];
      if (!frame) return null;
      const { pixels, cursor } = frame;
      delete window.zqgraphFrames[n];
      let text = '';
      for (let at = 0; at < pixels.length; at += 0x8000) {
        text += String.fromCharCode.apply(null, pixels.subarray(at, at + 0x8000));
      }
      return { base64: btoa(text), cursor };
    }, number);
    if (kept === null) return null;
    return { rgba: Buffer.from(kept.base64, 'base64'), cursor: kept.cursor };
  }

  static check(picture, snapshot, label) {
    assert.equal(picture.cursor !== null, snapshot.attributes !== null,
      `${label} is in ${snapshot.attributes ? 'text' : 'graphics'} mode`);
    const expected = expectedPicture(snapshot, picture.cursor);
    if (picture.rgba.equals(expected)) return;
    let differing = 0, first = -1;
    for (let i = 0; i < expected.length; i += 4) {
      if (picture.rgba.readUInt32BE(i) !== expected.readUInt32BE(i)) {
        if (first < 0) first = i / 4;
        ++differing;
      }
    }
    assert.fail(`${label} differs in ${differing} pixels, the first at (${first % 640}, ${Math.floor(first / 640)})`);
  }

  // Every picture shown since the last comparison against the snapshots the
  // headless host took at the same waits.
  async compare(state, snapshots, label) {
    for (let n = this.compared + 1; n <= state.frames; ++n) {
      const snapshot = snapshots[n - 1];
      assert.ok(snapshot, `${label}: the page showed picture ${n}, the headless host took ${snapshots.length}`);
      const kept = await this.picture(n);
      assert.ok(kept, `${label}: picture ${n} was not kept`);
      PageSession.check(kept, snapshot, `${label}: picture ${n}`);
    }
    this.compared = state.frames;
  }

  // Types the script's groups at the program's waits; returns the last state.
  async type(script, snapshots, label) {
    let state = await this.settle();
    for (const group of parseKeyScript(script)) {
      await this.compare(state, snapshots, label);
      assert.equal(state.ended, null, `${label}: the program ended before the script did`);
      if (group.length === 1) {
        await this.page.keyboard.press(group[0]);
      } else {
        // Keys typed ahead arrive together: one event after another before
        // the program runs again.
        await this.page.evaluate((keys) => {
          const canvas = document.getElementById('screen');
          for (const key of keys) {
            canvas.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
          }
        }, group);
      }
      state = await this.settle();
    }
    await this.compare(state, snapshots, label);
    return state;
  }
}

// Where a function file keeps its number of points: 16 bits, low byte first.
const kPointCountOffset = 2082;

// Makes the standard set at this many points the page's current set, shared
// to it by a link as a teacher would, then opens `address` with it (its
// dialogs must be accepted). The page is opened once at `fixedAddress`, a
// fixed-clock address, to read the standard set.
async function sharePointCount(session, fixedAddress, address, points) {
  const { page } = session;
  await session.open(fixedAddress);
  const fragment = await page.evaluate((offset, count) => {
    const bytes = Module.FS.readFile('/zqgraph/STANDARD.ZQN');
    bytes[offset] = count & 0xFF;
    bytes[offset + 1] = count >> 8;
    return window.zqShareLink.fragmentOf('DEFAULT.ZQN', bytes);
  }, kPointCountOffset, points);
  await page.goto('about:blank');
  await session.open(`${address}${fragment}`);
  const current = await page.evaluate(() => Array.from(Module.FS.readFile('/zqgraph/DEFAULT.ZQN')));
  const count = current[kPointCountOffset] | (current[kPointCountOffset + 1] << 8);
  if (count !== points) throw new Error(`the page's set has ${count} points, not ${points}`);
}

// Downloads of a context go to a folder of the test's.
async function downloadsOf(page, context) {
  const folder = temporaryFolder('downloads');
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder, browserContextId: context.id });
  return folder;
}
async function downloaded(folder) {
  for (let tries = 0; tries < 200; ++tries) {
    const names = fs.readdirSync(folder).filter((name) => !name.endsWith('.crdownload'));
    if (names.length > 0) return names;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.fail('nothing was downloaded');
}

// The site on a server of its own and one browser, for the tests of a file.
async function startSiteAndBrowser(puppeteer, extraPaths = []) {
  for (const name of ['site', 'program', 'data']) {
    assert.ok(settings[name], `the test needs ZQ_WEB_SITE, ZQ_PROGRAM and ZQ_DATA_DIR (${name})`);
  }
  const server = await startServer(settings.site, extraPaths);
  const browser = await launchChromium(puppeteer);
  return { server, browser };
}

async function closeSiteAndBrowser({ server, browser }) {
  if (browser) await browser.close();
  if (server) await server.close();
}

// The same for a test file as a whole: started before its tests, closed
// after them. The site's server and the browser are there once started;
// freshPage and clocked open pages in that browser and address that site.
function siteAndBrowserForFile(puppeteer, extraPaths = []) {
  const site = {
    server: null,
    browser: null,
    freshPage: (viewport) => freshPage(site.browser, viewport),
    clocked: (base = site.server.url) => `${base}?clock=${kClock}`,
  };
  before(async () => Object.assign(site, await startSiteAndBrowser(puppeteer, extraPaths)));
  after(async () => closeSiteAndBrowser(site));
  return site;
}

// A page in a browser context of its own (a folder of its own, like a
// fresh program folder), with the page's uncaught errors kept.
async function freshPage(browser, viewport = { width: 1024, height: 768 }) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  return { context, page, errors };
}

module.exports = {
  freshPage,
  settings, kClock, temporaryFolder, startServer, launchChromium, launchFirefox, readPalettePng, parseKeyScript,
  programFolder, runNative, expectedPicture, PageSession, sharePointCount, startSiteAndBrowser,
  closeSiteAndBrowser, siteAndBrowserForFile, downloadsOf, downloaded,
};
