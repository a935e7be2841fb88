// The page's editing controls in Debian's chromium: the selected picture's settings,
// "Apply to all pictures", the start-up picture, the dialog, a logo, sound tracks and a
// video, each found by its role and name as a user reaches it, checked in the
// manifest downloaded and, by saver-inspect, in the saver; and the refusals, each
// beside the control that made it, the document as it was.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { INSPECT, MKSAVER, PHOTOS, addPictures, avi, changed as changedOn, documentOf, download as downloadFrom, engine,
  settings as settingsOf, stopStudio, studioWithPage, thumbnails, typed as typedOn, useBrowser, wav as pcm,
  work } from './harness.mjs';

const held = useBrowser();

// A PCM WAV of a short tone, 16-bit unless told.
const wav = (samples, bits = 16) => pcm(samples, (i, full) => 0.25 * Math.sin(i / 5) * full, bits);

function written(name, bytes) {
  const file = path.join(work, name);
  fs.writeFileSync(file, bytes);
  return file;
}

describe('editing a saver', () => {
  let studio;
  let page;
  before(async () => {
    ({ studio, page } = await studioWithPage(held.browser, { downloads: true }));
    await addPictures(page, ['1-portrait.jpg', '4-drawing.png', '2-cmyk.jpg']);
  });
  after(() => stopStudio(studio));

  const documentNow = () => documentOf(page);
  const settings = () => settingsOf(page);
  const changed = (action) => changedOn(page, action);
  const typed = (field, text) => typedOn(page, field, text);
  // Picks files and waits until the document names them (or the refusal is told).
  const picked = (input, files) => changed(() => input.setInputFiles(files));

  const download = async (name, file) => (await downloadFrom(page, name, file)).path;
  // Waits for message beside control: in the block of its label, and read out as its
  // description.
  async function problemBeside(control, message) {
    const id = await control.getAttribute('id');
    const shown = () => page.evaluate((of) => {
      const element = document.getElementById(of);
      const beside = element.closest('.field, fieldset').querySelector('.problem');
      const described = (element.getAttribute('aria-describedby') ?? '').split(' ').includes(beside.id);
      return described ? beside.textContent : `(not its description) ${beside.textContent}`;
    }, id);
    await page.waitForFunction(([of, source]) => {
      const beside = document.getElementById(of).closest('.field, fieldset').querySelector('.problem');
      return new RegExp(source).test(beside.textContent);
    }, [id, message.source]).catch(() => {});
    assert.match(await shown(), message);
  }

  test('the selected picture: transition, speed, hold, placement and colour; then Apply to all pictures', async () => {
    await thumbnails(page).nth(1).click();
    await settings().getByText('Picture 2 of 3: 4-drawing.png').waitFor();

    const before = (await documentNow()).manifest.backgrounds;
    assert.equal(await changed(() => settings().getByRole('combobox', { name: 'Transition' }).selectOption('Clock')), 200);
    assert.equal(await typed(settings().getByRole('spinbutton', { name: 'Speed' }), '15'), 200);
    assert.equal(await typed(settings().getByRole('spinbutton', { name: 'Hold' }), '6000'), 200);
    assert.equal(await changed(() => settings().getByRole('radio', { name: /^Tiled/ }).check()), 200);
    assert.equal(await changed(() => settings().getByRole('checkbox', { name: 'Tiles staggered like bricks' }).check()), 200);
    assert.equal(await changed(() => settings().getByRole('radio', { name: 'Its own size' }).check()), 200);
    assert.equal(await typed(settings().getByRole('spinbutton', { name: 'Offset across' }), '-10'), 200);
    assert.equal(await typed(settings().getByRole('spinbutton', { name: 'Offset down' }), '5'), 200);
    assert.equal(await changed(() => settings().getByRole('checkbox', { name: 'Transition over the whole screen' }).uncheck()), 200);
    assert.equal(await changed(() => settings().getByLabel('Colour around the picture').fill('#336699')), 200);
    // The meaning of the transition chosen is told with it, and it moves beside it on
    // this picture, in its colour, over the picture alone.
    await settings().getByText('a clock hand from the centre sweeps a full turn').waitFor();
    const strip = await settings().getByRole('img', { name: 'Preview of Clock on 4-drawing.png' })
      .evaluate((e) => new URL(getComputedStyle(e).backgroundImage.slice(5, -2)).searchParams.toString());
    const file = encodeURIComponent(before[1].picture);
    assert.equal(strip, `file=${file}&type=39&whole=0&color=336699`);

    const chosen = {
      BgTranstype: 38, BgImgSpeed: 15, BgImgTrnTime: 6000, BgTiled: true, BgMoved: true, BgPosX: -10, BgPosY: 5,
      UseFullScreen: false, BgColorR: 0x33, BgColorG: 0x66, BgColorB: 0x99,
    };
    let backgrounds = (await documentNow()).manifest.backgrounds;
    const expected = { ...before[1], ...chosen };
    delete expected.BgFitted;  // its own size
    assert.deepEqual(backgrounds[1], expected);
    assert.deepEqual([backgrounds[0], backgrounds[2]], [before[0], before[2]], 'another picture changed');

    // The page shows the document's values for another picture, and again for this one.
    await thumbnails(page).nth(0).click();
    await settings().getByText('Picture 1 of 3: 1-portrait.jpg').waitFor();
    assert.equal(await settings().getByRole('spinbutton', { name: 'Hold' }).inputValue(), String(before[0].BgImgTrnTime));
    await thumbnails(page).nth(1).click();
    await settings().getByText('Picture 2 of 3: 4-drawing.png').waitFor();
    assert.equal(await settings().getByRole('combobox', { name: 'Transition' }).inputValue(), '38');
    assert.equal(await settings().getByLabel('Colour around the picture').inputValue(), '#336699');

    assert.equal(await changed(() => settings().getByRole('button', { name: 'Apply to all pictures' }).click()), 200);
    backgrounds = (await documentNow()).manifest.backgrounds;
    const { picture: unused, ...settingsChosen } = expected;
    backgrounds.forEach((bg, i) => {
      const { picture, ...rest } = bg;
      assert.equal(picture, before[i].picture, `picture ${i + 1} lost its own picture`);
      assert.deepEqual(rest, settingsChosen, `picture ${i + 1} has other settings`);
    });
  });

  test('the rest of a saver: start-up picture, dialog, a logo with a mask, sound tracks, a video', async () => {
    assert.equal(await picked(page.getByLabel('Choose start-up picture'), path.join(PHOTOS, '3-twelve-bit.jpg')), 200);
    assert.equal(await typed(page.getByRole('spinbutton', { name: 'Start-up time' }), '2500'), 200);
    assert.equal(await picked(page.getByLabel('Choose dialog picture'), path.join(PHOTOS, '2-cmyk.jpg')), 200);
    assert.equal(await typed(page.getByRole('textbox', { name: 'Dialog text 1' }), 'Sea and hills'), 200);
    assert.equal(await typed(page.getByRole('textbox', { name: 'Text under the picture' }), 'made in the studio'), 200);

    assert.equal(await picked(page.getByLabel('Add logo'), path.join(PHOTOS, '3-twelve-bit.jpg')), 200);
    const logo = page.getByRole('group', { name: 'Logo 1' });
    assert.equal(await changed(() => logo.getByRole('combobox', { name: 'Motion' }).selectOption({ label: 'Ellipse around the centre' })), 200);
    // The options are the ellipse's, named as it uses them.
    assert.equal(await typed(logo.getByRole('spinbutton', { name: 'Horizontal radius' }), '40'), 200);
    assert.equal(await changed(() => logo.getByRole('checkbox', { name: 'Spiral' }).check()), 200);
    assert.equal(await logo.getByRole('spinbutton', { name: 'Bounces' }).count(), 0, 'another motion\'s option is shown');
    const picture = logo.getByRole('group', { name: /^Picture 1:/ });
    assert.equal(await picked(picture.getByLabel('Add mask'), path.join(PHOTOS, '4-drawing.png')), 200);
    assert.equal(await typed(logo.getByRole('group', { name: /^Picture 1:/ }).getByRole('spinbutton', { name: 'Stays' }), '3000'), 200);
    // The cycle: a second picture, coming in by a transition of its own.
    assert.equal(await picked(logo.getByLabel('Add a picture to this logo'), path.join(PHOTOS, '2-cmyk.jpg')), 200);
    const cycled = logo.getByRole('group', { name: /^Picture 2:/ });
    assert.equal(await changed(() => cycled.getByRole('combobox', { name: 'Entrance' }).selectOption('Dissolve')), 200);

    const tracks = page.getByRole('list', { name: 'Sound tracks in play order' });
    const first = written('first.wav', wav(800));
    const second = written('second.wav', wav(1600));
    assert.equal(await picked(page.getByLabel('Add sound track'), first), 200);
    assert.equal(await picked(page.getByLabel('Add sound track'), second), 200);
    await tracks.getByRole('listitem').nth(1).waitFor();
    assert.deepEqual(await tracks.getByRole('listitem').evaluateAll((items) => items.map((i) => i.getAttribute('aria-label'))),
      ['first.wav', 'second.wav']);
    assert.equal(await changed(() => tracks.getByRole('button', { name: 'Move up second.wav' }).click()), 200);
    assert.equal(await changed(() => tracks.getByRole('button', { name: 'Remove first.wav' }).click()), 200);
    assert.equal(await typed(tracks.getByRole('listitem', { name: 'second.wav' }).getByRole('spinbutton', { name: 'Pause after it' }), '5'), 200);

    assert.equal(await picked(page.getByLabel('Choose video'), written('clip.avi', avi())), 200);
    assert.equal(await typed(page.getByRole('spinbutton', { name: 'Video width' }), '200'), 200);
    const video = page.getByRole('region', { name: 'Video' });
    assert.equal(await changed(() => video.getByRole('combobox', { name: 'Motion' }).selectOption({ label: 'Bounce inside the screen' })), 200);
    assert.equal(await typed(video.getByRole('spinbutton', { name: 'Horizontal step' }), '4'), 200);

    const manifestPath = await download('Download manifest', 'edited.json');
    const manifest = JSON.parse(fs.readFileSync(manifestPath));
    assert.equal(manifest.startup.StartUpDisplayTime, 2500);
    assert.match(manifest.startup.picture, /files\/\d+\.jpg$/);
    assert.equal(manifest.dialog.Text1, 'Sea and hills');
    assert.equal(manifest.dialog.TextUnderBitmap, 'made in the studio');
    assert.ok(manifest.dialog.picture);
    assert.equal(manifest.logos.length, 1);
    assert.equal(manifest.logos[0].EffectLogo, 2);
    assert.equal(manifest.logos[0].Option1Logo, 40);
    assert.equal(manifest.logos[0].Option10Logo, true);
    assert.equal(manifest.logos[0].pictures.length, 2);
    assert.ok(manifest.logos[0].pictures[0].mask, 'the mask is not in the manifest');
    assert.equal(manifest.logos[0].pictures[0].DisplayTime, 3000);
    assert.equal(manifest.logos[0].pictures[1].TransitionType, 9);
    assert.equal(manifest.logos[0].pictures[1].mask, undefined);
    assert.equal(manifest.audio.length, 1);
    assert.equal(manifest.audio[0].TimeBetweenTracks, 5);
    assert.equal(manifest.video.VidHSize, 200);
    assert.deepEqual([manifest.video.VidEffect, manifest.video.VidOption3], [1, 4]);

    const saver = await download('Download saver', 'edited.scr');
    const byMksaver = path.join(work, 'edited-mksaver.scr');
    execFileSync(MKSAVER, [manifestPath, byMksaver, '--engine', engine]);
    assert.ok(fs.readFileSync(saver).equals(fs.readFileSync(byMksaver)), 'the studio\'s saver differs from mksaver\'s');
    execFileSync(INSPECT, [saver]);  // throws on a problem
    const ask = (how, key) => execFileSync(INSPECT, [saver, how, key]).toString().trim();
    const expected = [
      ['--int', 'BgImgCount', '3'],
      ...[0, 1, 2].flatMap((n) => [['--int', `BgTranstype${n}`, '38'], ['--int', `BgImgTrnTime${n}`, '6000'],
        ['--int', `BgColorG${n}`, '102'], ['--true', `BgTiled${n}`, 'true'], ['--int', `BgPosX${n}`, '-10']]),
      ['--true', 'StartUpImage', 'true'],
      ['--int', 'StartUpDisplayTime', '2500'],
      ['--get', 'Text1', 'Sea and hills'],
      ['--get', 'TextUnderBitmap', 'made in the studio'],
      ['--int', 'NumberOfLogos', '1'],
      ['--int', 'EffectLogo0', '2'],
      ['--true', 'Option10Logo0', 'true'],
      ['--true', 'LogoMaskEnabled0', 'true'],
      ['--true', 'MaskEnabled0Logo0', 'true'],
      ['--int', 'DisplayTime0Logo0', '3000'],
      ['--int', 'NumberLogo0', '2'],
      ['--int', 'TransitionType1Logo0', '9'],
      ['--true', 'MaskEnabled1Logo0', 'false'],
      ['--int', 'AudioNo', '1'],
      ['--int', 'TimeBetweenTracks0', '5'],
      ['--true', 'VideoScr', 'true'],
      ['--int', 'VidHSize', '200'],
      ['--int', 'VidEffect', '1'],
      ['--int', 'VidOption3', '4'],
    ];
    for (const [how, key, value] of expected) assert.equal(ask(how, key), value, `${how} ${key}`);
    // The track kept is the second one added: the longer.
    assert.match(execFileSync(INSPECT, [saver]).toString(), /WAV sound: PCM, 8000 Hz, 1 channel, 16-bit, 0\.200 s/);
  });

  test('what mksaver warns of a track is told beside the track', async () => {
    const tracks = page.getByRole('list', { name: 'Sound tracks in play order' });
    assert.equal(await picked(page.getByLabel('Add sound track'), written('deep.wav', wav(400, 32))), 200);
    await tracks.getByRole('listitem', { name: 'deep.wav' }).getByText(/32-bit integer PCM: Windows' wave driver may play it as silence/).waitFor();
    assert.equal(await tracks.getByRole('listitem', { name: 'second.wav' }).locator('.warning').count(), 0);
    assert.equal(await changed(() => tracks.getByRole('button', { name: 'Remove deep.wav' }).click()), 200);
    assert.deepEqual((await documentNow()).manifest.audio.map((t) => t.TimeBetweenTracks), [5]);
  });

  test('a value mksaver refuses is told beside its control, the document as it was', async () => {
    await thumbnails(page).nth(1).click();
    const logo = page.getByRole('group', { name: 'Logo 1' });
    const cases = [
      { name: 'a hold beyond 32 bits', control: settings().getByRole('spinbutton', { name: 'Hold' }),
        value: '3000000000', message: /BgImgTrnTime' must be a 32-bit integer/ },
      { name: 'a start-up time beyond 32 bits', control: page.getByRole('spinbutton', { name: 'Start-up time' }),
        value: '2147483648', message: /StartUpDisplayTime' must be a 32-bit integer/ },
      { name: 'a pause of a fraction of a second',
        control: page.getByRole('list', { name: 'Sound tracks in play order' }).getByRole('spinbutton', { name: 'Pause after it' }),
        value: '1.5', message: /TimeBetweenTracks' must be a 32-bit integer/ },
      { name: 'a logo frame beyond 32 bits', control: logo.getByRole('spinbutton', { name: 'Frame width' }),
        value: '-2147483649', message: /BigWidthLogo' must be a 32-bit integer/ },
    ];
    for (const c of cases) {
      const before = await documentNow();
      const shown = await c.control.inputValue();
      assert.equal(await typed(c.control, c.value), 422, c.name);
      await problemBeside(c.control, c.message);
      assert.deepEqual(await documentNow(), before, `${c.name}: the document changed`);
      // The control shows the server's value again.
      await page.waitForFunction(([id, value]) => document.getElementById(id).value === value,
        [await c.control.getAttribute('id'), shown]);
    }
  });

  test('a file refused is told beside its upload, the document as it was', async () => {
    const cases = [
      { name: 'a text file named .wav', upload: page.getByLabel('Add sound track'),
        file: written('notes.wav', 'shopping: bread, milk\n'), message: /^notes\.wav: .*not a RIFF WAVE sound/ },
      { name: 'a text file named .avi', upload: page.getByLabel('Choose video'),
        file: written('notes.avi', 'shopping: bread, milk\n'), message: /^notes\.avi: .*not a RIFF AVI video/ },
      { name: 'a cut-short picture as a logo', upload: page.getByLabel('Add logo'),
        file: written('cut.jpg', fs.readFileSync(path.join(PHOTOS, '1-portrait.jpg')).subarray(0, 3000)),
        message: /^cut\.jpg: / },
    ];
    for (const c of cases) {
      const before = await documentNow();
      const [answer] = await Promise.all([
        page.waitForResponse((r) => r.url().endsWith('/api/files')),
        c.upload.setInputFiles(c.file),
      ]);
      assert.equal(answer.status(), 422, c.name);
      await problemBeside(c.upload, c.message);
      const after = await documentNow();
      assert.deepEqual(after.manifest, before.manifest, `${c.name}: the manifest changed`);
      assert.deepEqual(Object.keys(after.files), Object.keys(before.files), `${c.name}: a file was kept`);
    }
  });
  test('a picture\'s settings from the keyboard alone, and the uploads on its way', async () => {
    const thumbnail = thumbnails(page).nth(0);
    await thumbnail.focus();
    await page.keyboard.press('Enter');
    await settings().getByText('Picture 1 of 3: 1-portrait.jpg').waitFor();
    await settings().getByRole('combobox', { name: 'Transition' }).focus();
    assert.equal(await changed(() => page.keyboard.press('ArrowUp')), 200);  // Clock to SweepFromBottom
    await page.keyboard.press('Tab');
    assert.equal(await changed(async () => {
      await page.keyboard.press('Control+A');
      await page.keyboard.type('25');
      await page.keyboard.press('Tab');
    }), 200);
    await page.keyboard.press('Tab');  // from Hold to "All transitions", closed
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'All transitions');
    await page.keyboard.press('Tab');  // to the size, on its choice now: its own size
    assert.equal(await changed(() => page.keyboard.press('ArrowUp')), 200);  // Filled
    for (let i = 0; i < 4; i += 1) await page.keyboard.press('Tab');  // placement, the two offsets
    assert.equal(await page.evaluate(() => document.activeElement.labels[0].textContent), 'Tiles staggered like bricks');
    assert.equal(await changed(() => page.keyboard.press('Space')), 200);
    const bg = (await documentNow()).manifest.backgrounds[0];
    assert.deepEqual([bg.BgTranstype, bg.BgImgSpeed, bg.BgFilled, bg.BgFitted, bg.BgMoved], [37, 25, true, undefined, false]);

    // A file picker shown as a button is still a stop of the Tab key, named by its label
    // (Space or Enter there opens the browser's own chooser).
    await page.getByRole('group', { name: 'Logo 1' }).getByRole('button', { name: 'Remove logo 1' }).focus();
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'track-add');
    assert.equal(await page.evaluate(() => document.activeElement.labels[0].textContent), 'Add sound track');
  });
});
