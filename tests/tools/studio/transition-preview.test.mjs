// Each transition's strip of frames on a picture of the saver, rendered by the
// engine's transitions: frames that move, each transition its own, starting on the
// plain background and ending on the picture; unknown pictures and types refused.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { PHOTOS, addPictures, changed as changedOn, postFile, request, settings as settingsOf,
  stopStudio, studioWithPage, thumbnails, useBrowser } from './harness.mjs';

const held = useBrowser();
const kFrames = 12;
const kWidth = 96;
const kHeight = 54;

describe('transition strips', () => {
  let studio;
  let page;
  let headers;
  before(async () => {
    ({ studio, page } = await studioWithPage(held.browser));
    ({ headers } = studio);
    const added = await postFile(studio, '/api/pictures', fs.readFileSync(path.join(PHOTOS, '4-drawing.png')), 'drawing.png');
    assert.equal(added.status, 200, String(added.body));
  });
  after(() => stopStudio(studio));

  // The strip's frames as the browser decodes it, each as the SHA-256 of its pixels, and
  // whether the first is all the plain grey.
  const frames = (type, more = '') => page.evaluate(async ({ type, more, kFrames, kWidth, kHeight }) => {
    const response = await fetch(`/api/transition-preview?file=files%2F0001.png&type=${type}${more}`);
    if (!response.ok) throw new Error(`${response.status}: ${await response.text()}`);
    const image = await createImageBitmap(await response.blob());
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const out = { width: image.width, height: image.height, frames: [], grey: false };
    for (let i = 0; i < kFrames; i += 1) {
      const pixels = context.getImageData(i * kWidth, 0, kWidth, kHeight).data;
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', pixels));
      out.frames.push(Array.from(digest, (v) => v.toString(16).padStart(2, '0')).join(''));
      if (i === 0) out.grey = pixels.every((v, at) => v === (at % 4 === 3 ? 255 : 0x80));
    }
    return out;
  }, { type, more, kFrames, kWidth, kHeight });

  test('the frames move on, never back; each transition differs; all end on the picture', async () => {
    const types = [2, 10, 17, 29, 33, 39];  // a wipe, the dissolve, a slide, a block fill, the zoom, the clock
    const strips = {};
    for (const type of types) {
      const strip = await frames(type);
      assert.deepEqual([strip.width, strip.height], [kWidth * kFrames, kHeight], `type ${type}`);
      assert.ok(strip.grey, `type ${type}: the first frame is no plain grey`);
      // A transition of fewer steps than frames shows some twice in a row, never one it has left.
      const seen = new Set();
      strip.frames.forEach((frame, i) => {
        if (i > 0 && frame === strip.frames[i - 1]) return;
        assert.ok(!seen.has(frame), `type ${type}: frame ${i} goes back to an earlier one`);
        seen.add(frame);
      });
      assert.ok(seen.size >= 8, `type ${type}: ${seen.size} frames of ${kFrames} differ`);
      strips[type] = strip.frames;
    }
    const background = strips[2][0];
    const picture = strips[2][kFrames - 1];
    // The plain grey background first.
    for (const type of types) {
      assert.equal(strips[type][0], background, `type ${type} starts elsewhere`);
      assert.equal(strips[type][kFrames - 1], picture, `type ${type} ends elsewhere`);
    }
    for (const a of types) {
      for (const b of types) {
        if (a < b) assert.notEqual(strips[a].slice(1, -1).join(), strips[b].slice(1, -1).join(), `types ${a} and ${b} move alike`);
      }
    }
  });

  test('the picture\'s colour and a transition over the picture alone show in the strip', async () => {
    // The drawing is 4:3: in a 16:9 frame it has bars of its colour beside it, over the
    // whole screen; over the picture alone the background stays there.
    const black = await frames(2);
    const red = await frames(2, '&color=ff0000');
    const alone = await frames(2, '&whole=0');
    const last = kFrames - 1;
    assert.equal(red.frames[0], black.frames[0]);
    assert.notEqual(red.frames[last], black.frames[last], 'the colour around the picture is not shown');
    assert.notEqual(alone.frames[last], black.frames[last], 'over the picture alone, yet the bars are drawn');
    assert.notEqual(alone.frames[last], red.frames[last]);
  });

  test('asked again, a strip is the same', async () => {
    const target = '/api/transition-preview?file=files/0001.png&type=10';
    const first = await request(studio.port, { target, headers });
    const again = await request(studio.port, { target, headers });
    assert.equal(first.status, 200);
    assert.equal(first.headers['content-type'], 'image/png');
    assert.ok(first.body.equals(again.body));
  });

  test('a file that is no picture of the saver is 404, a type outside 1 to 39 is 422', async () => {
    const cases = [
      { query: 'file=files/0002.png&type=2', status: 404 },
      { query: 'file=0001.png&type=2', status: 404 },
      { query: 'file=files/../files/0001.png&type=2', status: 404 },
      { query: 'file=%2Fetc%2Fpasswd&type=2', status: 404 },
      { query: 'type=2', status: 404 },
      { query: 'file=files/0001.png&type=0', status: 422 },
      { query: 'file=files/0001.png&type=40', status: 422 },
      { query: 'file=files/0001.png&type=-1', status: 422 },
      { query: 'file=files/0001.png&type=wipe', status: 422 },
      { query: 'file=files/0001.png', status: 422 },
      { query: 'file=files/0001.png&type=2&whole=2', status: 422 },
      { query: 'file=files/0001.png&type=2&color=red', status: 422 },
      { query: 'file=files/0001.png&type=2&color=ff00001', status: 422 },
    ];
    for (const c of cases) {
      const answer = await request(studio.port, { target: `/api/transition-preview?${c.query}`, headers });
      assert.equal(answer.status, c.status, c.query);
      assert.ok(JSON.parse(answer.body).error, c.query);
    }
    const unauthorised = await request(studio.port, { target: '/api/transition-preview?file=files/0001.png&type=2' });
    assert.equal(unauthorised.status, 403);
  });
});

