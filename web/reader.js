// What a screen reader hears of zqgraph: the program's screens as text, a
// screen said once when it opens and only what changes after, the
// highlight of a menu as it moves, a plot's window, curves and points of
// interest, and trace steps said politely, fast repeats coalesced.
//
// The page hands it what the program hands the page: the text screen's
// characters and attributes, or the lines of text a graphics page holds.
// The words to say are worked out here alone, so a test in node can check
// them without a browser (readerWords below).
// Cells whose background is not the screen's own are its highlight: blue
// on light grey in the menus, black on light grey on the plot parameters.
// An attribute is two hex digits, foreground then background.
export function highlightOf(lines, attributes) {
  if (!attributes) return null;
  const counts = new Map();
  for (let at = 1; at < attributes.length; at += 2) {
    const cell = attributes[at];
    counts.set(cell, (counts.get(cell) || 0) + 1);
  }
  let own = null;
  for (const [cell, count] of counts) if (own === null || count > counts.get(own)) own = cell;
  for (let row = 0; row < lines.length; ++row) {
    let start = -1;
    for (let column = 0; column <= 80; ++column) {
      const cell = column < 80 ? attributes[2 * (row * 80 + column) + 1] : own;
      if (cell !== own && start < 0) start = column;
      if (cell === own && start >= 0) {
        // A blank highlight is the field of the line being entered.
        const text = (lines[row] || '').slice(start, column).trim();
        return { row, column: start, text: text !== '' ? text : (lines[row] || '').trim() };
      }
    }
  }
  return null;
}

// A main-menu item reads "Edit F(x) ............... D".
const kMenuItem = /(\S(?:.*?\S)?) \.{2,} ([A-Z0-9])(?=\s|$)/g;
function itemsOf(lines) {
  const items = [];
  for (const line of lines) for (const match of line.matchAll(kMenuItem)) items.push({ name: match[1], key: match[2] });
  return items;
}

const isMainMenu = (lines) => lines.some((line) => line.trim() === 'MAIN MENU');
const isFileMenu = (lines) => lines.some((line) => /select a file by using the arrow keys/.test(line));

// The file menu's names stand between its two instructions.
function filesOf(lines) {
  const first = lines.findIndex((line) => /select a file by using the arrow keys/.test(line));
  const next = lines.findIndex((line) => /select an option by entering its number/.test(line));
  const names = [];
  for (let row = first + 1; row < (next < 0 ? lines.length : next); ++row) {
    for (const name of lines[row].trim().split(/\s+/)) if (name !== '') names.push(name);
  }
  return names;
}

// The highlight as said: "Edit F(x), D, 4 of 15", "DEFAULT.ZQN, 1 of 7".
function highlightWords(lines, highlight) {
  if (highlight === null) return '';
  if (isMainMenu(lines)) {
    const items = itemsOf(lines).sort((a, b) => (a.key < b.key ? -1 : 1));
    const [match] = itemsOf([highlight.text]);
    const at = match ? items.findIndex((item) => item.key === match.key) : -1;
    if (at >= 0) return `${match.name}, ${match.key}, ${at + 1} of ${items.length}`;
  }
  if (isFileMenu(lines)) {
    const names = filesOf(lines);
    const at = names.indexOf(highlight.text);
    if (at >= 0) return `${highlight.text}.ZQN, ${at + 1} of ${names.length}`;
  }
  const [match] = itemsOf([highlight.text]);
  return match ? match.name : highlight.text;
}

// A graphics page's lines come as "colour,markStart,markEnd,text".
function graphicsLinesOf(shown) {
  return shown.split('\n').filter((line) => line !== '').map((line) => {
    const [colour, markStart, markEnd] = line.split(',', 3).map(Number);
    const text = line.split(',').slice(3).join(',');
    return { text, colour, markStart, markEnd };
  });
}

