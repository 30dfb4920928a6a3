// What a screen reader hears of the page, read where it reads it: the
// accessibility tree of Chromium (CDP Accessibility.getFullAXTree). Every
// screen is said once when it opens and what changes after; the menus'
// highlight with its place, the editors' chosen field, a plot's window,
// curves and points of interest, and trace steps, politely and coalesced.
'use strict';
const assert = require('node:assert/strict');
const { test } = require('node:test');
const puppeteer = require('puppeteer-core');

const { kClock, parseKeyScript, PageSession, siteAndBrowserForFile } = require('./support.js');

const site = siteAndBrowserForFile(puppeteer);

// A page at the fixed clock whose announcements are all kept in order, as
// a screen reader hears a live log: each entry once, as it is added.
async function readerPage() {
  const context = await site.browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.evaluateOnNewDocument(() => {
    window.zqHeard = [];
    new MutationObserver((records) => {
      for (const record of records) {
        for (const node of record.addedNodes) {
          if (node.parentElement && node.parentElement.id === 'said') window.zqHeard.push(node.textContent);
        }
      }
    }).observe(document, { childList: true, subtree: true });
  });
  const session = new PageSession(page);
  await session.open(`${site.server.url}?clock=${kClock}`);
  const cdp = await page.createCDPSession();
  return { context, page, session, cdp, errors };
}

// The live regions of the accessibility tree, by the id of their element:
// how they are announced, and the text a reader finds in them.
async function liveRegions(cdp) {
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const textOf = (node) => {
    if (!node) return '';
    if (node.role && node.role.value === 'StaticText') return (node.name && node.name.value) || '';
    return (node.childIds || []).map((id) => textOf(byId.get(id))).filter((text) => text !== '').join('\n');
  };
  const regions = {};
  for (const node of nodes) {
    const live = (node.properties || []).find((property) => property.name === 'live');
    const role = node.role && node.role.value;
    if (!live || (role !== 'log' && role !== 'status')) continue;
    const { node: described } = await cdp.send('DOM.describeNode', { backendNodeId: node.backendDOMNodeId });
    const attributes = described.attributes || [];
    const id = attributes[attributes.indexOf('id') + 1];
    regions[id] = { role, live: live.value.value, text: textOf(node) };
  }
  return regions;
}

// Types each key of the script at the program's waits; returns what was
// said meanwhile, each announcement once (with no keys, all said so far).
async function typeAndHear(page, session, script) {
  const from = script === '' ? 0 : await page.evaluate(() => window.zqHeard.length);
  for (const [key] of parseKeyScript(script)) {
    await page.keyboard.press(key);
    await session.settle();
  }
  return page.evaluate((n) => window.zqHeard.slice(n), from);
}

// A trace step is said once the keys rest: wait for the status to change.
async function stepSaid(page, before) {
  await page.waitForFunction((old) => document.getElementById('step-said').textContent !== old,
    { timeout: 5000, polling: 20 }, before);
  return page.$eval('#step-said', (e) => e.textContent);
}

