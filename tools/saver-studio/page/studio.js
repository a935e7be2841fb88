// The studio's page: its parts (document.js, thumbnails.js, uploads.js) and the
// downloads. Every request goes to the program that served this page; its cookie
// carries the session token.
import { errorOf, reload } from './document.js';
import './thumbnails.js';
import { addPictures } from './uploads.js';

const saveProblem = document.getElementById('save-problem');

async function download(path, fileName) {
  saveProblem.textContent = '';
  const response = await fetch(path);
  if (!response.ok) {
    saveProblem.textContent = await errorOf(response);
    return;
  }
  const url = URL.createObjectURL(await response.blob());
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

const picker = document.getElementById('add');
picker.addEventListener('change', async () => {
  const files = [...picker.files];
  picker.value = '';
  await addPictures(files);
});
document.getElementById('download-saver').addEventListener('click', () => download('/api/saver', 'saver.scr'));
document.getElementById('download-manifest').addEventListener('click', () => download('/api/manifest', 'saver.json'));
document.getElementById('quit').addEventListener('click', async () => {
  await fetch('/api/quit', { method: 'POST' }).catch(() => {});
  document.querySelector('main').hidden = true;
  document.getElementById('quit').disabled = true;
  document.getElementById('ended').hidden = false;
});

reload();
