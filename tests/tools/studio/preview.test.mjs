// The studio's preview in Debian's chromium: the canvas, paused at a show time, holds
// saver-render's frame of the same time pixel for pixel; the time line gives the
// core's own times; paused, the studio sends nothing.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { PHOTOS, RENDER, addPictures, avi, download, openPage, postFile, readPng, request, seek, startStudio, stopStudio,
  useBrowser, wav as pcm, work } from './harness.mjs';

const held = useBrowser();
const size = [640, 360];

// The time line as the page was told it, once it holds every one of count pictures.
async function timeline(page, count) {
  const text = await page.waitForFunction((n) => {
    const list = document.getElementById('timeline');
    return list.dataset.complete === 'true' && list.querySelectorAll('li.picture').length === n &&
      document.getElementById('preview').width === 640 && list.dataset.line;
  }, count);
  return JSON.parse(await text.jsonValue());
}

async function canvasPixels(page) {
  const base64 = await page.getByRole('img', { name: 'Preview' }).evaluate((canvas) => {
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

// saver-render's frames at these times of the saver downloaded from page (once a page).
const savers = new Map();
async function rendered(page, times) {
  if (!savers.has(page)) {
    const file = path.join(fs.mkdtempSync(path.join(work, 'saver-')), 'preview.scr');
    await download(page, 'Download saver', file);
    savers.set(page, file);
  }
  const out = fs.mkdtempSync(path.join(work, 'render-'));
  execFileSync(RENDER, [savers.get(page), '--size', size.join('x'), '--at', times.join(','), '--out', out]);
  return Object.fromEntries(times.map((t) => [t, readPng(path.join(out, `at-${t}.png`))]));
}

// Playwright hands the socket's messages over a little after the page has them.
async function arrived(test) {
  while (!test()) await new Promise((resolve) => { setTimeout(resolve, 10); });
}

function assertSame(canvas, png, what) {
  assert.equal(png.width * png.height * 4, canvas.length, `${what}: sizes differ`);
  if (canvas.equals(png.rgba)) return;
  let differ = 0;
  for (let i = 0; i < canvas.length; i += 4) if (canvas.readUInt32LE(i) !== png.rgba.readUInt32LE(i)) differ += 1;
  assert.fail(`${what}: ${differ} of ${png.width * png.height} pixels differ from saver-render's`);
}

describe('the preview', () => {
  let studio;
  let page;
  const received = [];  // every message from the preview's socket, as it came
  let line;             // the time line, once complete

  before(async () => {
    studio = await startStudio();
    page = await openPage(held.browser, studio, { downloads: true, before: (opened) => opened.on('websocket', (socket) => {
      if (new URL(socket.url()).pathname === '/api/preview') socket.on('framereceived', (f) => received.push(f));
    }) });
    await addPictures(page, ['1-portrait.jpg', '4-drawing.png', '2-cmyk.jpg']);
    await page.getByLabel('Screen size').selectOption(`${size[0]}x${size[1]}`);
    line = await timeline(page, 3);
  });
  after(() => stopStudio(studio));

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
    const frames = await rendered(page, times);
    // The transition's middle differs from its end: the time line's times are the show's.
    assert.ok(!frames[times[1]].rgba.equals(frames[times[2]].rgba), 'mid-transition shows the held picture');
    for (const t of [times[3], times[1], times[2], times[0], times[3]]) {
      await seek(page, t);
      assertSame(await canvasPixels(page), frames[t], `at ${t} ms`);
    }
  });

  test('played and paused, the canvas equals saver-render\'s frame of the time paused at, and nothing more comes', async () => {
    const third = line.pictures[2];
    await seek(page, third.start - 100);
    const framesBefore = await page.evaluate(() => window.previewStats.frames);
    await page.getByRole('button', { name: 'Play' }).click();
    // Paused once the transition has put a few frames on the canvas.
    await page.waitForFunction((n) => window.previewStats.frames >= n, framesBefore + 3);
    await page.getByRole('button', { name: 'Pause' }).click();
    await page.waitForFunction(() => document.getElementById('preview').dataset.playing === 'false');
    const paused = Number(await page.getByRole('img', { name: 'Preview' }).getAttribute('data-time'));
    assert.ok(paused > third.start, `paused at ${paused}`);
    assert.equal(await page.getByRole('status').filter({ hasText: 'Paused at' }).textContent(), `Paused at ${paused} ms`);
    const pixels = await canvasPixels(page);
    // Counted once the pause's own state, the last message it brings, has come here too.
    await arrived(() => received.some((f) => typeof f.payload === 'string' &&
      JSON.parse(f.payload).state?.time === paused && JSON.parse(f.payload).state.playing === false));
    const count = received.length;
    // A second of the show's frame ticks: a preview that went on would have sent them.
    await new Promise((resolve) => { setTimeout(resolve, 1000); });
    assert.equal(received.length, count, 'the studio sent messages while paused');
    assertSame(pixels, (await rendered(page, [paused]))[paused], `played, then paused at ${paused} ms`);
  });

  test('from the keyboard: the show time by steps, Play and Pause', async () => {
    const slider = page.getByLabel('Show time');
    const at = async () => {
      await page.waitForFunction(() => document.getElementById('preview').dataset.playing === 'false' &&
        document.getElementById('show-time').value === document.getElementById('preview').dataset.time);
      return Number(await page.getByRole('img', { name: 'Preview' }).getAttribute('data-time'));
    };
    await slider.focus();
    await page.keyboard.press('Home');
    assert.equal(await at(), 0);
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    assert.equal(await at(), 200);
    await page.keyboard.press('PageUp');
    assert.equal(await at(), 1200);
    await page.keyboard.press('End');
    assert.equal(await at(), line.end);
    await page.keyboard.press('Shift+ArrowLeft');
    assert.equal(await at(), line.end - 1000);
    await page.keyboard.press('Tab');  // on to the time shown, the size, Full screen...
    await page.getByRole('button', { name: 'Play' }).focus();
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('preview').dataset.playing === 'true');
    await page.getByRole('button', { name: 'Pause' }).focus();
    await page.keyboard.press('Enter');
    assert.ok(await at() >= line.end - 1000);
  });

  test('a message the preview does not take is answered with what is wrong, and it goes on', async () => {
    const answers = await page.evaluate(async (messages) => {
      const socket = new WebSocket(`ws://${location.host}/api/preview`);
      const errors = [];
      let states = 0;
      socket.addEventListener('message', (event) => {
        if (typeof event.data !== 'string') return;
        const message = JSON.parse(event.data);
        if (message.error) errors.push(message.error);
        if (message.state) states += 1;
      });
      await new Promise((resolve) => socket.addEventListener('open', resolve));
      for (const m of messages) socket.send(m);
      socket.send(JSON.stringify({ seek: 1000 }));
      while (errors.length < messages.length || states < 2) await new Promise((resolve) => { setTimeout(resolve, 10); });
      socket.close();
      return errors;
    }, ['not json', '[1, 2]', '{"seek": -5}', '{"seek": "soon"}', '{"size": [0, 10]}', '{"size": [20000, 10]}',
      '{"jump": 1}']);
    assert.deepEqual(answers, ['not a JSON message', 'a message is a JSON object',
      'seek takes milliseconds from the start', 'seek takes milliseconds from the start',
      'size takes [width, height], each 1 to 8192', 'size takes [width, height], each 1 to 8192', 'unknown message']);
  });

  test('a picture added rebuilds the preview: a time line of four pictures', async () => {
    await page.getByLabel('Add pictures').setInputFiles([path.join(PHOTOS, '3-twelve-bit.jpg')]);
    const longer = await timeline(page, 4);
    assert.deepEqual(longer.pictures.map((p) => p.picture), [0, 1, 2, 3]);
    assert.deepEqual(longer.pictures.slice(0, 3), line.pictures);
  });
});

