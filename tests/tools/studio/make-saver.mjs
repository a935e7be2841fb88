// The browser half of the test that plays a saver made in the studio under Wine
// (tests/e2e/studio-saver.sh): the page, driven as a person drives it, makes a saver
// of photos with the real engine and downloads it to OUT; its preview, paused at each
// of the MOMENTS (milliseconds) at the screen's SIZE, goes there too as raw RGB
// (preview-MS.rgb). The Wine half checks the saver's screen against both.
// Environment: STUDIO, ENGINE (saver.scr), PHOTOS (the photo fixtures), OUT, SIZE, MOMENTS.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { PHOTOS, startStudio, useBrowser } from './harness.mjs';

const { OUT, SIZE, MOMENTS } = process.env;
const held = useBrowser();
describe('a saver made on the page', () => {
  let studio;
  let page;
  before(async () => {
    studio = await startStudio();
    const context = await held.browser.newContext({ acceptDownloads: true });
    page = await context.newPage();
    await page.goto(studio.url);
  });
  after(async () => {
    if (studio.child.exitCode === null) studio.child.kill('SIGTERM');
    await studio.exited;
  });

  const thumbnails = () => page.getByRole('list', { name: 'Pictures in show order' }).getByRole('listitem');

  async function download(name, file) {
    const [saved] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name }).click()]);
    await saved.saveAs(path.join(OUT, file));
  }

  test('photos added on the page, one a phone portrait stored on its side, and reordered make a saver that downloads', async () => {
    const photos = ['1-portrait.jpg', '4-drawing.png', '2-cmyk.jpg'];
    await page.getByLabel('Add pictures').setInputFiles(photos.map((p) => path.join(PHOTOS, p)));
    await page.getByRole('status').filter({ hasText: `${photos.length} pictures in the saver` }).waitFor();
    assert.deepEqual(await thumbnails().locator('.name').allTextContents(), photos);
    assert.equal(await page.getByRole('list', { name: 'Problems with the pictures added' }).getByRole('listitem').count(), 0);

    // The CMYK photo dragged to the front: it opens the show.
    await thumbnails().nth(2).dragTo(thumbnails().nth(0));
    const order = ['2-cmyk.jpg', '1-portrait.jpg', '4-drawing.png'];
    await page.waitForFunction((want) => [...document.querySelectorAll('#thumbnails .name')]
      .map((n) => n.textContent).join() === want.join(), order);

    await download('Download saver', 'studio.scr');
    assert.ok(fs.statSync(path.join(OUT, 'studio.scr')).size > fs.statSync(process.env.ENGINE).size);
  });

  // The preview at the saver's screen size, paused at a show time.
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
  async function canvasRgb() {
    const base64 = await page.getByRole('img', { name: 'Preview' }).evaluate((canvas) => {
      const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
      let text = '';
      for (let i = 0; i < data.length; i += 4) text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
      return btoa(text);
    });
    return Buffer.from(base64, 'base64');
  }

  test('the preview paused at each moment is kept for the comparison with the screen', async () => {
    const [width, height] = SIZE.split('x').map(Number);
    await page.getByLabel('Screen size').selectOption(SIZE);
    await page.waitForFunction(([w, h]) => {
      const canvas = document.getElementById('preview');
      return canvas.width === w && canvas.height === h && document.getElementById('timeline').dataset.complete === 'true';
    }, [width, height]);
    for (const ms of MOMENTS.split(',').map(Number)) {
      await seek(ms);
      const rgb = await canvasRgb();
      assert.equal(rgb.length, width * height * 3);
      fs.writeFileSync(path.join(OUT, `preview-${ms}.rgb`), rgb);
    }
  });
});
