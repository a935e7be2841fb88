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

// transitionGallery(select, current, typeOf) makes an "All transitions" disclosure, for
// the caller to place: every choice of select as a button with its own strip
// moving on the picture that current() gives (as above; its type is not used), the
// chosen one pressed. Pressing one chooses it in select, as the user's change of it.
// typeOf(option) gives an option's transition type. The strips load once it is open.
export function transitionGallery(select, current, typeOf = (option) => Number(option.value)) {
  const details = document.createElement('details');
  details.className = 'transition-gallery';
  const summary = document.createElement('summary');
  summary.textContent = 'All transitions';
  const list = document.createElement('ul');
  list.setAttribute('aria-label', 'Transitions on this picture');
  details.append(summary, list);
  let shown = '';

  function update() {
    const now = current();
    details.hidden = !now;
    if (!now || !details.open) return;
    const query = new URLSearchParams({ file: now.file });
    if (now.whole === false) query.set('whole', '0');
    if (now.color) query.set('color', now.color);
    for (const button of list.querySelectorAll('button'))
      button.setAttribute('aria-pressed', String(button.dataset.value === select.value));
    if (String(query) === shown) return;
    shown = String(query);
    const items = [];
    for (const option of select.options) {
      const type = typeOf(option);
      if (!(type >= 1 && type <= 39)) continue;
      const strip = document.createElement('span');
      strip.className = 'transition-preview playing';
      strip.setAttribute('aria-hidden', 'true');
      strip.style.setProperty('--frames', String(kStripFrames));
      query.set('type', String(type));
      strip.style.backgroundImage = `url("/api/transition-preview?${query}")`;
      const name = document.createElement('span');
      name.textContent = option.textContent;
      const button = document.createElement('button');
      button.type = 'button';
      button.dataset.value = option.value;
      button.setAttribute('aria-pressed', String(option.value === select.value));
      button.append(strip, name);
      button.addEventListener('click', () => {
        if (select.value === option.value) return;
        select.value = option.value;
        select.dispatchEvent(new Event('change', { bubbles: true }));
      });
      const item = document.createElement('li');
      item.append(button);
      items.push(item);
    }
    list.replaceChildren(...items);
  }

  details.addEventListener('toggle', update);
  select.addEventListener('change', update);
  update();
  return { element: details, update };
}
