// The key pad for touch screens: the keys the program reads, each sending
// what the typed key sends, in rows of 7 (or 14 where the page is wide):
// Esc, Backspace, Enter and the arrows first, then the digits and signs,
// then the letters. While a plot waits its own keys take their place, with
// the plot's readout under them. Both layers take the same room, so the page
// does not move when one replaces the other.
import { keyOfName } from './keys.js';

const kControlKeys = ['Escape', 'Backspace', 'Enter', 'ArrowLeft', 'ArrowUp', 'ArrowDown', 'ArrowRight'];
export const kMainKeys = [
  ...kControlKeys,
  '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '+', '-', '.', '/',
  ...'ABCDEFGHIJKLMNOPQRSTUVWXYZ', '_',
];
export const kPlotKeys = [...kControlKeys, 'Home', 'End', 'PageUp', 'PageDown', ' '];
const kLabels = {
  Escape: 'Esc', Backspace: '\u232B', ' ': 'Space', PageUp: 'PgUp', PageDown: 'PgDn',
  ArrowLeft: '\u2190', ArrowUp: '\u2191', ArrowDown: '\u2193', ArrowRight: '\u2192',
};
const kNames = {
  Backspace: 'Backspace', ArrowLeft: 'Left', ArrowUp: 'Up', ArrowDown: 'Down', ArrowRight: 'Right', ' ': 'Space',
};
// Rows of the widest layout (7 columns) for each layer.
const rowsOf = (keys, columns) => Math.ceil(keys.length / columns);

function layer(keys, name) {
  const grid = document.createElement('div');
  grid.className = 'pad-layer';
  grid.dataset.layer = name;
  for (const key of keys) {
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.key = key;
    button.textContent = kLabels[key] || key;
    if (kNames[key]) button.setAttribute('aria-label', kNames[key]);
    grid.appendChild(button);
  }
  return grid;
}

// Builds the pad in element; send(key) gets the key of a tapped button.
export function build(element, send) {
  const main = layer(kMainKeys, 'main');
  const plot = layer(kPlotKeys, 'plot');
  element.append(main, plot);
  // A tap leaves the focus where it is, on the picture, and brings up no
  // keyboard of the device's own.
  element.addEventListener('pointerdown', (event) => event.preventDefault());
  element.addEventListener('mousedown', (event) => event.preventDefault());
  element.addEventListener('click', (event) => {
    const button = event.target.closest('button');
    if (!button || button.closest('.pad-layer').hidden) return;
    const key = keyOfName(button.dataset.key);
    if (key !== null) send(key);
  });
  const readout = document.getElementById('readout');
  plot.hidden = true;
  return {
    // The plot's keys while a plot waits, else the program's.
    showPlotKeys(shown) {
      main.hidden = shown;
      plot.hidden = !shown;
    },
    // The pad in rows of this many columns. The readout goes under the
    // plot's keys while the pad is shown, so that it is in view while a
    // finger rests on the plot; else in its own line.
    arrange(columns, withPad) {
      element.style.setProperty('--pad-columns', String(columns));
      element.style.setProperty('--pad-rows', String(rowsOf(kMainKeys, columns)));
      if (withPad) {
        readout.style.gridRow = `${rowsOf(kPlotKeys, columns) + 1} / span ${rowsOf(kMainKeys, columns) - rowsOf(kPlotKeys, columns)}`;
        plot.appendChild(readout);
      } else {
        readout.style.gridRow = '';
        element.before(readout);
      }
    },
  };
}
