// The studio's document by plain requests: pictures appended with mksaver --from's
// defaults, the manifest replaced only when mksaver's reader takes it and it names
// the studio's own files, other files stored and carried as mksaver carries them,
// and the saver made from the document equal to mksaver's from its manifest.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { MKSAVER, PHOTOS, engine, request, startStudio, stopStudio, work } from './harness.mjs';

after(() => fs.rmSync(work, { recursive: true, force: true }));

describe('the document', () => {
  let studio;
  let headers;
  const get = async (target) => request(studio.port, { target, headers });
  const doc = async () => JSON.parse((await get('/api/document')).body);
  const put = async (body) => {
    const answer = await request(studio.port, { method: 'PUT', target: '/api/document', headers,
      body: typeof body === 'string' ? body : JSON.stringify(body) });
    return { status: answer.status, json: JSON.parse(answer.body) };
  };
  const upload = async (target, file, name, more = {}) => {
    const answer = await request(studio.port, { method: 'POST', target, body: fs.readFileSync(file),
      headers: { ...headers, 'X-File-Name': encodeURIComponent(name), ...more } });
    return { status: answer.status, json: JSON.parse(answer.body) };
  };
  // mksaver's saver from the studio's manifest file, and the studio's own.
  const bothSavers = async (label) => {
    const manifest = path.join(work, `${label}.json`);
    fs.writeFileSync(manifest, (await get('/api/manifest')).body);
    const out = path.join(work, `${label}.scr`);
    execFileSync(MKSAVER, [manifest, out, '--engine', engine]);
    return { mksaver: fs.readFileSync(out), studio: (await get('/api/saver')).body };
  };

  before(async () => {
    studio = await startStudio();
    ({ headers } = studio);
  });
  after(() => stopStudio(studio));

  test('pictures are appended with the defaults mksaver --from gives the same folder', async () => {
    const empty = await doc();
    assert.deepEqual(empty.manifest.backgrounds, []);
    const names = ['1-portrait.jpg', '2-cmyk.jpg', '4-drawing.png'];
    for (const name of names) {
      const added = await upload('/api/pictures', path.join(PHOTOS, name), name);
      assert.equal(added.status, 200, JSON.stringify(added.json));
      assert.match(added.json.file, /^files\/\d{4}\.(jpg|png)$/);
      assert.equal(added.json.name, name);
    }
    const now = await doc();
    assert.ok(now.version > empty.version);
    assert.deepEqual(now.manifest.backgrounds.map((b) => now.files[b.picture]), names.map((name) => ({
      name, kind: 'picture', bytes: fs.statSync(path.join(PHOTOS, name)).size })));

    const folder = path.join(work, 'Photos');
    fs.mkdirSync(folder);
    for (const name of names) fs.copyFileSync(path.join(PHOTOS, name), path.join(folder, name));
    const made = JSON.parse(execFileSync(MKSAVER, ['--from', folder, '--print-manifest']));
    const withoutPicture = ({ picture, ...rest }) => rest;
    assert.deepEqual(now.manifest.backgrounds.map(withoutPicture), made.backgrounds.map(withoutPicture));
    assert.deepEqual(now.manifest.globals, made.globals);
    assert.deepEqual(now.manifest.dialog, made.dialog);
  });

  test('a manifest that is refused changes nothing and says why', async () => {
    const before = await doc();
    const [first] = before.manifest.backgrounds;
    const withBackground = (changes) => ({ ...before.manifest,
      backgrounds: [{ ...first, ...changes }, ...before.manifest.backgrounds.slice(1)] });
    const cases = [
      { name: 'a path of the computer', manifest: withBackground({ picture: '/etc/passwd' }),
        error: /^'backgrounds\[0\]\.picture' is '\/etc\/passwd', which is none of the studio's files$/ },
      { name: 'a path out of the work folder', manifest: withBackground({ picture: '../engine.scr' }),
        error: /none of the studio's files/ },
      { name: 'a file the studio does not hold', manifest: withBackground({ picture: 'files/0099.jpg' }),
        error: /none of the studio's files/ },
      { name: 'a picture as a track', manifest: { ...before.manifest, audio: [{ file: first.picture }] },
        error: /^'audio\[0\]\.file' is 'files\/\d+\.jpg', a picture, not a track$/ },
      { name: 'an engine of its own', manifest: { ...before.manifest, engine: '/bin/sh' }, error: /^'engine'/ },
      { name: 'a transition out of range (mksaver\'s words)', manifest: withBackground({ BgTranstype: 99 }),
        error: /^'backgrounds\[0\]\.BgTranstype' is 99, not 0 to 38 .*would never end$/ },
      { name: 'an unknown field (mksaver\'s words)', manifest: withBackground({ Colour: 3 }),
        error: /^unknown field 'backgrounds\[0\]\.Colour'$/ },
      { name: 'no manifest at all', body: '{"pictures": []}', error: /^the body must be/ },
      { name: 'no JSON', body: 'backgrounds', error: /^the body must be/ },
    ];
    for (const c of cases) {
      const answer = await put(c.body ?? { manifest: c.manifest });
      assert.equal(answer.status, 422, c.name);
      assert.match(answer.json.error, c.error, c.name);
    }
    const stale = await put({ manifest: before.manifest, version: before.version - 1 });
    assert.equal(stale.status, 409);
    assert.deepEqual(await doc(), before);
  });

  test('a manifest taken: reordered, a transition chosen; the saver equals mksaver\'s of its manifest', async () => {
    const before = await doc();
    const saverBefore = (await get('/api/saver')).body;
    const backgrounds = [...before.manifest.backgrounds].reverse();
    backgrounds[0] = { ...backgrounds[0], BgTranstype: 4 };
    const answer = await put({ manifest: { ...before.manifest, backgrounds }, version: before.version });
    assert.equal(answer.status, 200, JSON.stringify(answer.json));
    assert.ok(answer.json.version > before.version);
    assert.deepEqual(answer.json.manifest.backgrounds, backgrounds);
    assert.deepEqual(await doc(), answer.json);
    const savers = await bothSavers('reordered');
    assert.ok(savers.studio.equals(savers.mksaver), 'the studio\'s saver differs from mksaver\'s');
    assert.ok(!savers.studio.equals(saverBefore), 'the saver did not follow the document');

    // Another fit than the views were made with: the pictures are prepared for it.
    const fitted = await put({ manifest: { ...answer.json.manifest, fit: '160x120' } });
    assert.equal(fitted.status, 200, JSON.stringify(fitted.json));
    const small = await bothSavers('fitted');
    assert.ok(small.studio.equals(small.mksaver), 'the fitted saver differs from mksaver\'s');
    assert.ok(small.studio.length < savers.studio.length, 'the fit made nothing smaller');
    assert.equal((await put({ manifest: answer.json.manifest })).status, 200);
  });

  test('tracks and a video are stored as mksaver carries them, in the saver once the manifest names them', async () => {
    const ogg = path.join(work, 'tune.ogg');
    execFileSync('ffmpeg', ['-v', 'error', '-f', 'lavfi', '-i', 'sine=frequency=440:sample_rate=22050:duration=0.5',
      '-c:a', 'libvorbis', ogg]);
    const avi = path.join(work, 'clip.avi');
    execFileSync('ffmpeg', ['-v', 'error', '-f', 'lavfi', '-i', 'testsrc=duration=0.4:size=64x48:rate=5',
      '-c:v', 'mjpeg', avi]);
    const notes = path.join(work, 'notes.ogg');
    fs.writeFileSync(notes, 'not a sound\n');
    const versionBefore = (await doc()).version;

    const track = await upload('/api/files', ogg, 'tune.ogg', { 'X-File-Kind': 'track' });
    assert.equal(track.status, 200, JSON.stringify(track.json));
    assert.match(track.json.file, /^files\/\d{4}\.wav$/, 'a converted track is stored as its WAV');
    const carried = (await get(`/api/file?file=${encodeURIComponent(track.json.file)}`)).body;
    assert.equal(carried.subarray(0, 4).toString(), 'RIFF');
    const video = await upload('/api/files', avi, 'clip.avi', { 'X-File-Kind': 'video' });
    assert.equal(video.status, 200, JSON.stringify(video.json));

    const refused = [
      { file: notes, name: 'notes.ogg', kind: 'track', error: /^notes\.ogg: / },
      { file: ogg, name: 'tune.ogg', kind: 'video', error: /^tune\.ogg: .*not a RIFF AVI video/ },
      { file: ogg, name: 'tune.ogg', kind: 'poster', error: /X-File-Kind must be picture, track or video/ },
      { file: notes, name: 'notes.txt', kind: 'track', error: /^notes\.txt: not added: not a sound track/ },
    ];
    for (const r of refused) {
      const answer = await upload('/api/files', r.file, r.name, { 'X-File-Kind': r.kind });
      assert.equal(answer.status, 422, r.name);
      assert.match(answer.json.error, r.error, r.name);
    }

    const stored = await doc();
    assert.ok(stored.version > versionBefore);
    assert.deepEqual(stored.files[track.json.file], { name: 'tune.ogg', kind: 'track', bytes: carried.length });
    assert.equal(stored.files[video.json.file].kind, 'video');
    assert.equal(stored.manifest.audio, undefined, 'a file joined the show before a manifest named it');
    const answer = await put({ manifest: { ...stored.manifest, audio: [{ file: track.json.file, TimeBetweenTracks: 3 }],
      video: { file: video.json.file } } });
    assert.equal(answer.status, 200, JSON.stringify(answer.json));
    const savers = await bothSavers('with-sound');
    assert.ok(savers.studio.equals(savers.mksaver), 'the studio\'s saver differs from mksaver\'s');
  });

  test('several files in one request: each joins or is refused on its own', async () => {
    const good = fs.readFileSync(path.join(PHOTOS, '4-drawing.png'));
    const text = Buffer.from('not a picture\n');
    const before = await doc();
    const send = (names, sizes, body) => request(studio.port, { method: 'POST', target: '/api/pictures', body,
      headers: { ...headers, 'X-File-Names': names, 'X-File-Sizes': sizes } });
    const answer = await send(['a%2Cb.png', 'notes.jpg', 'c.png'].join(','), [good.length, text.length, good.length].join(','),
      Buffer.concat([good, text, good]));
    assert.equal(answer.status, 200, String(answer.body));
    const { results } = JSON.parse(answer.body);
    assert.deepEqual(results.map((r) => r.name ?? r.error.split(':')[0]), ['a,b.png', 'notes.jpg', 'c.png']);
    assert.match(results[1].error, /^notes\.jpg: not a picture/);
    const now = await doc();
    const added = now.manifest.backgrounds.slice(before.manifest.backgrounds.length).map((b) => b.picture);
    assert.deepEqual(added.sort(), [results[0].file, results[2].file].sort());
    for (const r of [results[0], results[2]])
      assert.ok((await get(`/api/file?file=${encodeURIComponent(r.file)}`)).status === 200);
    // Sizes that do not add up to the body: nothing is taken.
    for (const [names, sizes] of [['a.png,b.png', `${good.length},1`], ['a.png', `${good.length + 1}`],
      ['a.png,b.png', `${good.length}`], ['a.png', 'x']]) {
      const refused = await send(names, sizes, good);
      assert.equal(refused.status, 422, `${names} ${sizes}`);
      assert.match(JSON.parse(refused.body).error, /X-File-Names and X-File-Sizes/);
    }
    assert.equal((await doc()).version, now.version);
  });

  test('views and files: a picture\'s prepared JPEG, and nothing that is not the studio\'s', async () => {
    const { manifest, files } = await doc();
    const view = await get(`/api/view?file=${encodeURIComponent(manifest.backgrounds[0].picture)}`);
    assert.equal(view.status, 200);
    assert.equal(view.headers['content-type'], 'image/jpeg');
    assert.equal(view.body.subarray(0, 2).toString('hex'), 'ffd8');
    const track = Object.keys(files).find((f) => files[f].kind === 'track');
    for (const target of ['/api/view?file=files/0099.jpg', `/api/view?file=${track}`, '/api/view',
      '/api/file?file=..%2Fengine.scr', '/api/file?file=%2Fetc%2Fpasswd', '/api/view?file=files%2F..%2F..%2Fetc%2Fpasswd']) {
      assert.equal((await get(target)).status, 404, target);
    }
  });
});
