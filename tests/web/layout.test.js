// The page on the screens students use: a picture that keeps every pixel
// column and row at any size and fullscreen, buttons that answer the first
// real click, and a key pad that fits every phone, upright and sideways.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { describe, test } = require('node:test');
const puppeteer = require('puppeteer-core');

const {
  kClock, programFolder, runNative, parseKeyScript, PageSession, siteAndBrowserForFile,
  downloadsOf, downloaded,
} = require('./support.js');

const site = siteAndBrowserForFile(puppeteer);
const { freshPage, clocked } = site;

const sizeName = (v) => `${v.width} x ${v.height}${v.deviceScaleFactor ? ` at ${v.deviceScaleFactor}x` : ''}`;

// Fullscreen on or off, and the page laid out for it (the change is told
// at the next frame).
async function fullscreen(page, on) {
  await page.waitForFunction((wanted) => (document.fullscreenElement !== null) === wanted, { timeout: 5000 }, on);
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// Past the title to plot N, which waits for Enter.
async function openPlot(page, session) {
  await session.open(clocked());
  for (const key of ['x', 'n']) {
    await page.keyboard.press(key);
    await session.settle();
  }
  assert.equal(await page.evaluate(() => window.zqgraph.readout), true, 'a plot waits');
}

// The canvas shown, in device pixels.
function shownCanvas(page) {
  return page.$eval('#screen', (canvas) => {
    const box = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio;
    return {
      backing: [canvas.width, canvas.height], shown: [box.width * ratio, box.height * ratio],
      left: box.left * ratio, rendering: getComputedStyle(canvas).imageRendering,
      room: document.documentElement.clientWidth * ratio, ratio,
      beside: document.getElementById('side').getBoundingClientRect().left >= box.right,
    };
  });
}

// The program's picture replaced by 1-pixel stripes: upright ones (white
// at odd columns) in the top half, level ones (white at odd rows) in the
// bottom half; then the screen's pixels across the stripes, one white run
// per stripe where none is lost. Columns 320 and up are black in the top
// half, so the column profile crosses the level stripes only.
async function stripeProfiles(page) {
  await page.evaluate(() => new Promise((resolve) => {
    const picture = document.getElementById('picture');
    const drawing = picture.getContext('2d');
    const image = drawing.createImageData(640, 350);
    for (let y = 0; y < 350; ++y) {
      for (let x = 0; x < 640; ++x) {
        const white = y < 175 ? x % 2 === 1 : y % 2 === 1;
        image.data.fill(white ? 255 : 0, 4 * (y * 640 + x), 4 * (y * 640 + x) + 3);
        image.data[4 * (y * 640 + x) + 3] = 255;
      }
    }
    drawing.putImageData(image, 0, 0);
    window.zqLayout.pictureChanged();
    requestAnimationFrame(() => requestAnimationFrame(resolve));
  }));
  const box = await page.$eval('#screen', (e) => {
    const b = e.getBoundingClientRect();
    return { x: b.left, y: b.top, width: b.width, height: b.height };
  });
  const shot = await page.screenshot({ encoding: 'base64', clip: box });
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const sheet = new OffscreenCanvas(image.width, image.height);
    const drawing = sheet.getContext('2d');
    drawing.drawImage(image, 0, 0);
    const pixels = drawing.getImageData(0, 0, image.width, image.height).data;
    const green = (x, y) => pixels[4 * (y * image.width + x) + 1];
    const row = Math.floor(image.height / 4);
    const column = Math.floor((image.width * 400.5) / 640);
    return {
      across: Array.from({ length: image.width }, (_, x) => green(x, row)),
      down: Array.from({ length: image.height }, (_, y) => green(column, y)),
    };
  }, shot);
}
const whiteRuns = (profile) => profile.filter((v, i) => v >= 128 && (i === 0 || profile[i - 1] < 128)).length;