// A PCM WAV of a tone: 16-bit mono at 8000 Hz.
const wav = (seconds) => pcm(seconds * 8000, (i) => 6000 * Math.sin(i / 7));

describe('a saver with a start-up picture, a chosen transition, a track and a moving video window', () => {
  let studio;
  let page;
  let line;
  let track;
  const texts = [];  // the preview's JSON messages, as they came

  before(async () => {
    studio = await startStudio();
    const { headers } = studio;
    const upload = async (target, bytes, name, kind) => {
      const answer = await postFile(studio, target, bytes, name, kind ? { 'X-File-Kind': kind } : {});
      assert.equal(answer.status, 200, `${name}: ${answer.body}`);
      return JSON.parse(answer.body).file;
    };
    for (const name of ['4-drawing.png', '2-cmyk.jpg'])
      await upload('/api/pictures', fs.readFileSync(path.join(PHOTOS, name)), name);
    const startup = await upload('/api/files', fs.readFileSync(path.join(PHOTOS, '1-portrait.jpg')), 'start.jpg', 'picture');
    track = { bytes: wav(3) };
    track.file = await upload('/api/files', track.bytes, 'tone.wav', 'track');
    const video = await upload('/api/files', avi(), 'clip.avi', 'video');
    const { manifest } = JSON.parse((await request(studio.port, { target: '/api/document', headers })).body);
    manifest.startup = { picture: startup, StartUpDisplayTime: 1500 };
    Object.assign(manifest.backgrounds[1], { BgTranstype: 38, BgImgSpeed: 20 });  // Clock
    manifest.audio = [{ file: track.file, TimeBetweenTracks: 1 }];
    manifest.video = { file: video, VidHSize: 120, VidVSize: 80, VidEffect: 1, VidOption3: 9, VidOption4: 7,
      VidOption8: 30 };
    const put = await request(studio.port, { method: 'PUT', target: '/api/document', headers,
      body: JSON.stringify({ manifest }) });
    assert.equal(put.status, 200, String(put.body));

    page = await openPage(held.browser, studio, { downloads: true, before: (opened) => opened.on('websocket', (socket) => {
      if (new URL(socket.url()).pathname !== '/api/preview') return;
      socket.on('framereceived', (f) => { if (typeof f.payload === 'string') texts.push(JSON.parse(f.payload)); });
    }) });
    await page.getByLabel('Screen size').selectOption(`${size[0]}x${size[1]}`);
    line = await timeline(page, 2);
  });
  after(() => stopStudio(studio));

  test('the time line: the start-up phase, then the pictures', () => {
    assert.ok(line.startup > 1500, `start-up until ${line.startup}`);
    assert.equal(line.pictures[0].start, line.startup);
    assert.ok(line.pictures[1].transition > 0, JSON.stringify(line));
  });

  test('paused in the start-up, mid-transition and with the video window moved, the canvas equals saver-render\'s frame', async () => {
    const [first, second] = line.pictures;
    const times = [1200, first.start + 1000, second.start + Math.floor(second.transition / 2),
      second.start + second.transition + 700, first.start + 1300];
    const frames = await rendered(page, times);
    // The first picture held still, only the video window moves.
    assert.ok(!frames[times[1]].rgba.equals(frames[times[4]].rgba), 'the video window stands still');
    for (const t of [times[2], times[0], times[3], times[1]]) {
      await seek(page, t);
      assertSame(await canvasPixels(page), frames[t], `at ${t} ms`);
    }
    // Played on from there and paused: the window's old places are the show's again.
    await page.getByRole('button', { name: 'Play' }).click();
    const shown = await page.evaluate(() => window.previewStats.frames);
    await page.waitForFunction((n) => window.previewStats.frames >= n, shown + 5);
    await page.getByRole('button', { name: 'Pause' }).click();
    await page.waitForFunction(() => document.getElementById('preview').dataset.playing === 'false');
    const paused = Number(await page.getByRole('img', { name: 'Preview' }).getAttribute('data-time'));
    assertSame(await canvasPixels(page), (await rendered(page, [paused]))[paused], `played, then paused at ${paused} ms`);
  });

  test('the track plays from the start of the show\'s sound, its bytes fetched by the page', async () => {
    const at = line.pictures[0].start + 2000;
    const soundsAt = async (t) => {
      await arrived(() => texts.some((m) => m.sounds?.time === t));
      return texts.filter((m) => m.sounds?.time === t).at(-1).sounds;
    };
    await seek(page, at);
    const sounds = await soundsAt(at);
    assert.equal(sounds.playing.length, 1, JSON.stringify(sounds));
    const [playing] = sounds.playing;
    assert.ok(playing.since >= line.startup && playing.since < at, JSON.stringify(playing));
    const fetched = await page.evaluate(async (url) => {
      const bytes = new Uint8Array(await (await fetch(url)).arrayBuffer());
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return btoa(text);
    }, playing.url);
    assert.ok(Buffer.from(fetched, 'base64').equals(track.bytes), 'the page\'s track differs from the one uploaded');
    // A part of it, as <audio> asks for one when it seeks.
    const { headers } = studio;
    const cases = [
      { range: 'bytes=44-99', status: 206, first: 44, end: 100 },
      { range: 'bytes=40000-', status: 206, first: 40000, end: track.bytes.length },
      { range: 'bytes=-10', status: 206, first: track.bytes.length - 10, end: track.bytes.length },
      { range: `bytes=${track.bytes.length}-`, status: 416 },
      { range: 'pages=1-2', status: 200, first: 0, end: track.bytes.length },
    ];
    for (const c of cases) {
      const answer = await request(studio.port, { target: playing.url, headers: { ...headers, Range: c.range } });
      assert.equal(answer.status, c.status, c.range);
      assert.equal(answer.headers['accept-ranges'], 'bytes');
      if (c.status === 416) {
        assert.equal(answer.headers['content-range'], `bytes */${track.bytes.length}`);
        continue;
      }
      assert.ok(answer.body.equals(track.bytes.subarray(c.first, c.end)), c.range);
      if (c.status === 206)
        assert.equal(answer.headers['content-range'], `bytes ${c.first}-${c.end - 1}/${track.bytes.length}`);
    }
    const stranger = await request(studio.port, { target: playing.url });
    assert.equal(stranger.status, 403);
    const unknown = await request(studio.port, { target: '/api/preview/sound/sound-0123456789abcdef.wav', headers });
    assert.equal(unknown.status, 404);
    // Past the track's three seconds and its pause, nothing plays; then it plays again.
    await seek(page, playing.since + 3500);
    assert.deepEqual((await soundsAt(playing.since + 3500)).playing, []);
    await seek(page, playing.since + 4500);
    const again = (await soundsAt(playing.since + 4500)).playing;
    assert.equal(again.length, 1);
    // After its three seconds and the second between the tracks, as the show's timers have it.
    assert.ok(again[0].since >= playing.since + 4000 && again[0].since <= playing.since + 4500, JSON.stringify(again));
    assert.equal(again[0].url, playing.url);
  });
});

