// The page of one launch: it draws the dialog the server shows from its template, sends
// every command with the state of all controls, and follows runs until they end.
'use strict';

// One dialog unit in pixels at 100 %: the dialog font's average character is 6 x 13 px,
// a dialog unit a quarter of its width and an eighth of its height.
const DU_X = 1.5;
const DU_Y = 1.625;
const POLL_MS = 250;
const COPIED_MS = 1500;
const MAX_FIELD = 2559;
const ID_CANCEL = 2;

const launch = { session: null, token: null, ended: false };
const templates = new Map();
let shown = null;       // { template, state }
let pollTimer = null;
let chain = Promise.resolve();

const $ = (id) => document.getElementById(id);

class ApiError extends Error {
  constructor(message, status) {
    super(message);
    this.status = status;
  }
}

async function call(method, path, body) {
  const headers = {};
  if (launch.token) headers['X-Oddsmill-Token'] = launch.token;
  if (body !== undefined) headers['Content-Type'] = 'application/json';
  const response = await fetch(path, {
    method,
    headers,
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  let data;
  try {
    data = await response.json();
  } catch {
    data = { error: `HTTP ${response.status}` };
  }
  if (!response.ok) throw new ApiError(data.error || `HTTP ${response.status}`, response.status);
  return data;
}

// Commands go one after another, each with the controls as they are when it is sent.
// While any is waiting for its answer the body carries data-pending (scripts wait on it).
let pending = 0;
function enqueue(work) {
  pending += 1;
  document.body.dataset.pending = String(pending);
  chain = chain.then(work).catch(showError).then(() => {
    pending -= 1;
    if (pending === 0) delete document.body.dataset.pending;
    else document.body.dataset.pending = String(pending);
  });
  return chain;
}

function showError(error) {
  if (error instanceof ApiError && error.status === 404 && launch.session) {
    endLaunch();
    return;
  }
  if (error instanceof TypeError) {
    notice('Oddsmill does not answer: has its server stopped? Start it again and reload.');
    return;
  }
  notice(error.message || String(error));
}

function notice(text) {
  const element = $('notice');
  element.textContent = text || '';
  element.hidden = !text;
}

async function templateOf(id) {
  if (!templates.has(id)) templates.set(id, await call('GET', `/api/templates/${id}`));
  return templates.get(id);
}

// ---- Drawing a dialog ----------------------------------------------------------------

function place(element, rect) {
  const [x, y, width, height] = rect;
  element.style.left = `${x * DU_X}px`;
  element.style.top = `${y * DU_Y}px`;
  element.style.width = `${width * DU_X}px`;
  element.style.height = `${height * DU_Y}px`;
}

function tagControl(element, control) {
  element.dataset.id = String(control.id);
  if (control.name) element.dataset.name = control.name;
}

function makeControl(control) {
  let outer;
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
      tagControl(input, control);
      return input;
    }
    case 'checkbox': {
      outer = document.createElement('label');
      outer.className = 'checkbox';
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.disabled = control.disabled;
      tagControl(box, control);
      box.addEventListener('change', () => command(control.id));
      const text = document.createElement('span');
      text.textContent = control.text;
      outer.append(box, text);
      return outer;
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
      button.addEventListener('click', () => command(control.id));
      return button;
    }
    case 'group': {
      outer = document.createElement('div');
      outer.className = 'group';
      const legend = document.createElement('span');
      legend.className = 'legend';
      legend.textContent = control.text;
      outer.append(legend);
      tagControl(outer, control);
      return outer;
    }
    case 'output': {
      outer = document.createElement('div');
      outer.className = 'output';
      outer.tabIndex = -1;  // a static text is no tab stop, even when it scrolls
      outer.textContent = control.text;
      tagControl(outer, control);
      return outer;
    }
    default: {
      outer = document.createElement('div');
      outer.className = 'static';
      if (control.rightAligned) outer.classList.add('right');
      if (control.centered) outer.classList.add('center');
      outer.textContent = control.text;
      tagControl(outer, control);
      return outer;
    }
  }
}

// The keyboard (and paste or drop) puts only digits into a digits-only edit.
function digitsOnly(input) {
  input.inputMode = 'numeric';
  input.addEventListener('beforeinput', (event) => {
    if (!event.inputType.startsWith('insert')) return;
    const data = event.data ?? event.dataTransfer?.getData('text/plain') ?? '';
    if (/[^0-9]/.test(data)) event.preventDefault();
  });
}

