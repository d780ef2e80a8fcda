// The table under the chart of a run with a range hand: for each starting-hand category that
// holds combinations, its combinations and trials and every hand's EV against that part of
// the range. The engine tallies these at no cost per trial, so every run carries them.

import { headTable, rowHeading } from './figures.js';

const count = (n) => Number(n).toLocaleString('en-US');

// Draws the categories of `figures` (the run's JSON), or hides the table when it has none.
export function drawCategories(section, figures) {
  const table = section.querySelector('table');
  table.replaceChildren();
  const categories = figures?.range?.by_category;
  if (!Array.isArray(categories) || categories.length === 0 || !Array.isArray(figures.hands)) {
    section.hidden = true;
    return;
  }
  // Short headings: the side panel is narrow; the titles say them in full.
  headTable(table, [['Category', ''], ['Combos', 'hole card combinations'], ['Trials', 'trials run with them'],
    ...figures.hands.map((hand) => [`Hand ${hand.index}`, `hand ${hand.index}'s EV in percent, ${hand.cards}`])]);
  const body = table.createTBody();
  for (const category of categories) {
    const row = body.insertRow();
    row.dataset.category = category.category;
    rowHeading(row, category.label ?? category.category);
    row.insertCell().textContent = count(category.combos);
    row.insertCell().textContent = count(category.trials);
    figures.hands.forEach((hand, h) => {
      const cell = row.insertCell();
      cell.dataset.hand = String(hand.index);
      cell.textContent = typeof category.ev?.[h] === 'number' ? category.ev[h].toFixed(2) : '';
    });
  }
  section.hidden = false;
}
