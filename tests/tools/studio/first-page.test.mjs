// saver-studio's first page in Debian's chromium, headless, driven by Playwright; and
// its refusals, by plain HTTP requests.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { INSPECT, MKSAVER, PHOTOS, addPictures, documentOf, download, engine, problems, request, startStudio,
  stopStudio, studioWithPage, thumbnails, useBrowser, work } from './harness.mjs';

const held = useBrowser();

describe('the page', () => {
  let studio;
  let page;
  before(async () => {
    ({ studio, page } = await studioWithPage(held.browser, { downloads: true }));
  });
  after(() => stopStudio(studio));

  test('a saver of two pictures: thumbnails in order, its bytes equal mksaver\'s from its manifest', async () => {
    await addPictures(page, ['1-portrait.jpg', '4-drawing.png']);
    assert.deepEqual(await thumbnails(page).locator('.name').allTextContents(), ['1-portrait.jpg', '4-drawing.png']);
    // Every thumbnail is a picture the browser shows (the prepared JPEG).
    await page.waitForFunction(() => [...document.querySelectorAll('#thumbnails img')].every((i) => i.complete));
    const widths = await page.$$eval('#thumbnails img', (images) => images.map((i) => i.naturalWidth));
    assert.ok(widths.every((w) => w > 0), `thumbnail widths ${widths}`);
    assert.equal(await problems(page).count(), 0);

    const saver = await download(page, 'Download saver', 'studio.scr');
    const manifest = await download(page, 'Download manifest', 'studio.json');
    assert.equal(saver.suggested, 'saver.scr');
    assert.equal(manifest.suggested, 'saver.json');
    // The manifest names the studio's own files, in show order.
    const doc = await documentOf(page);
    assert.deepEqual(doc.manifest.backgrounds.map((b) => doc.files[b.picture].name), ['1-portrait.jpg', '4-drawing.png']);
    const pictures = JSON.parse(manifest.bytes).backgrounds.map((b) => path.basename(b.picture));
    assert.deepEqual(pictures, doc.manifest.backgrounds.map((b) => path.basename(b.picture)));

    const byMksaver = path.join(work, 'mksaver.scr');
    execFileSync(MKSAVER, [manifest.path, byMksaver, '--engine', engine]);
    assert.ok(saver.bytes.equals(fs.readFileSync(byMksaver)), 'the studio\'s saver differs from mksaver\'s');
    execFileSync(INSPECT, [saver.path]);  // throws on a problem
    assert.equal(execFileSync(INSPECT, [saver.path, '--int', 'BgImgCount']).toString().trim(), '2');
  });

  test('a text file named .jpg is refused with mksaver\'s words, the pictures kept', async () => {
    const notes = path.join(work, 'notes.jpg');
    fs.writeFileSync(notes, 'shopping: bread, milk\n');
    await page.getByLabel('Add pictures').setInputFiles([notes]);
    await page.waitForFunction(() => document.querySelectorAll('#problems li').length === 1);
    const [message] = await problems(page).allTextContents();
    assert.match(message, /^notes\.jpg: not a picture/);
    assert.equal(await thumbnails(page).count(), 2);
    const doc = await documentOf(page);
    assert.deepEqual(doc.manifest.backgrounds.map((b) => doc.files[b.picture].name), ['1-portrait.jpg', '4-drawing.png']);
  });

  test('Quit ends the studio and removes its work folder', async () => {
    const manifest = await download(page, 'Download manifest', 'before-quit.json');
    const folder = path.dirname(path.dirname(JSON.parse(manifest.bytes).backgrounds[0].picture));
    assert.ok(fs.existsSync(folder));
    await page.getByRole('button', { name: 'Quit' }).click();
    const [code] = await studio.exited;
    assert.equal(code, 0, studio.stderr());
    assert.ok(!fs.existsSync(folder), `${folder} is left`);
    await page.getByText('The studio has ended').waitFor();
  });
});

describe('strangers', () => {
  let studio;
  let picture;
  before(async () => {
    studio = await startStudio();
    picture = fs.readFileSync(path.join(PHOTOS, '1-portrait.jpg'));
  });
  after(async () => {
    studio.child.kill('SIGTERM');
    const [code] = await studio.exited;
    assert.equal(code, 0);
  });

  test('requests without the token, from another origin or for another host are refused', async () => {
    const { port, token } = studio;
    const local = `127.0.0.1:${port}`;
    const cases = [
      { name: 'the page without the token', target: '/', status: 403 },
      { name: 'a wrong token', target: '/?token=' + '0'.repeat(64), status: 403 },
      { name: 'the document without the token', target: '/api/document', status: 403 },
      { name: 'a foreign Origin', target: `/?token=${token}`, headers: { Origin: 'http://evil.example' }, status: 403 },
      { name: 'a foreign Host (DNS rebinding)', target: `/?token=${token}`, headers: { Host: `evil.example:${port}` }, status: 403 },
      { name: 'another port in Host', target: `/?token=${token}`, headers: { Host: '127.0.0.1:1' }, status: 403 },
      { name: 'an upload without the token', method: 'POST', target: '/api/pictures', body: picture,
        headers: { 'X-File-Name': 'a.jpg' }, status: 403 },
      { name: 'Quit without the token', method: 'POST', target: '/api/quit', status: 403 },
      { name: 'the token', target: `/?token=${token}`, status: 200 },
      { name: 'the token by localhost', target: `/?token=${token}`, headers: { Host: `localhost:${port}` }, status: 200 },
      { name: 'the token in the header', target: '/api/document', headers: { 'X-Studio-Token': token }, status: 200 },
      { name: 'the token in the cookie, same origin', target: '/api/document',
        headers: { Cookie: `studio_token=${token}`, Origin: `http://${local}` }, status: 200 },
    ];
    for (const c of cases) {
      const answer = await request(port, c);
      assert.equal(answer.status, c.status, c.name);
    }
    const listed = await request(port, { target: '/api/document', headers: { 'X-Studio-Token': token } });
    assert.deepEqual(JSON.parse(listed.body).manifest.backgrounds, [], 'a refused upload added a picture');
  });

  test('the first load sets the token as an HttpOnly, SameSite=Strict cookie', async () => {
    const answer = await request(studio.port, { target: `/?token=${studio.token}` });
    assert.equal(answer.headers['set-cookie']?.[0], `studio_token=${studio.token}; Path=/; HttpOnly; SameSite=Strict`);
  });
});

