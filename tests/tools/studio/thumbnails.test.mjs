// The thumbnails in Debian's chromium: moved by the keyboard, by their buttons and by
// dragging, removed, selected; files dropped on the page added. Each change is the
// document's, and a picture moves with all its settings.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { PHOTOS, addPictures, documentOf, stopStudio, studioWithPage, useBrowser } from './harness.mjs';

const held = useBrowser();

describe('the thumbnails', () => {
  let studio;
  let page;
  before(async () => {
    ({ studio, page } = await studioWithPage(held.browser));
    await page.evaluate(() => {
      window.told = { selected: [], documents: 0 };
      document.addEventListener('studio:select', (e) => window.told.selected.push(e.detail.index));
      document.addEventListener('studio:document', () => { window.told.documents += 1; });
    });
  });
  after(() => stopStudio(studio));

  const list = () => page.getByRole('list', { name: 'Pictures in show order' });
  const thumbnail = (name) => list().getByRole('listitem', { name, exact: true });
  const shown = () => list().locator('.name').allTextContents();
  const documentNow = () => documentOf(page);
  const inDocument = async () => {
    const doc = await documentNow();
    return doc.manifest.backgrounds.map((b) => doc.files[b.picture].name);
  };
  // Waits for the thumbnails to stand in order and checks the document holds them so.
  async function expectOrder(order, what) {
    await page.waitForFunction((want) => [...document.querySelectorAll('#thumbnails .name')]
      .map((n) => n.textContent).join('|') === want.join('|'), order).catch(() => {});
    assert.deepEqual(await shown(), order, what);
    assert.deepEqual(await inDocument(), order, `${what}: the document`);
  }

  test('moved by keyboard, buttons and dragging, removed; each picture keeps its settings', async () => {
    const names = ['1-portrait.jpg', '2-cmyk.jpg', '3-twelve-bit.jpg', '4-drawing.png'];
    await addPictures(page, names);
    await expectOrder(names, 'as picked');
    const before = await documentNow();
    const settings = Object.fromEntries(before.manifest.backgrounds.map((b) => [before.files[b.picture].name, b]));
    assert.equal(new Set(Object.values(settings).map((b) => b.BgTranstype)).size, 4, 'the defaults differ by place');

    await thumbnail('4-drawing.png').focus();
    await page.keyboard.press('Alt+ArrowLeft');
    await expectOrder(['1-portrait.jpg', '2-cmyk.jpg', '4-drawing.png', '3-twelve-bit.jpg'], 'Alt+ArrowLeft');
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), '4-drawing.png',
      'the focus stays on the picture moved');
    await page.keyboard.press('Alt+ArrowUp');
    await expectOrder(['1-portrait.jpg', '4-drawing.png', '2-cmyk.jpg', '3-twelve-bit.jpg'], 'Alt+ArrowUp');
    await page.keyboard.press('Alt+ArrowRight');
    await expectOrder(['1-portrait.jpg', '2-cmyk.jpg', '4-drawing.png', '3-twelve-bit.jpg'], 'Alt+ArrowRight');

    await thumbnail('1-portrait.jpg').getByRole('button', { name: 'Move later' }).click();
    await expectOrder(['2-cmyk.jpg', '1-portrait.jpg', '4-drawing.png', '3-twelve-bit.jpg'], 'Move later');
    await thumbnail('4-drawing.png').getByRole('button', { name: 'Move earlier' }).click();
    await expectOrder(['2-cmyk.jpg', '4-drawing.png', '1-portrait.jpg', '3-twelve-bit.jpg'], 'Move earlier');
    assert.ok(await thumbnail('2-cmyk.jpg').getByRole('button', { name: 'Move earlier' }).isDisabled());
    assert.ok(await thumbnail('3-twelve-bit.jpg').getByRole('button', { name: 'Move later' }).isDisabled());

    await thumbnail('3-twelve-bit.jpg').dragTo(thumbnail('2-cmyk.jpg'));
    await expectOrder(['3-twelve-bit.jpg', '2-cmyk.jpg', '4-drawing.png', '1-portrait.jpg'], 'dragged to the front');

    await thumbnail('4-drawing.png').getByRole('button', { name: 'Remove' }).click();
    await expectOrder(['3-twelve-bit.jpg', '2-cmyk.jpg', '1-portrait.jpg'], 'Remove');
    await thumbnail('2-cmyk.jpg').focus();
    await page.keyboard.press('Delete');
    await expectOrder(['3-twelve-bit.jpg', '1-portrait.jpg'], 'Delete');

    const after = await documentNow();
    for (const b of after.manifest.backgrounds)
      assert.deepEqual(b, settings[after.files[b.picture].name], `${after.files[b.picture].name} kept its settings`);
    assert.ok(after.version > before.version);
  });

  test('a picture selected by a click or Enter is shown selected and told to the page', async () => {
    const told = () => page.evaluate(() => window.told);
    const current = () => list().locator('li[aria-current="true"] .name').allTextContents();
    const documents = (await told()).documents;
    await page.evaluate(() => { window.told.selected = []; });

    await thumbnail('1-portrait.jpg').click();
    assert.deepEqual(await current(), ['1-portrait.jpg']);
    await thumbnail('3-twelve-bit.jpg').focus();
    await page.keyboard.press('Enter');
    assert.deepEqual(await current(), ['3-twelve-bit.jpg']);
    assert.deepEqual((await told()).selected, [1, 0]);

    // Moved, the selection goes with it.
    await page.keyboard.press('Alt+ArrowRight');
    await expectOrder(['1-portrait.jpg', '3-twelve-bit.jpg'], 'the selected one moved');
    assert.deepEqual(await current(), ['3-twelve-bit.jpg']);
    assert.equal((await told()).selected.at(-1), 1);
    assert.ok((await told()).documents > documents, 'studio:document was not told');
  });

  test('files dropped anywhere on the page are added', async () => {
    const bytes = fs.readFileSync(path.join(PHOTOS, '4-drawing.png')).toString('base64');
    const dropped = await page.evaluateHandle((data) => {
      const transfer = new DataTransfer();
      const raw = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
      transfer.items.add(new File([raw], 'dropped.png', { type: 'image/png' }));
      return transfer;
    }, bytes);
    await page.dispatchEvent('h1', 'dragover', { dataTransfer: dropped });
    await page.dispatchEvent('h1', 'drop', { dataTransfer: dropped });
    await page.getByRole('status').filter({ hasText: '3 pictures in the saver' }).waitFor();
    await expectOrder(['1-portrait.jpg', '3-twelve-bit.jpg', 'dropped.png'], 'dropped');
  });
});
