// The browser half of the test that plays a saver made in the studio under Wine
// (tests/e2e/studio-saver.sh): the page, driven as a person drives it, makes a saver
// with the real engine from photos (reordered, each held 12 s, one with a transition
// of its own), a logo with a mask and a sound track, and downloads it to OUT; its
// preview, paused at each of the MOMENTS (milliseconds) at the screen's SIZE, goes
// there too as raw RGB (preview-MS.rgb). The Wine half checks the saver's screen
// against both.
// Environment: STUDIO, ENGINE (saver.scr), PHOTOS (the photo fixtures), MEDIA (logo.png,
// mask.png, tone.wav), OUT, SIZE, MOMENTS.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { addPictures, changed as changedOn, documentOf, download, problems, seek as seekOn,
  settings as settingsOf, stopStudio, studioWithPage, thumbnails as thumbnailsOf, typed as typedOn,
  useBrowser } from './harness.mjs';

const { MEDIA, OUT, SIZE, MOMENTS } = process.env;
const held = useBrowser();
describe('a saver made on the page', () => {
  let studio;
  let page;
  before(async () => {
    ({ studio, page } = await studioWithPage(held.browser, { downloads: true }));
  });
  after(() => stopStudio(studio));

  const thumbnails = () => thumbnailsOf(page);
  const settings = () => settingsOf(page);
  // Each change of the document is taken.
  const changed = async (action) => assert.equal(await changedOn(page, action), 200);
  const typed = async (field, text) => assert.equal(await typedOn(page, field, text), 200);
  const picked = (input, file) => changed(() => input.setInputFiles(file));

  test('photos, one a phone portrait stored on its side, reordered and edited, with a logo and a track', async () => {
    const photos = ['1-portrait.jpg', '4-drawing.png', '2-cmyk.jpg'];
    await addPictures(page, photos);
    assert.deepEqual(await thumbnails().locator('.name').allTextContents(), photos);
    assert.equal(await problems(page).count(), 0);

    // The CMYK photo dragged to the front: it opens the show.
    await changed(() => thumbnails().nth(2).dragTo(thumbnails().nth(0)));
    const order = ['2-cmyk.jpg', '1-portrait.jpg', '4-drawing.png'];
    await page.waitForFunction((want) => [...document.querySelectorAll('#thumbnails .name')]
      .map((n) => n.textContent).join() === want.join(), order);

    // Its settings, held 12 s, for every picture; then the portrait's own transition.
    await thumbnails().nth(0).click();
    await settings().getByText('Picture 1 of 3: 2-cmyk.jpg').waitFor();
    await typed(settings().getByRole('spinbutton', { name: 'Hold' }), '12000');
    await changed(() => settings().getByRole('button', { name: 'Apply to all pictures' }).click());
    await thumbnails().nth(1).click();
    await settings().getByText('Picture 2 of 3: 1-portrait.jpg').waitFor();
    await changed(() => settings().getByRole('combobox', { name: 'Transition' }).selectOption('Clock'));

    // A logo still at the top-left, drawn through its mask, staying longer than the run.
    await picked(page.getByLabel('Add logo'), path.join(MEDIA, 'logo.png'));
    const logo = page.getByRole('group', { name: 'Logo 1' });
    await changed(() => logo.getByRole('combobox', { name: 'Motion' }).selectOption({ label: 'Still at the top-left' }));
    const logoPicture = () => logo.getByRole('group', { name: /^Picture 1:/ });
    await picked(logoPicture().getByLabel('Add mask'), path.join(MEDIA, 'mask.png'));
    await typed(logoPicture().getByRole('spinbutton', { name: 'Stays' }), '120000');

    // The sound track, with a second's pause after it.
    await picked(page.getByLabel('Add sound track'), path.join(MEDIA, 'tone.wav'));
    const track = page.getByRole('list', { name: 'Sound tracks in play order' }).getByRole('listitem', { name: 'tone.wav' });
    await typed(track.getByRole('spinbutton', { name: 'Pause after it' }), '1');

    const { manifest } = await documentOf(page);
    const cmykTransition = manifest.backgrounds[0].BgTranstype;
    assert.deepEqual(manifest.backgrounds.map((b) => [b.BgImgTrnTime, b.BgTranstype]),
      [[12000, cmykTransition], [12000, 38], [12000, cmykTransition]]);
    assert.equal(manifest.logos.length, 1);
    assert.equal(manifest.audio.length, 1);

    await download(page, 'Download saver', path.join(OUT, 'studio.scr'));
    assert.ok(fs.statSync(path.join(OUT, 'studio.scr')).size > fs.statSync(process.env.ENGINE).size);
  });

  // The preview at the saver's screen size, paused at a show time.
  const seek = (ms) => seekOn(page, ms);
  async function canvasRgb() {
    const base64 = await page.getByRole('img', { name: 'Preview', exact: true }).evaluate((canvas) => {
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