// What the shown canvas must be for no column or row to be lost: the
// picture enlarged by whole numbers to at least the shown size and reduced
// smoothly from there; 4:3; 640 columns at least where the page has them.
function checkScaling(canvas, label) {
  const [backingWidth, backingHeight] = canvas.backing;
  const [width, height] = canvas.shown;
  assert.equal(backingWidth % 640, 0, `${label}: ${canvas.backing} holds whole columns`);
  assert.equal(backingHeight % 350, 0, `${label}: ${canvas.backing} holds whole rows`);
  assert.ok(backingWidth >= width && backingHeight >= height, `${label}: ${canvas.backing} is only reduced to ${canvas.shown}`);
  assert.ok(backingWidth - 640 < width && backingHeight - 350 < height,
    `${label}: ${canvas.backing} is the least enlargement that reaches ${canvas.shown}`);
  assert.ok(!['pixelated', 'crisp-edges'].includes(canvas.rendering), `${label}: reduced smoothly, not ${canvas.rendering}`);
  assert.ok(Math.abs(width * 3 - height * 4) <= 4, `${label}: ${canvas.shown} is 4:3`);
  assert.ok(width <= canvas.room, `${label}: ${width} fits the page's ${canvas.room}`);
  // All the page's width but the focus ring's, 2 pixels each side.
  if (!canvas.beside) assert.ok(width >= Math.min(640, canvas.room - 4 * canvas.ratio), `${label}: ${width} columns are shown`);
  assert.equal(canvas.left, Math.round(canvas.left), `${label}: the picture starts on a whole device pixel`);
}

