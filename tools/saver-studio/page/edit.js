// How the page's editing controls change the saver: each change is made on a copy of
// the server's manifest and sent whole; the server checks it with mksaver's own
// reader and answers with the document it keeps. A refused change leaves the page
// showing the server's document again, with mksaver's message beside the control
// that made it.

import { change, current, errorOf, reload } from './document.js';

// Messages by control id: a control drawn again shows its message still.
const problems = new Map();

export const documentNow = current;

// listener(document) after every change of the document, and now if it is loaded.
export function onDocument(listener) {
  window.document.addEventListener('studio:document', (event) => listener(event.detail.document));
  if (current()) listener(current());
}

export function problemId(id) {
  return `${id}-problem`;
}

export function problemOf(id) {
  return problems.get(id) ?? '';
}

export function setProblem(id, text) {
  if (text) problems.set(id, text);
  else problems.delete(id);
  const element = window.document.getElementById(problemId(id));
  if (element) element.textContent = text;
}

// edit(manifest) changes a copy of the manifest in place; the message of a refusal
// goes beside control id. Resolves true when the studio took the change.
export async function commit(edit, id) {
  try {
    await change((manifest) => {
      edit(manifest);
      return manifest;
    });
  } catch (error) {
    setProblem(id, error.message);
    // The controls show the studio's document again.
    await reload().catch(() => {});
    return false;
  }
  setProblem(id, '');
  return true;
}

// Sends a file of kind picture, track or video to be checked and kept; resolves its
// name in the work folder ("files/0007.wav"), or null with the refusal beside id.
export async function upload(file, kind, id) {
  setProblem(id, '');
  let response;
  try {
    response = await fetch('/api/files', {
      method: 'POST',
      headers: { 'X-File-Name': encodeURIComponent(file.name), 'X-File-Kind': kind },
      body: file,
    });
  } catch (error) {
    setProblem(id, `${file.name}: not added: ${error.message}`);
    return null;
  }
  if (!response.ok) {
    setProblem(id, await errorOf(response));
    return null;
  }
  const stored = (await response.json()).file;
  // The studio's files changed: the change that names this one starts from them.
  await reload().catch(() => {});
  return stored;
}

// The name a file of the work folder came with.
export function nameOf(file) {
  return current()?.files?.[file]?.name ?? file;
}

// What mksaver warns of a file of the work folder ("" for nothing).
export function warningOf(file) {
  return current()?.files?.[file]?.warning ?? '';
}
