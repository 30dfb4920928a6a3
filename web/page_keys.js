// The keyboard on the picture: its keys go to the program (web/keys.js maps
// them), Alt+Enter switches fullscreen, and a key of its own moves the focus
// out; the line under the picture says whether keys reach the program.
import { canvas, focusPicture, say } from './page_state.js';
import { keyOfEvent, leavesPicture, leavingKey, togglesFullscreen } from './keys.js';
import { send } from './typed_keys.js';

const stage = document.getElementById('stage');
const hint = document.getElementById('hint');
const hintText = document.getElementById('hint-text');
const fullscreen = document.getElementById('fullscreen');

const kKeysGo = 'Keys go to zqgraph while the picture has the focus: click the picture, then type. ' +
                `${leavingKey} moves the focus out.`;
const kKeysDoNotGo = 'Keys are not reaching zqgraph now: click the picture, or Tab to it, to type into it.';

function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen().then(() => focusPicture(), () => {});
    return;
  }
  const request = stage.requestFullscreen ? stage.requestFullscreen() : Promise.reject(new Error('no fullscreen'));
  request.then(() => focusPicture(), () => say('This browser does not allow fullscreen here.', 'error'));
}

export function sayWhereKeysGo() {
  const going = document.activeElement === canvas;
  hintText.textContent = going ? kKeysGo : kKeysDoNotGo;
  hint.dataset.other = going ? kKeysDoNotGo : kKeysGo;
}

export function startKeys() {
  canvas.addEventListener('keydown', (event) => {
    if (togglesFullscreen(event)) {
      event.preventDefault();
      toggleFullscreen();
      return;
    }
    if (leavesPicture(event)) {
      event.preventDefault();
      fullscreen.focus();
      return;
    }
    const key = keyOfEvent(event);
    if (key === null) return;
    event.preventDefault();
    send({ ...key, repeat: event.repeat });
  });
  fullscreen.addEventListener('click', toggleFullscreen);
  canvas.addEventListener('focus', sayWhereKeysGo);
  canvas.addEventListener('blur', sayWhereKeysGo);
  // A click beside the picture, on nothing that takes keys, gives it the keys back.
  document.addEventListener('click', (event) => {
    if (event.target.closest('button, input, a, label, select, textarea, #reader')) return;
    focusPicture();
  });
}
