// What every part of the page shares: the state a watching test reads, the
// status lines under the picture, and the picture's focus.
//
// window.zqgraph tells a watching test what the program is doing:
//   waiting  true while the program waits for a key and none is pending
//   frames   how many pictures it has shown at its waits (a key read, a line
//            input, the end of a timed pause, the end), numbered as the
//            headless host numbers its snapshots
//   cursor   { row, column } of the text cursor shown, null in graphics
//   ended    the exit code once the program has ended, else null
//   pending  how many typed keys the program has not taken yet
//   currentFile  the function file the main menu saves to
//   unsaved  true while the set in memory differs from its file (leaving
//            the page then asks first)
//   moved    true once the program has moved to another tab
//   elsewhere  true while the program runs in another tab and this one waits
// and each picture shown at a wait raises a 'zqgraph-frame' event on window,
// its detail { frames, cursor }, while the canvas shows that picture.
export const zqgraph = {
  waiting: false, frames: 0, cursor: null, ended: null, currentFile: '', unsaved: false,
  moved: false, elsewhere: false,
};
window.zqgraph = zqgraph;

export const canvas = document.getElementById('screen');
// The program's picture, one pixel per display pixel; web/layout.js shows it.
export const picture = document.getElementById('picture').getContext('2d', { alpha: false });
const status = document.getElementById('status');
const keeping = document.getElementById('keeping');

export const running = () => zqgraph.ended === null && !zqgraph.moved && !zqgraph.elsewhere;

// The line under the buttons; kind 'error' or 'ended' colours it.
export function say(text, kind) {
  status.textContent = text;
  status.className = kind || '';
}

// How the browser keeps the files, below the buttons.
export function note(text) {
  keeping.textContent = keeping.textContent === '' ? text : `${keeping.textContent} ${text}`;
}

export const sentence = (text) => text.charAt(0).toUpperCase() + text.slice(1);

// The picture takes the keys; the page stays where it is scrolled to.
export function focusPicture() {
  canvas.focus({ preventScroll: true });
}
