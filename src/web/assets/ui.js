// Pieces of the page around the dialog: the notice line, the clipboard with its "Copied" tip,
// and the question asked before the launch ends.

const COPIED_MS = 1500;

export const $ = (id) => document.getElementById(id);

export function notice(text) {
  const element = $('notice');
  element.textContent = text || '';
  element.hidden = !text;
}

export async function writeClipboard(text) {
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

// Puts `text` on the clipboard and shows "Copied" (or "Copy failed") above `button`, a
// control of the dialog drawn in `client`.
export async function copyFromDialog(client, button, text) {
  const ok = await writeClipboard(text);
  if (!button) return;
  for (const old of client.querySelectorAll('.copied')) old.remove();
  const tip = document.createElement('div');
  tip.className = 'copied';
  tip.setAttribute('role', 'status');
  tip.textContent = ok ? 'Copied' : 'Copy failed';
  tip.style.left = button.style.left;
  tip.style.top = `${parseFloat(button.style.top) - 20}px`;
  client.append(tip);
  setTimeout(() => tip.remove(), COPIED_MS);
}

// Shows `text` in the status line of the page's own tools for a moment.
let statusTimer = null;
export function toolStatus(text) {
  const element = $('tool-status');
  element.textContent = text;
  clearTimeout(statusTimer);
  statusTimer = setTimeout(() => { element.textContent = ''; }, 4 * COPIED_MS);
}

// The question box: resolves true for OK, false for Cancel (or Escape). While it is open the
// rest of the page takes no input.
let asking = null;

export function isAsking() {
  return asking !== null;
}

export function ask(text) {
  if (asking) return Promise.resolve(false);
  const box = $('confirm');
  const before = document.activeElement;
  $('confirm-text').textContent = text;
  box.hidden = false;
  $('desk').inert = true;
  $('confirm-cancel').focus();
  return new Promise((resolve) => {
    asking = (yes) => {
      asking = null;
      box.hidden = true;
      $('desk').inert = false;
      if (!yes && before && before.isConnected) before.focus();
      resolve(yes);
    };
  });
}

export function answer(yes) {
  if (asking) asking(yes);
}

// Tab and Shift+Tab go round the question's two buttons.
export function askingStops() {
  return [$('confirm-ok'), $('confirm-cancel')];
}
