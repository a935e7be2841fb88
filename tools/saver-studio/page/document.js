// The saver being made, as the studio holds it (GET and PUT /api/document): a
// manifest as mksaver reads it, whose file fields name the studio's own files.
//
// The page's modules talk through two events on `document`, so that none needs
// another's code:
//   'studio:document'  detail {document}: after every change, and after the first
//                      load; document is {version, manifest, files}, files mapping
//                      "files/0001.jpg" to {name, kind: 'picture'|'track'|'video', bytes}.
//   'studio:select'    detail {index}: the picture the author selected, the index of
//                      its background in manifest.backgrounds; -1 for none.
// and these calls:
//   current()          the document last loaded (null before the first load)
//   selectedIndex()    the selected picture's index, -1 for none
//   select(index)      selects a picture (and tells 'studio:select')
//   change(edit)       edit(manifest) returns the manifest wanted (edit a copy freely);
//                      it is PUT, tried again on the newest document should another
//                      change come first; resolves to the new document, rejects with
//                      the studio's message (nothing changed then)
//   reload()           loads the document again
//   viewUrl(file), thumbnailUrl(file), fileUrl(file)
//                      a picture's prepared view, the same made small, a file as the
//                      saver carries it

let doc = null;
let selected = -1;

export const current = () => doc;
export const selectedIndex = () => selected;
export const backgrounds = () => doc?.manifest?.backgrounds ?? [];
export const viewUrl = (file) => `/api/view?file=${encodeURIComponent(file)}`;
export const thumbnailUrl = (file) => `/api/thumbnail?file=${encodeURIComponent(file)}`;
export const fileUrl = (file) => `/api/file?file=${encodeURIComponent(file)}`;

export async function errorOf(response) {
  try {
    return (await response.json()).error;
  } catch {
    return `${response.status} ${response.statusText}`;
  }
}

export function select(index) {
  selected = index;
  document.dispatchEvent(new CustomEvent('studio:select', { detail: { index } }));
}

// A document answered late (an older version) does not replace a newer one.
function take(next) {
  if (doc && next.version < doc.version) return doc;
  doc = next;
  document.dispatchEvent(new CustomEvent('studio:document', { detail: { document: doc } }));
  const count = backgrounds().length;
  if (selected >= count) select(count - 1);
  return doc;
}

export async function reload() {
  const response = await fetch('/api/document');
  if (!response.ok) throw new Error(await errorOf(response));
  return take(await response.json());
}

export async function change(edit) {
  for (let attempt = 0; ; attempt += 1) {
    if (!doc) await reload();
    const base = doc;
    const manifest = edit(structuredClone(base.manifest));
    const response = await fetch('/api/document', {
      method: 'PUT',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ manifest, version: base.version }),
    });
    if (response.ok) return take(await response.json());
    // 409: the document moved on (an upload joined it): the edit is made again on it.
    if (response.status !== 409 || attempt === 4) throw new Error(await errorOf(response));
    await reload();
  }
}
