// Adding pictures: the picker "Add pictures", and files dropped anywhere on the page.
// Several go at once (the studio makes them ready side by side); each refused file is
// told beside the upload, and the others go on. Pictures join the show as they come
// ready; the batch then stands in the order it was picked.
import { backgrounds, change, current, errorOf, reload } from './document.js';

const kAtOnce = 6;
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

export async function addPictures(files) {
  problems.replaceChildren();
  const added = [];
  let next = 0;
  let done = 0;
  const one = async (file, order) => {
    let response;
    try {
      response = await fetch('/api/pictures', {
        method: 'POST',
        headers: { 'X-File-Name': encodeURIComponent(file.name) },
        body: file,
      });
    } catch (error) {
      problem(`${file.name}: not added: ${error.message}`);
      return;
    }
    if (!response.ok) {
      problem(await errorOf(response));
      return;
    }
    const answer = await response.json();
    added.push({ file: answer.file, order });
    if (answer.warning) problem(answer.warning);
    refresh();
  };
  const worker = async () => {
    while (next < files.length) {
      const order = next++;
      status.textContent = `Adding ${files.length} pictures (${done} done)`;
      await one(files[order], order);
      done += 1;
    }
  };
  await Promise.all(Array.from({ length: Math.min(kAtOnce, files.length) }, worker));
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
