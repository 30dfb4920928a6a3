// The buttons that give the user a file: Save picture (what the picture
// shows, as the window's F12 saves it), Share (an address that carries the
// current function file) and Download (that file as the program last saved
// it).
import { focusPicture, picture, say, zqgraph } from './page_state.js';
import { exists, kFolder, kRecordSize } from './program_folder.js';
import { fragmentOf } from './share_link.js';

const kWidth = 640;
const kHeight = 350;
const kSavedWidth = 1280;
const kSavedHeight = 960;

// The picture at 1280 x 960, each pixel the nearest display pixel.
function savedPicture() {
  const from = picture.getImageData(0, 0, kWidth, kHeight).data;
  const stretched = new ImageData(kSavedWidth, kSavedHeight);
  const to = stretched.data;
  for (let y = 0; y < kSavedHeight; ++y) {
    const sourceRow = Math.floor(((2 * y + 1) * kHeight) / (2 * kSavedHeight)) * kWidth;
    for (let x = 0; x < kSavedWidth; ++x) {
      const at = 4 * (sourceRow + Math.floor(((2 * x + 1) * kWidth) / (2 * kSavedWidth)));
      const out = 4 * (y * kSavedWidth + x);
      to[out] = from[at];
      to[out + 1] = from[at + 1];
      to[out + 2] = from[at + 2];
      to[out + 3] = 0xFF;
    }
  }
  const sheet = document.createElement('canvas');
  sheet.width = kSavedWidth;
  sheet.height = kSavedHeight;
  sheet.getContext('2d').putImageData(stretched, 0, 0);
  return new Promise((resolve) => sheet.toBlob(resolve, 'image/png'));
}

const twoDigits = (n) => String(n).padStart(2, '0');
function pictureName(now) {
  return `zqgraph-${now.getFullYear()}${twoDigits(now.getMonth() + 1)}${twoDigits(now.getDate())}-` +
         `${twoDigits(now.getHours())}${twoDigits(now.getMinutes())}${twoDigits(now.getSeconds())}.png`;
}

// The blob among the browser's downloads, under this name.
function offer(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

async function savePicture() {
  const name = pictureName(new Date());
  const blob = await savedPicture();
  if (blob === null) {
    say('This browser could not make the picture.', 'error');
  } else {
    offer(blob, name);
    say(`The picture is saved as ${name}, among the browser's downloads.`);
  }
  focusPicture();
}

const shareBox = document.getElementById('share-box');
const shareAddress = document.getElementById('share-address');
// The current file as last saved.
async function share() {
  const name = zqgraph.currentFile;
  const path = `${kFolder}/${name}`;
  if (name === '' || !exists(path)) {
    say('There is no current function file to share yet.', 'error');
    focusPicture();
    return;
  }
  // What the program reads of the file, as a link carries no more.
  const bytes = Module.FS.readFile(path).subarray(0, kRecordSize);
  const fragment = await fragmentOf(name, bytes);
  const address = `${window.location.origin}${window.location.pathname}${window.location.search}${fragment}`;
  shareAddress.value = address;
  shareBox.hidden = false;
  let copied = false;
  try {
    await navigator.clipboard.writeText(address);
    copied = true;
  } catch (ignored) { /* the address stays in the box */ }
  const saved = zqgraph.unsaved ? ` It carries ${name} as last saved: save with main-menu item J first to share your changes.` : '';
  say(`The address that shares ${name} is ${copied ? 'copied, and ' : ''}in the box below.${saved}`);
  shareAddress.focus();
  shareAddress.select();
}

function download() {
  const name = zqgraph.currentFile;
  const path = `${kFolder}/${name}`;
  if (name === '' || !exists(path)) {
    say('There is no current function file to download yet.', 'error');
    return;
  }
  offer(new Blob([Module.FS.readFile(path)], { type: 'application/octet-stream' }), name);
  say(`${name} downloaded.`);
  focusPicture();
}

export function startFileButtons() {
  document.getElementById('save-picture').addEventListener('click', savePicture);
  document.getElementById('share').addEventListener('click', share);
  document.getElementById('download').addEventListener('click', download);
}
