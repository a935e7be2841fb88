// Bad uploads on the page in Debian's chromium: a text named .jpg, a PNG whose header
// claims 60000 x 60000, a JPEG cut short and the 101st picture each get their own
// message beside "Add pictures", without the studio taking memory for what a header
// claims, and nothing already in the saver is lost. A phone portrait stored on its
// side comes out upright.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { PHOTOS, addPictures, openPage, postFile, problems as problemsIn, request, startStudio, stopStudio, useBrowser,
  work } from './harness.mjs';

const held = useBrowser();

// A PNG of a signature, an IHDR claiming width x height, one small IDAT and IEND.
function pngClaiming(width, height) {
  const table = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (bytes) => {
    let c = 0xffffffff;
    for (const b of bytes) c = table[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
    const out = Buffer.alloc(12 + data.length);
    out.writeUInt32BE(data.length, 0);
    body.copy(out, 4);
    out.writeUInt32BE(crc(body), 8 + data.length);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);  // 8-bit RGB
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(Buffer.alloc(3 * 16 + 16))), chunk('IEND', Buffer.alloc(0))]);
}

// The width and height in a JPEG's frame header.
function jpegSize(bytes) {
  for (let at = 2; at + 9 < bytes.length;) {
    const marker = bytes[at + 1];
    if (marker >= 0xc0 && marker <= 0xcf && ![0xc4, 0xc8, 0xcc].includes(marker))
      return { width: bytes.readUInt16BE(at + 7), height: bytes.readUInt16BE(at + 5) };
    at += 2 + bytes.readUInt16BE(at + 2);
  }
  throw new Error('no frame header');
}

// The studio's high-water mark of resident memory, in kB.
const peakKb = (pid) => Number(/VmHWM:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);

describe('bad uploads', () => {
  let studio;
  let page;
  let headers;
  before(async () => {
    studio = await startStudio();
    ({ headers } = studio);
    // Ninety-eight pictures in the saver already.
    const small = fs.readFileSync(path.join(PHOTOS, '3-twelve-bit.jpg'));
    for (let i = 1; i <= 98; i += 1) {
      const answer = await postFile(studio, '/api/pictures', small, `early-${i}.jpg`);
      assert.equal(answer.status, 200, String(answer.body));
    }
    page = await openPage(held.browser, studio);
  });
  after(() => stopStudio(studio));

  // The problems told beside the upload.
  const problems = () => problemsIn(page.locator('.upload'));
  const names = async () => {
    const doc = JSON.parse((await request(studio.port, { target: '/api/document', headers })).body);
    return doc.manifest.backgrounds.map((b) => doc.files[b.picture].name);
  };
  const early = Array.from({ length: 98 }, (_, i) => `early-${i + 1}.jpg`);

  test('each refused file is told why beside the upload, the good one joins, nothing is lost', async () => {
    const notes = path.join(work, 'notes.jpg');
    fs.writeFileSync(notes, 'shopping: bread, milk\n');
    const huge = path.join(work, 'huge.png');
    fs.writeFileSync(huge, pngClaiming(60000, 60000));
    const cut = path.join(work, 'cut.jpg');
    const whole = fs.readFileSync(path.join(PHOTOS, '5-large.jpg'));
    fs.writeFileSync(cut, whole.subarray(0, whole.length >> 1));
    const peakBefore = peakKb(studio.child.pid);

    await addPictures(page, [notes, huge, cut, '1-portrait.jpg'], 99);
    const told = (await problems().allTextContents()).sort();
    const expected = [
      /^cut\.jpg: the JPEG is cut short/,
      /^huge\.png: the picture is 60000x60000, more than the engine shows/,
      /^notes\.jpg: not a picture/,
    ];
    assert.equal(told.length, expected.length, told.join('\n'));
    told.forEach((message, i) => assert.match(message, expected[i]));
    // A header that claims 3.6 gigapixels (10.8 GB of RGB) is refused from the header,
    // with no buffer for it; the camera-sized JPEG cut short takes its own size.
    const grown = peakKb(studio.child.pid) - peakBefore;
    assert.ok(grown < 1024 * 1024, `the studio grew by ${grown} kB`);
    assert.deepEqual(await names(), [...early, '1-portrait.jpg']);
    assert.equal(await page.locator('#thumbnails li').count(), 99);
  });

  test('the 101st picture is refused, the hundred kept', async () => {
    await addPictures(page, ['4-drawing.png'], 100);
    assert.equal(await problems().count(), 0);
    const extra = path.join(work, 'one-too-many.jpg');
    fs.copyFileSync(path.join(PHOTOS, '2-cmyk.jpg'), extra);
    await page.getByLabel('Add pictures').setInputFiles([extra]);
    await problems().first().waitFor();
    assert.deepEqual(await problems().allTextContents(),
      ['one-too-many.jpg: not added: a saver shows at most 100 pictures']);
    assert.deepEqual(await names(), [...early, '1-portrait.jpg', '4-drawing.png']);
    assert.equal(await page.locator('#thumbnails li').count(), 100);
  });

  test('a phone portrait stored on its side is prepared upright', async () => {
    const doc = JSON.parse((await request(studio.port, { target: '/api/document', headers })).body);
    const file = Object.keys(doc.files).find((f) => doc.files[f].name === '1-portrait.jpg');
    const stored = jpegSize(fs.readFileSync(path.join(PHOTOS, '1-portrait.jpg')));
    assert.ok(stored.width > stored.height, 'the fixture is no longer stored on its side');
    for (const route of ['view', 'thumbnail']) {
      const answer = await request(studio.port, { target: `/api/${route}?file=${encodeURIComponent(file)}`, headers });
      assert.equal(answer.status, 200);
      const shown = jpegSize(answer.body);
      assert.ok(shown.width < shown.height, `${route}: ${shown.width} x ${shown.height}`);
    }
  });
});