// The line chosen on a graphics screen is the one of its kind ("F(x) =",
// "H(x) =") in another colour than the others; the field chosen in it is
// in yet another: "-0.5, field 3 of 12 in F(x) = {...}".
function graphicsHighlightOf(lines) {
  const kinds = new Map();
  for (const line of lines) {
    const match = /^([A-Z]\(x\)) = /.exec(line.text);
    if (!match) continue;
    if (!kinds.has(match[1])) kinds.set(match[1], []);
    kinds.get(match[1]).push(line);
  }
  for (const group of kinds.values()) {
    if (group.length < 3) continue;
    const odd = group.filter((line) => group.filter((other) => other.colour === line.colour).length === 1);
    if (odd.length !== 1) continue;
    const line = odd[0];
    if (line.markEnd <= line.markStart) return { text: line.text, words: line.text };
    const field = line.text.slice(line.markStart, line.markEnd);
    const fields = [...line.text.matchAll(/\d+(?:\.\d+)?(?:\/\d+)?|sin|cos|tan|ctn/g)];
    const number = fields.filter((found) => found.index < line.markStart).length + 1;
    return { text: field, words: `${field}, field ${number} of ${fields.length} in ${line.text}` };
  }
  return null;
}

// Leaders of dots read as a pause: "Edit F(x): D".
const spoken = (text) => text.replace(/ \.{2,} /g, ': ');

// A screen is another one when most of its lines are new.
function isNewScreen(before, after) {
  const old = new Set(before.filter((line) => line !== ''));
  const lines = after.filter((line) => line !== '');
  const kept = lines.filter((line) => old.has(line)).length;
  return lines.length === 0 ? before.length > 0 : kept * 2 < lines.length;
}

// The words to say for each screen the program shows, in order.
export class ReaderWords {
  constructor() {
    this.kind = '';          // 'text' or 'graphics'
    this.lines = [];         // the screen's lines, trimmed at the end
    this.mainMenu = false;   // the lines are the main menu's
    this.highlight = '';     // the highlight as last said
    this.heard = new Map();  // a screen's first line: its text when last said whole
    this.plot = false;       // a plot is on the screen: its own words say it
    this.chosen = '';        // the main-menu item last chosen
    this.menuItems = [];
    this.menuHighlight = null;
  }

  // A key typed at the main menu chooses an item: the next screen is named
  // for it, which matters most for a screen without words.
  // The key as the program takes it: a character code, 256 + the scan
  // code of an extended key.
  keyTyped(code) {
    // Known from the screen, not found again at every key.
    if (!this.mainMenu) return;
    const letter = code < 128 ? String.fromCharCode(code).toUpperCase() : '';
    const item = this.menuItems.find((candidate) => candidate.key === letter);
    if (item) this.chosen = item.name;
    else if ((code === 13 || code === 27) && this.menuHighlight) this.chosen = this.menuHighlight;
  }

  // What the screen shows now; returns what to say ('' for nothing).
  screen(kind, shown, attributes) {
    return spoken(this.said(kind, shown, attributes));
  }

  said(kind, shown, attributes) {
    const graphics = kind === 'graphics' ? graphicsLinesOf(shown) : null;
    const lines = graphics ? graphics.map((line) => line.text)
      : shown === '' ? [] : shown.replace(/\n$/, '').split('\n').map((line) => line.trimEnd());
    const opened = kind !== this.kind || isNewScreen(this.lines, lines);
    const before = this.lines;
    this.kind = kind;
    this.lines = lines;
    this.mainMenu = isMainMenu(lines);
    let highlight = null;
    let highlightText = '';
    if (graphics) {
      highlight = graphicsHighlightOf(graphics);
      highlightText = highlight ? highlight.words : '';
    } else {
      highlight = highlightOf(lines, attributes);
      highlightText = highlightWords(lines, highlight);
    }
    const highlightMoved = highlightText !== this.highlight;
    this.highlight = highlightText;
    if (this.mainMenu) {
      this.menuItems = itemsOf(lines);
      this.menuHighlight = highlight ? (itemsOf([highlight.text])[0] || {}).name || null : null;
    }
    if (this.plot) return '';
    const words = lines.map((line) => line.trim()).filter((line) => line !== '');
    if (opened) {
      const name = kind === 'graphics' && this.chosen !== '' ? `${this.chosen}. ` : '';
      this.chosen = '';
      const heading = words[0] || '';
      const whole = words.join('\n');
      const heard = this.heard.get(heading);
      this.heard.set(heading, whole);
      if (kind === 'text' && heard !== undefined) {
        // A screen heard before: its name, what differs, where it stands.
        const old = new Set(heard.split('\n'));
        const differs = words.slice(1).filter((line) => !old.has(line));
        return [heading, ...differs, highlightText].filter((part) => part !== '').join('\n');
      }
      // A page still blank says nothing, unless it is a screen chosen.
      if (words.length === 0) return kind === 'graphics' && name !== '' ? `${name}A picture without words.` : '';
      const said = `${name}${whole}`;
      return highlightText !== '' ? `${said}\nSelected: ${highlightText}` : said;
    }
    const changed = lines.filter((line, row) => line.trim() !== '' && line !== before[row] &&
                                                (kind === 'text' || !before.includes(line)));
    const parts = changed.map((line) => line.trim());
    // A highlight that moved is said after what else changed, unless a
    // changed line of a text screen is the highlighted one.
    const saysIt = kind === 'text' && highlight !== null && parts.some((part) => part.includes(highlight.text));
    if (highlightMoved && highlightText !== '' && !saysIt) {
      parts.push(highlightText);
    }
    if (this.heard.has(words[0] || '')) this.heard.set(words[0] || '', words.join('\n'));
    return parts.join('\n');
  }

