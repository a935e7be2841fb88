// The parts of a saver besides its pictures: the start-up picture and its time, the
// configuration dialog's picture and texts, and the video.
import {
  button, el, fileControl, numberControl, pictureTypes, textControl,
} from './controls.js';
import { commit, nameOf, onDocument } from './edit.js';
import { motionControls } from './motion.js';

function section(id, title) {
  const element = document.getElementById(id);
  element.append(el('h2', { id: `${id}-heading` }, title));
  return element;
}

// The object member of the manifest, made when asked to.
const member = (name) => (m, create) => (create ? (m[name] ??= {}) : m[name] ?? null);

// Which file a part has now, with its picture when it is one.
function fileShown(id, pictured) {
  const name = el('span');
  const image = el('img', { alt: '' });
  const element = el('p', { class: 'current', id }, ...(pictured ? [image] : []), name);
  return {
    element,
    show(file, none) {
      name.textContent = file ? nameOf(file) : none;
      image.hidden = !file;
      if (file) {
        image.src = `/api/view?file=${encodeURIComponent(file)}`;
        image.alt = nameOf(file);
      }
    },
  };
}

// Leaves out the member's file and, when nothing else is left, the member.
function removeFile(m, name, file, flags) {
  const part = m[name];
  if (!part) return;
  delete part[file];
  for (const flag of flags) delete part[flag];
  if (Object.keys(part).length === 0) delete m[name];
}

// The start-up picture.
{
  const holder = member('startup');
  const root = section('startup-settings', 'Start-up picture');
  const shown = fileShown('startup-current', true);
  const choose = fileControl({
    id: 'startup-picture', label: 'Choose start-up picture', kind: 'picture', accept: pictureTypes,
    hint: 'shown from 1 s after the start, before the first picture',
    use: (m, file) => {
      const startup = holder(m, true);
      startup.picture = file;
      startup.StartUpDisplayTime ??= 4000;
      startup.StartUpTransitionSpeed ??= 20;
    },
  });
  const remove = button('startup-remove', 'Remove start-up picture',
    () => commit((m) => removeFile(m, 'startup', 'picture', ['StartUpImage']), 'startup-picture'));
  const time = numberControl({
    id: 'startup-time', label: 'Start-up time', holder, key: 'StartUpDisplayTime', min: 0,
    hint: 'milliseconds the start-up picture stays',
  });
  const speed = numberControl({
    id: 'startup-speed', label: 'Start-up speed', holder, key: 'StartUpTransitionSpeed', min: 0,
    hint: 'kept for the start-up picture\'s slot; the engine shows it at once',
  });
  root.append(shown.element, el('div', { class: 'group' }, choose.element, remove), el('div', { class: 'group' },
    time.element, speed.element));
  onDocument((doc) => {
    const file = doc.manifest.startup?.picture;
    shown.show(file, 'No start-up picture');
    remove.disabled = !file;
    time.update(doc.manifest);
    speed.update(doc.manifest);
    time.input.disabled = !file;
    speed.input.disabled = !file;
  });
}

// The configuration dialog.
{
  const holder = member('dialog');
  const root = section('dialog-settings', 'Settings dialog');
  const shown = fileShown('dialog-current', true);
  const choose = fileControl({
    id: 'dialog-picture', label: 'Choose dialog picture', kind: 'picture', accept: pictureTypes,
    hint: 'shown at 311 × 69 pixels on the dialog\'s Information page',
    use: (m, file) => { holder(m, true).picture = file; },
  });
  const remove = button('dialog-remove', 'Remove dialog picture',
    () => commit((m) => removeFile(m, 'dialog', 'picture', []), 'dialog-picture'));
  const texts = [
    textControl({ id: 'dialog-under', label: 'Text under the picture', holder, key: 'TextUnderBitmap' }),
    ...[1, 2, 3, 4].map((n) => textControl({ id: `dialog-text-${n}`, label: `Dialog text ${n}`, holder, key: `Text${n}` })),
  ];
  root.append(shown.element, el('div', { class: 'group' }, choose.element, remove),
    el('div', { class: 'group texts' }, ...texts.map((t) => t.element)));
  onDocument((doc) => {
    const file = doc.manifest.dialog?.picture;
    shown.show(file, 'No dialog picture');
    remove.disabled = !file;
    for (const t of texts) t.update(doc.manifest);
  });
}

// The video.
{
  const holder = member('video');
  const root = section('video-settings', 'Video');
  const shown = fileShown('video-current', false);
  const choose = fileControl({
    id: 'video-file', label: 'Choose video', kind: 'video', accept: '.avi,video/x-msvideo',
    hint: 'an AVI video, played in its window over the show',
    use: (m, file) => {
      const video = holder(m, true);
      video.file = file;
      video.VidHSize ??= 320;
      video.VidVSize ??= 240;
    },
  });
  const remove = button('video-remove', 'Remove video', () => commit((m) => { delete m.video; }, 'video-file'));
  const sizes = [
    numberControl({ id: 'video-width', label: 'Video width', holder, key: 'VidHSize', min: 0, hint: 'pixels' }),
    numberControl({ id: 'video-height', label: 'Video height', holder, key: 'VidVSize', min: 0, hint: 'pixels' }),
    numberControl({ id: 'video-x', label: 'Video offset across', holder, key: 'VidPosX',
      hint: 'pixels from the centre of the screen at the start' }),
    numberControl({ id: 'video-y', label: 'Video offset down', holder, key: 'VidPosY', hint: 'pixels' }),
  ];
  const motion = motionControls({ prefix: 'video', holder, key: (n) => (n ? `VidOption${n}` : 'VidEffect') });
  const details = el('div', {}, el('div', { class: 'group' }, ...sizes.map((s) => s.element)), motion.element);
  root.append(shown.element, el('div', { class: 'group' }, choose.element, remove), details);
  onDocument((doc) => {
    const file = doc.manifest.video?.file;
    shown.show(file, 'No video');
    remove.disabled = !file;
    details.hidden = !file;
    for (const s of sizes) s.update(doc.manifest);
    motion.update(doc.manifest);
  });
}
