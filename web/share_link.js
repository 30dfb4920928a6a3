// A function file carried in a page address's fragment, which the browser
// never sends to a server: #zqn=NAME.ZQN:d:DATA, DATA being the file
// compressed with deflate (raw) in base64url; a browser without
// CompressionStream writes :r: and the bytes as they are, still base64url.
'use strict';
(function (root) {
  const kKey = 'zqn=';

  function toBase64Url(bytes) {
    let text = '';
    for (let at = 0; at < bytes.length; at += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
    }
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  function fromBase64Url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text)) throw new Error('the address is not whole');
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  async function through(stream, bytes) {
    const piped = new Blob([bytes]).stream().pipeThrough(stream);
    return new Uint8Array(await new Response(piped).arrayBuffer());
  }

  const compresses = () => typeof CompressionStream === 'function';

  // The fragment (with its #) that carries the file.
  async function fragmentOf(name, bytes) {
    if (compresses()) {
      return `#${kKey}${encodeURIComponent(name)}:d:${toBase64Url(await through(new CompressionStream('deflate-raw'), bytes))}`;
    }
    return `#${kKey}${encodeURIComponent(name)}:r:${toBase64Url(bytes)}`;
  }

  // { name, bytes } from a fragment, null when it carries no file; throws
  // when it carries one that cannot be read.
  async function fileOfFragment(fragment) {
    const text = fragment.startsWith('#') ? fragment.slice(1) : fragment;
    if (!text.startsWith(kKey)) return null;
    const parts = text.slice(kKey.length).split(':');
    if (parts.length !== 3 || (parts[1] !== 'd' && parts[1] !== 'r')) throw new Error('the address is not whole');
    const name = decodeURIComponent(parts[0]);
    const carried = fromBase64Url(parts[2]);
    if (parts[1] === 'r') return { name, bytes: carried };
    if (typeof DecompressionStream !== 'function') throw new Error('this browser cannot unpack it');
    try {
      return { name, bytes: await through(new DecompressionStream('deflate-raw'), carried) };
    } catch (error) {
      throw new Error('the address is not whole');
    }
  }

  const shareLink = { fragmentOf, fileOfFragment };
  if (typeof module === 'object' && module.exports) module.exports = shareLink;
  else root.zqShareLink = shareLink;
})(typeof window === 'object' ? window : globalThis);
