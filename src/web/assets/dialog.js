// Drawing a dialog from its template: every control at its dialog-unit rectangle, scaled to
// the room the page has, and the reading and writing of the controls the server answers with.

// One dialog unit in pixels at full size: the dialog font's average character is 6 x 13 px,
// a dialog unit a quarter of its width and an eighth of its height.
export const DU_X = 1.5;
export const DU_Y = 1.625;
// The window's border and padding around the client area, left and right together.
export const FRAME_X = 8;
const FONT_PX = 11;
const MAX_FIELD = 2559;
// A label whose text the font at hand draws wider than its rectangle (the rectangles were
// made for the dialog font, which few systems other than Windows have) is drawn smaller, in
// these steps, rather than cut.
const FIT_STEP = 0.04;
const MIN_FIT = 0.6;
// Slack for sub-pixel text extents when telling whether a text lies inside its box.
const EPSILON = 0.5;

// The dialog on show: its template, the client element, each control with its elements,
// and the scale it is drawn at.
let drawn = null;

function tagControl(element, control) {
  element.dataset.id = String(control.id);
  if (control.name) element.dataset.name = control.name;
}

// The keyboard (and paste or drop) puts only digits into a digits-only edit, as the dialog's
// number edit refuses any other key.
function digitsOnly(input) {
  input.inputMode = 'numeric';
  input.addEventListener('beforeinput', (event) => {
    if (!event.inputType.startsWith('insert')) return;
    const data = event.data ?? event.dataTransfer?.getData('text/plain') ?? '';
    if (/[^0-9]/.test(data)) event.preventDefault();
  });
  // What an input method composes cannot be refused beforehand: only its digits stay.
  input.addEventListener('input', (event) => {
    if (event.isComposing || !/[^0-9]/.test(input.value)) return;
    const end = input.value.slice(0, input.selectionEnd ?? input.value.length).replace(/[^0-9]/g, '').length;
    input.value = input.value.replace(/[^0-9]/g, '');
    input.setSelectionRange(end, end);
  });
  input.addEventListener('compositionend', () => input.dispatchEvent(new Event('input')));
}

// Returns { element, input, text }: the element placed at the rectangle, the one carrying
// data-id (for a check box its input, otherwise the element itself), and the element whose
// text must fit (null for edits and the output pane, which scroll).
function makeControl(control, handlers) {
  switch (control.kind) {
    case 'edit': {
      const input = document.createElement('input');
      input.type = 'text';
      input.className = 'edit';
      input.maxLength = MAX_FIELD;
      input.spellcheck = false;
      input.autocomplete = 'off';
      input.value = control.text;
      input.disabled = control.disabled;
      if (control.rightAligned) input.style.textAlign = 'right';
      if (control.digitsOnly) digitsOnly(input);
      input.addEventListener('input', () => handlers.edited());
      tagControl(input, control);
      return { element: input, input, text: null };
    }
    case 'checkbox': {
      const outer = document.createElement('label');
      outer.className = 'checkbox';
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.disabled = control.disabled;
      tagControl(box, control);
      box.addEventListener('change', () => handlers.command(control.id));
      const text = document.createElement('span');
      text.textContent = control.text;
      outer.append(box, text);
      return { element: outer, input: box, text: outer };
    }
    case 'button': {
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'push';
      if (control.multiline) button.classList.add('multiline');
      if (control.defaultButton) button.classList.add('default');
      button.textContent = control.text;
      button.disabled = control.disabled;
      tagControl(button, control);
      button.addEventListener('click', () => handlers.command(control.id));
      return { element: button, input: button, text: button };
    }
    case 'group': {
      const outer = document.createElement('div');
      outer.className = 'group';
      const legend = document.createElement('span');
      legend.className = 'legend';
      legend.textContent = control.text;
      outer.append(legend);
      tagControl(outer, control);
      return { element: outer, input: outer, text: control.text ? legend : null };
    }
    case 'output': {
      const outer = document.createElement('div');
      outer.className = 'output';
      outer.tabIndex = -1; // a static text is no tab stop, even when it scrolls
      outer.setAttribute('role', 'log');
      outer.setAttribute('aria-label', 'Output');
      showOutput(outer, control.text);
      tagControl(outer, control);
      return { element: outer, input: outer, text: null };
    }
    default: {
      const outer = document.createElement('div');
      outer.className = 'static';
      if (control.rightAligned) outer.classList.add('right');
      if (control.centered) outer.classList.add('center');
      outer.textContent = control.text;
      tagControl(outer, control);
      return { element: outer, input: outer, text: control.text ? outer : null };
    }
  }
}

