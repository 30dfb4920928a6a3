// The page's keydown events become the codes the window gives for the same
// keys; the browser keeps the keys the program has no code for.
'use strict';
const assert = require('node:assert/strict');
const path = require('node:path');
const { before, test } = require('node:test');
const { pathToFileURL } = require('node:url');

// The page's scripts are ES modules (web/package.json tells node so).
const pageModule = (name) => import(pathToFileURL(path.join(__dirname, '..', '..', 'web', name)).href);
let keyOfEvent;
let keyOfName;
let leavesPicture;
let togglesFullscreen;
let kMainKeys;
let kPlotKeys;
before(async () => {
  ({ keyOfEvent, keyOfName, leavesPicture, togglesFullscreen } = await pageModule('keys.js'));
  ({ kMainKeys, kPlotKeys } = await pageModule('keypad.js'));
});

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
    // Held with Alt, Ctrl or Meta a key never reaches the program.
    [event('g', { altKey: true }), null], [event('Enter', { altKey: true }), null],
    [event('ArrowUp', { ctrlKey: true }), null], [event('F1', { altKey: true }), null],
    [event('Tab', { metaKey: true }), null], [event('m', { ctrlKey: true }), null],
    [event('F11'), null], [event('F12'), null], [event('Shift'), null], [event('Control'), null],
    [event('Dead'), null], [event('é'), null], [event('€'), null], [event('Unidentified'), null],
    [event('a', { isComposing: true }), null],
  ];
  for (const [given, expected] of cases) {
    assert.deepEqual(keyOfEvent(given), expected, `${given.key} ${JSON.stringify(given)}`);
  }
});

test('the key pad sends what the keys send', () => {
  // Every key of the pad's two layers.
  const names = [...new Set([...kMainKeys, ...kPlotKeys])];
  for (const name of names) {
    assert.ok(keyOfName(name) !== null, name);
    assert.deepEqual(keyOfName(name), keyOfEvent(event(name)), name);
  }
});

test('Ctrl+M leaves the picture and Alt+Enter is fullscreen, nothing else', () => {
  const cases = [
    [event('m', { ctrlKey: true }), true, false], [event('M', { ctrlKey: true, shiftKey: true }), true, false],
    [event('m'), false, false], [event('m', { altKey: true }), false, false],
    [event('m', { ctrlKey: true, altKey: true }), false, false],
    [event('Enter', { altKey: true }), false, true], [event('Enter'), false, false],
    [event('Enter', { ctrlKey: true }), false, false], [event('Tab'), false, false],
  ];
  for (const [given, leaves, fullscreen] of cases) {
    assert.equal(leavesPicture(given), leaves, JSON.stringify(given));
    assert.equal(togglesFullscreen(given), fullscreen, JSON.stringify(given));
  }
});