describe('a picture that keeps every pixel', () => {
  // Where 640 columns fit, whole (a Chromebook's 1366 x 657 page among
  // them); a large screen fills its room.
  const sizes = [
    { width: 1366, height: 657, columns: 640 }, { width: 1280, height: 600, columns: 640 },
    { width: 800, height: 600, columns: 640 }, { width: 1920, height: 1080, least: 1000 },
    { width: 390, height: 844, hasTouch: true, isMobile: true },
    { width: 844, height: 390, hasTouch: true, isMobile: true },
    { width: 390, height: 844, hasTouch: true, isMobile: true, deviceScaleFactor: 3 },
  ];
  for (const viewport of sizes) {
    test(`the picture keeps every pixel column at ${sizeName(viewport)}`, async () => {
      const { context, page, errors } = await freshPage(viewport);
      try {
        await openPlot(page, new PageSession(page));
        const canvas = await shownCanvas(page);
        checkScaling(canvas, sizeName(viewport));
        if (viewport.columns) assert.equal(canvas.shown[0], viewport.columns, `${sizeName(viewport)}: whole columns`);
        if (viewport.least) assert.ok(canvas.shown[0] >= viewport.least, `${sizeName(viewport)}: ${canvas.shown} fills the room`);
        const { across, down } = await stripeProfiles(page);
        // Where the screen has a pixel for each, every stripe shows.
        if (canvas.shown[0] >= 640) assert.equal(whiteRuns(across), 320, `${sizeName(viewport)}: the upright stripes`);
        if (canvas.shown[1] >= 350) assert.equal(whiteRuns(down), 88, `${sizeName(viewport)}: the level stripes`);
        // At a whole multiple of 640 columns, each is whole: no pixel blends two.
        if (canvas.shown[0] % 640 === 0) {
          assert.deepEqual(across.filter((v) => v !== 0 && v !== 255), [], `${sizeName(viewport)}: crisp columns`);
        }
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }

  test('fullscreen fills the screen\'s height with the 4:3 picture, from Alt+Enter and the button', async () => {
    const cases = [
      { viewport: { width: 1366, height: 768 }, shown: [1024, 768] },
      { viewport: { width: 1280, height: 960 }, shown: [1280, 960] },
      { viewport: { width: 1920, height: 1080 }, shown: [1440, 1080] },
    ];
    for (const given of cases) {
      const label = sizeName(given.viewport);
      const { context, page } = await freshPage(given.viewport);
      try {
        await openPlot(page, new PageSession(page));
        await page.keyboard.down('Alt');
        await page.keyboard.press('Enter');
        await page.keyboard.up('Alt');
        await fullscreen(page, true);
        const full = await shownCanvas(page);
        assert.deepEqual(full.shown, given.shown, label);
        checkScaling(full, `${label} fullscreen`);
        const { across } = await stripeProfiles(page);
        assert.equal(whiteRuns(across), 320, `${label}: the upright stripes fullscreen`);
        // A plot's readout stays in view and off the picture where there is room.
        await page.mouse.move(given.viewport.width / 2, given.viewport.height / 2);
        const readout = await page.$eval('#readout', (e) => ({ text: e.textContent, box: e.getBoundingClientRect().toJSON() }));
        assert.notEqual(readout.text, '', `${label}: the readout reads the plot fullscreen`);
        assert.ok(readout.box.bottom <= given.viewport.height && readout.box.right <= given.viewport.width, label);
        await page.keyboard.down('Alt');
        await page.keyboard.press('Enter');
        await page.keyboard.up('Alt');
        await fullscreen(page, false);
        assert.ok((await shownCanvas(page)).shown[1] < given.viewport.height, `${label}: the page's picture again`);
        // The button, clicked as a user does.
        const button = await page.$eval('#fullscreen', (e) => {
          e.scrollIntoView({ block: 'center' });
          const b = e.getBoundingClientRect();
          return [b.left + b.width / 2, b.top + b.height / 2];
        });
        await page.mouse.click(...button);
        await fullscreen(page, true);
        assert.deepEqual((await shownCanvas(page)).shown, given.shown, `${label}: the button`);
        await page.evaluate(() => document.exitFullscreen());
      } finally {
        await context.close();
      }
    }
  });
});

describe('buttons that answer the first click', () => {
  // Where each button is, in the window.
  const places = (page) => page.$$eval('#tools button', (buttons) => Object.fromEntries(buttons.map((b) => {
    const box = b.getBoundingClientRect();
    return [b.id, { x: box.left + box.width / 2, y: box.top + box.height / 2 }];
  })));
  for (const viewport of [{ width: 800, height: 600 }, { width: 1366, height: 657 }, { width: 1920, height: 1080 }]) {
    test(`every button answers its first real click at ${sizeName(viewport)}, after the picture had the keys and a plot was read`, async () => {
      const { context, page, errors } = await freshPage(viewport);
      try {
        const session = new PageSession(page);
        await openPlot(page, session);
        const folder = await downloadsOf(page, context);
        // Each time: the buttons in view (or the page scrolled to its end,
        // the picture's top out of view); a click on the plot gives the
        // picture the keys and reads the plot, which moves no button; then
        // the button is clicked where it is.
        const scrolled = () => page.evaluate(() => window.scrollY);
        const readThenClick = async (id, toEnd = false) => {
          if (toEnd) await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
          else await page.$eval('#hint', (hint) => hint.scrollIntoView({ block: 'end' }));
          const before = await places(page);
          const onPlot = await page.$eval('#screen', (canvas) => {
            const box = canvas.getBoundingClientRect();
            return { x: box.left + box.width * 0.55, y: box.top + box.height * 0.75 };
          });
          await page.mouse.click(onPlot.x, onPlot.y);
          assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', `${id}: the picture has the keys`);
          assert.notEqual(await page.$eval('#readout', (e) => e.textContent), '',
            `${id}: the plot is read`);
          const at = await places(page);
          assert.deepEqual(at, before, `${id}: no button moved`);
          await page.mouse.click(at[id].x, at[id].y);
        };
        const status = () => page.$eval('#status', (e) => e.textContent);

        await readThenClick('save-picture', true);
        const end = await scrolled();
        const [picture] = await downloaded(folder);
        assert.equal(await scrolled(), end, 'the page stays where it was scrolled to as the picture takes the keys');
        assert.match(picture, /^zqgraph-\d{8}-\d{6}\.png$/);
        fs.rmSync(path.join(folder, picture));
        await readThenClick('download');
        assert.deepEqual(await downloaded(folder), ['DEFAULT.ZQN']);
        await readThenClick('share');
        await page.waitForFunction(() => !document.getElementById('share-box').hidden, { timeout: 5000 });
        assert.match(await status(), /shares DEFAULT\.ZQN/);
        const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 5000 }), readThenClick('open-file')]);
        await chooser.cancel();
        await readThenClick('fullscreen');
        await fullscreen(page, true);
        await page.evaluate(() => document.exitFullscreen());
        await fullscreen(page, false);
        await readThenClick('show-keypad');
        assert.equal(await page.$eval('#keypad', (e) => e.hidden), false, 'the key pad is shown');
        await readThenClick('show-keypad');
        assert.equal(await page.$eval('#keypad', (e) => e.hidden), true, 'the key pad is hidden again');
        await readThenClick('read-screen');
        assert.equal(await page.$eval('#screen-text', (e) => e.hidden), false, 'the screen is there to read');
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }
});

describe('a key pad that fits every phone', () => {
  const kMust = [...'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-./_', 'Enter', 'Escape', 'Backspace',
    'ArrowLeft', 'ArrowUp', 'ArrowDown', 'ArrowRight'];
  const kPlot = ['Home', 'End', 'PageUp', 'PageDown', ' '];
  const kNever = ['F1', 'F5', 'F10', 'Tab', 'Caps', 'Insert', 'Delete'];
  // The keys shown, each with its box.
  const shownKeys = (page) => page.$$eval('#keypad button', (buttons) => buttons
    .filter((b) => b.offsetParent !== null)
    .map((b) => ({ key: b.dataset.key, ...b.getBoundingClientRect().toJSON() })));
  function checkInView(keys, viewport, label, least = 44) {
    for (const k of keys) {
      assert.ok(k.left >= 0 && k.top >= 0 && k.right <= viewport.width && k.bottom <= viewport.height,
        `${label}: ${JSON.stringify(k.key)} at ${Math.round(k.left)},${Math.round(k.top)} is in view`);
      assert.ok(k.width >= least && k.height >= least, `${label}: ${JSON.stringify(k.key)} is ${k.width} x ${k.height}`);
    }
  }
  // Keys of 44 pixels each way from 360 across or high; an older, smaller
  // phone gets keys a little smaller, all still in view.
  const phones = [[360, 740], [390, 844], [412, 915], [844, 390], [740, 360], [320, 568, 40], [568, 320, 40]];
  for (const [width, height, least] of phones) {
    const viewport = { width, height, hasTouch: true, isMobile: true };
    test(`the key pad at ${sizeName(viewport)}: the program's keys all in view, a plot's keys and readout while it waits`, async () => {
      const { context, page, errors } = await freshPage(viewport);
      try {
        const session = new PageSession(page);
        await session.open(clocked());
        const keys = await shownKeys(page);
        const names = keys.map((k) => k.key);
        for (const name of kMust) assert.ok(names.includes(name), `the key pad has ${JSON.stringify(name)}`);
        for (const name of [...kNever, ...kPlot]) assert.ok(!names.includes(name), `the key pad has no ${name}`);
        checkInView(keys, viewport, 'the program\'s keys', least);
        // Nothing widens the page beyond the phone's screen, the screen's
        // text for reading included.
        const pageWidth = () => page.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
        assert.deepEqual(await pageWidth(), [width, width]);
        await page.$eval('#read-screen', (button) => button.click());
        assert.deepEqual(await pageWidth(), [width, width], 'with the screen\'s text shown');
        await page.$eval('#read-screen', (button) => button.click());
        await page.evaluate(() => window.scrollTo(0, 0));
        const tap = async (name) => {
          const key = (await shownKeys(page)).find((k) => k.key === name);
          await page.touchscreen.tap(key.left + key.width / 2, key.top + key.height / 2);
          return session.settle();
        };
        await tap('X');
        await tap('N');
        const plotKeys = await shownKeys(page);
        for (const name of [...kPlot, 'Enter', 'Escape', 'ArrowLeft', 'ArrowUp', 'ArrowDown', 'ArrowRight']) {
          assert.ok(plotKeys.some((k) => k.key === name), `a waiting plot has ${JSON.stringify(name)}`);
        }
        checkInView(plotKeys, viewport, 'the plot\'s keys', least);
        // A finger resting on the plot reads it, and the readout is in view.
        const box = await page.$eval('#screen', (e) => e.getBoundingClientRect().toJSON());
        await page.touchscreen.touchStart(box.left + box.width * 0.55, box.top + box.height * 0.6);
        const readout = await page.$eval('#readout', (e) => ({ text: e.textContent, ...e.getBoundingClientRect().toJSON() }));
        await page.touchscreen.touchEnd();
        assert.match(readout.text, /^x = .*\nF\(x\) = /);
        assert.ok(readout.top >= 0 && readout.bottom <= height && readout.left >= 0 && readout.right <= width,
          `the readout is in view: ${JSON.stringify(readout)}`);
        assert.equal(await page.evaluate(() => document.documentElement.scrollTop), 0, 'the page has not moved');
        await tap('Enter');
        assert.equal(await page.evaluate(() => window.zqgraph.readout), false, 'Enter on the pad left the plot');
        assert.ok((await shownKeys(page)).some((k) => k.key === 'Q'), 'the program\'s keys are back');
        const hide = await page.$eval('#show-keypad', (button) => {
          button.scrollIntoView({ block: 'center' });
          const b = button.getBoundingClientRect();
          return [b.left + b.width / 2, b.top + b.height / 2];
        });
        await page.touchscreen.tap(...hide);
        await page.waitForFunction(() => document.getElementById('keypad').hidden, { timeout: 5000 });
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }

  // docs/teaching.md's lesson as its key script says, by taps alone.
  const lesson = fs.readFileSync(path.join(__dirname, '..', '..', 'docs', 'teaching.md'), 'utf8').match(/ZQ_KEYS='([^']+)'/)[1];
  for (const [width, height] of [[390, 844], [740, 360]]) {
    const viewport = { width, height, hasTouch: true, isMobile: true };
    test(`the lesson of docs/teaching.md by taps alone at ${sizeName(viewport)}, pictures as the native program's`, async () => {
      const folder = programFolder();
      const native = runNative(lesson, folder);
      assert.equal(native.exitCode, 0, native.errors);
      const { context, page, errors } = await freshPage(viewport);
      try {
        const session = new PageSession(page);
        await session.keepFrames();
        await session.open(clocked());
        let state = await session.settle();
        for (const [name] of parseKeyScript(lesson)) {
          await session.compare(state, native.snapshots, 'taps');
          const key = (await shownKeys(page)).find((k) => k.key === name);
          assert.ok(key, `the key pad shows ${name}`);
          checkInView([key], viewport, 'a key of the lesson');
          await page.touchscreen.tap(key.left + key.width / 2, key.top + key.height / 2);
          state = await session.settle();
        }
        await session.compare(state, native.snapshots, 'taps');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'taps leave the focus on the picture');
        assert.equal(state.ended, 0, `H quit the program: ${JSON.stringify(state)} of ${native.snapshots.length}`);
        assert.equal(state.frames, native.snapshots.length);
        const saved = await page.evaluate(() => Array.from(Module.FS.readFile('/zqgraph/LESSON1.ZQN')));
        assert.deepEqual(Buffer.from(saved), fs.readFileSync(path.join(folder, 'LESSON1.ZQN')));
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }
});
