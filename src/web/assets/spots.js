// A spot is a game with the text and check mark of every field of its form. It travels in a
// link's fragment, "#v=1&game=stud-hi&trials=100000&dead=as+4c&...&rolled_up=1", and is kept
// for the tab, one per game, in session storage so that a form opened again comes back as it
// was left. A fragment comes from outside: it is checked against the form's template before
// anything of it is used.

import { fieldControls } from './dialog.js';

const VERSION = '1';
const MAX_FIELD = 2559;
// Far more than the longest spot anyone types; a longer fragment is refused unread.
export const MAX_FRAGMENT = 65536;
const TAB_KEY = 'oddsmill.fields';

export class SpotError extends Error {}

// The address that opens `game`'s form filled with `fields` (as readFields gives them).
export function spotLink(game, template, fields) {
  const params = new URLSearchParams();
  params.set('v', VERSION);
  params.set('game', game);
  for (const control of fieldControls(template)) {
    if (!Object.hasOwn(fields, control.name)) continue;
    const value = fields[control.name];
    params.set(control.name, control.kind === 'checkbox' ? (value ? '1' : '0') : value);
  }
  const url = new URL(location.href);
  url.search = '';
  url.hash = params.toString();
  return url.href;
}

// Reads the spot of a fragment ("#..."): { game, fields }, or throws SpotError saying what is
// wrong with it. `games` is the server's list, `templateOf(id)` fetches a template. Fields
// the fragment leaves out keep the form's defaults.
export async function readSpot(fragment, games, templateOf) {
  if (fragment.length > MAX_FRAGMENT) throw new SpotError('it is too long');
  const params = new URLSearchParams(fragment.replace(/^#/, ''));
  const seen = new Set();
  for (const key of params.keys()) {
    if (seen.has(key)) throw new SpotError(`"${key}" is given twice`);
    seen.add(key);
  }
  if (params.get('v') !== VERSION || !params.has('game')) throw new SpotError('it holds no spot');
  const name = params.get('game');
  const game = games.find((g) => g.name === name);
  if (!game) throw new SpotError(`there is no game "${name.slice(0, 40)}"`);
  if (!game.available) throw new SpotError(`${name} is not available yet`);
  const controls = new Map(fieldControls(await templateOf(game.template)).map((c) => [c.name, c]));
  const fields = {};
  for (const [key, value] of params) {
    if (key === 'v' || key === 'game') continue;
    const control = controls.get(key);
    if (!control) throw new SpotError(`the form has no field "${key.slice(0, 40)}"`);
    if (control.kind === 'checkbox') {
      if (value !== '0' && value !== '1') throw new SpotError(`"${key}" is a check mark: 0 or 1`);
      fields[key] = value === '1';
    } else {
      if (value.length > MAX_FIELD) throw new SpotError(`the text of "${key}" is too long`);
      // Nothing typed into a one-line field holds a line break or another control character.
      if (/[\u0000-\u001f\u007f]/.test(value)) throw new SpotError(`the text of "${key}" holds a control character`);
      if (control.digitsOnly && !/^[0-9]*$/.test(value)) throw new SpotError(`"${key}" takes digits only`);
      fields[key] = value;
    }
  }
  return { game: name, fields };
}

function tabSpots() {
  try {
    const spots = JSON.parse(sessionStorage.getItem(TAB_KEY) ?? '{}');
    return typeof spots === 'object' && spots !== null && !Array.isArray(spots) ? spots : {};
  } catch {
    return {};
  }
}

// Keeps `game`'s fields for the tab.
export function rememberFields(game, fields) {
  try {
    sessionStorage.setItem(TAB_KEY, JSON.stringify({ ...tabSpots(), [game]: fields }));
  } catch {
    // no session storage: the fields are not kept
  }
}

// The fields last kept for `game` in this tab, or null.
export function rememberedFields(game) {
  const fields = tabSpots()[game];
  return typeof fields === 'object' && fields !== null && !Array.isArray(fields) ? fields : null;
}
