// The figures table beside the report: every figure of every hand with its standard error,
// and a line on how the run went (its trials, seed and precision, or that it was cancelled).

// The figures of a hand's JSON that have a standard error, in the JSON's order.
export function figureNames(hand) {
  return Object.keys(hand).filter((key) => typeof hand[key] === 'number' && key !== 'index'
    && !key.endsWith('_se'));
}

// "ev" -> "EV", "hi_win" -> "hi win", "three_lose" -> "3 cards lose".
export function figureLabel(name) {
  if (name === 'ev') return 'EV';
  return name.replace(/^three_/, '3 cards_').replace(/^short_/, '2 or 1 card_').replaceAll('_', ' ');
}

// "47.67 ± 0.16"; a run kept before the page knew standard errors has only its figure.
export function withError(value, error) {
  return typeof error === 'number' ? `${value.toFixed(2)} \u00B1 ${error.toFixed(2)}` : value.toFixed(2);
}

const count = (n) => Number(n).toLocaleString('en-US');

export function runLine(figures) {
  if (figures.exact) {
    return `${count(figures.deals)} deals, exact. In percent; nothing was sampled, so every \u00B1 is 0.`;
  }
  const parts = [];
  if (figures.cancelled) {
    parts.push(`Cancelled after ${count(figures.trials_run)} of ${count(figures.trials)} trials`);
  } else {
    parts.push(`${count(figures.trials_run)} trials`);
    if (typeof figures.precision === 'number') parts.push(`until EV \u00B1 ${figures.precision} points`);
  }
  if (typeof figures.seed === 'number') {
    parts.push(figures.seed_run > 1 ? `seed ${figures.seed}, run ${figures.seed_run}` : `seed ${figures.seed}`);
  }
  return `${parts.join(', ')}. In percent; a figure's 95 % interval is about twice its \u00B1 either way.`;
}

// Heads `table` with a column heading per [text, title] ('' for none), as every figures
// table under the chart has them.
export function headTable(table, headings) {
  const head = table.createTHead().insertRow();
  for (const [text, title] of headings) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = text;
    if (title) th.title = title;
    head.append(th);
  }
}

// Appends to `row` its heading cell.
export function rowHeading(row, text) {
  const th = document.createElement('th');
  th.scope = 'row';
  th.textContent = text;
  row.append(th);
}

// Draws the table of `figures` (the run's JSON), or hides it when there are none.
export function drawFigures(section, figures) {
  const table = section.querySelector('table');
  table.replaceChildren();
  if (!figures || !Array.isArray(figures.hands) || figures.hands.length === 0) {
    section.hidden = true;
    return;
  }
  section.querySelector('.figures-run').textContent = runLine(figures);
  headTable(table, [['Figure', ''], ...figures.hands.map((hand) => [`Hand ${hand.index}`, hand.cards])]);
  const body = table.createTBody();
  for (const name of figureNames(figures.hands[0])) {
    const row = body.insertRow();
    row.dataset.figure = name;
    rowHeading(row, figureLabel(name));
    for (const hand of figures.hands) {
      const cell = row.insertCell();
      cell.dataset.hand = String(hand.index);
      cell.textContent = withError(hand[name], hand[`${name}_se`]);
    }
  }
  section.hidden = false;
}