  // A plot waits on the screen (offered) or was left.
  plotOffered(offered, curves, window, points) {
    this.plot = offered;
    if (!offered) return '';
    const drawn = curves === '' ? 'No curve was drawn.' : `Drawn: ${curves.split('\n').join('; ')}.`;
    const list = points === '' ? [] : points.split('\n');
    const polar = list.length === 1 && /^A polar plot/.test(list[0]);
    const count = list.length === 1 ? 'One point' : `${list.length} points`;
    const interest = polar ? ` ${list[0]}` : list.length === 0 ? ' No points of interest.'
      : ` ${count} of interest: PageDown and PageUp go to the next and the previous, ` +
        'and they are listed with the screen\'s text (Read the screen).';
    return `A plot is on the screen, ${window}. ${drawn}${interest} Left and Right trace along a curve, ` +
           'Up and Down choose the curve, Home and End go to the ends, Space plays the plot as sound. ' +
           'The point under the pointer or the ' +
           'trace, and the curves\' values there, are shown below the picture. Enter leaves it.';
  }
}

// The page's part: the log the reader announces into, the screen's text
// on request, and a polite status for trace steps.
export function startReader(document) {
  const said = document.getElementById('said');
  const screenText = document.getElementById('screen-text');
  const stepSaid = document.createElement('p');
  stepSaid.id = 'step-said';
  stepSaid.setAttribute('role', 'status');
  stepSaid.setAttribute('aria-live', 'polite');
  said.after(stepSaid);
  const words = new ReaderWords();
  let points = [];

  function announce(text) {
    if (text === '') return;
    const entry = document.createElement('p');
    entry.textContent = text;
    said.appendChild(entry);
    while (said.childElementCount > 4) said.firstElementChild.remove();
  }
  function showText() {
    const extra = words.plot && points.length > 0 ? ['', 'Points of interest:', ...points] : [];
    screenText.textContent = [...words.lines, ...extra].join('\n');
  }

  // Trace steps come fast while a key repeats: only the last one of a
  // burst is said, once the keys have rested a little.
  const kStepRest = 250;
  let stepTimer = null;
  function traceStep(text) {
    if (stepTimer !== null) clearTimeout(stepTimer);
    stepTimer = setTimeout(() => {
      stepTimer = null;
      stepSaid.textContent = text;
    }, kStepRest);
  }

  return {
    announce,
    traceStep,
    keyTyped: (key) => words.keyTyped(key),
    screen(kind, shown, attributes) {
      const text = words.screen(kind, shown, attributes);
      showText();
      announce(text);
    },
    plotOffered(offered, curves, window, pointList) {
      points = offered && pointList !== '' ? pointList.split('\n') : [];
      announce(words.plotOffered(offered, curves, window, pointList));
      if (!offered) stepSaid.textContent = '';
      showText();
    },
  };
}

