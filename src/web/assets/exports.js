// The figures of a run as files: the command line's JSON as the server gave it, and a CSV
// table of the hands with the same numbers.

function csvCell(value) {
  const text = String(value);
  return /[",\r\n]/.test(text) ? `"${text.replaceAll('"', '""')}"` : text;
}

// One row per hand: the run's game and trial counts, then every figure of the hand in the
// JSON's order (the game's own figures after EV, win, lose and tie). Numbers are written as
// the JSON's numbers read back, so each cell holds exactly the JSON's value.
export function figuresCsv(runJson) {
  const figures = JSON.parse(runJson);
  const columns = [];
  for (const hand of figures.hands) {
    for (const key of Object.keys(hand)) if (!columns.includes(key)) columns.push(key);
  }
  const lines = [['game', 'trials', 'trials_run', ...columns].map(csvCell).join(',')];
  for (const hand of figures.hands) {
    const cells = [figures.game, figures.trials, figures.trials_run, ...columns.map((key) => hand[key] ?? '')];
    lines.push(cells.map(csvCell).join(','));
  }
  return `${lines.join('\r\n')}\r\n`;
}

// "oddsmill-stud-hi-20250314-201502.csv": the game and the local time the run ended.
export function exportName(game, time, extension) {
  const d = new Date(time);
  const two = (n) => String(n).padStart(2, '0');
  const day = `${d.getFullYear()}${two(d.getMonth() + 1)}${two(d.getDate())}`;
  const stamp = `${day}-${two(d.getHours())}${two(d.getMinutes())}${two(d.getSeconds())}`;
  return `oddsmill-${String(game).replace(/[^A-Za-z0-9-]/g, '')}-${stamp}.${extension}`;
}

export function download(name, text, type) {
  const url = URL.createObjectURL(new Blob([text], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
  // The download has its own copy once it has started.
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}