function drawDialog(template) {
  const client = $('client');
  client.replaceChildren();
  client.style.width = `${template.width * DU_X}px`;
  client.style.height = `${template.height * DU_Y}px`;
  for (const control of template.controls) {
    const element = makeControl(control);
    place(element, control.rect);
    client.append(element);
  }
  $('caption').textContent = template.caption;
  $('minimize-box').hidden = !template.hasMinimizeBox;
  document.title = template.caption;
  $('window').hidden = false;
  const first = focusable()[0];
  if (first) first.focus();
}

function controlElement(id) {
  return $('client').querySelector(`[data-id="${id}"]`);
}

// The tab stops in template order: the edits, check boxes and buttons that are enabled.
function focusable() {
  return [...$('client').querySelectorAll('input, button')].filter((element) => !element.disabled);
}

// ---- The state the server answers with ----------------------------------------------

async function show(state) {
  if (state.state === 'ended') {
    endLaunch();
    return;
  }
  if (!shown || shown.template.id !== state.template) {
    const template = await templateOf(state.template);
    drawDialog(template);
    shown = { template, state };
    $('side').hidden = state.game === null;
    drawChart(null);
  }
  shown.state = state;
  if (state.controls) applyControls(state.controls);
  const running = state.state === 'running';
  const start = startButton();
  if (start && running) start.disabled = true;
  // The form takes no input while its run goes on, as the dialog did; the close box and
  // Cancel lie outside it.
  const client = $('client');
  if (client.inert !== running) {
    client.inert = running;
    if (!running && start && document.activeElement === document.body) start.focus();
  }
  showProgress(running ? state.progress : null);
  if (!running && 'figures' in state) drawChart(state.figures);
  if (running) schedulePoll();
}

function applyControls(controls) {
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
    } else if (control.kind === 'static' || control.kind === 'output') {
      if (element.textContent !== control.text) element.textContent = control.text;
    }
  }
}

function startButton() {
  if (!shown || !shown.state.game) return null;
  const control = shown.template.controls.find((c) => c.name === 'start');
  return control ? controlElement(control.id) : null;
}

function controlsToSend() {
  const controls = [];
  for (const element of $('client').querySelectorAll('input[data-id]')) {
    const id = Number(element.dataset.id);
    if (element.type === 'checkbox') controls.push({ id, checked: element.checked });
    else controls.push({ id, text: element.value });
  }
  return controls;
}

function command(id) {
  if (launch.ended) return;
  const source = controlElement(id);
  enqueue(async () => {
    notice('');
    const answer = await call('POST', `/api/sessions/${launch.session}/command`, {
      id,
      controls: shown && shown.state.state !== 'selection' ? controlsToSend() : [],
    });
    await show(answer);
    if ('clipboard' in answer) await copied(source, answer.clipboard);
  });
}

// ---- Clipboard -----------------------------------------------------------------------

async function writeClipboard(text) {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    // Outside a secure context (a --host address) only the older way is there.
    const area = document.createElement('textarea');
    area.value = text;
    area.setAttribute('readonly', '');
    area.style.position = 'fixed';
    area.style.opacity = '0';
    document.body.append(area);
    area.select();
    let done = false;
    try {
      done = document.execCommand('copy');
    } catch {
      done = false;
    }
    area.remove();
    return done;
  }
}

async function copied(button, text) {
  const ok = await writeClipboard(text);
  if (!button) return;
  for (const old of $('client').querySelectorAll('.copied')) old.remove();
  const tip = document.createElement('div');
  tip.className = 'copied';
  tip.setAttribute('role', 'status');
  tip.textContent = ok ? 'Copied' : 'Copy failed';
  tip.style.left = button.style.left;
  tip.style.top = `${parseFloat(button.style.top) - 20}px`;
  $('client').append(tip);
  setTimeout(() => tip.remove(), COPIED_MS);
}

// ---- Runs: progress and cancel -------------------------------------------------------

function schedulePoll() {
  if (pollTimer !== null) return;
  pollTimer = setTimeout(async () => {
    pollTimer = null;
    if (launch.ended) return;
    try {
      const state = await call('GET', `/api/sessions/${launch.session}`);
      // A command may have been answered meanwhile; the latest word wins either way.
      await show(state);
    } catch (error) {
      showError(error);
    }
  }, POLL_MS);
}

function formatCount(n) {
  return Math.round(n).toLocaleString('en-US');
}

function formatRate(rate) {
  if (rate >= 1e6) return `${(rate / 1e6).toFixed(1)} million trials/s`;
  return `${formatCount(rate)} trials/s`;
}

