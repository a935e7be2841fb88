// Each transition's small moving preview on the selected picture: the studio renders
// the transition with the engine's own transitions as a strip of frames side by side
// (GET /api/transition-preview), which plays here by CSS steps, over and over.
//
// attachTransitionPreview(select, pictureOf) puts the preview beside select, a
// <select> whose option values are the transition types (1 to 39); pictureOf() gives
// the selected picture's file ("files/0001.jpg") and name. The preview follows the
// select's changes; call update() when the selected picture changes.

export const kStripFrames = 12;

export function attachTransitionPreview(select, pictureOf) {
  const preview = document.createElement('span');
  preview.className = 'transition-preview';
  preview.setAttribute('role', 'img');
  preview.style.setProperty('--frames', String(kStripFrames));
  select.after(preview);

  function update() {
    const picture = pictureOf();
    const option = select.selectedOptions[0];
    const type = Number(option?.value);
    preview.hidden = !picture || !(type >= 1 && type <= 39);
    if (preview.hidden) return;
    const query = new URLSearchParams({ file: picture.file, type: String(type) });
    preview.style.backgroundImage = `url("/api/transition-preview?${query}")`;
    preview.setAttribute('aria-label', `${option.textContent} on ${picture.name}`);
    // Started afresh, so that each choice is seen from its beginning.
    preview.classList.remove('playing');
    void preview.offsetWidth;
    preview.classList.add('playing');
  }

  select.addEventListener('change', update);
  select.addEventListener('input', update);
  update();
  return { element: preview, update };
}
