// Adding pictures: the picker "Add pictures", and files dropped anywhere on the page.
// Several go at once (the studio makes them ready side by side, as many as it has
// processors; the browser opens six connections, so a request may carry a few
// pictures); each refused file is told beside the upload, and the others go on.
// Pictures join the show as they come ready; the batch then stands in the order it
// was picked.
import { backgrounds, change, current, errorOf, reload } from './document.js';

const kAtOnce = 6;
const kPerRequest = Math.max(1, Math.min(4, Math.ceil((navigator.hardwareConcurrency || 1) / kAtOnce)));
const kRequestBytes = 32 * 1024 * 1024;
const problems = document.getElementById('problems');
const status = document.getElementById('upload-status');

function problem(text) {
  const item = document.createElement('li');
  item.textContent = text;
  problems.append(item);
}

// One load of the document at a time, one more if asked meanwhile.
let loading = null;
let again = false;
function refresh() {
  if (loading) {
    again = true;
    return loading;
  }
  loading = reload()
    .catch(() => {})
    .finally(() => {
      loading = null;
      if (again) {
        again = false;
        refresh();
      }
    });
  return loading;
}

// The batch's pictures, each a fresh background with the defaults of its place, put
// in the picked order by trading their pictures between those places.
async function inPickedOrder(added) {
  const wanted = added.sort((a, b) => a.order - b.order).map((a) => a.file);
  const places = (manifest) => (manifest.backgrounds ?? []).flatMap((b, i) => (wanted.includes(b.picture) ? [i] : []));
  const now = places(current().manifest).map((i) => current().manifest.backgrounds[i].picture);
  if (now.every((file, k) => file === wanted[k])) return;
  await change((manifest) => {
    const at = places(manifest);
    const present = wanted.filter((file) => at.some((i) => manifest.backgrounds[i].picture === file));
    at.forEach((i, k) => { manifest.backgrounds[i].picture = present[k]; });
    return manifest;
  });
}

// The files in requests of a few, in the order picked; a large file goes alone.
function requests(files) {
  const groups = [];
  files.forEach((file, order) => {
    const last = groups.at(-1);
    if (last && last.length < kPerRequest && file.size < kRequestBytes &&
        last.reduce((sum, p) => sum + p.file.size, file.size) <= kRequestBytes) last.push({ file, order });
    else groups.push([{ file, order }]);
  });
  return groups;
}

// The answer for each file of group: {file} when added, {error} when refused.
async function send(group) {
  const alone = group.length === 1;
  const headers = alone
    ? { 'X-File-Name': encodeURIComponent(group[0].file.name) }
    : { 'X-File-Names': group.map((p) => encodeURIComponent(p.file.name)).join(','),
        'X-File-Sizes': group.map((p) => p.file.size).join(',') };
  let response;
  try {
    response = await fetch('/api/pictures', { method: 'POST', headers,
      body: alone ? group[0].file : new Blob(group.map((p) => p.file)) });
  } catch (error) {
    return group.map((p) => ({ error: `${p.file.name}: not added: ${error.message}` }));
  }
  if (response.ok) return alone ? [await response.json()] : (await response.json()).results;
  if (response.status === 422 && alone) return [{ error: await errorOf(response) }];
  const why = response.status === 413 ? (await response.text()).trim() : await errorOf(response);
  return group.map((p) => ({ error: `${p.file.name}: not added: ${why}` }));
}

export async function addPictures(files) {
  problems.replaceChildren();
  const added = [];
  const groups = requests(files);
  let next = 0;
  let done = 0;
  const worker = async () => {
    while (next < groups.length) {
      const group = groups[next++];
      status.textContent = `Adding ${files.length} pictures (${done} done)`;
      const answers = await send(group);
      answers.forEach((answer, k) => {
        if (answer.error) problem(answer.error);
        else {
          added.push({ file: answer.file, order: group[k].order });
          if (answer.warning) problem(answer.warning);
        }
      });
      done += group.length;
      if (answers.some((a) => !a.error)) refresh();
    }
  };
  await Promise.all(Array.from({ length: Math.min(kAtOnce, groups.length) }, worker));
  await refresh();
  await reload();
  if (added.length > 1) {
    try {
      await inPickedOrder(added);
    } catch (error) {
      problem(error.message);
    }
  }
  status.textContent = `${backgrounds().length} pictures in the saver`;
}

// Files dropped anywhere on the page are added; a thumbnail dragged is not a file.
document.addEventListener('dragover', (event) => {
  if (!event.dataTransfer.types.includes('Files')) return;
  event.preventDefault();
  event.dataTransfer.dropEffect = 'copy';
  document.body.classList.add('dropping');
});
document.addEventListener('dragleave', (event) => {
  if (event.relatedTarget === null) document.body.classList.remove('dropping');
});
document.addEventListener('drop', (event) => {
  document.body.classList.remove('dropping');
  if (!event.dataTransfer.types.includes('Files')) return;
  event.preventDefault();
  addPictures([...event.dataTransfer.files]);
});
