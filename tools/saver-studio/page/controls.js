// Labelled controls bound to one field of the manifest. holder(manifest, create)
// gives the object that holds the field (made when create is true; null when it is
// not there), key the field. Each control shows the field's value when update(manifest)
// is called, and sends a change of it through commit. Every control has a visible
// label that is also its accessible name, a hint and a place for mksaver's message,
// both read out as its description.
import { commit, problemId, problemOf, setProblem, upload } from './edit.js';

export function el(tag, attributes = {}, ...children) {
  const element = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    if (value === false || value === null || value === undefined) continue;
    element.setAttribute(name, value === true ? '' : value);
  }
  element.append(...children);
  return element;
}

export function problemElement(id) {
  return el('p', { class: 'problem', id: problemId(id), 'aria-live': 'polite' }, problemOf(id));
}

// The label, the control, its hint and its problem, in one block.
export function field(id, label, input, hint = '') {
  input.id = id;
  const described = [];
  const parts = [];
  const labelElement = el('label', { for: id }, label);
  if (input.type === 'checkbox') parts.push(input, labelElement);
  else parts.push(labelElement, input);
  if (hint) {
    parts.push(el('span', { class: 'hint', id: `${id}-hint` }, hint));
    described.push(`${id}-hint`);
  }
  parts.push(problemElement(id));
  described.push(problemId(id));
  input.setAttribute('aria-describedby', described.join(' '));
  return el('div', { class: input.type === 'checkbox' ? 'field check' : 'field' }, ...parts);
}

function valueOf(holder, manifest, key) {
  const object = holder(manifest, false);
  return object ? object[key] : undefined;
}

// Sets a field's text, unless the author is typing in it: what is typed stays until it
// is sent (Enter, or leaving the field), whatever document comes meanwhile.
function shower(input) {
  let typing = false;
  input.addEventListener('input', () => { typing = true; });
  input.addEventListener('change', () => { typing = false; });
  input.addEventListener('blur', () => { typing = false; });
  return (text) => {
    if (!typing) input.value = text;
  };
}

// A whole number; left empty, the field is left out (the saver then takes 0).
export function numberControl({ id, label, hint, holder, key, min, fallback = 0 }) {
  const input = el('input', { type: 'number', step: '1', min, inputmode: 'numeric' });
  const show = shower(input);
  input.addEventListener('change', () => {
    if (input.validity.badInput) {
      setProblem(id, 'not a whole number');
      return;
    }
    const text = input.value.trim();
    commit((m) => {
      const object = holder(m, true);
      if (text === '') delete object[key];
      else object[key] = Number(text);
    }, id);
  });
  return {
    element: field(id, label, input, hint),
    input,
    update(m) {
      show(String(valueOf(holder, m, key) ?? fallback));
    },
  };
}

export function textControl({ id, label, hint, holder, key }) {
  const input = el('input', { type: 'text' });
  const show = shower(input);
  input.addEventListener('change', () => commit((m) => { holder(m, true)[key] = input.value; }, id));
  return {
    element: field(id, label, input, hint),
    input,
    update(m) {
      show(valueOf(holder, m, key) ?? '');
    },
  };
}

// optional: a field written only when given, left out when false.
export function checkControl({ id, label, hint, holder, key, optional = false }) {
  const input = el('input', { type: 'checkbox' });
  input.addEventListener('change', () => commit((m) => {
    const object = holder(m, true);
    if (optional && !input.checked) delete object[key];
    else object[key] = input.checked;
  }, id));
  return {
    element: field(id, label, input, hint),
    input,
    update(m) {
      input.checked = valueOf(holder, m, key) === true;
    },
  };
}

// choices: [{ value (a number), label, title }].
export function selectControl({ id, label, hint, holder, key, choices, fallback = 0 }) {
  const input = el('select', {},
    ...choices.map((c) => el('option', { value: String(c.value), title: c.title }, c.label)));
  input.addEventListener('change', () => commit((m) => { holder(m, true)[key] = Number(input.value); }, id));
  return {
    element: field(id, label, input, hint),
    input,
    update(m) {
      const value = valueOf(holder, m, key) ?? fallback;
      // A value the page has no name for is still shown as it is.
      if (![...input.options].some((o) => o.value === String(value)))
        input.append(el('option', { value: String(value) }, `${value} (unknown)`));
      input.value = String(value);
    },
  };
}

// A file picker shown as a button: each file picked is sent as kind and handed, by its
// name in the work folder, to use(manifest, file, facts), facts being what
// learn(file) found out first, when given.
export function fileControl({ id, label, hint, kind, accept, multiple = false, learn, use }) {
  const input = el('input', { type: 'file', accept, multiple });
  input.addEventListener('change', async () => {
    const files = [...input.files];
    input.value = '';
    for (const file of files) {
      const stored = await upload(file, kind, id);
      if (!stored) return;
      const facts = learn ? await learn(stored) : undefined;
      if (!(await commit((m) => use(m, stored, facts), id))) return;
    }
  });
  input.id = id;
  const labelElement = el('label', { for: id, class: 'button' }, label);
  const parts = [input, labelElement];
  const described = [problemId(id)];
  if (hint) {
    parts.push(el('span', { class: 'hint', id: `${id}-hint` }, hint));
    described.unshift(`${id}-hint`);
  }
  parts.push(problemElement(id));
  input.setAttribute('aria-describedby', described.join(' '));
  return { element: el('div', { class: 'field upload' }, ...parts), input, update() {} };
}

export function button(id, label, action, accessibleName) {
  const element = el('button', { type: 'button', id, 'aria-label': accessibleName }, label);
  element.addEventListener('click', action);
  return element;
}

export const pictureTypes = '.jpg,.jpeg,.jpe,.png,.webp,.tif,.tiff,.heic,.heif,.avif,.svg,image/*';

// The size of a picture in the work folder as the saver carries it; null if unknown.
export function pictureSize(file) {
  return new Promise((resolve) => {
    const image = new Image();
    image.onload = () => resolve({ width: image.naturalWidth, height: image.naturalHeight });
    image.onerror = () => resolve(null);
    image.src = `/api/view?file=${encodeURIComponent(file)}`;
  });
}

// Draws a list again only when its items change; the control that had the focus
// keeps it.
export function redraw(container, signature, draw) {
  if (container.dataset.signature === signature) return false;
  const focused = document.activeElement?.id;
  container.dataset.signature = signature;
  draw();
  if (focused && !document.activeElement?.id) document.getElementById(focused)?.focus();
  return true;
}
