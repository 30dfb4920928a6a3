// The program's files of the build this page belongs to: their names carry
// their content (zqgraph.js?v=...), so no copy the browser kept of another
// build's can stand in for them, and what arrives is checked against what
// the build wrote. The build names them in index.html (web/stamp_site.py).
//
// Its exports:
//   buildId             the build's id, '' for an unstamped page
//   script()            { url, integrity } of zqgraph.js
//   fetchProgram(told)  the bytes of zqgraph.wasm, told(received, total) as
//                       they arrive; throws a Mismatch when they are another
//                       build's
const element = document.getElementById('zqgraph-build');
let build = {};
try {
  build = JSON.parse(element ? element.textContent : '{}');
} catch (ignored) { /* an unstamped page names the files plainly */ }
export const buildId = build.id || '';
const files = build.files || {};
const named = (name) => files[name] || { url: name, integrity: '', size: 0 };

export class Mismatch extends Error {}

export function script() {
  const { url, integrity } = named('zqgraph.js');
  return { url, integrity };
}

function base64Of(bytes) {
  let text = '';
  for (let at = 0; at < bytes.length; at += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
  return btoa(text);
}

// Where the page can compute a digest itself (a secure context), the
// program arrives piece by piece and is checked at the end; elsewhere the
// browser checks it, and it arrives whole.
export async function fetchProgram(told) {
  const wasm = named('zqgraph.wasm');
  const digests = typeof crypto === 'object' && crypto.subtle && typeof crypto.subtle.digest === 'function';
  const browserChecks = wasm.integrity !== '' && !digests;
  let response;
  try {
    response = await fetch(wasm.url, browserChecks ? { integrity: wasm.integrity } : {});
  } catch (error) {
    if (browserChecks) throw new Mismatch('zqgraph.wasm did not arrive, or is not of this page\'s version');
    throw error;
  }
  if (!response.ok) throw new Error(`the server answered ${response.status} for zqgraph.wasm`);
  // A compressed answer's length is not the length read; the build's is.
  const total = wasm.size || (response.headers.get('Content-Encoding') ? 0 : Number(response.headers.get('Content-Length')) || 0);
  let bytes;
  if (!response.body) {
    bytes = new Uint8Array(await response.arrayBuffer());
  } else {
    const reader = response.body.getReader();
    const parts = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      received += value.length;
      told(received, total);
    }
    bytes = new Uint8Array(received);
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
  }
  if (wasm.integrity !== '' && digests) {
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
    if (`sha256-${base64Of(digest)}` !== wasm.integrity) throw new Mismatch('zqgraph.wasm on the server is not of this page\'s version');
  }
  return bytes;
}

