// Logos: pictures moving over the show, each logo with its motion, its frame and the
// cycle of its pictures (each with an optional mask, its entrance and how long it
// stays).
import {
  button, el, fileControl, numberControl, pictureSize, pictureTypes, redraw, selectControl,
} from './controls.js';
import { commit, nameOf, onDocument, warningOf } from './edit.js';
import { motionControls } from './motion.js';
import { transitions } from './transitions.js';

const root = document.getElementById('logo-settings');
const list = el('ol', { id: 'logos', 'aria-label': 'Logos' });
let controls = [];

// A new logo's picture: in a frame of its own size, shown 4 s after it comes in.
function newPicture(file, size, like) {
  const width = size?.width ?? 160;
  const height = size?.height ?? 160;
  return {
    picture: file,
    TransitionType: like?.TransitionType ?? 0,
    TransitionSpeed: like?.TransitionSpeed ?? 10,
    DisplayTime: like?.DisplayTime ?? 4000,
    LogoWidth: like?.LogoWidth ?? width,
    LogoHeight: like?.LogoHeight ?? height,
  };
}

const add = fileControl({
  id: 'logo-add', label: 'Add logo', kind: 'picture', accept: pictureTypes,
  hint: 'its first picture; a logo bounces inside the screen until you choose its motion',
  learn: pictureSize,
  use: (m, file, size) => {
    const picture = newPicture(file, size);
    (m.logos ??= []).push({
      BigWidthLogo: picture.LogoWidth, BigHeightLogo: picture.LogoHeight, EffectLogo: 1,
      Option3Logo: 3, Option4Logo: 2, Option8Logo: 30, pictures: [picture],
    });
  },
});
root.append(el('h2', { id: 'logo-settings-heading' }, 'Logos'), add.element, list);

function pictureItem(n, i, picture, count) {
  const prefix = `logo-${n}-picture-${i}`;
  const holder = (m) => m.logos?.[n]?.pictures?.[i] ?? null;
  const name = nameOf(picture.picture);
  const mask = picture.mask ? nameOf(picture.mask) : '';
  const made = [
    numberControl({ id: `${prefix}-time`, label: 'Stays', holder, key: 'DisplayTime', min: 0,
      hint: 'milliseconds after its entrance, before the next picture of the logo' }),
    selectControl({ id: `${prefix}-entrance`, label: 'Entrance', holder, key: 'TransitionType',
      choices: transitions.map((t) => ({ value: t.stored, label: t.name, title: t.meaning })) }),
    numberControl({ id: `${prefix}-speed`, label: 'Entrance speed', holder, key: 'TransitionSpeed', min: 0,
      hint: 'milliseconds between two of its frames' }),
    numberControl({ id: `${prefix}-width`, label: 'Width', holder, key: 'LogoWidth', min: 0,
      hint: 'pixels: the picture is stretched into this rectangle, centred in the frame' }),
    numberControl({ id: `${prefix}-height`, label: 'Height', holder, key: 'LogoHeight', min: 0, hint: 'pixels' }),
  ];
  const maskChoice = fileControl({
    id: `${prefix}-mask`, label: mask ? 'Replace mask' : 'Add mask', kind: 'picture', accept: pictureTypes,
    hint: mask ? `mask: ${mask}` : 'no mask: the whole picture shows',
    use: (m, file) => { holder(m).mask = file; },
  });
  const removeMask = button(`${prefix}-mask-remove`, 'Remove mask', () => commit((m) => {
    delete holder(m).mask;
    delete holder(m).MaskEnabled;
  }, `${prefix}-mask`), `Remove mask of picture ${i + 1}`);
  removeMask.disabled = !mask;
  const remove = button(`${prefix}-remove`, 'Remove picture', () => commit((m) => {
    m.logos[n].pictures.splice(i, 1);
  }, `logo-${n}-add`), `Remove picture ${i + 1} of logo ${n + 1}`);
  // A logo keeps a picture: the last one goes with its logo.
  remove.disabled = count === 1;
  controls.push(...made);
  const legend = `Picture ${i + 1}: ${name}`;
  const warnings = [picture.picture, picture.mask].filter(Boolean).map(warningOf).filter(Boolean);
  return el('li', {}, el('fieldset', {}, el('legend', {}, legend),
    el('img', { class: 'logo-picture', alt: name, src: `/api/view?file=${encodeURIComponent(picture.picture)}` }),
    ...warnings.map((w) => el('p', { class: 'warning' }, w)),
    el('div', { class: 'group' }, maskChoice.element, removeMask),
    el('div', { class: 'group' }, ...made.map((c) => c.element)), remove));
}

function logoItem(n, logo) {
  const prefix = `logo-${n}`;
  const holder = (m) => m.logos?.[n] ?? null;
  const motion = motionControls({ prefix, holder, key: (k) => (k ? `Option${k}Logo` : 'EffectLogo') });
  const frame = [
    numberControl({ id: `${prefix}-frame-width`, label: 'Frame width', holder, key: 'BigWidthLogo', min: 0,
      hint: 'pixels: the box that moves' }),
    numberControl({ id: `${prefix}-frame-height`, label: 'Frame height', holder, key: 'BigHeightLogo', min: 0,
      hint: 'pixels' }),
  ];
  controls.push(motion, ...frame);
  const pictures = el('ol', { 'aria-label': `Pictures of logo ${n + 1}, in the order they take turns` },
    ...(logo.pictures ?? []).map((p, i, all) => pictureItem(n, i, p, all.length)));
  const addPicture = fileControl({
    id: `${prefix}-add`, label: 'Add a picture to this logo', kind: 'picture', accept: pictureTypes,
    hint: 'the logo\'s pictures take turns, each coming in by its entrance',
    learn: pictureSize,
    use: (m, file, size) => {
      const own = m.logos[n].pictures ??= [];
      own.push(newPicture(file, size, own.at(-1)));
    },
  });
  const remove = button(`${prefix}-remove`, 'Remove logo', () => commit((m) => {
    m.logos.splice(n, 1);
    if (m.logos.length === 0) delete m.logos;
  }, 'logo-add'), `Remove logo ${n + 1}`);
  return el('li', {}, el('fieldset', {}, el('legend', {}, `Logo ${n + 1}`),
    motion.element, el('div', { class: 'group' }, ...frame.map((c) => c.element)),
    pictures, addPicture.element, remove));
}

onDocument((doc) => {
  const logos = doc.manifest.logos ?? [];
  const signature = JSON.stringify(logos.map((l) => (l.pictures ?? []).map((p) => [p.picture, p.mask ?? ''])));
  redraw(list, signature, () => {
    controls = [];
    list.replaceChildren(...logos.map((logo, n) => logoItem(n, logo)));
  });
  for (const control of controls) control.update(doc.manifest);
});
