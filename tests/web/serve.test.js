// make serve's server: the port asked for, or the next free one, said on
// its first line; a port setting that is no port refused in one line; Ctrl-C
// ends it without a traceback; the site sent gzipped where the browser takes
// it.
'use strict';
const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { test } = require('node:test');
const zlib = require('node:zlib');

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

// The server of a small site, on a free port, until stop().
async function serving(folder) {
  const probe = http.createServer();
  await new Promise((resolve) => probe.listen(0, '127.0.0.1', resolve));
  const free = probe.address().port;
  await new Promise((resolve) => probe.close(resolve));
  const child = childProcess.spawn(serve, [folder], { env: { ...process.env, PORT: String(free) } });
  const said = await firstLine(child);
  const port = said.match(/http:\/\/127\.0\.0\.1:(\d+)\//)[1];
  return { url: `http://127.0.0.1:${port}/`, stop: () => child.kill() };
}

// The answer's headers and body as sent, compressed or not.
const fetched = (url, headers) => new Promise((resolve, reject) => {
  http.get(url, { headers }, (response) => {
    const parts = [];
    response.on('data', (part) => parts.push(part));
    response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(parts) }));
  }).on('error', reject);
});

test('the site goes gzipped to a browser that takes gzip, as it is to one that does not', async () => {
  const folder = site();
  // Text that shrinks, and a program file that does too.
  fs.writeFileSync(path.join(folder, 'index.html'), `<!doctype html><title>zqgraph</title>${'<p>zqgraph</p>'.repeat(500)}`);
  fs.writeFileSync(path.join(folder, 'page.js'), 'console.log("zqgraph");\n'.repeat(2000));
  fs.writeFileSync(path.join(folder, 'zqgraph.wasm'), Buffer.alloc(50000, 7));
  fs.writeFileSync(path.join(folder, 'picture.png'), Buffer.alloc(5000, 1));
  const server = await serving(folder);
  try {
    const cases = [
      { accepts: 'gzip, deflate, br', gzipped: true },
      { accepts: 'br;q=1.0, gzip;q=0.8', gzipped: true },
      { accepts: '*', gzipped: true },
      { accepts: 'gzip;q=0', gzipped: false },
      { accepts: 'br', gzipped: false },
      { accepts: null, gzipped: false },
    ];
    const files = [
      { asked: '?clock=12:00:00.00', file: 'index.html', packs: true },
      { asked: 'page.js', file: 'page.js', packs: true },
      { asked: 'zqgraph.wasm', file: 'zqgraph.wasm', packs: true },
      { asked: 'picture.png', file: 'picture.png', packs: false },
    ];
    for (const { accepts, gzipped } of cases) {
      for (const { asked, file, packs } of files) {
        const label = `${asked} for Accept-Encoding ${accepts}`;
        const answer = await fetched(`${server.url}${asked}`, accepts === null ? {} : { 'Accept-Encoding': accepts });
        const original = fs.readFileSync(path.join(folder, file));
        assert.equal(answer.status, 200, label);
        const packed = gzipped && packs;
        assert.equal(answer.headers['content-encoding'], packed ? 'gzip' : undefined, label);
        assert.deepEqual(packed ? zlib.gunzipSync(answer.body) : answer.body, original, label);
        assert.equal(Number(answer.headers['content-length']), answer.body.length, label);
        if (packed) assert.ok(answer.body.length < original.length / 4, label);
        if (packs) assert.equal(answer.headers.vary, 'Accept-Encoding', label);
        // Kept by the browser only as long as the file is unchanged.
        assert.ok(answer.headers['last-modified'], label);
        assert.equal(answer.headers['cache-control'], undefined, label);
        const again = await fetched(`${server.url}${asked}`,
          { 'Accept-Encoding': 'gzip', 'If-Modified-Since': answer.headers['last-modified'] });
        assert.equal(again.status, 304, label);
      }
    }
    // A changed file is compressed anew.
    fs.writeFileSync(path.join(folder, 'page.js'), 'console.log("changed");\n'.repeat(2000));
    const changed = await fetched(`${server.url}page.js`, { 'Accept-Encoding': 'gzip' });
    assert.deepEqual(zlib.gunzipSync(changed.body), fs.readFileSync(path.join(folder, 'page.js')));
  } finally {
    server.stop();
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
