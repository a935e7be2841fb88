// The motion of a logo's frame or of the video window, and the options that motion
// reads, each labelled with what it does in that motion. key(n) names option n of the
// part ("Option3Logo", "VidOption3"), key(0) its motion ("EffectLogo", "VidEffect").
import { checkControl, el, numberControl, selectControl } from './controls.js';

export const motions = [
  { value: 0, label: 'None (stays where it starts)' },
  { value: 1, label: 'Bounce inside the screen' },
  { value: 2, label: 'Ellipse around the centre' },
  { value: 3, label: 'Drop and bounce across the screen' },
  { value: 4, label: 'Figure of two frequencies around the centre' },
  { value: 5, label: 'Sweep along a slanted line' },
  { value: 6, label: 'Still at the top-left' },
];

// Option number: its label in each motion that reads it, and whether it is a switch.
const options = [
  { n: 1, labels: { 2: 'Horizontal radius', 4: 'Horizontal amplitude', 5: 'First end of the line' },
    hint: { 2: 'in 1/281 of the screen width', 4: 'in 1/281 of the screen width',
      5: 'its height at the left edge (its offset at the top when vertical), in 1/281 of the screen width' } },
  { n: 2, labels: { 2: 'Vertical radius', 4: 'Vertical amplitude', 5: 'Second end of the line' },
    hint: { 2: 'in 1/193 of the screen height', 4: 'in 1/193 of the screen height',
      5: 'at the right edge (the bottom when vertical), in 1/193 of the screen height' } },
  { n: 3, labels: { 1: 'Horizontal step', 2: 'Angle step', 3: 'Bounces', 4: 'Vertical frequency', 5: 'Step along the line' },
    hint: { 1: 'pixels a tick', 2: 'half degrees a tick', 4: 'times 10', 5: 'pixels a tick' } },
  { n: 4, labels: { 1: 'Vertical step', 2: 'Spiral turns', 3: 'Bounce decay', 4: 'Horizontal frequency' },
    hint: { 1: 'pixels a tick', 3: 'times 10', 4: 'times 10' } },
  { n: 5, labels: { 4: 'Counter step' }, hint: { 4: 'a tick' } },
  { n: 8, labels: { 1: 'Tick interval', 2: 'Tick interval', 3: 'Tick interval', 4: 'Tick interval', 5: 'Tick interval' },
    hint: { 1: 'ms', 2: 'ms', 3: 'ms', 4: 'ms', 5: 'ms' } },
  { n: 10, check: true, labels: { 2: 'Spiral', 3: 'From the left edge rightwards', 5: 'Enter at the left (top) edge' } },
  { n: 11, check: true, labels: { 5: 'Ping-pong between the edges (else wrap)' } },
  { n: 12, check: true, labels: { 5: 'Horizontal main axis' } },
];

// The motion select and its options, under prefix (an id prefix, unique on the page).
export function motionControls({ prefix, holder, key }) {
  const effect = selectControl({
    id: `${prefix}-motion`, label: 'Motion', holder, key: key(0), choices: motions,
  });
  const fields = options.map((o) => {
    const make = o.check ? checkControl : numberControl;
    const control = make({ id: `${prefix}-option-${o.n}`, label: '', holder, key: key(o.n) });
    return { option: o, control };
  });
  const element = el('div', { class: 'group motion' }, effect.element, ...fields.map((f) => f.control.element));
  return {
    element,
    update(m) {
      effect.update(m);
      const chosen = holder(m, false)?.[key(0)] ?? 0;
      for (const { option, control } of fields) {
        const label = option.labels[chosen];
        control.element.hidden = !label;
        control.element.querySelector('label').textContent = label ?? `Option ${option.n}`;
        const hint = control.element.querySelector('.hint') ?? el('span', { class: 'hint', id: `${control.input.id}-hint` });
        hint.textContent = option.hint?.[chosen] ?? '';
        if (!hint.isConnected) {
          control.element.insertBefore(hint, control.element.querySelector('.problem'));
          control.input.setAttribute('aria-describedby', `${hint.id} ${control.input.getAttribute('aria-describedby')}`);
        }
        control.update(m);
      }
    },
  };
}
