// The page of one tab: it draws the dialog the server shows from its template, sends every
// command with the state of all controls and follows runs until they end. Around the
// dialog it keeps what a player wants kept: each game's fields for the tab, the finished
// runs in the browser's storage, links that open a spot, and the figures as files.
import { ApiError, call, dropSession, launch, sessionPath } from './api.js';
import { drawCategories } from './categories.js';
import { drawChart } from './chart.js';
import {
  applyControls, controlElement, controlNamed, controlsToSend, drawDialog, focusableControls,
  fullWidth, GUIDE_PAGE, outputElement, readFields, scaleFor, setScale, showOutput, writeFields,
} from './dialog.js';
import { download, exportName, figuresCsv } from './exports.js';
import { drawFigures } from './figures.js';
import { drawFinalHands, wantsFinalHands } from './final_hands.js';
import { drawRuns, findRun, loadRuns, recordRun, runFigures } from './history.js';
import { showProgress } from './progress.js';
import { MAX_FRAGMENT, SpotError, readSpot, rememberFields, rememberedFields, spotLink } from './spots.js';
import {
  $, answer, ask, askingStops, copyFromDialog, isAsking, notice, toolStatus, writeClipboard,
} from './ui.js';

const POLL_MS = 250;
const ID_CANCEL = 2;
// The desk around the window: its padding, the gap to the side panel and the panel's least
// width. With less room than LEAST_BESIDE of the window's size beside the panel, the panel
// goes below the window instead.
const DESK_PAD = 12;
const DESK_GAP = 12;
const SIDE_MIN = 240;
const LEAST_BESIDE = 0.8;
const END_FORM = 'End Oddsmill? The form and its last report are lost.';
const END_SELECTION = 'End Oddsmill?';

const templates = new Map();
const view = {
  games: [],          // the server's list: {name, button, template, available}
  labels: new Map(),  // a game's name as the game list shows it
  shown: null,        // { template, state } of the dialog on show
  pending: null,      // fields for the form about to open (from a link or a kept run)
  startFields: null,  // the fields the run going on was started with
  restored: null,     // { run, cleared }: a kept run shown in place of the launch's last report
  lastRunTime: null,  // when the launch's last run ended
  // The control the message on show is about (the state's "field") and its marked element;
  // the element is null once the player has started to mend it.
  refusal: { name: null, element: null },
};
let pollTimer = null;
let chain = Promise.resolve();
let pending = 0;

// Work on the session goes one piece after another, each sending the controls as they are
// when it starts. While any waits for its answer the body carries data-pending (scripts
// wait on it).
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
    // The server has dropped the session (left idle too long, or stopped and started again).
    endLaunch();
    notice('This launch was closed by the server. The fields of each game are kept for this tab.');
    return;
  }
  if (error instanceof TypeError) {
    notice('Oddsmill does not answer: has its server stopped? Start it again and reload.');
    return;
  }
  notice(error.message || String(error));
}

async function templateOf(id) {
  if (!templates.has(id)) templates.set(id, await call('GET', `/api/templates/${id}`));
  return templates.get(id);
}

const shownGame = () => view.shown?.state.game ?? null;
const isRunning = () => view.shown?.state.state === 'running';
const gameLabel = (name) => view.labels.get(name) ?? name;

function nameOf(id) {
  return view.shown?.template.controls.find((c) => c.id === id)?.name ?? null;
}

function startButton() {
  if (!shownGame()) return null;
  const control = view.shown.template.controls.find((c) => c.name === 'start');
  return control ? controlElement(control.id) : null;
}

// ---- Room on the page ----------------------------------------------------------------

function room(template) {
  const width = document.documentElement.clientWidth;
  const beside = width - 2 * DESK_PAD - DESK_GAP - SIDE_MIN;
  const stacked = beside < fullWidth(template) * LEAST_BESIDE;
  return { stacked, scale: scaleFor(template, stacked ? width - 2 * DESK_PAD : beside) };
}

function fitPage() {
  if (!view.shown) return;
  const { stacked, scale } = room(view.shown.template);
  $('desk').classList.toggle('stacked', stacked);
  setScale(scale);
}

// ---- The state the server answers with ----------------------------------------------

function outputText(state) {
  const pane = (state.controls ?? []).find((c) => c.kind === 'output');
  return pane ? pane.text : (state.output ?? '');
}

function drawWindow(template, state) {
  const { stacked, scale } = room(template);
  $('desk').classList.toggle('stacked', stacked);
  view.refusal = { name: null, element: null };
  drawDialog(template, $('client'), { command, edited: keepFields }, scale);
  $('caption').textContent = template.caption;
  $('minimize-box').hidden = !template.hasMinimizeBox;
  $('back-box').hidden = state.game === null;
  document.title = template.caption;
  $('ended').hidden = true;
  $('window').hidden = false;
  const first = focusableControls()[0];
  if (first) first.focus();
}