function formatDuration(seconds) {
  if (seconds === null || seconds === undefined || !isFinite(seconds)) return 'estimating time left';
  const s = Math.max(0, Math.round(seconds));
  if (s < 60) return `${s} s left`;
  const m = Math.floor(s / 60);
  if (m < 60) return `${m} min ${String(s % 60).padStart(2, '0')} s left`;
  return `${Math.floor(m / 60)} h ${String(m % 60).padStart(2, '0')} min left`;
}

function showProgress(progress) {
  const panel = $('progress');
  if (!progress) {
    panel.hidden = true;
    $('cancel-run').disabled = false;
    return;
  }
  panel.hidden = false;
  const total = progress.total || 0;
  const share = total > 0 ? Math.min(1, progress.done / total) : 0;
  panel.querySelector('.progress-fill').style.width = `${(share * 100).toFixed(1)}%`;
  panel.querySelector('.progress-track').setAttribute('aria-valuenow', (share * 100).toFixed(0));
  panel.querySelector('.progress-trials').textContent = total > 0
    ? `${formatCount(progress.done)} of ${formatCount(total)} trials`
    : 'Reading the form';
  panel.querySelector('.progress-rate').textContent = progress.rate > 0
    ? `${formatRate(progress.rate)}, ${formatDuration(progress.remaining)}`
    : '';
}

function cancelRun() {
  $('cancel-run').disabled = true;
  call('POST', `/api/sessions/${launch.session}/cancel`).catch(() => {});
}

// ---- Chart ---------------------------------------------------------------------------

function drawChart(figures) {
  const chart = $('chart');
  const bars = chart.querySelector('.bars');
  bars.replaceChildren();
  if (!figures || !figures.hands || figures.hands.length === 0) {
    chart.hidden = true;
    return;
  }
  for (const hand of figures.hands) {
    const bar = document.createElement('div');
    bar.className = 'bar';
    bar.dataset.hand = String(hand.index);
    const label = document.createElement('div');
    label.className = 'bar-label';
    label.textContent = `Hand ${hand.index}: ${hand.cards}`;
    const row = document.createElement('div');
    row.className = 'bar-row';
    const track = document.createElement('div');
    track.className = 'bar-track';
    for (const part of ['win', 'tie', 'lose']) {
      const segment = document.createElement('span');
      segment.className = `segment ${part}`;
      segment.dataset.part = part;
      segment.style.width = `${Math.max(0, hand[part])}%`;
      segment.title = `${part} ${hand[part].toFixed(2)}%`;
      track.append(segment);
    }
    const ev = document.createElement('span');
    ev.className = 'ev';
    ev.textContent = `EV ${hand.ev.toFixed(1)}%`;
    row.append(track, ev);
    bar.append(label, row);
    bars.append(bar);
  }
  chart.hidden = false;
}

// ---- The launch ----------------------------------------------------------------------

function endLaunch() {
  if (pollTimer !== null) clearTimeout(pollTimer);
  pollTimer = null;
  launch.ended = true;
  launch.session = null;
  $('window').hidden = true;
  $('side').hidden = true;
  notice('');
  $('ended').hidden = false;
  document.title = 'Oddsmill has ended';
}

function closeForm() {
  if (launch.ended || !launch.session) return;
  command(ID_CANCEL);
}

function onKey(event) {
  if (launch.ended) return;
  if (event.key === 'Escape') {
    event.preventDefault();
    closeForm();
  } else if (event.key === 'Enter') {
    // The Enter key's default command (IDOK) is handled by no dialog procedure.
    event.preventDefault();
  } else if (event.key === 'Tab' && $('client').contains(document.activeElement)) {
    // Tab goes round the dialog's controls, as in a dialog box.
    const stops = focusable();
    if (stops.length === 0) return;
    const at = stops.indexOf(document.activeElement);
    if (!event.shiftKey && at === stops.length - 1) {
      event.preventDefault();
      stops[0].focus();
    } else if (event.shiftKey && at === 0) {
      event.preventDefault();
      stops[stops.length - 1].focus();
    }
  }
}

function leave() {
  if (!launch.session || launch.ended) return;
  fetch(`/api/sessions/${launch.session}`, {
    method: 'DELETE',
    headers: { 'X-Oddsmill-Token': launch.token },
    keepalive: true,
  });
}

async function boot() {
  document.addEventListener('keydown', onKey);
  $('close-box').addEventListener('click', closeForm);
  $('cancel-run').addEventListener('click', cancelRun);
  window.addEventListener('pagehide', leave);
  enqueue(async () => {
    const created = await call('POST', '/api/sessions');
    launch.session = created.session;
    launch.token = created.token;
    await show(created);
  });
}

boot();