describe('the moving preview beside "Transition"', () => {
  let studio;
  let page;
  before(async () => {
    ({ studio, page } = await studioWithPage(held.browser));
    await addPictures(page, ['4-drawing.png']);
    await thumbnails(page).nth(0).click();
  });
  after(() => stopStudio(studio));

  const settings = () => settingsOf(page);
  const storedType = () => page.evaluate(async () =>
    (await (await fetch('/api/document')).json()).manifest.backgrounds[0].BgTranstype);
  const changed = (action) => changedOn(page, action);
  // What the preview shows: its strip's URL and size as the browser loads it, and how
  // it plays.
  const shown = (name) => settings().getByRole('img', { name }).evaluate(async (e) => {
    const style = getComputedStyle(e);
    const url = style.backgroundImage.slice(5, -2);
    const image = new Image();
    image.src = url;
    await image.decode();
    return {
      type: new URL(url).searchParams.get('type'),
      size: [image.naturalWidth, image.naturalHeight],
      box: [e.clientWidth, e.clientHeight],
      animation: style.animationName,
      timing: style.animationTimingFunction,
    };
  });

  test('it plays the chosen transition\'s strip frame by frame, and follows the choice', async () => {
    const choice = settings().getByRole('combobox', { name: 'Transition' });
    assert.equal(await changed(() => choice.selectOption('WipeRight')), 200);
    const wipe = await shown('Preview of WipeRight on 4-drawing.png');
    assert.deepEqual(wipe, {
      type: '2', size: [kWidth * kFrames, kHeight], box: [kWidth, kHeight],
      animation: 'transition-strip', timing: `steps(${kFrames})`,
    });
    // Chosen by the keyboard: the next transition, WipeLeft.
    await choice.focus();
    assert.equal(await changed(() => page.keyboard.press('ArrowDown')), 200);
    assert.equal(await storedType(), 2);
    const next = await shown('Preview of WipeLeft on 4-drawing.png');
    assert.equal(next.type, '3');
  });

  test('"All transitions" shows every transition moving on the picture; pressing one chooses it', async () => {
    const choice = settings().getByRole('combobox', { name: 'Transition' });
    const names = await choice.locator('option').allTextContents();
    assert.equal(names.length, 39);
    await settings().getByText('All transitions').click();
    const gallery = settings().getByRole('list', { name: 'Transitions on this picture' });
    await gallery.getByRole('button').nth(38).waitFor();
    assert.deepEqual(await gallery.getByRole('button').allTextContents(), names);
    // Every strip is its own transition's, loaded and playing.
    const strips = await gallery.evaluate(async (list) => Promise.all([...list.querySelectorAll('.transition-preview')]
      .map(async (e) => {
        const style = getComputedStyle(e);
        const url = style.backgroundImage.slice(5, -2);
        const image = new Image();
        image.src = url;
        await image.decode();
        return `${new URL(url).searchParams.get('type')} ${image.naturalWidth}x${image.naturalHeight} ${style.animationName}`;
      })));
    assert.deepEqual(strips, names.map((_, i) => `${i + 1} ${kWidth * kFrames}x${kHeight} transition-strip`));
    const pressed = () => gallery.locator('button[aria-pressed=true]').allTextContents();
    assert.deepEqual(await pressed(), ['WipeLeft']);

    assert.equal(await changed(() => gallery.getByRole('button', { name: 'Clock' }).click()), 200);
    assert.equal(await choice.inputValue(), '38');
    assert.deepEqual(await pressed(), ['Clock']);
    await settings().getByRole('img', { name: 'Preview of Clock on 4-drawing.png' }).waitFor();
    assert.equal(await storedType(), 38);
  });
});