async function show(state) {
  if (state.state === 'ended') {
    endLaunch();
    return;
  }
  const opened = !view.shown || view.shown.template.id !== state.template;
  if (opened) {
    const template = await templateOf(state.template);
    drawWindow(template, state);
    view.shown = { template, state };
  }
  const before = view.shown.state.state;
  view.shown.state = state;
  if (state.controls) applyControls(state.controls);
  if (opened && state.game) formOpened();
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
  $('back-box').disabled = running;
  showProgress($('progress'), running ? state.progress : null);
  const ended = before === 'running' && state.state === 'form';
  if (ended) runEnded(state);
  if (!running && state.game) showLastReport();
  if (state.game) showRefusal(state, ended);
  if (running) schedulePoll();
  if (state.game && state.controls) keepFields();
  drawTools();
}

// ---- The control a message is about -------------------------------------------------

function unmarkRefusal() {
  const { element } = view.refusal;
  if (!element) return;
  const drawn = element.type === 'checkbox' ? element.parentElement : element;
  drawn.classList.remove('refused');
  element.removeAttribute('aria-invalid');
  view.refusal.element = null;
}

// Marks the control the state's message is about and moves the focus to it, as a run ends
// or when the message names another control; the mark goes when the message does, or when
// the player edits that control.
function showRefusal(state, fresh) {
  const name = state.state === 'form' && !view.restored ? (state.field ?? null) : null;
  if (name === view.refusal.name && !fresh) return;
  unmarkRefusal();
  view.refusal.name = name;
  const element = name ? controlNamed(name) : null;
  if (!element || element.disabled) return;
  const drawn = element.type === 'checkbox' ? element.parentElement : element;
  drawn.classList.add('refused');
  element.setAttribute('aria-invalid', 'true');
  view.refusal.element = element;
  element.focus();
  if (element.type === 'text') element.setSelectionRange(element.value.length, element.value.length);
}

function onEdited(event) {
  if (view.refusal.element && event.target === view.refusal.element) unmarkRefusal();
}

function openGuide() {
  window.open(GUIDE_PAGE, '_blank', 'noopener');
}

// A form has just opened: it gets the fields of the link or kept run that opened it, or
// else those it had when the tab last showed it.
function formOpened() {
  const fields = view.pending ?? rememberedFields(shownGame());
  view.pending = null;
  if (fields) writeFields(fields);
}

function keepFields() {
  if (shownGame()) rememberFields(shownGame(), readFields());
}

function runEnded(state) {
  view.lastRunTime = Date.now();
  if (!state.run_json) return;
  recordRun({
    game: state.game,
    time: view.lastRunTime,
    fields: view.startFields ?? readFields(),
    output: outputText(state),
    runJson: state.run_json,
  });
  drawHistory();
}

// The report on show: the launch's last one, or a kept run chosen from the history (until
// the next START; Clear empties the pane but the copies and the chart stay with that run).
function showLastReport() {
  const restored = view.restored;
  const pane = outputElement();
  if (pane) showOutput(pane, restored && !restored.cleared ? restored.run.output : outputText(view.shown.state));
  const state = view.shown.state;
  const figures = restored ? runFigures(restored.run) : state.figures;
  drawChart($('chart'), figures);
  // The command line's JSON keeps each game's figures in their order; the state's does not.
  const table = !restored && state.run_json ? runFigures({ runJson: state.run_json }) : figures;
  drawCategories($('categories'), table);
  drawFinalHands($('final-hands'), table);
  drawFigures($('figures'), table);
}

// The figures the exports write: those of the report on show.
function shownRun() {
  if (view.restored) return view.restored.run;
  const state = view.shown?.state;
  if (!state?.game || !state.run_json || state.state === 'running') return null;
  return { game: state.game, time: view.lastRunTime ?? Date.now(), runJson: state.run_json };
}

function command(id) {
  if (launch.ended || !launch.session) return;
  const source = controlElement(id);
  const name = nameOf(id);
  if (view.restored && (name === 'copy_plain' || name === 'copy_forum')) {
    const report = runFigures(view.restored.run)?.report ?? {};
    const text = name === 'copy_plain' ? report.plain : report.forum;
    copyFromDialog($('client'), source, typeof text === 'string' ? text : '');
    return;
  }
  enqueue(async () => {
    notice('');
    const inForm = view.shown && view.shown.state.state !== 'selection';
    if (name === 'start' && shownGame()) {
      view.startFields = readFields();
      view.restored = null;
    }
    const body = { id, controls: inForm ? controlsToSend() : [] };
    // The seed, the precision, exact mode and whether to count final hands go with START only.
    if (name === 'start') {
      body.seed = $('seed').value;
      // An exact run takes no precision: the field is off while the box is ticked.
      body.exact = $('exact').checked;
      body.precision = body.exact ? '' : $('precision').value;
      body.final_hands = wantsFinalHands($('final-hands'));
    }
    const reply = await call('POST', sessionPath('/command'), body);
    if (name === 'clear' && view.restored) view.restored.cleared = true;
    await show(reply);
    if ('clipboard' in reply) await copyFromDialog($('client'), source, reply.clipboard);
  });
}

