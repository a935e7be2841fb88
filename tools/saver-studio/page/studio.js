// The studio's page: adds pictures, shows them in show order, downloads the saver.
// Every request goes to the program that served this page; its cookie carries the
// session token.

const thumbnails = document.getElementById('thumbnails');
const problems = document.getElementById('problems');
const uploadStatus = document.getElementById('upload-status');
const saveProblem = document.getElementById('save-problem');
const empty = document.getElementById('empty');

function showPicture(picture) {
  const item = document.createElement('li');
  const image = document.createElement('img');
  image.src = `/api/pictures/${picture.id}/view`;
  image.alt = picture.name;
  const name = document.createElement('span');
  name.textContent = picture.name;
  item.append(image, name);
  thumbnails.append(item);
  empty.hidden = true;
}

async function loadPictures() {
  const response = await fetch('/api/pictures');
  if (!response.ok) return;
  thumbnails.replaceChildren();
  const pictures = await response.json();
  pictures.forEach(showPicture);
  empty.hidden = pictures.length > 0;
}

function problem(text) {
  const item = document.createElement('li');
  item.textContent = text;
  problems.append(item);
}

async function errorOf(response) {
  try {
    return (await response.json()).error;
  } catch {
    return `${response.status} ${response.statusText}`;
  }
}

// One file a request, in the order picked; a refused file is told and the rest go on.
async function addPictures(files) {
  problems.replaceChildren();
  let done = 0;
  for (const file of files) {
    uploadStatus.textContent = `Adding ${file.name} (${done + 1} of ${files.length})`;
    let response;
    try {
      response = await fetch('/api/pictures', {
        method: 'POST',
        headers: { 'X-File-Name': encodeURIComponent(file.name) },
        body: file,
      });
    } catch (error) {
      problem(`${file.name}: not added: ${error.message}`);
      continue;
    }
    if (response.ok) showPicture(await response.json());
    else problem(await errorOf(response));
    done += 1;
  }
  uploadStatus.textContent = `${thumbnails.children.length} pictures in the saver`;
}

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

loadPictures();
