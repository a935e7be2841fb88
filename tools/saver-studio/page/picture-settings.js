// The selected picture's settings: its transition, speed, hold, placement and the
// colour around it, and "Apply to all pictures", which gives every picture these
// settings while each keeps its own picture.
import {
  button, checkControl, el, field, numberControl, problemElement, selectControl,
} from './controls.js';
import { selectedIndex as selectedPicture } from './document.js';
import { commit, documentNow, nameOf, onDocument } from './edit.js';
import { attachTransitionPreview, transitionGallery } from './transition-preview.js';
import { blockFills, transitions } from './transitions.js';

const section = document.getElementById('picture-settings');
const holder = (m) => m.backgrounds?.[selectedPicture()] ?? null;
// What a picture's own: the rest of a background is its settings.
const ownFields = new Set(['picture', 'fit', 'BgFileName']);

function radioGroup({ id, legend, choices, read, write }) {
  const radios = choices.map((c) => {
    const input = el('input', { type: 'radio', name: id, id: `${id}-${c.value}`, value: c.value });
    input.addEventListener('change', () => {
      if (input.checked) commit((m) => write(holder(m), c.value), id);
    });
    return { input, element: el('div', { class: 'field check' }, input, el('label', { for: input.id }, c.label)) };
  });
  const group = el('fieldset', { id, 'aria-describedby': `${id}-problem` }, el('legend', {}, legend),
    ...radios.map((r) => r.element), problemElement(id));
  return {
    element: group,
    update(m) {
      const value = read(holder(m) ?? {});
      for (const r of radios) r.input.checked = r.input.value === value;
    },
  };
}

const heading = el('h2', { id: 'picture-settings-heading' }, 'Selected picture');
const which = el('p', { id: 'selected-picture', 'aria-live': 'polite' });

const transition = selectControl({
  id: 'transition', label: 'Transition', holder, key: 'BgTranstype',
  choices: transitions.map((t) => ({ value: t.stored, label: t.name, title: t.meaning })),
});
// What the chosen transition does, in words, under it.
const meaning = el('span', { class: 'hint', id: 'transition-meaning' });
transition.element.insertBefore(meaning, transition.element.querySelector('.problem'));
transition.input.setAttribute('aria-describedby', `transition-meaning ${transition.input.getAttribute('aria-describedby')}`);

// The chosen transition moving on this very picture, beside its choice; and all of
// them so, to choose from.
const pictureNow = () => {
  const bg = documentNow()?.manifest.backgrounds?.[selectedPicture()];
  if (!bg) return null;
  const stored = Number(transition.input.value);
  return {
    file: bg.picture, name: nameOf(bg.picture), type: stored + 1, label: transitions[stored]?.name,
    whole: bg.UseFullScreen === true, color: `${hex(bg.BgColorR)}${hex(bg.BgColorG)}${hex(bg.BgColorB)}`,
  };
};
const preview = attachTransitionPreview(transition.input, pictureNow);
const gallery = transitionGallery(transition.input, pictureNow, (option) => Number(option.value) + 1);

const speed = numberControl({
  id: 'picture-speed', label: 'Speed', holder, key: 'BgImgSpeed', min: 0,
  hint: 'milliseconds between two frames of the transition',
});
const hold = numberControl({
  id: 'picture-hold', label: 'Hold', holder, key: 'BgImgTrnTime', min: 0,
  hint: 'milliseconds the picture stays after its transition, before the next one starts',
});