function pressStart() {
  const start = startButton();
  if (start && !start.disabled && !isRunning()) command(Number(start.dataset.id));
}

// ---- Runs: polling and cancel --------------------------------------------------------

function schedulePoll() {
  if (pollTimer !== null) return;
  pollTimer = setTimeout(() => {
    pollTimer = null;
    if (launch.ended || !launch.session) return;
    // A command may have been answered meanwhile; the latest word wins either way.
    enqueue(async () => {
      if (launch.session) await show(await call('GET', sessionPath()));
    });
  }, POLL_MS);
}

function cancelRun() {
  $('cancel-run').disabled = true;
  if (launch.session) call('POST', sessionPath('/cancel')).catch(() => {});
}

// ---- Launches: the game list, ending, coming back ------------------------------------

async function startLaunch() {
  const created = await call('POST', '/api/sessions');
  launch.session = created.session;
  launch.token = created.token;
  launch.ended = false;
  view.games = Array.isArray(created.games) ? created.games : [];
  view.shown = null;
  view.restored = null;
  view.lastRunTime = null;
  await show(created);
  for (const game of view.games) {
    const button = view.shown.template.controls.find((c) => c.id === game.button);
    if (button) view.labels.set(game.name, button.text);
  }
  drawHistory();
}

async function openGame(name) {
  await show(await call('POST', sessionPath('/open'), { game: name }));
}

// Opens `name`'s form in a launch of its own, filled with `fields`.
async function openFresh(name, fields) {
  if (launch.ended || !launch.session || shownGame()) {
    keepFields();
    await dropSession();
    await startLaunch();
  }
  view.pending = fields;
  try {
    await openGame(name);
  } finally {
    view.pending = null;
  }
}

function backToGames() {
  if (isRunning()) return;
  enqueue(async () => {
    notice('');
    keepFields();
    await dropSession();
    await startLaunch();
  });
}

function endLaunch() {
  if (pollTimer !== null) clearTimeout(pollTimer);
  pollTimer = null;
  launch.ended = true;
  launch.session = null;
  view.shown = null;
  view.restored = null;
  $('window').hidden = true;
  $('client').inert = false;
  notice('');
  showProgress($('progress'), null);
  drawChart($('chart'), null);
  drawCategories($('categories'), null);
  drawFinalHands($('final-hands'), null);
  drawFigures($('figures'), null);
  drawTools();
  drawHistory();
  $('ended').hidden = false;
  document.title = 'Oddsmill has ended';
  $('ended-back').focus();
}

async function closeForm() {
  if (launch.ended || !launch.session || isAsking()) return;
  if (await ask(shownGame() ? END_FORM : END_SELECTION)) command(ID_CANCEL);
}

// ---- Links, history and exports ------------------------------------------------------

async function openLink(fragment) {
  history.replaceState(null, '', location.pathname + location.search);
  if (launch.ended || !launch.session) await startLaunch();
  let spot;
  try {
    spot = await readSpot(fragment, view.games, templateOf);
  } catch (error) {
    if (!(error instanceof SpotError)) throw error;
    if (shownGame()) {
      keepFields();
      await dropSession();
      await startLaunch();
    }
    notice(`This link holds no spot Oddsmill can open: ${error.message}. Choose a game.`);
    return;
  }
  await openFresh(spot.game, spot.fields);
}

async function copyLink() {
  const game = shownGame();
  if (!game) return;
  const link = spotLink(game, view.shown.template, readFields());
  if (new URL(link).hash.length > MAX_FRAGMENT) {
    toolStatus('This spot is too long for a link.');
    return;
  }
  toolStatus((await writeClipboard(link)) ? 'Link copied' : 'Copy failed');
}

function exportFigures(kind) {
  const run = shownRun();
  if (!run) return;
  if (kind === 'csv') download(exportName(run.game, run.time, 'csv'), figuresCsv(run.runJson), 'text/csv');
  else download(exportName(run.game, run.time, 'json'), run.runJson, 'application/json');
}

