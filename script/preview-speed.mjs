// The studio's preview measured in Debian's chromium (see script/preview-speed): frames
// put on the canvas during each transition against the run's own frames in the same
// span, the bytes sent for a frame against those that changed, and the studio's
// processor time while a still picture shows, from /proc over a fixed span.
//   node script/preview-speed.mjs STUDIO ENGINE PHOTOS WIDTHxHEIGHT SPAN_SECONDS
//
// The browser is driven over its DevTools pipe with nothing but Runtime.evaluate: a
// driver that tracks the page's network (as Playwright does) gets every WebSocket
// message's bytes copied to it, which slows the page down far below what a user's
// browser does.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [studioPath, engine, photos, size, spanText] = process.argv.slice(2);
const span = Number(spanText);
const [width, height] = size.split('x').map(Number);

const studio = spawn(studioPath, [photos, '--no-browser', '--engine', engine], { stdio: ['ignore', 'pipe', 'inherit'] });
const url = await new Promise((resolve, reject) => {
  let out = '';
  studio.stdout.on('data', (chunk) => {
    out += chunk;
    const line = out.split('\n').find((l) => l.startsWith('http://127.0.0.1:'));
    if (line) resolve(line);
  });
  studio.on('exit', (code) => reject(new Error(`saver-studio ended (${code})`)));
});
const hz = 100;  // USER_HZ on Linux
const ticksOf = (pid) => {
  const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return Number(fields[11]) + Number(fields[12]);  // utime + stime
};

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'preview-speed-'));
const browser = spawn('/usr/bin/chromium', ['--headless', '--no-sandbox', '--remote-debugging-pipe', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', `--user-data-dir=${profile}`,
  `--window-size=1400,1100`, 'about:blank'], { stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'] });
const toBrowser = browser.stdio[3];
const fromBrowser = browser.stdio[4];
let nextId = 1;
const waiting = new Map();
let pending = '';
fromBrowser.on('data', (chunk) => {
  pending += chunk.toString('utf8');
  let end;
  while ((end = pending.indexOf('\0')) >= 0) {
    const message = JSON.parse(pending.slice(0, end));
    pending = pending.slice(end + 1);
    const answer = waiting.get(message.id);
    if (!answer) continue;
    waiting.delete(message.id);
    if (message.error) answer.reject(new Error(message.error.message));
    else answer.resolve(message.result);
  }
});
function command(method, params = {}, sessionId) {
  const id = nextId++;
  toBrowser.write(`${JSON.stringify({ id, method, params, sessionId })}\0`);
  return new Promise((resolve, reject) => waiting.set(id, { resolve, reject }));
}

try {
  const { targetId } = await command('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await command('Target.attachToTarget', { targetId, flatten: true });
  // In the page: run body (an async function's text) with arg and return its value.
  async function inPage(body, arg) {
    const { result, exceptionDetails } = await command('Runtime.evaluate', {
      expression: `(${body})(${JSON.stringify(arg)})`, awaitPromise: true, returnByValue: true }, sessionId);
    if (exceptionDetails) throw new Error(JSON.stringify(exceptionDetails));
    return result.value;
  }
  await command('Page.navigate', { url }, sessionId);
  for (;;) {
    const ready = await inPage(`async () => document.readyState === 'complete' && Boolean(window.previewStats)`)
      .catch(() => false);
    if (ready) break;
    await new Promise((resolve) => { setTimeout(resolve, 50); });
  }
  const line = JSON.parse(await inPage(`async (size) => {
    const choice = document.getElementById('preview-size');
    choice.value = size;
    choice.dispatchEvent(new Event('change'));
    const list = document.getElementById('timeline');
    while (!(list.dataset.complete === 'true' && document.getElementById('preview').width === ${width}))
      await new Promise((r) => setTimeout(r, 20));
    return list.dataset.line; }`, size));
  const stats = () => inPage('async () => ({ ...window.previewStats })');
  const kinds = await inPage(`async () => (await (await fetch('/api/document')).json()).manifest.backgrounds
    .map((b) => (b.BgTranstype ?? 0) + 1)`);
  const seek = (ms) => inPage(`async (ms) => {
    const slider = document.getElementById('show-time');
    slider.value = String(ms);
    slider.dispatchEvent(new Event('input', { bubbles: true }));
    const canvas = document.getElementById('preview');
    while (!(canvas.dataset.time === String(ms) && canvas.dataset.playing === 'false'))
      await new Promise((r) => setTimeout(r, 10)); }`, ms);
  const playUntil = (ms) => inPage(`async (ms) => {
    document.getElementById('play').click();
    const slider = document.getElementById('show-time');
    while (Number(slider.value) < ms) await new Promise((r) => setTimeout(r, 10));
    document.getElementById('pause').click();
    const canvas = document.getElementById('preview');
    while (canvas.dataset.playing !== 'false') await new Promise((r) => setTimeout(r, 10)); }`, ms);

  console.log(`screen ${width} x ${height}; ${line.pictures.length} pictures`);
  console.log('| picture, transition number, length | run\'s frames | canvas frames | ratio | run\'s frames a second | bytes a frame | to the bytes presented | to the rectangles\' bytes |');
  console.log('|---|---|---|---|---|---|---|---|');
  for (const p of line.pictures.slice(1)) {
    await seek(Math.max(p.start - 50, 0));
    const s0 = await stats();
    await playUntil(p.start + p.transition + 100);
    const s1 = await stats();
    const frames = s1.frames - s0.frames;
    const presents = s1.presents - s0.presents;
    const bytes = s1.bytes - s0.bytes;
    const presented = (s1.pixels - s0.pixels) * 4;
    const areas = s1.areaBytes - s0.areaBytes;
    console.log(`| ${p.picture + 1}, ${kinds[p.picture]}, ${p.transition} ms | ${presents} | ${frames} | ${(frames / presents).toFixed(3)} | ` +
      `${(presents / (p.transition / 1000)).toFixed(1)} | ${Math.round(bytes / frames)} | ${(bytes / presented).toFixed(4)} | ` +
      `${(bytes / areas).toFixed(5)} |`);
  }

  // A still picture: the second's hold, played for the span.
  const still = line.pictures[1];
  await seek(still.start + still.transition + 200);
  const m0 = (await stats()).frames;
  await inPage(`async () => document.getElementById('play').click()`);
  const t0 = ticksOf(studio.pid);
  await new Promise((resolve) => { setTimeout(resolve, span * 1000); });
  const t1 = ticksOf(studio.pid);
  await inPage(`async () => document.getElementById('pause').click()`);
  const m1 = (await stats()).frames;
  console.log(`a still picture played for ${span} s: the studio's processor time ${((t1 - t0) / hz).toFixed(2)} s ` +
    `(${(((t1 - t0) / hz / span) * 100).toFixed(2)} % of one core), ${m1 - m0} frames sent`);
} finally {
  const gone = once(browser, 'exit');
  browser.kill();
  studio.kill('SIGTERM');
  await gone;
  fs.rmSync(profile, { recursive: true, force: true });
}