describe('the preview\'s socket', () => {
  let studio;
  before(async () => { studio = await startStudio(); });
  after(() => stopStudio(studio));

  // The status that an upgrade request to /api/preview gets: 101 when it is let in.
  function upgrade(headers, target = '/api/preview') {
    return new Promise((resolve, reject) => {
      const req = http.request({ host: '127.0.0.1', port: studio.port, path: target, setHost: !('Host' in headers),
        headers: { Connection: 'Upgrade', Upgrade: 'websocket', 'Sec-WebSocket-Version': '13',
          'Sec-WebSocket-Key': 'dGhlIHNhbXBsZSBub25jZQ==', ...headers } });
      req.on('upgrade', (res, socket) => {
        socket.destroy();
        resolve(res.statusCode);
      });
      req.on('response', (res) => {
        res.resume();
        resolve(res.statusCode);
      });
      req.on('error', reject);
      req.end();
    });
  }

  test('is refused without the token, from another origin or for another host', async () => {
    const { port, token } = studio;
    const cases = [
      { name: 'no token', headers: {}, status: 403 },
      { name: 'a wrong token', headers: { Cookie: `studio_token=${'0'.repeat(64)}` }, status: 403 },
      { name: 'a foreign Origin', headers: { Cookie: `studio_token=${token}`, Origin: 'http://evil.example' },
        status: 403 },
      { name: 'a foreign Host', headers: { Cookie: `studio_token=${token}`, Host: `evil.example:${port}` },
        status: 403 },
      { name: 'the token, same origin', headers: { Cookie: `studio_token=${token}`, Origin: `http://127.0.0.1:${port}` },
        status: 101 },
      { name: 'the token, another path', headers: { 'X-Studio-Token': token }, target: '/api/elsewhere', status: 404 },
    ];
    for (const c of cases) assert.equal(await upgrade(c.headers, c.target), c.status, c.name);
  });
});