function chooseRun(id) {
  if (isRunning()) return;
  const run = findRun(id);
  if (!run || !runFigures(run)) {
    notice('That run is no longer kept.');
    drawHistory();
    return;
  }
  enqueue(async () => {
    notice('');
    if (shownGame() === run.game && !launch.ended) writeFields(run.fields);
    else await openFresh(run.game, run.fields);
    view.restored = { run, cleared: false };
    showLastReport();
    keepFields();
    drawTools();
    drawHistory();
  });
}

function drawHistory() {
  const count = drawRuns($('runs'), loadRuns(), gameLabel, view.restored?.run.id ?? null);
  $('no-runs').hidden = count > 0;
  for (const button of $('runs').querySelectorAll('button')) button.disabled = isRunning();
}

function drawTools() {
  const form = shownGame() !== null;
  $('copy-link').disabled = !form;
  // They go with a form's START: the game list has none.
  $('seed').disabled = !form;
  $('precision').disabled = !form || $('exact').checked;
  $('exact').disabled = !form;
  $('final-hands').hidden = !form;
  const run = form ? shownRun() : null;
  $('export-csv').disabled = !run;
  $('export-json').disabled = !run;
  for (const button of $('runs').querySelectorAll('button')) button.disabled = isRunning();
}

// ---- Keyboard ------------------------------------------------------------------------

// Tab goes round the dialog's controls in template order, then the page's own controls.
function tabStops() {
  if (isAsking()) return askingStops();
  const page = [...document.querySelectorAll('#back-box, #side input, #side button, #ended button')]
    .filter((element) => !element.disabled && element.offsetParent !== null && !element.closest('[inert]'));
  return [...focusableControls(), ...page];
}

function onKey(event) {
  if (event.key === 'Escape') {
    event.preventDefault();
    if (isAsking()) answer(false);
    else closeForm();
  } else if (event.key === 'F1') {
    event.preventDefault();
    openGuide();
  } else if (event.key === 'Tab') {
    const stops = tabStops();
    if (stops.length === 0) return;
    event.preventDefault();
    const at = stops.indexOf(document.activeElement);
    const step = event.shiftKey ? -1 : 1;
    const next = at === -1 ? (event.shiftKey ? stops.length - 1 : 0) : (at + step + stops.length) % stops.length;
    stops[next].focus();
  } else if (event.key === 'Enter' && !isAsking() && $('client').contains(document.activeElement)) {
    // In a form Enter presses the focused push button, anything else presses START; the
    // game list, like its dialog, leaves the Enter key's default command unhandled.
    if (shownGame() && document.activeElement.tagName === 'BUTTON') return;
    event.preventDefault();
    if (shownGame()) pressStart();
  }
}

// ---- Start-up ------------------------------------------------------------------------

// The keyboard (and paste or drop) puts into `input` only characters `allowed` matches.
function onlyTyping(input, allowed) {
  input.addEventListener('beforeinput', (event) => {
    if (!event.inputType.startsWith('insert')) return;
    const data = event.data ?? event.dataTransfer?.getData('text/plain') ?? '';
    if (!allowed.test(data)) event.preventDefault();
  });
}

function boot() {
  document.addEventListener('keydown', onKey);
  onlyTyping($('seed'), /^[0-9]*$/);
  onlyTyping($('precision'), /^[0-9.]*$/);
  $('exact').addEventListener('change', drawTools);
  $('close-box').addEventListener('click', closeForm);
  $('back-box').addEventListener('click', backToGames);
  $('help-box').addEventListener('click', openGuide);
  $('client').addEventListener('input', onEdited);
  $('client').addEventListener('change', onEdited);
  $('ended-back').addEventListener('click', backToGames);
  $('cancel-run').addEventListener('click', cancelRun);
  $('confirm-ok').addEventListener('click', () => answer(true));
  $('confirm-cancel').addEventListener('click', () => answer(false));
  $('copy-link').addEventListener('click', copyLink);
  $('export-csv').addEventListener('click', () => exportFigures('csv'));
  $('export-json').addEventListener('click', () => exportFigures('json'));
  $('runs').addEventListener('click', (event) => {
    const button = event.target.closest('button[data-run]');
    if (button) chooseRun(button.dataset.run);
  });
  window.addEventListener('storage', drawHistory);
  window.addEventListener('resize', fitPage);
  window.addEventListener('hashchange', () => {
    if (location.hash.length > 1) enqueue(() => openLink(location.hash));
  });
  window.addEventListener('pagehide', () => {
    if (!launch.ended) dropSession(true);
  });
  // A page brought back from the browser's cache has lost its session: start it afresh.
  window.addEventListener('pageshow', (event) => {
    if (event.persisted) location.reload();
  });
  $('side').hidden = false;
  enqueue(async () => {
    await startLaunch();
    if (location.hash.length > 1) await openLink(location.hash);
  });
}

boot();
