// How the page's editing controls change the saver: each change is made on a copy of
// the server's manifest and sent whole; the server checks it with mksaver's own
// reader and answers with the document it keeps. A refused change leaves the page
// showing the server's document again, with mksaver's message beside the control
// that made it.

let current = null;
const listeners = [];
// Messages by control id: a control drawn again shows its message still.
const problems = new Map();

export function documentNow() {
  return current;
}

export function onDocument(listener) {
  listeners.push(listener);
  if (current) listener(current);
}

function publish(document) {
  current = document;
  for (const listener of listeners) listener(document);
}

async function errorOf(response) {
  try {
    return (await response.json()).error;
  } catch {
    return `${response.status} ${response.statusText}`;
  }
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

export async function reload() {
  const response = await fetch('/api/document');
  if (response.ok) publish(await response.json());
}

// Changes follow one another: each is made on the document the one before left.
let queue = Promise.resolve();

function inTurn(work) {
  const run = queue.then(work);
  queue = run.catch(() => {});
  return run;
}

// change(manifest) edits a copy of the manifest in place; the message of a refusal
// goes beside control id. Resolves true when the server took it.
export function commit(change, id) {
  return inTurn(async () => {
    if (!current) await reload();
    const manifest = structuredClone(current.manifest);
    change(manifest);
    let response;
    try {
      response = await fetch('/api/document', {
        method: 'PUT',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ manifest }),
      });
    } catch (error) {
      setProblem(id, `not changed: ${error.message}`);
      publish(current);
      return false;
    }
    if (response.ok) {
      setProblem(id, '');
      publish(await response.json());
      return true;
    }
    setProblem(id, await errorOf(response));
    await reload();
    return false;
  });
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
  return (await response.json()).file;
}

// The name a file of the work folder came with.
export function nameOf(file) {
  return current?.files?.[file]?.name ?? file;
}
