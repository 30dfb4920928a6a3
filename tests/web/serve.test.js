// make serve's server: the port asked for, or the next free one, said on
// its first line; a port setting that is no port refused in one line; Ctrl-C
// ends it without a traceback.
'use strict';
const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { test } = require('node:test');

const serve = path.join(__dirname, '..', '..', 'scripts', 'serve');

function site() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zqgraph-serve-'));
  fs.writeFileSync(path.join(folder, 'index.html'), '<!doctype html><title>zqgraph</title>');
  fs.writeFileSync(path.join(folder, 'zqgraph.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d]));
  return folder;
}

function firstLine(child) {
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (data) => {
      out += data;
      if (out.includes('Ctrl-C')) resolve(out);
    });
    child.on('exit', (code) => reject(new Error(`serve ended (${code}): ${out}`)));
  });
}

const answer = (url) => new Promise((resolve, reject) => {
  http.get(url, (response) => {
    response.resume();
    response.on('end', () => resolve(response));
  }).on('error', reject);
});

test('a busy port gives way to the next, said plainly; Ctrl-C stops it quietly', async () => {
  const busy = http.createServer();
  await new Promise((resolve) => busy.listen(0, '127.0.0.1', resolve));
  const port = busy.address().port;
  const child = childProcess.spawn(serve, [site()], { env: { ...process.env, PORT: String(port) } });
  let errors = '';
  child.stderr.on('data', (data) => { errors += data; });
  try {
    const said = await firstLine(child);
    const match = said.match(/zqgraph is on http:\/\/127\.0\.0\.1:(\d+)\/ \(port (\d+) was in use\)/);
    assert.ok(match, said);
    assert.equal(Number(match[2]), port);
    assert.notEqual(Number(match[1]), port);
    const wasm = await answer(`http://127.0.0.1:${match[1]}/zqgraph.wasm`);
    assert.equal(wasm.headers['content-type'], 'application/wasm');
    const ended = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
    child.kill('SIGINT');
    assert.equal(await ended, 0);
    assert.doesNotMatch(errors, /Traceback/);
  } finally {
    child.kill();
    busy.close();
  }
});

test('a PORT that is no port, or a folder without the site, is refused in one line', () => {
  const cases = [
    { env: { PORT: 'eighty' }, folder: site(), said: /^serve: PORT=eighty is not a port number/ },
    { env: { PORT: '70000' }, folder: site(), said: /^serve: PORT=70000 is not a port number/ },
    { env: {}, folder: os.tmpdir(), said: /holds no index\.html \(make web builds it\)/ },
  ];
  for (const given of cases) {
    const result = childProcess.spawnSync(serve, [given.folder], { env: { ...process.env, ...given.env }, encoding: 'utf8' });
    assert.notEqual(result.status, 0);
    assert.match(result.stderr, given.said);
    assert.equal(result.stderr.trim().split('\n').length, 1, result.stderr);
  }
});
