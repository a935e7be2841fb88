// The browser half of script/studio-add-photos: a fresh studio, every photo of PHOTOS
// added on the page at once, and the seconds from the pick until every thumbnail
// shows (the prepared view loaded) printed on one line. Environment: STUDIO, PHOTOS.
import fs from 'node:fs';
import path from 'node:path';
import { PHOTOS, launchBrowser, openPage, startStudio, stopStudio, work } from './harness.mjs';

const photos = fs.readdirSync(PHOTOS).filter((name) => name.endsWith('.jpg')).sort().map((name) => path.join(PHOTOS, name));
const browser = await launchBrowser();
const studio = await startStudio();
try {
  const page = await openPage(browser, studio);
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
  await stopStudio(studio);
  await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
}
