// A function file carried in a page address's fragment, which the browser
// never sends to a server: #zqn=NAME.ZQN:d:DATA, DATA being the file
// compressed with deflate (raw) in base64url; a browser without
// CompressionStream writes :r: and the bytes as they are, still base64url.
//
// Such an address may come from anyone: what it carries is read only up to
// the size of a function file, and refused past it.
const kKey = 'zqn=';
// The program reads this many bytes of a function file, and no more.
export const kRecordSize = 2085;
// Deflate's stored blocks add a few bytes to what does not shrink; base64
// takes four characters for three bytes.
const kMostCarriedText = Math.ceil(((kRecordSize + 64) * 4) / 3);
// Far more than any name the file menu lists, written with %XX escapes.
const kMostNameText = 128;

// Why a fragment's file cannot be taken; `broken` when the address was
// cut or changed on the way, else the file is not one zqgraph takes.
class Refusal extends Error {
  constructor(message, broken) {
    super(message);
    this.broken = broken;
  }
}
const notWhole = () => new Refusal('the address is not whole', true);
const tooLong = () => new Refusal(`it carries more than the ${kRecordSize} bytes of a function file`, false);

function toBase64Url(bytes) {
  let text = '';
  for (let at = 0; at < bytes.length; at += 0x8000) {
    text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
  }
  return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64Url(text) {
  if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) throw notWhole();
  let binary;
  try {
    binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  } catch (error) {
    throw notWhole();
  }
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

async function through(stream, bytes) {
  const piped = new Blob([bytes]).stream().pipeThrough(stream);
  return new Uint8Array(await new Response(piped).arrayBuffer());
}

// The unpacked bytes, read no further than `most`.
async function inflateAtMost(bytes, most) {
  const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
  const parts = [];
  let total = 0;
  for (;;) {
    let step;
    try {
      step = await reader.read();
    } catch (error) {
      throw notWhole();
    }
    if (step.done) break;
    total += step.value.length;
    if (total > most) {
      reader.cancel().catch(() => {});
      throw tooLong();
    }
    parts.push(step.value);
  }
  const unpacked = new Uint8Array(total);
  let at = 0;
  for (const part of parts) {
    unpacked.set(part, at);
    at += part.length;
  }
  return unpacked;
}

const compresses = () => typeof CompressionStream === 'function';

// The fragment (with its #) that carries the file.
export async function fragmentOf(name, bytes) {
  if (compresses()) {
    return `#${kKey}${encodeURIComponent(name)}:d:${toBase64Url(await through(new CompressionStream('deflate-raw'), bytes))}`;
  }
  return `#${kKey}${encodeURIComponent(name)}:r:${toBase64Url(bytes)}`;
}

export function carriesFile(fragment) {
  return (fragment.startsWith('#') ? fragment.slice(1) : fragment).startsWith(kKey);
}

// { name, bytes } from a fragment, null when it carries no file; throws a
// Refusal when it carries one that cannot be read or is too long.
export async function fileOfFragment(fragment) {
  const text = fragment.startsWith('#') ? fragment.slice(1) : fragment;
  if (!text.startsWith(kKey)) return null;
  const parts = text.slice(kKey.length).split(':');
  if (parts.length !== 3 || (parts[1] !== 'd' && parts[1] !== 'r')) throw notWhole();
  if (parts[0].length > kMostNameText) {
    throw new Refusal(`its name is ${parts[0].length} characters long, far longer than a function file's`, false);
  }
  if (parts[2].length > kMostCarriedText) throw tooLong();
  let name;
  try {
    name = decodeURIComponent(parts[0]);
  } catch (error) {
    throw notWhole();
  }
  const carried = fromBase64Url(parts[2]);
  if (parts[1] === 'r') {
    if (carried.length > kRecordSize) throw tooLong();
    return { name, bytes: carried };
  }
  if (typeof DecompressionStream !== 'function') throw new Refusal('this browser cannot unpack it', false);
  return { name, bytes: await inflateAtMost(carried, kRecordSize) };
}

// A name from an address as the page may show it: a short printable one as
// it is, any other quoted, its first characters only, escaped where they
// are not printable.
const kShownLength = 16;
export function shownName(name) {
  if (/^[\x21-\x7e]+$/.test(name) && name.length <= kShownLength) return name;
  const start = name.slice(0, kShownLength)
    .replace(/[^\x20-\x7e]|["\\]/g, (c) => `\\u${c.charCodeAt(0).toString(16).padStart(4, '0')}`);
  const more = name.length > kShownLength ? ` and ${name.length - kShownLength} more characters` : '';
  return `"${start}"${more}`;
}

