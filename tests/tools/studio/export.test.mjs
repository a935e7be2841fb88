// "Export video": the show as an MP4 with the same bytes as saver-render --video of the
// saver the page downloads, its progress to the end, one export at a time, the server
// answering meanwhile, and Quit in the middle of one.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { RENDER, addPictures, download, request, stopStudio, studioWithPage, useBrowser, work } from './harness.mjs';

const held = useBrowser();

describe('Export video', () => {
  let studio;
  let page;
  before(async () => {
    ({ studio, page } = await studioWithPage(held.browser, { downloads: true }));
  });
  after(() => stopStudio(studio));

  const progress = () => page.getByRole('progressbar', { name: 'Export progress' });

  test('a saver without pictures says so beside the button', async () => {
    await page.getByRole('button', { name: 'Export video' }).click();
    await page.getByRole('alert').filter({ hasText: 'no pictures' }).waitFor();
    assert.equal(await page.getByRole('link', { name: 'Download video' }).isVisible(), false);
  });

  test('a short show: the progress reaches its end and the MP4 is saver-render\'s, byte for byte', async () => {
    await addPictures(page, ['1-portrait.jpg', '4-drawing.png']);
    // Until it is chosen, the length is the show once through, from the preview's time line.
    // The preview follows the document once the batch is in: the line of both pictures.
    await page.waitForFunction(() => {
      const line = document.getElementById('timeline');
      return line.dataset.complete === 'true' && line.querySelectorAll('li.picture').length === 2;
    });
    const end = await page.evaluate(() => JSON.parse(document.getElementById('timeline').dataset.line).end);
    assert.ok(end > 16000, `the show of two pictures ends at ${end} ms`);
    await page.waitForFunction((s) => document.getElementById('video-length').value === s, (Math.ceil(end / 40) * 0.04).toFixed(2));
    await page.getByLabel('Video size').selectOption('320x180');
    await page.getByLabel('Video length').fill('2.4');
    await page.getByRole('button', { name: 'Export video' }).click();
    const link = page.getByRole('link', { name: 'Download video' });
    await link.waitFor();
    // 2.4 s at 25 frames a second.
    assert.equal(await progress().getAttribute('max'), '60');
    assert.equal(await progress().evaluate((p) => p.value), 60);
    assert.match(await page.getByRole('status').filter({ hasText: 'video' }).textContent(), /ready: 60 frames/);

    const video = await download(page, link, 'studio.mp4');
    assert.equal(video.suggested, 'saver.mp4');
    const saver = await download(page, 'Download saver', 'saver.scr');
    const rendered = path.join(work, 'rendered.mp4');
    execFileSync(RENDER, [saver.path, '--video', rendered, '--size', '320x180', '--to', '2400']);
    assert.ok(video.bytes.length > 1000, `a video of ${video.bytes.length} bytes`);
    assert.ok(video.bytes.equals(fs.readFileSync(rendered)), 'the exported video differs from saver-render\'s');
  });

  test('a bad size, length or frame rate is refused with its reason, nothing started', async () => {
    const { headers } = studio;
    const cases = [
      { query: 'size=321x180', error: /size must be WxH, each side even/ },
      { query: 'size=0x0', error: /size must be WxH/ },
      { query: 'size=8000x180', error: /size must be WxH/ },
      { query: 'size=wide', error: /size must be WxH/ },
      { query: 'length=0', error: /length must be from 40 to 600000 milliseconds/ },
      { query: 'length=600001', error: /length must be from 40/ },
      { query: 'fps=0', error: /frame rate must be from 1 to 100/ },
      { query: 'fps=101', error: /frame rate/ },
    ];
    for (const c of cases) {
      const answer = await request(studio.port, { method: 'POST', target: `/api/export?${c.query}`, headers });
      assert.equal(answer.status, 422, c.query);
      assert.match(JSON.parse(answer.body).error, c.error, c.query);
    }
    const status = JSON.parse((await request(studio.port, { target: '/api/export', headers })).body);
    assert.deepEqual([status.state, status.frames], ['done', 60], 'a refused request changed the last export');
  });

  test('one export at a time: asked again it says so; the studio answers meanwhile; Quit stops it and removes the work folder', async () => {
    // Ten minutes at 1920 x 1080: far longer than the steps below take.
    await page.getByLabel('Video size').selectOption('1920x1080');
    await page.getByLabel('Video length').fill('600');
    await page.getByRole('button', { name: 'Export video' }).click();
    await page.getByRole('status').filter({ hasText: 'Exporting the video' }).waitFor();
    assert.equal(await page.getByRole('link', { name: 'Download video' }).isVisible(), false);
    await page.getByRole('button', { name: 'Export video' }).click();
    await page.getByRole('alert').filter({ hasText: 'a video is being exported already' }).waitFor();

    const { headers } = studio;
    const manifest = await request(studio.port, { target: '/api/manifest', headers });
    assert.equal(manifest.status, 200);
    const folder = path.dirname(path.dirname(JSON.parse(manifest.body).backgrounds[0].picture));
    const running = JSON.parse((await request(studio.port, { target: '/api/export', headers })).body);
    assert.equal(running.state, 'running');
    assert.equal(running.frames, 15000);
    assert.ok(running.done < running.frames);
    const before = (await request(studio.port, { target: '/api/export/video', headers })).status;
    assert.equal(before, 404, 'a video offered while it is being written');

    await page.getByRole('button', { name: 'Quit' }).click();
    const [code] = await studio.exited;
    assert.equal(code, 0, studio.stderr());
    assert.ok(!fs.existsSync(folder), `${folder} is left`);
  });
});
