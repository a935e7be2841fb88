// Each transition's small moving preview on the selected picture: the studio renders
// the transition with the engine's own transitions as a strip of frames side by side
// (GET /api/transition-preview), which plays here by CSS steps, over and over.
//
// attachTransitionPreview(anchor, current) puts the preview right after anchor (the
// transition's choice); current() gives what to show: { file: "files/0001.jpg", name,
// type: 1 to 39, label: the transition's name, whole: over the whole screen, color:
// the colour around the picture as "RRGGBB" } or null for nothing. Call update() when
// any of it changes; a <select> anchor's own changes update it by themselves.

export const kStripFrames = 12;

export function attachTransitionPreview(anchor, current) {
  const preview = document.createElement('span');
  preview.className = 'transition-preview';
  preview.setAttribute('role', 'img');
  preview.style.setProperty('--frames', String(kStripFrames));
  anchor.after(preview);
  let shown = '';

  function update() {
    const now = current();
    preview.hidden = !now || !(now.type >= 1 && now.type <= 39);
    if (preview.hidden) return;
    const query = new URLSearchParams({ file: now.file, type: String(now.type) });
    if (now.whole === false) query.set('whole', '0');
    if (now.color) query.set('color', now.color);
    preview.setAttribute('aria-label', `Preview of ${now.label ?? `transition ${now.type}`} on ${now.name ?? now.file}`);
    if (String(query) === shown) return;
    shown = String(query);
    preview.style.backgroundImage = `url("/api/transition-preview?${query}")`;
    // Started afresh, so that each choice is seen from its beginning.
    preview.classList.remove('playing');
    void preview.offsetWidth;
    preview.classList.add('playing');
  }

  if (anchor instanceof HTMLSelectElement) {
    anchor.addEventListener('change', update);
    anchor.addEventListener('input', update);
  }
  update();
  return { element: preview, update };
}
