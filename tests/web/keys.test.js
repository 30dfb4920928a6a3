// The page's keydown events become the codes the window gives for the same
// keys; the browser keeps the keys the program has no code for.
'use strict';
const assert = require('node:assert/strict');
const path = require('node:path');
const { test } = require('node:test');

const { keyOfEvent } = require(path.join(__dirname, '..', '..', 'web', 'keys.js'));

function event(key, modifiers = {}) {
  return {
    key,
    ctrlKey: false, metaKey: false, altKey: false, shiftKey: false, isComposing: false,
    getModifierState: (name) => name === 'AltGraph' && Boolean(modifiers.altGraph),
    ...modifiers,
  };
}

test('keys map to the window\'s codes', () => {
  const plain = (code) => ({ code, extended: false });
  const extended = (code) => ({ code, extended: true });
  const cases = [
    [event('a'), plain(97)], [event('A', { shiftKey: true }), plain(65)], [event('7'), plain(55)],
    [event(' '), plain(32)], [event('/'), plain(47)], [event('~'), plain(126)], [event('<'), plain(60)],
    [event('Enter'), plain(13)], [event('Escape'), plain(27)], [event('Backspace'), plain(8)],
    [event('Tab'), plain(9)], [event('Tab', { shiftKey: true }), plain(9)],
    [event('ArrowUp'), extended(72)], [event('ArrowDown'), extended(80)],
    [event('ArrowLeft'), extended(75)], [event('ArrowRight'), extended(77)],
    [event('Home'), extended(71)], [event('End'), extended(79)],
    [event('PageUp'), extended(73)], [event('PageDown'), extended(81)],
    [event('Insert'), extended(82)], [event('Delete'), extended(83)],
    [event('F1'), extended(59)], [event('F5'), extended(63)], [event('F10'), extended(68)],
    [event('@', { ctrlKey: true, altKey: true, altGraph: true }), plain(64)],
    // The browser's own keys, and keys without a code.
    [event('r', { ctrlKey: true }), null], [event('c', { metaKey: true }), null],
    [event('F11'), null], [event('F12'), null], [event('Shift'), null], [event('Control'), null],
    [event('Dead'), null], [event('é'), null], [event('€'), null], [event('Unidentified'), null],
    [event('a', { isComposing: true }), null],
  ];
  for (const [given, expected] of cases) {
    assert.deepEqual(keyOfEvent(given), expected, `${given.key} ${JSON.stringify(given)}`);
  }
});