describe('bounds', () => {
  let studio;
  let headers;
  before(async () => {
    studio = await startStudio();
    ({ headers } = studio);
  });
  after(() => stopStudio(studio));

  test('the 101st picture is refused, the hundred kept', async () => {
    const picture = fs.readFileSync(path.join(PHOTOS, '3-twelve-bit.jpg'));
    for (let i = 1; i <= 100; i += 1) {
      const answer = await request(studio.port, { method: 'POST', target: '/api/pictures', body: picture,
        headers: { ...headers, 'X-File-Name': `${i}.jpg` } });
      assert.equal(answer.status, 200, `picture ${i}: ${answer.body}`);
    }
    const refused = await request(studio.port, { method: 'POST', target: '/api/pictures', body: picture,
      headers: { ...headers, 'X-File-Name': '101.jpg' } });
    assert.equal(refused.status, 422);
    assert.match(JSON.parse(refused.body).error, /^101\.jpg: not added: a saver shows at most 100 pictures/);
    const doc = JSON.parse((await request(studio.port, { target: '/api/document', headers })).body);
    assert.equal(doc.manifest.backgrounds.length, 100);
    assert.equal(doc.files[doc.manifest.backgrounds.at(-1).picture].name, '100.jpg');
  });

  test('a client that waits for leave to send its picture gets it', { timeout: 20000 }, async () => {
    const answer = await request(studio.port, { method: 'POST', target: '/api/pictures',
      body: fs.readFileSync(path.join(PHOTOS, '1-portrait.jpg')),
      headers: { ...headers, 'X-File-Name': 'asks.jpg', Expect: '100-continue' } });
    assert.equal(answer.status, 422);  // the saver is full by now: the body was read and checked
    assert.match(JSON.parse(answer.body).error, /^asks\.jpg: not added: a saver shows at most 100/);
  });

  test('a body above the bound of one file is refused before it is read', async () => {
    const answer = await request(studio.port, { method: 'POST', target: '/api/pictures', body: 'x',
      headers: { ...headers, 'X-File-Name': 'huge.jpg', 'Content-Length': String(101 * 1024 * 1024) } });
    assert.equal(answer.status, 413);
  });
});

describe('a folder given on the command line', () => {
  test('gives a saver of its pictures, and so does its manifest; SIGINT and SIGTERM end the studio and removes its work folder', async () => {
    const folder = path.join(work, 'Holiday');
    fs.mkdirSync(folder);
    for (const name of ['1-portrait.jpg', '2-cmyk.jpg']) fs.copyFileSync(path.join(PHOTOS, name), path.join(folder, name));
    fs.writeFileSync(path.join(folder, 'notes.txt'), 'not a picture');
    const studio = await startStudio(folder);
    const { headers } = studio;
    const names = (doc) => doc.manifest.backgrounds.map((b) => doc.files[b.picture].name);
    const listed = JSON.parse((await request(studio.port, { target: '/api/document', headers })).body);
    assert.deepEqual(names(listed), ['1-portrait.jpg', '2-cmyk.jpg']);
    assert.equal(listed.manifest.dialog.Text1, 'Holiday');
    assert.match(studio.stderr(), /notes\.txt: skipped/);
    const manifest = JSON.parse((await request(studio.port, { target: '/api/manifest', headers })).body);
    const workFolder = path.dirname(path.dirname(manifest.backgrounds[0].picture));
    assert.ok(fs.existsSync(workFolder));

    // Its manifest given instead: the same saver, every setting and not its pictures alone.
    const manifestPath = path.join(work, 'Holiday.json');
    fs.writeFileSync(manifestPath, JSON.stringify(manifest));
    const again = await startStudio(manifestPath);
    const relisted = JSON.parse((await request(again.port, { target: '/api/document',
      headers: again.headers })).body);
    assert.deepEqual(names(relisted), ['0001.jpg', '0002.jpg']);  // the names its saver gives them
    assert.equal(relisted.manifest.dialog.Text1, 'Holiday');
    const saver = await request(studio.port, { target: '/api/saver', headers });
    const reopened = await request(again.port, { target: '/api/saver', headers: again.headers });
    assert.ok(reopened.body.equals(saver.body), 'the saver of the manifest opened differs from the studio\'s');
    again.child.kill('SIGINT');
    assert.equal((await again.exited)[0], 0, again.stderr());

    studio.child.kill('SIGTERM');
    const [code] = await studio.exited;
    assert.equal(code, 0, studio.stderr());
    assert.ok(!fs.existsSync(workFolder), `${workFolder} is left`);
  });
});
