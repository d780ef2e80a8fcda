// The folded "Final hands" section under the chart: per hand, the kinds of hand it ended its
// trials with, each with its share of the trials (and a small bar), its wins alone and its EV
// within them. Counting them costs the run a little, so a START asks for them only while the
// section is open; a run made with it folded has none to show.

import { headTable, rowHeading } from './figures.js';

const pct = (value) => `${value.toFixed(2)} %`;

function handTable(hand) {
  const table = document.createElement('table');
  table.className = 'figures-table final-hands-table';
  table.dataset.hand = String(hand.index);
  const caption = table.createCaption();
  caption.textContent = `Hand ${hand.index}: ${hand.cards}`;
  headTable(table, [['Final hand', ''], ['Share', 'of the trials run'], ['Win', 'won alone, of those trials'],
    ['EV', 'the hand\'s pot share over those trials']]);
  const body = table.createTBody();
  // A row that is a part of another comes right after it, indented; a tally across the rows
  // (the stud/8 scoops) goes below them all, in the table's foot.
  const across = (kind) => kind.apart && !kind.part_of;
  const foot = hand.final_hands.some(across) ? table.createTFoot() : null;
  for (const kind of hand.final_hands) {
    const row = (across(kind) ? foot : body).insertRow();
    row.dataset.finalHand = kind.name;
    if (kind.apart) row.classList.add(across(kind) ? 'across' : 'apart');
    rowHeading(row, kind.label);
    const share = row.insertCell();
    share.className = 'share';
    const bar = document.createElement('span');
    bar.className = 'share-bar';
    bar.style.width = `${Math.max(0, Math.min(100, kind.share))}%`;
    bar.setAttribute('aria-hidden', 'true');
    const track = document.createElement('span');
    track.className = 'share-track';
    track.append(bar);
    const text = document.createElement('span');
    text.className = 'share-text';
    text.textContent = pct(kind.share);
    share.append(track, text);
    share.title = `${kind.trials.toLocaleString('en-US')} trials`;
    row.insertCell().textContent = pct(kind.win);
    row.insertCell().textContent = pct(kind.ev);
  }
  return table;
}

// Draws the final hands of `figures` (the run's JSON, or null) into the section's body, or a
// line saying why there are none.
export function drawFinalHands(section, figures) {
  const body = section.querySelector('.final-hands-body');
  const note = section.querySelector('.final-hands-note');
  body.replaceChildren();
  const hands = Array.isArray(figures?.hands) ? figures.hands : [];
  const counted = hands.filter((hand) => Array.isArray(hand.final_hands) && hand.final_hands.length > 0);
  for (const hand of counted) body.append(handTable(hand));
  if (counted.length > 0) note.textContent = '';
  else if (hands.length > 0) note.textContent = 'This run did not count them: press START with this section open.';
  else note.textContent = 'While this section is open, START counts what each hand ends with.';
}

// Whether the next START asks for them.
export const wantsFinalHands = (section) => section.open;