// The help texts send the player to "README.TXT"; on the page that is the guide.
const GUIDE_NAME = 'README.TXT';
export const GUIDE_PAGE = 'guide.html';

// One word of the output pane, with the guide's name in it as a link to the guide.
function outputWord(part) {
  const word = document.createElement('span');
  word.className = 'word';
  const at = part.indexOf(GUIDE_NAME);
  if (at < 0) {
    word.textContent = part;
    return word;
  }
  const link = document.createElement('a');
  link.className = 'guide-link';
  link.href = GUIDE_PAGE;
  link.target = '_blank';
  link.rel = 'noopener';
  link.textContent = GUIDE_NAME;
  link.title = 'Opens the guide in a new tab';
  const rest = part.slice(at + GUIDE_NAME.length);
  if (at > 0) word.append(part.slice(0, at));
  word.append(link);
  if (rest) word.append(rest);
  return word;
}

// Puts `text` into the output pane so that its text content is exactly `text`, each word in
// an unbreakable span: lines wrap at blanks only, as a dialog's static text does, never
// inside a word such as "2-flush".
export function showOutput(element, text) {
  if (element.textContent === text && element.dataset.drawn === '1') return;
  const nodes = [];
  text.split(/(\S+)/).forEach((part, i) => {
    if (part === '') return;
    if (i % 2 === 1) nodes.push(outputWord(part));
    else nodes.push(document.createTextNode(part));
  });
  element.replaceChildren(...nodes);
  element.dataset.drawn = '1';
  element.scrollTop = 0;
}

// The box a control's text must stay inside: its own, less its border; a group's legend
// must stay inside the group.
function boundOf(part) {
  const owner = part.control.kind === 'group' ? part.element : part.text;
  const rect = owner.getBoundingClientRect();
  const borderX = owner === part.text ? owner.clientLeft : 0;
  const borderY = owner === part.text ? owner.clientTop : 0;
  return {
    left: rect.left + borderX, right: rect.right - borderX,
    top: rect.top + borderY, bottom: rect.bottom - borderY,
  };
}

function textFits(part) {
  const holder = part.text;
  if (holder.scrollWidth > holder.clientWidth || holder.scrollHeight > holder.clientHeight) {
    return false;
  }
  const bound = boundOf(part);
  const range = document.createRange();
  range.selectNodeContents(holder);
  for (const r of range.getClientRects()) {
    if (r.width === 0) continue;
    if (r.left < bound.left - EPSILON || r.right > bound.right + EPSILON
      || r.top < bound.top - EPSILON || r.bottom > bound.bottom + EPSILON) return false;
  }
  return true;
}

function fitTexts() {
  for (const part of drawn.parts) {
    if (!part.text) continue;
    part.text.style.fontSize = '';
    for (let factor = 1 - FIT_STEP; !textFits(part) && factor >= MIN_FIT; factor -= FIT_STEP) {
      part.text.style.fontSize = `${(FONT_PX * drawn.scale * factor).toFixed(2)}px`;
    }
  }
}

function layout() {
  const { template, client, scale } = drawn;
  client.style.setProperty('--scale', String(scale));
  client.style.width = `${template.width * DU_X * scale}px`;
  client.style.height = `${template.height * DU_Y * scale}px`;
  for (const { control, element } of drawn.parts) {
    const [x, y, width, height] = control.rect;
    element.style.left = `${x * DU_X * scale}px`;
    element.style.top = `${y * DU_Y * scale}px`;
    element.style.width = `${width * DU_X * scale}px`;
    element.style.height = `${height * DU_Y * scale}px`;
  }
  fitTexts();
}

