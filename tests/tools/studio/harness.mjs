// What the studio's browser tests share: the programs from the environment that ctest
// sets (STUDIO, MKSAVER, INSPECT, RENDER, and PHOTOS, the photo fixtures), a private
// folder with a stub engine (or ENGINE's), the studio started on a free port, plain
// requests with exactly the headers given, and Debian's chromium.
import { after, before } from 'node:test';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';

export const { STUDIO, MKSAVER, INSPECT, RENDER, PHOTOS } = process.env;
export const work = fs.mkdtempSync(path.join(os.tmpdir(), 'studio-test-'));
// The headless core reads the package from behind any engine: a stub one will do,
// unless the saver is to play on Windows (ENGINE names the real one then).
export const engine = process.env.ENGINE || path.join(work, 'engine.scr');
if (!process.env.ENGINE) fs.writeFileSync(engine, 'MZ stub engine');

// Starts the studio and waits for the line with its address.
export async function startStudio(...args) {
  const child = spawn(STUDIO, ['--no-browser', '--engine', engine, ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (chunk) => { stderr += chunk; });
  const exited = once(child, 'exit');
  let stdout = '';
  const url = await new Promise((resolve, reject) => {
    child.stdout.on('data', (chunk) => {
      stdout += chunk;
      const line = stdout.split('\n').find((l) => l.startsWith('http://127.0.0.1:'));
      if (line) resolve(line);
    });
    child.on('exit', (code) => reject(new Error(`saver-studio ended (${code}): ${stderr}`)));
  });
  const address = new URL(url);
  const token = address.searchParams.get('token');
  return { child, url, port: address.port, token, headers: { 'X-Studio-Token': token }, exited, stderr: () => stderr };
}

// A plain request with exactly these headers.
export function request(port, { method = 'GET', target = '/', headers = {}, body } = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, method, path: target, headers, setHost: !('Host' in headers) },
      (res) => {
        const chunks = [];
        res.on('data', (c) => chunks.push(c));
        res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
      });
    req.on('error', reject);
    // A client that asks leave first (as curl does for a large body) sends it on leave.
    if (headers.Expect === '100-continue') req.on('continue', () => req.end(body));
    else req.end(body);
  });
}

const flags = ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'];
export const launchBrowser = () => chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: flags });

// The browser of a test file: launched before its tests, closed (and the private
// folder removed) after them.
export function useBrowser() {
  const held = {};
  before(async () => {
    held.browser = await launchBrowser();
  });
  after(async () => {
    await held.browser?.close();
    fs.rmSync(work, { recursive: true, force: true });
  });
  return held;
}

// The pixels of an 8-bit RGB or RGBA PNG (as saver-render writes them) as RGBA bytes.
export function readPng(file) {
  const bytes = fs.readFileSync(file);
  let at = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8, 13);
      if (depth !== 8 || (colour !== 2 && colour !== 6) || interlace !== 0) throw new Error(`${file}: not an 8-bit RGB PNG`);
      channels = colour === 2 ? 3 : 4;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rgba = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; y += 1) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i += 1) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 0xff;
    }
    for (let x = 0; x < width; x += 1) {
      const o = (y * width + x) * 4;
      rgba[o] = line[x * channels];
      rgba[o + 1] = line[x * channels + 1];
      rgba[o + 2] = line[x * channels + 2];
      rgba[o + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    previous = line;
  }
  return { width, height, rgba };
}

// Ends a studio the test left running and waits for it; its exit as `exited` gives it.
export async function stopStudio(studio) {
  if (studio.child.exitCode === null && studio.child.signalCode === null) studio.child.kill('SIGTERM');
  return studio.exited;
}

// A new page on the studio, taking downloads when asked; before(page) is called
// before it loads (to listen from its start).
export async function openPage(browser, studio, { downloads = false, before } = {}) {
  const context = await browser.newContext(downloads ? { acceptDownloads: true } : {});
  const page = await context.newPage();
  before?.(page);
  await page.goto(studio.url);
  return page;
}

// A studio started with args and a page on it (see openPage for the options).
export async function studioWithPage(browser, { args = [], ...options } = {}) {
  const studio = await startStudio(...args);
  return { studio, page: await openPage(browser, studio, options) };
}