const size = radioGroup({
  id: 'picture-size', legend: 'Size on the screen',
  choices: [
    { value: 'fitted', label: 'Fitted: whole, as large as the screen allows' },
    { value: 'filled', label: 'Filled: covering the screen, the overhang cut' },
    { value: 'own', label: 'Its own size' },
  ],
  read: (bg) => (bg.BgFitted === true ? 'fitted' : bg.BgFilled === true ? 'filled' : 'own'),
  write: (bg, value) => {
    delete bg.BgFitted;
    delete bg.BgFilled;
    if (value === 'fitted') bg.BgFitted = true;
    if (value === 'filled') bg.BgFilled = true;
  },
});
const placement = radioGroup({
  id: 'picture-placement', legend: 'Placement',
  choices: [
    { value: 'centred', label: 'Centred, with the offset below' },
    { value: 'tiled', label: 'Tiled: copies fill the screen' },
  ],
  read: (bg) => (bg.BgTiled === true ? 'tiled' : 'centred'),
  write: (bg, value) => { bg.BgTiled = value === 'tiled'; },
});
const offsetX = numberControl({
  id: 'picture-offset-x', label: 'Offset across', holder, key: 'BgPosX',
  hint: 'from the centred position, in steps of 2 screen pixels (negative: to the left)',
});
const offsetY = numberControl({
  id: 'picture-offset-y', label: 'Offset down', holder, key: 'BgPosY',
  hint: 'in steps of 2 screen pixels (negative: up)',
});
const staggered = checkControl({
  id: 'picture-staggered', label: 'Tiles staggered like bricks', holder, key: 'BgMoved',
});
const rows = checkControl({
  id: 'picture-stagger-rows', label: 'Stagger shifts the rows (else the columns)', holder, key: 'BgHV',
});
const wholeScreen = checkControl({
  id: 'picture-whole-screen', label: 'Transition over the whole screen', holder, key: 'UseFullScreen',
  hint: 'the picture on its colour, so that nothing of the picture before stays beside it',
});
const blockX = numberControl({
  id: 'picture-block-x', label: 'Block width', holder, key: 'BgBlockX', min: 0,
  hint: 'pixels, for the block transitions (BlocksByRows to BlocksByColumnsFromBottom)',
});
const blockY = numberControl({
  id: 'picture-block-y', label: 'Block height', holder, key: 'BgBlockY', min: 0, hint: 'pixels',
});

function hex(value) {
  const n = Number.isInteger(value) ? Math.min(255, Math.max(0, value)) : 0;
  return n.toString(16).padStart(2, '0');
}
const colourInput = el('input', { type: 'color' });
colourInput.addEventListener('change', () => {
  const v = colourInput.value;
  commit((m) => {
    const bg = holder(m);
    bg.BgColorR = parseInt(v.slice(1, 3), 16);
    bg.BgColorG = parseInt(v.slice(3, 5), 16);
    bg.BgColorB = parseInt(v.slice(5, 7), 16);
  }, 'picture-colour');
});
const colour = {
  element: field('picture-colour', 'Colour around the picture', colourInput),
  update(m) {
    const bg = holder(m) ?? {};
    colourInput.value = `#${hex(bg.BgColorR)}${hex(bg.BgColorG)}${hex(bg.BgColorB)}`;
  },
};

const applyAll = button('apply-all', 'Apply to all pictures', () => commit((m) => {
  const from = m.backgrounds[selectedPicture()];
  m.backgrounds = m.backgrounds.map((bg) => {
    const copy = {};
    for (const [key, value] of Object.entries(bg)) if (ownFields.has(key)) copy[key] = value;
    for (const [key, value] of Object.entries(from)) if (!ownFields.has(key)) copy[key] = value;
    return copy;
  });
}, 'apply-all'));
applyAll.setAttribute('aria-describedby', 'apply-all-hint apply-all-problem');

const controls = [transition, speed, hold, size, placement, offsetX, offsetY, staggered, rows, wholeScreen,
  blockX, blockY, colour];
const body = el('div', {},
  el('div', { class: 'group' }, transition.element, speed.element, hold.element),
  gallery.element,
  el('div', { class: 'group' }, size.element, placement.element),
  el('div', { class: 'group' }, offsetX.element, offsetY.element),
  el('div', { class: 'group' }, staggered.element, rows.element, wholeScreen.element),
  el('div', { class: 'group' }, blockX.element, blockY.element, colour.element),
  el('div', { class: 'field' }, applyAll,
    el('span', { class: 'hint', id: 'apply-all-hint' },
      'gives every picture this one\'s settings; each keeps its own picture'),
    problemElement('apply-all')));
section.append(heading, which, body);

function render() {
  const doc = documentNow();
  const index = selectedPicture();
  const bg = doc?.manifest.backgrounds?.[index];
  const count = doc?.manifest.backgrounds?.length ?? 0;
  section.hidden = count === 0;
  body.hidden = !bg;
  if (!bg) {
    which.textContent = 'Select a picture above for its transition, timing and placement.';
    return;
  }
  which.textContent = `Picture ${index + 1} of ${count}: ${nameOf(bg.picture)}`;
  for (const control of controls) control.update(doc.manifest);
  const stored = bg.BgTranstype ?? 0;
  meaning.textContent = transitions[stored]?.meaning ?? '';
  preview.update();
  gallery.update();
  const tiled = bg.BgTiled === true;
  staggered.input.disabled = !tiled;
  rows.input.disabled = !tiled || bg.BgMoved !== true;
  const blocks = blockFills.has(stored);
  blockX.input.disabled = !blocks;
  blockY.input.disabled = !blocks;
  applyAll.disabled = count < 2;
}

onDocument(render);
document.addEventListener('studio:select', render);