test('every screen reaches the accessibility tree: said when it opens, then what changes and where the highlight is', async () => {
  const { context, page, session, cdp, errors } = await readerPage();
  try {
    // Each step: keys typed from where the last one left off, and what the
    // log then holds, in order (the log keeps the last four announcements).
    const steps = [
      { screen: 'the title, then the main menu', keys: 'x', heard: [/^Orvelline\nTarquet$/, /^MAIN MENU\nSelect an option.*\nEdit F\(x\): D {6}Plot F\(x\): L\n.*\nSelected: Edit F\(x\), D, 4 of 15$/s] },
      { screen: 'the main menu\'s highlight', keys: '<Down><Right>', heard: [/^Edit G\(x\), E, 5 of 15$/, /^Plot G\(x\), M, 12 of 15$/] },
      { screen: 'the file menu', keys: 'I', heard: [/^First, select a file.*\nDEFAULT {5}STANDARD\n.*Load: 4.*\nSelected: DEFAULT\.ZQN, 1 of 2$/s] },
      { screen: 'the file menu\'s highlight', keys: '<Right>', heard: [/^STANDARD\.ZQN, 2 of 2$/] },
      { screen: 'the main menu again', keys: '<Left>5', heard: [/^MAIN MENU\nPlot G\(x\), M, 12 of 15$/] },
      { screen: 'edit F(x)', keys: 'D', heard: [/^Edit F\(x\)\. F\(x\) = -0\.25x\^2 \+ -0\.5x \+ 1\nUse arrow keys.*\nF\(x\) = \{0 \+ 1 sin\^1\/1\(1x\^1\/1 \+ 0\)\}\^1\/1\n.*Enter a number > -10000 and < 10000\.\nSelected: -0\.25, field 1 of 12 in F\(x\) = \{-0\.25x\^2\/1 /s] },
      { screen: 'edit F(x), a field', keys: '<Right>', heard: [/^Enter a two digit fraction > -9 and < 9 such as 3\/2\.\n2\/1, field 2 of 12 in F\(x\)/] },
      { screen: 'edit F(x), a refusal', keys: '12<Enter>', heard: [/^1$/, /^12$/, /^Enter a two digit fraction > -9 and < 9 such as 3\/2\.  Try again\.$/] },
      { screen: 'edit F(x), left', keys: '<Esc>', heard: [/^MAIN MENU\nPlot G\(x\), M, 12 of 15$/] },
      { screen: 'edit G(x)', keys: 'E', heard: [/^Edit G\(x\)\. G\(x\) = \(x \+ 2\) \(3x \+ 4\) \(5x\)\n/] },
      { screen: 'edit H(x)', keys: '<Enter>F', heard: [/^MAIN MENU/, /^Edit H\(x\)\. F\(x\) = .*\nH\(x\) = G\(F\(x\)\)\nSelected: H\(x\) = F\(x\) \+ G\(x\)$/s] },
      { screen: 'edit H(x), a choice', keys: '<Down>', heard: [/^H\(x\) = F\(x\) - G\(x\)$/] },
      { screen: 'the plot parameters', keys: '<Up><Enter>K', heard: [/^First, select a parameter.*\nMinimum X value: -9\.999\n.*\nSelected: Minimum X value: -9\.999$/s] },
      { screen: 'the plot parameters, a line', keys: '<Down>', heard: [/^Maximum X value: 9\.999$/] },
      { screen: 'a plot', keys: '<Esc>L', heard: [/^MAIN MENU/, /^A plot is on the screen, x from -9\.999 to 9\.999, y from -6\.923 to 6\.923\. Drawn: F\(x\) = -0\.25x\^2 \+ -0\.5x \+ 1\. 3 points of interest: PageDown and PageUp .* Enter leaves it\.$/] },
      { screen: 'calibration', keys: '<Enter>C', heard: [/^SCREEN CALIBRATION\n/] },
      { screen: 'calibration\'s ellipse', keys: '<Enter>', heard: [/^Use the arrow keys to make the ellipse circular\.\nNext, press the enter key to return to the menu\.$/] },
      { screen: 'the math patterns', keys: '<Enter>P', heard: [/^MAIN MENU/, /^Math patterns\. A picture without words\.$/] },
      { screen: 'a document', keys: '<Enter><Enter>A', heard: [/^MAIN MENU/, /To continue, press the enter key\.$/] },
    ];
    for (const step of steps) {
      const heard = await typeAndHear(page, session, step.keys);
      const regions = await liveRegions(cdp);
      assert.deepEqual([regions.said.role, regions.said.live], ['log', 'polite']);
      const tail = heard.slice(-step.heard.length);
      assert.equal(tail.length, step.heard.length, `${step.screen}: said ${JSON.stringify(heard)}`);
      step.heard.forEach((expected, i) => assert.match(tail[i], expected, `${step.screen}: said ${JSON.stringify(heard)}`));
      // The tree holds what was said last, as the log shows it (its blanks
      // run together).
      const blanks = (text) => text.replace(/\s+/g, ' ');
      assert.ok(blanks(regions.said.text).endsWith(blanks(tail[tail.length - 1].split('\n').pop())),
        `${step.screen}: the tree's log reads ${JSON.stringify(regions.said.text.slice(-200))}`);
    }
    // A document's every page is said, and the menu comes back after the last.
    let heard = [];
    for (let n = 0; n < 20 && !heard.some((said) => /^MAIN MENU/.test(said)); ++n) {
      heard = await typeAndHear(page, session, '<Enter>');
    }
    assert.ok(heard.some((said) => /^MAIN MENU/.test(said)), 'the document ends in the main menu');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a plot\'s trace steps are said politely, a burst of them once, and its points of interest are on the screen\'s text', async () => {
  const { context, page, session, cdp, errors } = await readerPage();
  try {
    await typeAndHear(page, session, 'xL');
    const regions = await liveRegions(cdp);
    assert.deepEqual([regions['step-said'].role, regions['step-said'].live], ['status', 'polite']);
    // The screen's text on request lists the points, as the plot finds them.
    await page.click('#read-screen');
    const screenText = await page.$eval('#screen-text', (e) => e.textContent);
    assert.match(screenText, /Points of interest:\nroot of F\(x\) at x = -3\.23607\nmaximum of F\(x\) at x = -1, y = 1\.25\nroot of F\(x\) at x = 1\.23607$/);
    await page.focus('#screen');
    // PageDown reaches the first point: its readout is said.
    await page.keyboard.press('PageDown');
    const first = await stepSaid(page, '');
    assert.match(first, /-3\.236/);
    // Ten steps typed fast are said once, as the last of them.
    const changes = await page.evaluate(() => {
      window.zqStepChanges = 0;
      new MutationObserver(() => { window.zqStepChanges += 1; })
        .observe(document.getElementById('step-said'), { childList: true, characterData: true, subtree: true });
      return window.zqStepChanges;
    });
    assert.equal(changes, 0);
    for (let i = 0; i < 10; ++i) await page.keyboard.press('ArrowRight');
    const last = await stepSaid(page, first);
    assert.equal(last, await page.evaluate(() => window.zqgraph.trace.lines.join('\n')));
    assert.equal(await page.evaluate(() => window.zqStepChanges), 1, 'a burst of steps is said once');
    // Leaving the plot leaves nothing to say of it.
    await typeAndHear(page, session, '<Enter>');
    assert.equal(await page.$eval('#step-said', (e) => e.textContent), '');
    assert.doesNotMatch(await page.$eval('#screen-text', (e) => e.textContent), /Points of interest/);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('the lesson of docs/teaching.md heard through the log: each screen once, then only what changes', async () => {
  const { context, page, session, errors } = await readerPage();
  try {
    const lesson = 'xI1LESSON1<Enter>5D1<Right><Right>0<Right><Right>0<Right>1<Right><Right><Right><Right><Right>-2' +
      '<Enter>E<Down><Enter>F<Down><Enter>K-6<Down>6<Down>-4<Down>4<Down>200<Enter><Enter>O<Enter>N<Enter>J';
    const heard = await typeAndHear(page, session, lesson);
    const text = heard.join('\n');
    // The whole main menu once; each return to it its name and the highlight.
    assert.equal(heard.filter((said) => /Edit G\(x\): E/.test(said)).length, 1);
    const returns = heard.filter((said) => /^MAIN MENU\n/.test(said)).slice(1);
    assert.ok(returns.length >= 7, `${returns.length} returns to the menu`);
    // The first after LESSON1 was made says the new current file.
    assert.equal(returns[0], 'MAIN MENU\nOperating instructions: B      Save (File: LESSON1.ZQN): J\nEdit F(x), D, 4 of 15');
    for (const said of returns.slice(1)) assert.equal(said, 'MAIN MENU\nEdit F(x), D, 4 of 15');
    // The file made, the editing, the window and the plots, as a student needs them.
    for (const expected of [
      /^Enter new file name:$/m, /^LESSON1$/m, /^LESSON1\.ZQN, 2 of 3$/m,
      /^F\(x\) = x\^2 \+ -0\.5x \+ 1$/m, /^F\(x\) = x\^2$/m, /^-2$/m,
      /^G\(x\) = sin x$/m, /^H\(x\) = F\(x\) - G\(x\)$/m,
      /^Minimum X value: -6$/m, /^Maximum function value: 4$/m, /^Number of points to plot: 200$/m,
      /^A plot is on the screen, x from -6 to 6, y from -4 to 4\. Drawn: F\(x\) = x\^2 \+ -2; G\(x\) = sin x\. [0-9]+ points of interest/m,
      /^A plot is on the screen, x from -6 to 6, y from -4 to 4\. Drawn: F\(x\) = x\^2 \+ -2; G\(x\) = sin x; H\(x\) = F\(x\) - G\(x\)\./m,
    ]) assert.match(text, expected);
    // Nothing said twice in a row, and no announcement empty.
    heard.forEach((said, i) => {
      assert.notEqual(said.trim(), '', `announcement ${i} is empty`);
      if (i > 0) assert.notEqual(said, heard[i - 1], `announcement ${i} repeats the one before: ${said}`);
    });
    const state = await session.settle();
    assert.equal(state.ended, null);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
