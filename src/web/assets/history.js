// The runs kept in the browser's local storage, newest first, at most HISTORY_SIZE: each
// with its game, its time, the fields it ran with, the output pane's text and the command
// line's JSON of its figures. Whatever the storage holds is read defensively: another
// version of the page, or a person, may have written it.

const KEY = 'oddsmill.runs';
export const HISTORY_SIZE = 50;
const MAX_ID = 64;

function isFields(value) {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return false;
  return Object.values(value).every((v) => typeof v === 'string' || typeof v === 'boolean');
}

function isRun(entry) {
  return typeof entry === 'object' && entry !== null
    && typeof entry.id === 'string' && entry.id.length <= MAX_ID
    && typeof entry.game === 'string'
    && Number.isFinite(entry.time)
    && isFields(entry.fields)
    && typeof entry.output === 'string'
    && typeof entry.runJson === 'string';
}

export function loadRuns() {
  try {
    const runs = JSON.parse(localStorage.getItem(KEY) ?? '[]');
    return Array.isArray(runs) ? runs.filter(isRun).slice(0, HISTORY_SIZE) : [];
  } catch {
    return [];
  }
}

// Stores `runs`; when the storage is full, the oldest runs give way.
function saveRuns(runs) {
  for (let kept = runs.length; kept > 0; --kept) {
    try {
      localStorage.setItem(KEY, JSON.stringify(runs.slice(0, kept)));
      return;
    } catch {
      // too big for the storage's quota (or no storage at all): try with fewer
    }
  }
}

// Keeps a finished run: { game, time, fields, output, runJson }. Returns the stored entry.
export function recordRun(run) {
  const entry = { id: `${run.time.toString(36)}-${Math.random().toString(36).slice(2, 10)}`, ...run };
  saveRuns([entry, ...loadRuns()].slice(0, HISTORY_SIZE));
  return entry;
}

export function findRun(id) {
  return loadRuns().find((run) => run.id === id) ?? null;
}

// The figures of a stored run, or null when its JSON does not hold them.
export function runFigures(run) {
  try {
    const figures = JSON.parse(run.runJson);
    if (!figures || !Array.isArray(figures.hands)) return null;
    const numbers = ['index', 'ev', 'win', 'lose', 'tie'];
    const sound = figures.hands.every((hand) => typeof hand === 'object' && hand !== null
      && typeof hand.cards === 'string' && numbers.every((n) => Number.isFinite(hand[n])));
    return sound ? figures : null;
  } catch {
    return null;
  }
}

// "7c 7s Tc vs Js Jc 9h 3d 3h": the known cards of each hand (a hand of none: "random").
function handsInShort(figures) {
  return figures.hands.map((hand) => {
    const known = hand.cards.split(' ').filter((card) => card !== 'xx' && card !== '--' && card !== '');
    return known.length > 0 ? known.join(' ') : 'random';
  }).join(' vs ');
}

function timeText(time) {
  const date = new Date(time);
  const now = new Date();
  const clock = date.toLocaleTimeString('en-GB', { hour: '2-digit', minute: '2-digit', second: '2-digit' });
  if (date.toDateString() === now.toDateString()) return clock;
  return `${date.toLocaleDateString('en-CA')} ${clock}`;
}

// Lists `runs` in `list` as buttons; `gameLabel(name)` gives a game's name as the game list
// shows it, `chosen` is the id of the run on show (or null).
export function drawRuns(list, runs, gameLabel, chosen) {
  list.replaceChildren();
  for (const run of runs) {
    const figures = runFigures(run);
    if (!figures || figures.hands.length === 0) continue;
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'run';
    button.dataset.run = run.id;
    if (run.id === chosen) button.setAttribute('aria-current', 'true');
    const head = document.createElement('span');
    head.className = 'run-head';
    const game = document.createElement('span');
    game.className = 'run-game';
    game.textContent = gameLabel(run.game);
    const time = document.createElement('span');
    time.className = 'run-time';
    time.textContent = timeText(run.time);
    head.append(game, time);
    const hands = document.createElement('span');
    hands.className = 'run-hands';
    hands.textContent = handsInShort(figures);
    const ev = document.createElement('span');
    ev.className = 'run-ev';
    ev.textContent = `Hand 0: EV ${figures.hands[0].ev.toFixed(1)}%`;
    button.append(head, hands, ev);
    item.append(button);
    list.append(item);
  }
  return list.childElementCount;
}
