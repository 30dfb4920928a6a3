// Keys of the page as the program's keyboard delivers them, exactly as the
// window maps its keys: printable characters as themselves; Enter, Esc,
// Backspace and Tab as 13, 27, 8 and 9; the other keys the program knows as
// extended keys (a 0, then the scan code). Keys held with Alt, Ctrl or Meta
// stay the browser's and the page's (AltGr's characters are typed text), as
// do keys the program has no code for.
const plainKeys = { Enter: 13, Escape: 27, Backspace: 8, Tab: 9 };
const extendedKeys = {
  Home: 71, ArrowUp: 72, PageUp: 73, ArrowLeft: 75, ArrowRight: 77,
  End: 79, ArrowDown: 80, PageDown: 81, Insert: 82, Delete: 83,
  F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68,
};

// The key of a keydown event, { code, extended }, or null when the program
// has no code for it.
export function keyOfEvent(event) {
  if (event.isComposing) return null;
  const altGraph = typeof event.getModifierState === 'function' && event.getModifierState('AltGraph');
  if ((event.altKey || event.ctrlKey || event.metaKey) && !altGraph) return null;
  const key = event.key;
  if (Object.prototype.hasOwnProperty.call(plainKeys, key)) {
    return { code: plainKeys[key], extended: false };
  }
  if (Object.prototype.hasOwnProperty.call(extendedKeys, key)) {
    return { code: extendedKeys[key], extended: true };
  }
  if (typeof key !== 'string' || key.length !== 1) return null;
  const code = key.charCodeAt(0);
  // The window takes only ASCII from typed text.
  if (code < 32 || code > 126) return null;
  return { code, extended: false };
}

// The key that takes the focus out of the picture, which the program never
// receives: Ctrl+M ("move on"), as no browser keeps it for itself.
export const leavingKey = 'Ctrl+M';
export function leavesPicture(event) {
  return event.ctrlKey && !event.altKey && !event.metaKey && (event.key === 'm' || event.key === 'M');
}

// Alt+Enter switches the page's fullscreen on and off, as in the window.
export function togglesFullscreen(event) {
  return event.altKey && !event.ctrlKey && !event.metaKey && event.key === 'Enter';
}

// The key pad's keys: the same events a keyboard gives, so the same codes.
export function keyOfName(name) {
  return keyOfEvent({ key: name, altKey: false, ctrlKey: false, metaKey: false, isComposing: false });
}