// The page's lists and regions, as a user reaches them.
export const thumbnails = (page) => page.getByRole('list', { name: 'Pictures in show order' }).getByRole('listitem');
export const problems = (within) => within.getByRole('list', { name: 'Problems with the pictures added' }).getByRole('listitem');
export const settings = (page) => page.getByRole('region', { name: 'Selected picture' });
// The document as the page reads it.
export const documentOf = (page) => page.evaluate(async () => (await fetch('/api/document')).json());

// Adds the files (photo fixtures by name, others by path) on the page and waits until
// the saver holds count pictures.
export async function addPictures(page, names, count = names.length) {
  await page.getByLabel('Add pictures').setInputFiles(names.map((n) => path.resolve(PHOTOS, n)));
  await page.getByRole('status').filter({ hasText: `${count} pictures in the saver` }).waitFor();
}

// Posts a file to the studio by a plain request with its token; the answer.
export function postFile(studio, target, body, name, more = {}) {
  return request(studio.port, { method: 'POST', target, body,
    headers: { ...studio.headers, 'X-File-Name': name, ...more } });
}

// Clicks the control (a button's name or a locator) and saves what it downloads as
// file in the private folder, or at the path given.
export async function download(page, control, file) {
  const button = typeof control === 'string' ? page.getByRole('button', { name: control }) : control;
  const [saved] = await Promise.all([page.waitForEvent('download'), button.click()]);
  const to = path.isAbsolute(file) ? file : path.join(work, file);
  await saved.saveAs(to);
  return { bytes: fs.readFileSync(to), path: to, suggested: saved.suggestedFilename() };
}

// Does what changes the document and waits for the server's answer to it (a change
// that met another first is made again: its second answer counts); its status.
export async function changed(page, action) {
  const [response] = await Promise.all([
    page.waitForResponse((r) => r.url().endsWith('/api/document') && r.request().method() === 'PUT' &&
      r.status() !== 409),
    action(),
  ]);
  return response.status();
}
// Types into a field and leaves it by the keyboard, as a user does.
export const typed = (page, field, text) => changed(page, async () => {
  await field.fill(text);
  await field.press('Tab');
});

// Moves the preview's show time to ms and waits for the canvas to stand paused there.
export async function seek(page, ms) {
  await page.getByLabel('Show time').evaluate((slider, value) => {
    slider.value = String(value);
    slider.dispatchEvent(new Event('input', { bubbles: true }));
  }, ms);
  await page.waitForFunction((value) => {
    const canvas = document.getElementById('preview');
    return canvas.dataset.time === String(value) && canvas.dataset.playing === 'false';
  }, ms);
}

// A PCM WAV, mono at 8000 Hz, of samples given by sample(i, full) (full: the largest
// value of the bits), 16-bit unless told.
export function wav(samples, sample = () => 0, bits = 16) {
  const bytes = bits / 8;
  const data = Buffer.alloc(samples * bytes);
  for (let i = 0; i < samples; i += 1) {
    const value = Math.round(sample(i, 2 ** (bits - 1)));
    if (bits === 16) data.writeInt16LE(value, i * bytes);
    else data.writeInt32LE(value, i * bytes);
  }
  const header = Buffer.alloc(44);
  header.write('RIFF', 0);
  header.writeUInt32LE(36 + data.length, 4);
  header.write('WAVEfmt ', 8);
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20);  // PCM
  header.writeUInt16LE(1, 22);  // mono
  header.writeUInt32LE(8000, 24);
  header.writeUInt32LE(8000 * bytes, 28);
  header.writeUInt16LE(bytes, 32);
  header.writeUInt16LE(bits, 34);
  header.write('data', 36);
  header.writeUInt32LE(data.length, 40);
  return Buffer.concat([header, data]);
}

// The head of a RIFF AVI file: what the engine's player needs to take it.
export function avi() {
  const body = Buffer.concat([Buffer.from('AVI '), Buffer.from('JUNK'), Buffer.from([4, 0, 0, 0]), Buffer.alloc(4)]);
  const head = Buffer.alloc(8);
  head.write('RIFF', 0);
  head.writeUInt32LE(body.length, 4);
  return Buffer.concat([head, body]);
}
