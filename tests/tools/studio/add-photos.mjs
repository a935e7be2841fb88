// The browser half of script/studio-add-photos: a fresh studio, every photo of PHOTOS
// added on the page at once, and the seconds from the pick until every thumbnail
// shows (the prepared view loaded) printed on one line. Environment: STUDIO, PHOTOS.
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { PHOTOS, startStudio, work } from './harness.mjs';

const photos = fs.readdirSync(PHOTOS).filter((name) => name.endsWith('.jpg')).sort().map((name) => path.join(PHOTOS, name));
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true,
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'] });
const studio = await startStudio();
try {
  const page = await browser.newPage();
  await page.goto(studio.url);
  const start = performance.now();
  await page.getByLabel('Add pictures').setInputFiles(photos);
  await page.waitForFunction((count) => {
    const images = [...document.querySelectorAll('#thumbnails img')];
    return images.length === count && images.every((image) => image.complete && image.naturalWidth > 0) &&
      document.getElementById('upload-status').textContent === `${count} pictures in the saver`;
  }, photos.length, { timeout: 600000 });
  const seconds = (performance.now() - start) / 1000;
  const problems = await page.locator('#problems li').allTextContents();
  if (problems.length) throw new Error(`refused: ${problems.join('; ')}`);
  console.log(seconds.toFixed(3));
} finally {
  studio.child.kill('SIGTERM');
  await studio.exited;
  await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
}
