// Where the page shows the program's 640 x 350 picture, at 4:3, and how it
// is scaled. Plain scaling by anything but a whole number drops or doubles
// pixel columns and rows here and there, and a dropped column turns the
// axis label "6" into "8". So the canvas shown holds the picture enlarged by
// whole numbers to at least the size shown, and the browser reduces that
// smoothly: every pixel keeps its share of the screen, as emulators of old
// displays show them. A whole multiple of 640 columns, sharpest of all, is
// kept where it fills nearly the room; the page never shows fewer than 640
// columns where the screen has them, and scrolls instead.
//
// Beside the picture or under it: the readout of a plot and the key pad.
// A phone held sideways, or fullscreen on a wide screen, has them beside.
const kWidth = 640;
const kHeight = 350;
// A whole multiple of 640 columns stays where it fills this share of the
// room's width; a little larger but smooth is less readable.
const kWholeShare = 0.85;
// The key pad: 7 columns of keys at least 44 CSS pixels each way.
const kKeySize = 44;
const kKeyGap = 3;
const kPadColumns = 7;
const padWidth = (columns) => columns * kKeySize + (columns + 1) * kKeyGap;
// A row of keys under the picture, and the least it may shrink to.
const kRow = 47;
const kLeastRow = 32;
// The widest side column worth having: keys of 64 pixels.
const kSideMost = kPadColumns * 64 + (kPadColumns + 1) * kKeyGap;
// The picture's focus ring, in CSS pixels (web/page.css).
const kRing = 2;
// Beside a fullscreen picture without the key pad, the readout needs this.
const kReadoutLeast = 200;

// The picture's size in device pixels for a room of roomWidth x roomHeight
// device pixels: the largest 4:3 that fits, at least leastWidth wide (the
// page then scrolls), a whole multiple of 640 wide where wholeMultiples
// allows and that fills nearly as much.
function pictureSize({ roomWidth, roomHeight, leastWidth = 0, wholeMultiples = false }) {
  let width = Math.max(1, Math.floor(Math.min(roomWidth, (roomHeight * 4) / 3)));
  width = Math.max(width, leastWidth);
  const whole = kWidth * Math.floor(width / kWidth);
  if (wholeMultiples && whole > 0 && whole >= kWholeShare * width) width = whole;
  return { width, height: Math.round((width * 3) / 4) };
}

// The canvas that is shown: the picture enlarged by the least whole
// numbers that reach the size shown, so that the browser only reduces it.
function backingSize(shown) {
  return {
    width: kWidth * Math.max(1, Math.ceil(shown.width / kWidth)),
    height: kHeight * Math.max(1, Math.ceil(shown.height / kHeight)),
  };
}

// How many columns the key pad has under a picture of this width.
const padColumnsUnder = (width) => (width >= padWidth(2 * kPadColumns) ? 2 * kPadColumns : kPadColumns);

const stage = document.getElementById('stage');
const pictureBox = document.getElementById('picture-box');
const screen = document.getElementById('screen');
const side = document.getElementById('side');
const keypad = document.getElementById('keypad');
const hint = document.getElementById('hint');
const picture = document.getElementById('picture');
const shown = screen.getContext('2d', { alpha: false });

// The picture onto the canvas shown, enlarged pixel by pixel.
function draw() {
  shown.imageSmoothingEnabled = false;
  shown.drawImage(picture, 0, 0, screen.width, screen.height);
}
// At most once a frame, however often the program shows a picture.
let drawing = false;
export function pictureChanged() {
  if (drawing) return;
  drawing = true;
  window.requestAnimationFrame(() => {
    drawing = false;
    draw();
  });
}

// The key pad in rows of n columns (web/key_pad_button.js sets it).
let arrangePad = () => {};
export function setPadArranger(arrange) {
  arrangePad = arrange;
}

// Page coordinates of an element's top and of its bottom margin's end.
function extent(element) {
  const box = element.getBoundingClientRect();
  const style = getComputedStyle(element);
  return { top: box.top - parseFloat(style.marginTop), bottom: box.bottom + parseFloat(style.marginBottom) };
}

// Keys under the picture as tall as a finger wants, but shorter where
// that puts the last row off a short phone's screen.
function fitKeyRows(height) {
  keypad.style.removeProperty('--pad-row');
  const over = keypad.getBoundingClientRect().bottom + window.scrollY - height;
  if (over <= 0) return;
  const rows = Number(keypad.style.getPropertyValue('--pad-rows')) || kPadColumns;
  keypad.style.setProperty('--pad-row', `${Math.max(kLeastRow, kRow - Math.ceil(over / rows))}px`);
}

// The picture, the readout and the key pad placed for the page's size.
export function fit() {
  const ratio = window.devicePixelRatio || 1;
  const full = document.fullscreenElement === stage;
  const withPad = !keypad.hidden;
  const width = stage.clientWidth;
  const height = full ? stage.clientHeight : window.innerHeight;
  const sideLeast = withPad ? padWidth(kPadColumns) : kReadoutLeast;
  const beside = width > height && (withPad || (full && width - (height * 4) / 3 >= sideLeast));
  document.body.classList.toggle('beside', beside);
  stage.classList.toggle('beside', beside);
  // Room for the focus ring round the picture, but for fullscreen.
  const ring = full ? 0 : 2 * kRing;
  let size;
  if (beside) {
    size = pictureSize({ roomWidth: (width - sideLeast - ring) * ratio, roomHeight: (height - ring) * ratio });
  } else {
    arrangePad(padColumnsUnder(width), withPad);
    side.style.width = '';
    side.style.height = '';
    // What must be in view with the picture: above it the heading, below
    // it the readout and the key pad, or the buttons and the hint.
    // Fullscreen, the readout is over the picture's foot if not beside it.
    const box = pictureBox.getBoundingClientRect();
    let reserved = 0;
    if (!full) reserved = (box.top + window.scrollY) + (extent(withPad ? side : hint).bottom - box.bottom);
    else if (withPad) reserved = extent(keypad).bottom - box.bottom;
    const least = full ? 0 : Math.min(kWidth, Math.floor((width - ring) * ratio));
    size = pictureSize({
      roomWidth: (width - ring) * ratio, roomHeight: (height - reserved) * ratio, leastWidth: least,
      wholeMultiples: !full,
    });
  }
  screen.style.width = `${size.width / ratio}px`;
  screen.style.height = `${size.height / ratio}px`;
  if (!beside && withPad) fitKeyRows(height);
  if (beside) {
    arrangePad(kPadColumns, withPad);
    side.style.width = `${Math.min(kSideMost, Math.max(sideLeast, width - ring - size.width / ratio))}px`;
    side.style.height = `${height}px`;
  }
  // The picture's columns on the screen's: its left edge on a whole
  // device pixel.
  pictureBox.style.left = '';
  const left = pictureBox.getBoundingClientRect().left * ratio;
  if (left !== Math.round(left)) pictureBox.style.left = `${(Math.round(left) - left) / ratio}px`;
  const backing = backingSize(size);
  if (screen.width !== backing.width || screen.height !== backing.height) {
    screen.width = backing.width;
    screen.height = backing.height;
    draw();
  }
}
window.addEventListener('resize', fit);
// Leaving fullscreen, the page's own width is there only a frame later.
document.addEventListener('fullscreenchange', () => {
  fit();
  window.requestAnimationFrame(fit);
});
if (document.fonts && document.fonts.ready) document.fonts.ready.then(fit);
