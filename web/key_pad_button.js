// The key pad (web/keypad.js) under or beside the picture, and its button:
// shown at the start on a touch screen, its keys sent as typed keys are,
// the focus staying on the picture.
import { build } from './keypad.js';
import { fit, setPadArranger } from './layout.js';
import { focusPicture } from './page_state.js';
import { send } from './typed_keys.js';

const keypad = document.getElementById('keypad');
const showKeypad = document.getElementById('show-keypad');

export const pad = build(keypad, send);

function setKeypad(shown) {
  keypad.hidden = !shown;
  document.body.classList.toggle('with-keypad', shown);
  showKeypad.setAttribute('aria-expanded', String(shown));
  showKeypad.textContent = shown ? 'Hide key pad' : 'Key pad';
  fit();
}

export function startKeyPad() {
  setPadArranger((columns, withPad) => pad.arrange(columns, withPad));
  showKeypad.addEventListener('click', () => {
    setKeypad(keypad.hidden);
    focusPicture();
  });
  const touchScreen = (navigator.maxTouchPoints || 0) > 0 ||
                      (typeof window.matchMedia === 'function' && window.matchMedia('(pointer: coarse)').matches);
  setKeypad(touchScreen);
}
