// A new build put in place on a plain static server (make serve's: Last-Modified,
// no Cache-Control) replaces the old one whole: after a reload or two the
// page, its modules, its script and its program are all the new build's, and
// the old build's offline copy is gone; a module of another build never runs.
'use strict';
const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { test } = require('node:test');
const puppeteer = require('puppeteer-core');

const { settings, kClock, temporaryFolder, launchChromium, PageSession, startServer } = require('./support.js');

const kRoot = path.join(__dirname, '..', '..');
const kTenDays = 10 * 24 * 3600;

// The built site with a mark in its page, in a module the page's modules
// import, its script and its program (a custom section at the program's
// end, which nothing reads), stamped as the build stamps it.
function markedBuild(mark) {
  const folder = temporaryFolder(`build-${mark}`);
  fs.cpSync(settings.site, folder, { recursive: true });
  const index = path.join(folder, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<h1>zqgraph</h1>', `<h1>zqgraph ${mark}</h1>`));
  fs.appendFileSync(path.join(folder, 'keys.js'), `\nwindow.zqgraphModuleMark = '${mark}';\n`);
  fs.appendFileSync(path.join(folder, 'zqgraph.js'), `\nwindow.zqgraphBuildMark = '${mark}';\n`);
  const name = Buffer.from('zqgraph-build-mark');
  const body = Buffer.concat([Buffer.from([name.length]), name, Buffer.from(mark)]);
  fs.appendFileSync(path.join(folder, 'zqgraph.wasm'), Buffer.concat([Buffer.from([0, body.length]), body]));
  const stamped = childProcess.spawnSync('python3', [path.join(kRoot, 'web', 'stamp_site.py'), folder], { encoding: 'utf8' });
  assert.equal(stamped.status, 0, stamped.stderr);
  return folder;
}

function putInPlace(build, served, age) {
  const when = Date.now() / 1000 - age;
  for (const name of fs.readdirSync(build)) {
    fs.copyFileSync(path.join(build, name), path.join(served, name));
    fs.utimesSync(path.join(served, name), when, when);
  }
}

async function serve(folder) {
  const probe = http.createServer();
  await new Promise((resolve) => probe.listen(0, '127.0.0.1', resolve));
  const port = probe.address().port;
  await new Promise((resolve) => probe.close(resolve));
  const child = childProcess.spawn(path.join(kRoot, 'scripts', 'serve'), [folder], { env: { ...process.env, PORT: String(port) } });
  await new Promise((resolve, reject) => {
    child.stdout.on('data', (data) => { if (String(data).includes('Ctrl-C')) resolve(); });
    child.on('exit', (code) => reject(new Error(`serve ended with ${code}`)));
  });
  return { url: `http://127.0.0.1:${port}/`, stop: () => child.kill() };
}

const buildId = (build) => /const kBuild = \{"id": "([0-9a-f]+)"/.exec(fs.readFileSync(path.join(build, 'sw.js'), 'utf8'))[1];

// Which build's page, modules, script and program run.
function marks(page) {
  return page.evaluate(() => ({
    page: document.querySelector('h1').textContent,
    module: window.zqgraphModuleMark,
    script: window.zqgraphBuildMark,
    program: String.fromCharCode(Module.wasmBinary[Module.wasmBinary.length - 1]),
  }));
}

test('a new build put in place runs whole, page, modules, script and program, after a reload or two; the old copy goes', async () => {
  const [a, b] = ['A', 'B'].map(markedBuild);
  const served = temporaryFolder('served');
  // Build A was made days ago, so the browser may take its files as fresh.
  putInPlace(a, served, kTenDays);
  const server = await serve(served);
  const browser = await launchChromium(puppeteer);
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    const session = new PageSession(page);
    await session.open(`${server.url}?clock=${kClock}`);
    assert.deepEqual(await marks(page), { page: 'zqgraph A', module: 'A', script: 'A', program: 'A' });
    const onlyCache = (id) => page.waitForFunction(async (name) => {
      const names = (await caches.keys()).filter((kept) => kept.startsWith('zqgraph-site'));
      return navigator.serviceWorker.controller !== null && names.length === 1 && names[0] === name;
    }, { timeout: 20000, polling: 100 }, `zqgraph-site-${id}`);
    await onlyCache(buildId(a));

    putInPlace(b, served, 0);
    let seen;
    for (let reloads = 1; reloads <= 2; ++reloads) {
      await session.reload();
      seen = await marks(page);
      if (seen.page === 'zqgraph B' && seen.module === 'B' && seen.script === 'B' && seen.program === 'B') break;
    }
    assert.deepEqual(seen, { page: 'zqgraph B', module: 'B', script: 'B', program: 'B' });
    await onlyCache(buildId(b));
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    server.stop();
  }
});

test('a module that is not the one the page names never runs: the page reloads once, then says why', async () => {
  const build = markedBuild('C');
  // Another build's module under the name this page gives it.
  fs.appendFileSync(path.join(build, 'keys.js'), '\nwindow.zqgraphModuleMark = \'D\';\n');
  const server = await startServer(build);
  const browser = await launchChromium(puppeteer);
  try {
    const page = await browser.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => document.getElementById('loading').className === 'error', { timeout: 10000 });
    assert.match(await page.$eval('#loading', (e) => e.textContent), /scripts did not arrive, or are not of this page's version/);
    assert.match(await page.$eval('#status', (e) => e.textContent), /not of this page's version/);
    assert.equal(server.requested.filter((name) => name === '/').length, 2, 'the page is asked for twice');
    // No module ran, not even the ones of this page.
    assert.deepEqual(await page.evaluate(() => [typeof window.zqgraphModuleMark, typeof window.zqgraph, typeof window.Module]),
                     ['undefined', 'undefined', 'undefined']);
  } finally {
    await browser.close();
    await server.close();
  }
});
