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
  return { child, url, port: address.port, token: address.searchParams.get('token'), exited, stderr: () => stderr };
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

// The browser of a test file: launched before its tests, closed (and the private
// folder removed) after them.
export function useBrowser() {
  const held = {};
  before(async () => {
    held.browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: flags });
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
