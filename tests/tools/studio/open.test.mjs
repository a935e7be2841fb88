// A saver file opened for editing: the demo saver, one made by mksaver with every kind
// of part and one of a logo alone, each opened by saver-studio and downloaded unchanged
// (from the page in Debian's chromium), the same bytes. The studio makes savers with its own engine (--engine), so with the engine
// the saver was made with the whole file is the same, with another the package behind it.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { MKSAVER, PHOTOS, documentOf, download, engine, openPage, request, startStudio, stopStudio, useBrowser, wav,
  work } from './harness.mjs';

const held = useBrowser();

// The package: everything from the index block on.
const kIndexOffset = 620000;

describe('a saver opened for editing', () => {
  const folder = path.join(work, 'made');
  const saver = path.join(folder, 'Holiday.scr');
  let studio;
  let page;
  before(async () => {
    fs.mkdirSync(folder);
    fs.writeFileSync(path.join(folder, 'tune.wav'), wav(4000));
    fs.writeFileSync(path.join(folder, 'clip.avi'), Buffer.from('RIFF\x08\0\0\0AVI LIST', 'latin1'));
    const manifest = {
      fit: '320x240',
      globals: { Version: 'Holiday 2', Quality: true },
      startup: { picture: path.join(PHOTOS, '1-portrait.jpg'), StartUpDisplayTime: 2500 },
      dialog: { picture: path.join(PHOTOS, '4-drawing.png'), Text1: 'Holiday', Text2: 'Sommer – Été ✓' },
      backgrounds: [
        { picture: path.join(PHOTOS, '5-large.jpg'), BgTranstype: 3, BgImgSpeed: 20, BgImgTrnTime: 4000 },
        { picture: path.join(PHOTOS, '2-cmyk.jpg'), BgTiled: true, BgTranstype: 28, BgBlockX: 32, BgBlockY: 32,
          BgFitted: true, BgPanZoom: 4010 },
      ],
      logos: [{
        BigWidthLogo: 80, BigHeightLogo: 60, EffectLogo: 1, Option3Logo: 3, Option4Logo: 2, Option8Logo: 30,
        pictures: [{ picture: path.join(PHOTOS, '3-twelve-bit.jpg'), mask: path.join(PHOTOS, '4-drawing.png'),
          fit: '80x60', DisplayTime: 3000, LogoWidth: 80, LogoHeight: 60 }],
      }],
      audio: [{ file: 'tune.wav', TimeBetweenTracks: 2 }],
      video: { file: 'clip.avi', VidEffect: 2, VidHSize: 160, VidVSize: 120 },
    };
    fs.writeFileSync(path.join(folder, 'holiday.json'), JSON.stringify(manifest));
    execFileSync(MKSAVER, [path.join(folder, 'holiday.json'), saver, '--engine', engine]);

    studio = await startStudio(saver);
    page = await openPage(held.browser, studio, { downloads: true });
  });
  after(() => studio && stopStudio(studio));

  test('holds the saver\'s parts under the studio\'s own file names, the saver\'s names shown', async () => {
    const document = await documentOf(page);
    const { manifest, files } = document;
    assert.equal(manifest.backgrounds.length, 2);
    assert.equal(manifest.dialog.Text2, 'Sommer – Été ✓');
    assert.equal(manifest.logos[0].pictures.length, 1);
    assert.ok(manifest.logos[0].pictures[0].mask, 'the logo picture has lost its mask');
    assert.equal(manifest.audio[0].TimeBetweenTracks, 2);
    assert.equal(manifest.video.VidHSize, 160);
    const named = [manifest.startup.picture, manifest.dialog.picture, manifest.backgrounds[0].picture,
      manifest.audio[0].file, manifest.video.file];
    for (const file of named) assert.match(file, /^files\/\d{4}\.(jpg|wav|avi)$/);
    assert.equal(files[manifest.backgrounds[0].picture].name, '5-large.jpg');
    assert.equal(files[manifest.audio[0].file].kind, 'track');
    assert.equal(files[manifest.video.file].kind, 'video');
    // Its pictures show as thumbnails, in show order.
    await page.waitForFunction(() => document.querySelectorAll('#thumbnails img').length === 2);
    await page.waitForFunction(() => [...document.querySelectorAll('#thumbnails img')].every((i) => i.complete));
    const widths = await page.$$eval('#thumbnails img', (images) => images.map((i) => i.naturalWidth));
    assert.ok(widths.every((w) => w > 0), `thumbnail widths ${widths}`);
  });

  test('"Download saver" unchanged gives the same bytes', async () => {
    const own = fs.readFileSync(saver);
    const again = (await download(page, 'Download saver', 'downloaded.scr')).bytes;
    assert.ok(again.subarray(kIndexOffset).equals(own.subarray(kIndexOffset)), 'the package differs');
    assert.ok(again.equals(own), 'with the same engine the saver differs');
  });
});

describe('the demo saver', () => {
  test('opened and downloaded unchanged from the page, the same bytes', async () => {
    const folder = path.join(work, 'demo');
    fs.mkdirSync(folder);
    execFileSync(process.env.DEMO_PICTURES, [path.join(folder, 'pictures')]);
    fs.copyFileSync(process.env.DEMO_MANIFEST, path.join(folder, 'demo.json'));
    const demo = path.join(folder, 'Demo.scr');
    execFileSync(MKSAVER, [path.join(folder, 'demo.json'), demo, '--engine', engine]);
    const studio = await startStudio(demo);
    let page;
    try {
      page = await openPage(held.browser, studio, { downloads: true });
      const { bytes } = await download(page, 'Download saver', path.join(folder, 'downloaded.scr'));
      assert.ok(bytes.equals(fs.readFileSync(demo)), 'the demo saver differs');
    } finally {
      await page?.context().close();
      await stopStudio(studio);
    }
  });
});

describe('a saver of a logo alone', () => {
  test('opened and made again unchanged, the same bytes', async () => {
    const folder = path.join(work, 'logo');
    fs.mkdirSync(folder);
    const saver = path.join(folder, 'Logo.scr');
    fs.writeFileSync(path.join(folder, 'logo.json'), JSON.stringify({
      logos: [{ EffectLogo: 2, Option1Logo: 40, pictures: [{ picture: path.join(PHOTOS, '1-portrait.jpg'),
        fit: '64x64' }] }],
    }));
    execFileSync(MKSAVER, [path.join(folder, 'logo.json'), saver, '--engine', engine]);
    const studio = await startStudio(saver);
    try {
      const answer = await request(studio.port, { target: '/api/saver', headers: studio.headers });
      assert.equal(answer.status, 200);
      assert.ok(answer.body.equals(fs.readFileSync(saver)), 'the saver differs');
    } finally {
      await stopStudio(studio);
    }
  });
});

describe('a saver that cannot be opened for editing', () => {
  test('is refused naming why, and the studio does not start', async () => {
    // An engine and an index whose settings would begin beyond the file's end.
    const cut = path.join(work, 'cut.scr');
    const file = Buffer.alloc(630100);
    file.write('MZ', 0);
    file.write('ConfigPointer=630000\r\nConfigSize=0\r\nDataPointer=640000\r\n', kIndexOffset);
    fs.writeFileSync(cut, file);
    await assert.rejects(startStudio(cut), /saver-studio ended \(1\): saver-studio: .*cut\.scr: cut short/);
    // An engine alone, the package cut off.
    const engineOnly = path.join(work, 'engine-only.scr');
    fs.writeFileSync(engineOnly, file.subarray(0, kIndexOffset));
    await assert.rejects(startStudio(engineOnly), /engine-only\.scr: cut short: 620000 bytes/);
  });
});
