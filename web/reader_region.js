// The screen for a screen reader (web/reader.js): said as it changes, and
// whole on request, under the Read the screen button.
import { startReader } from './reader.js';

export const reader = startReader(document);

export function startReadButton() {
  const readButton = document.getElementById('read-screen');
  const screenText = document.getElementById('screen-text');
  readButton.addEventListener('click', () => {
    screenText.hidden = !screenText.hidden;
    readButton.textContent = screenText.hidden ? 'Read the screen' : 'Hide the screen text';
    if (!screenText.hidden) screenText.focus();
  });
}
