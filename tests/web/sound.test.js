// A waiting plot heard in the page: Space hands Web Audio the very samples
// zqtool listen writes into its WAV (the program's synthesiser made them;
// the page makes none), the trace point's tone at each step, and never a
// Space to the program while the plot waits; from Enter on, the keys are
// the program's again.
'use strict';
const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const puppeteer = require('puppeteer-core');
const {
  settings, kClock, programFolder, runNative, PageSession, siteAndBrowserForFile,
} = require('./support.js');

const site = siteAndBrowserForFile(puppeteer);

// zqtool listen's samples for a plot of the standard set: the data chunk of
// its WAV, 16-bit little-endian, left then right.
function listenedSamples(letter) {
  const folder = programFolder();
  assert.equal(runNative('H', folder).exitCode, 0);
  const wave = path.join(folder, `${letter}.wav`);
  const tool = process.env.ZQ_TOOL || path.join(path.dirname(settings.program), 'zqtool');
  const listened = childProcess.spawnSync(tool, ['listen', path.join(folder, 'DEFAULT.ZQN'), '--plot', letter, '-o', wave],
    { encoding: 'utf8' });
  assert.equal(listened.status, 0, listened.stderr);
  const bytes = fs.readFileSync(wave);
  assert.equal(bytes.toString('latin1', 36, 40), 'data');
  return bytes.subarray(44);
}

// What the page last handed Web Audio: its samples' SHA-256, and how many of
// the AudioBuffer's values differ from them.
const soundHanded = (page) => page.evaluate(async () => {
  const sound = window.zqgraph.sound;
  if (!sound) return null;
  const digest = await crypto.subtle.digest('SHA-256', sound.samples.slice().buffer);
  const left = sound.buffer.getChannelData(0);
  const right = sound.buffer.getChannelData(1);
  let differ = 0;
  for (let i = 0; i < sound.buffer.length; ++i) {
    differ += left[i] !== sound.samples[2 * i] / 32768;
    differ += right[i] !== sound.samples[2 * i + 1] / 32768;
  }
  return {
    tone: sound.tone, rate: sound.rate, bufferRate: sound.buffer.sampleRate, count: sound.samples.length,
    frames: sound.buffer.length, differ,
    sha256: Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join(''),
  };
});

test('Space on a waiting plot plays the samples zqtool listen writes, each trace step its tone, and the program never sees it', async () => {
  const context = await site.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  try {
    const session = new PageSession(page);
    await session.open(`${site.server.url}?clock=${kClock}`);
    await page.keyboard.press('x');
    await session.settle();
    await page.keyboard.press('n');
    await session.settle();
    const program = () => page.$eval('#picture', (c) =>
      Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data).join(','));
    const before = { picture: await program(), frames: await page.evaluate(() => window.zqgraph.frames) };

    await page.keyboard.press('Space');
    await page.waitForFunction(() => window.zqgraph.sound, { timeout: 30000 });
    await session.settle();
    const expected = listenedSamples('N');
    const handed = await soundHanded(page);
    assert.equal(handed.tone, false);
    assert.equal(handed.rate, 44100);
    assert.equal(handed.bufferRate, 44100);
    assert.equal(handed.count * 2, expected.length, 'as many samples as the WAV holds');
    assert.equal(handed.sha256, crypto.createHash('sha256').update(expected).digest('hex'),
      'the same samples as zqtool listen wrote');
    assert.equal(handed.frames * 2, handed.count);
    assert.equal(handed.differ, 0, 'Web Audio is given the samples unchanged');
    assert.equal(await program(), before.picture, 'the plot took no Space: nothing echoed');
    assert.equal(await page.evaluate(() => window.zqgraph.frames), before.frames);

    // A trace step: its point's short tone.
    await page.keyboard.press('ArrowRight');
    const tone = await soundHanded(page);
    assert.equal(tone.tone, true);
    assert.ok(tone.count > 0 && tone.count < handed.count / 10, `a tone of ${tone.count} samples`);
    assert.equal(tone.differ, 0);

    // A held Space's repeats start nothing over, and reach no program.
    await page.$eval('#screen', (canvas) => {
      canvas.dispatchEvent(new KeyboardEvent('keydown', { key: ' ', repeat: true, bubbles: true }));
    });
    await session.settle();
    assert.equal((await soundHanded(page)).sha256, tone.sha256, 'a repeat played nothing');
    assert.equal(await program(), before.picture, 'nor went to the program');

    // Enter and a Space typed at once: the Space follows Enter to the
    // program, and nothing more is played.
    await page.$eval('#screen', (canvas) => {
      for (const key of ['Enter', ' ']) canvas.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }));
    });
    await session.settle();
    assert.equal(await page.evaluate(() => window.zqgraph.readout), false, 'the plot was left');
    assert.equal((await soundHanded(page)).sha256, tone.sha256, 'the Space after Enter played nothing');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