// Draws `template` into `client`. handlers.command(id) is called for a button press or a
// check-box click, handlers.edited() when an edit's text changes.
export function drawDialog(template, client, handlers, scale = 1) {
  client.replaceChildren();
  const parts = [];
  for (const control of template.controls) {
    const part = { control, ...makeControl(control, handlers) };
    parts.push(part);
    client.append(part.element);
  }
  drawn = { template, client, parts, scale };
  layout();
}

// The scale that lets the window (client area and frame) be `width` pixels wide, at most 1.
export function scaleFor(template, width) {
  const fits = (width - FRAME_X) / (template.width * DU_X);
  return Math.max(0.1, Math.min(1, Math.floor(fits * 1000) / 1000));
}

export function fullWidth(template) {
  return template.width * DU_X + FRAME_X;
}

export function setScale(scale) {
  if (!drawn || drawn.scale === scale) return;
  drawn.scale = scale;
  layout();
}

export function controlElement(id) {
  const part = drawn?.parts.find((p) => p.control.id === id);
  return part ? part.input : null;
}

export function controlNamed(name) {
  const part = drawn?.parts.find((p) => p.control.name === name);
  return part ? part.input : null;
}

export function outputElement() {
  const part = drawn?.parts.find((p) => p.control.kind === 'output');
  return part ? part.element : null;
}

// The tab stops in template order: the edits, check boxes and buttons that are enabled.
export function focusableControls() {
  if (!drawn || drawn.client.inert) return [];
  return drawn.parts
    .filter((p) => ['edit', 'checkbox', 'button'].includes(p.control.kind) && !p.input.disabled)
    .map((p) => p.input);
}

// Takes the server's word on every control but the output pane, which the caller draws.
export function applyControls(controls) {
  for (const control of controls) {
    const element = controlElement(control.id);
    if (!element) continue;
    if (control.kind === 'edit') {
      if (element.value !== control.text) element.value = control.text;
      element.disabled = !control.enabled;
    } else if (control.kind === 'checkbox') {
      element.checked = control.checked;
      element.disabled = !control.enabled;
      element.parentElement.classList.toggle('disabled', !control.enabled);
    } else if (control.kind === 'button') {
      element.disabled = !control.enabled;
    } else if (control.kind === 'static') {
      if (element.textContent !== control.text) element.textContent = control.text;
    }
  }
}

// Every control's state as a command sends it.
export function controlsToSend() {
  const controls = [];
  for (const part of drawn?.parts ?? []) {
    if (part.control.kind === 'edit') controls.push({ id: part.control.id, text: part.input.value });
    else if (part.control.kind === 'checkbox') controls.push({ id: part.control.id, checked: part.input.checked });
  }
  return controls;
}

// The fields a person can fill in, by name: the text of each edit and the check mark of each
// check box that the template does not disable.
export function fieldControls(template) {
  return template.controls.filter((c) => c.name && !c.disabled && (c.kind === 'edit' || c.kind === 'checkbox'));
}

export function readFields() {
  const fields = {};
  if (!drawn) return fields;
  for (const control of fieldControls(drawn.template)) {
    const input = controlNamed(control.name);
    fields[control.name] = control.kind === 'edit' ? input.value : input.checked;
  }
  return fields;
}

// Fills the fields given (by name, text for an edit, true or false for a check box); names
// the form does not have and values of the wrong kind are passed over.
export function writeFields(fields) {
  if (!drawn || !fields) return;
  for (const control of fieldControls(drawn.template)) {
    if (!Object.hasOwn(fields, control.name)) continue;
    const value = fields[control.name];
    const input = controlNamed(control.name);
    if (control.kind === 'edit' && typeof value === 'string') input.value = value.slice(0, MAX_FIELD);
    else if (control.kind === 'checkbox' && typeof value === 'boolean') input.checked = value;
  }
}
