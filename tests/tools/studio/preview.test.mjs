// The studio's preview in Debian's chromium: the canvas, paused at a show time, holds
// saver-render's frame of the same time pixel for pixel; the time line gives the
// core's own times; paused, the studio sends nothing.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { PHOTOS, RENDER, readPng, startStudio, useBrowser, work } from './harness.mjs';

const held = useBrowser();
const size = [640, 360];

describe('the preview', () => {
  let studio;
  let page;
  const received = [];  // every message from the preview's socket, as it came
  let line;             // the time line, once complete

  before(async () => {
    studio = await startStudio();
    const context = await held.browser.newContext({ acceptDownloads: true });
    page = await context.newPage();
    page.on('websocket', (socket) => {
      if (new URL(socket.url()).pathname === '/api/preview') socket.on('framereceived', (f) => received.push(f));
    });
    await page.goto(studio.url);
    await page.getByLabel('Add pictures').setInputFiles(
      ['1-portrait.jpg', '4-drawing.png', '2-cmyk.jpg'].map((name) => path.join(PHOTOS, name)));
    await page.getByRole('status').filter({ hasText: '3 pictures in the saver' }).waitFor();
    await page.getByLabel('Screen size').selectOption(`${size[0]}x${size[1]}`);
    line = await timeline(3);
  });
  after(async () => {
    if (studio.child.exitCode === null) studio.child.kill('SIGTERM');
    await studio.exited;
  });

  // The time line as the page was told it, once it holds every one of count pictures.
  async function timeline(count) {
    const text = await page.waitForFunction((n) => {
      const list = document.getElementById('timeline');
      return list.dataset.complete === 'true' && list.querySelectorAll('li.picture').length === n &&
        document.getElementById('preview').width === 640 && list.dataset.line;
    }, count);
    return JSON.parse(await text.jsonValue());
  }

  async function seek(ms) {
    await page.getByLabel('Show time').evaluate((slider, value) => {
      slider.value = String(value);
      slider.dispatchEvent(new Event('input', { bubbles: true }));
    }, ms);
    await page.waitForFunction((value) => {
      const canvas = document.getElementById('preview');
      return canvas.dataset.time === String(value) && canvas.dataset.playing === 'false';
    }, ms);
  }

  async function canvasPixels() {
    const base64 = await page.getByRole('img', { name: 'Preview' }).evaluate((canvas) => {
      const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
      let text = '';
      for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
      return btoa(text);
    });
    return Buffer.from(base64, 'base64');
  }

  let saverFile;
  async function rendered(times) {
    if (!saverFile) {
      const [saved] = await Promise.all([page.waitForEvent('download'),
        page.getByRole('button', { name: 'Download saver' }).click()]);
      saverFile = path.join(work, 'preview.scr');
      await saved.saveAs(saverFile);
    }
    const out = fs.mkdtempSync(path.join(work, 'render-'));
    execFileSync(RENDER, [saverFile, '--size', size.join('x'), '--at', times.join(','), '--out', out]);
    return Object.fromEntries(times.map((t) => [t, readPng(path.join(out, `at-${t}.png`))]));
  }

  function assertSame(canvas, png, what) {
    assert.equal(png.width * png.height * 4, canvas.length, `${what}: sizes differ`);
    if (canvas.equals(png.rgba)) return;
    let differ = 0;
    for (let i = 0; i < canvas.length; i += 4) if (canvas.readUInt32LE(i) !== png.rgba.readUInt32LE(i)) differ += 1;
    assert.fail(`${what}: ${differ} of ${png.width * png.height} pixels differ from saver-render's`);
  }

  test('the time line: each picture in show order, starting where the one before ends', () => {
    assert.deepEqual(line.pictures.map((p) => p.picture), [0, 1, 2]);
    assert.equal(line.pictures[0].start, 0);
    for (let i = 1; i < 3; i += 1) {
      const before = line.pictures[i - 1];
      assert.equal(line.pictures[i].start, before.start + before.transition + before.hold, `picture ${i + 1}`);
    }
    // mksaver --from holds each picture 8 seconds; the second and third come in by a transition.
    assert.deepEqual(line.pictures.map((p) => p.hold), [8000, 8000, 8000]);
    assert.ok(line.pictures[1].transition > 0 && line.pictures[2].transition > 0, JSON.stringify(line));
    const last = line.pictures[2];
    assert.equal(line.end, last.start + last.transition + last.hold);
  });

  test('paused at a show time, the canvas equals saver-render\'s frame of that time', async () => {
    const second = line.pictures[1];
    const third = line.pictures[2];
    // The first frame; mid-transition; held; mid-transition again, seeking back across it.
    const times = [0, second.start + Math.floor(second.transition / 2), second.start + second.transition + 4000,
      third.start + Math.floor(third.transition / 3)];
    const frames = await rendered(times);
    // The transition's middle differs from its end: the time line's times are the show's.
    assert.ok(!frames[times[1]].rgba.equals(frames[times[2]].rgba), 'mid-transition shows the held picture');
    for (const t of [times[3], times[1], times[2], times[0], times[3]]) {
      await seek(t);
      assertSame(await canvasPixels(), frames[t], `at ${t} ms`);
    }
  });

  test('played and paused, the canvas equals saver-render\'s frame of the time paused at, and nothing more comes', async () => {
    const third = line.pictures[2];
    await seek(third.start - 100);
    const framesBefore = await page.evaluate(() => window.previewStats.frames);
    await page.getByRole('button', { name: 'Play' }).click();
    // Paused once the transition has put a few frames on the canvas.
    await page.waitForFunction((n) => window.previewStats.frames >= n, framesBefore + 3);
    await page.getByRole('button', { name: 'Pause' }).click();
    await page.waitForFunction(() => document.getElementById('preview').dataset.playing === 'false');
    const paused = Number(await page.getByRole('img', { name: 'Preview' }).getAttribute('data-time'));
    assert.ok(paused > third.start, `paused at ${paused}`);
    assert.equal(await page.getByRole('status').filter({ hasText: 'Paused at' }).textContent(), `Paused at ${paused} ms`);
    const pixels = await canvasPixels();
    const count = received.length;
    // A second of the show's frame ticks: a preview that went on would have sent them.
    await new Promise((resolve) => { setTimeout(resolve, 1000); });
    assert.equal(received.length, count, 'the studio sent messages while paused');
    assertSame(pixels, (await rendered([paused]))[paused], `played, then paused at ${paused} ms`);
  });

  test('a picture added rebuilds the preview: a time line of four pictures', async () => {
    await page.getByLabel('Add pictures').setInputFiles([path.join(PHOTOS, '3-twelve-bit.jpg')]);
    const longer = await timeline(4);
    assert.deepEqual(longer.pictures.map((p) => p.picture), [0, 1, 2, 3]);
    assert.deepEqual(longer.pictures.slice(0, 3), line.pictures);
  });
});
