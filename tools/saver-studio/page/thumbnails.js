// The pictures in show order, a thumbnail each: selected by a click or Enter, moved
// by dragging, by its "Move earlier" and "Move later" buttons or by Alt+arrow keys,
// and removed by its "Remove" button or Delete. Each change is a PUT of the manifest.
import { backgrounds, change, current, select, selectedIndex, thumbnailUrl } from './document.js';

const list = document.getElementById('thumbnails');
const empty = document.getElementById('empty');
const problem = document.getElementById('order-problem');
const kDragType = 'application/x-studio-picture';
let items = new Map();  // a thumbnail by key: its file, and which showing of it

// Where the picture at index (of file) is in manifest now: another change may have
// come first.
function find(manifest, file, index) {
  const all = manifest.backgrounds ?? [];
  return all[index]?.picture === file ? index : all.findIndex((b) => b.picture === file);
}

// Makes edit(manifest) the document, the selection kept on the picture it was on.
async function edit(editing) {
  problem.textContent = '';
  const wasSelected = backgrounds()[selectedIndex()]?.picture;
  try {
    const { selectFile } = (await editing()) ?? {};
    const want = selectFile ?? wasSelected;
    select(want === undefined ? -1 : backgrounds().findIndex((b) => b.picture === want));
  } catch (error) {
    problem.textContent = error.message;
  }
}

export function move(index, to) {
  const file = backgrounds()[index]?.picture;
  if (file === undefined || to < 0 || to >= backgrounds().length || to === index) return Promise.resolve();
  return edit(async () => {
    await change((manifest) => {
      const from = find(manifest, file, index);
      if (from >= 0) {
        const [moved] = manifest.backgrounds.splice(from, 1);
        manifest.backgrounds.splice(Math.min(to, manifest.backgrounds.length), 0, moved);
      }
      return manifest;
    });
    focusOn(Math.min(to, backgrounds().length - 1));
  });
}

export function remove(index) {
  const file = backgrounds()[index]?.picture;
  if (file === undefined) return Promise.resolve();
  return edit(async () => {
    await change((manifest) => {
      const at = find(manifest, file, index);
      if (at >= 0) manifest.backgrounds.splice(at, 1);
      return manifest;
    });
    if (backgrounds().length) focusOn(Math.min(index, backgrounds().length - 1));
  });
}

function focusOn(index) {
  list.children[index]?.focus();
}

function indexOf(item) {
  return Number(item.dataset.index);
}

function button(text, action) {
  const control = document.createElement('button');
  control.type = 'button';
  control.textContent = text;
  control.addEventListener('click', (event) => {
    event.stopPropagation();
    action(indexOf(control.closest('li')));
  });
  return control;
}

function make(file, key) {
  const item = document.createElement('li');
  item.dataset.key = key;
  item.dataset.file = file;
  item.tabIndex = 0;
  item.draggable = true;
  const image = document.createElement('img');
  image.src = thumbnailUrl(file);
  image.draggable = false;
  const name = document.createElement('span');
  name.className = 'name';
  const controls = document.createElement('div');
  controls.className = 'controls';
  controls.append(
    button('Move earlier', (i) => move(i, i - 1)),
    button('Move later', (i) => move(i, i + 1)),
    button('Remove', (i) => remove(i)),
  );
  item.append(image, name, controls);
  item.addEventListener('click', () => select(indexOf(item)));
  item.addEventListener('keydown', (event) => {
    if (event.target !== item) return;
    const i = indexOf(item);
    if (event.key === 'Enter' || event.key === ' ') select(i);
    else if (event.altKey && (event.key === 'ArrowLeft' || event.key === 'ArrowUp')) move(i, i - 1);
    else if (event.altKey && (event.key === 'ArrowRight' || event.key === 'ArrowDown')) move(i, i + 1);
    else if (event.key === 'Delete') remove(i);
    else return;
    event.preventDefault();
  });
  item.addEventListener('dragstart', (event) => {
    event.dataTransfer.setData(kDragType, String(indexOf(item)));
    event.dataTransfer.effectAllowed = 'move';
  });
  item.addEventListener('dragover', (event) => {
    if (!event.dataTransfer.types.includes(kDragType)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'move';
  });
  item.addEventListener('drop', (event) => {
    if (!event.dataTransfer.types.includes(kDragType)) return;
    event.preventDefault();
    event.stopPropagation();
    move(Number(event.dataTransfer.getData(kDragType)), indexOf(item));
  });
  return item;
}

function render() {
  const all = backgrounds();
  const files = current()?.files ?? {};
  const focused = document.activeElement?.closest?.('#thumbnails li');
  const focusedKey = focused?.dataset.key;
  const seen = new Map();
  const next = all.map((background, index) => {
    const file = background.picture;
    const count = seen.get(file) ?? 0;
    seen.set(file, count + 1);
    const key = `${file}#${count}`;
    const item = items.get(key) ?? make(file, key);
    const name = files[file]?.name ?? file;
    item.dataset.index = String(index);
    item.setAttribute('aria-label', name);
    item.querySelector('img').alt = name;
    item.querySelector('.name').textContent = name;
    const [earlier, later] = item.querySelectorAll('.controls button');
    earlier.disabled = index === 0;
    later.disabled = index === all.length - 1;
    return item;
  });
  items = new Map(next.map((item) => [item.dataset.key, item]));
  list.replaceChildren(...next);
  empty.hidden = all.length > 0;
  if (focusedKey && items.has(focusedKey) && document.activeElement !== items.get(focusedKey)) items.get(focusedKey).focus();
  markSelected();
}

function markSelected() {
  const index = selectedIndex();
  for (const item of list.children) {
    const on = indexOf(item) === index;
    item.classList.toggle('selected', on);
    if (on) item.setAttribute('aria-current', 'true');
    else item.removeAttribute('aria-current');
  }
}

document.addEventListener('studio:document', render);
document.addEventListener('studio:select', markSelected);
