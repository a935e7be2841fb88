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
