// The chart beside the report: one bar per hand with its win, tie and lose shares and its EV,
// each with its standard error. Each bar carries the same figures as text for those who
// cannot see it.

const PARTS = ['win', 'tie', 'lose'];

// "47.67 %", and " ± 0.16" after it when the run gave its standard error.
const percent = (value, error) => `${value.toFixed(2)} %`
  + (typeof error === 'number' ? ` \u00B1 ${error.toFixed(2)}` : '');

export function describeHand(hand) {
  return `Hand ${hand.index}, ${hand.cards}: EV ${percent(hand.ev, hand.ev_se)}, `
    + PARTS.map((part) => `${part} ${percent(hand[part], hand[`${part}_se`])}`).join(', ');
}

// Draws the hands of `figures` (the run's JSON); hides the chart when there are none.
export function drawChart(chart, figures) {
  const bars = chart.querySelector('.bars');
  bars.replaceChildren();
  if (!figures || !Array.isArray(figures.hands) || figures.hands.length === 0) {
    chart.hidden = true;
    return;
  }
  for (const hand of figures.hands) {
    const bar = document.createElement('div');
    bar.className = 'bar';
    bar.dataset.hand = String(hand.index);
    bar.setAttribute('role', 'img');
    bar.setAttribute('aria-label', describeHand(hand));
    const label = document.createElement('div');
    label.className = 'bar-label';
    label.textContent = `Hand ${hand.index}: ${hand.cards}`;
    label.setAttribute('aria-hidden', 'true');
    const row = document.createElement('div');
    row.className = 'bar-row';
    row.setAttribute('aria-hidden', 'true');
    const track = document.createElement('div');
    track.className = 'bar-track';
    for (const part of PARTS) {
      const segment = document.createElement('span');
      segment.className = `segment ${part}`;
      segment.dataset.part = part;
      segment.style.width = `${Math.max(0, hand[part])}%`;
      segment.title = `${part} ${percent(hand[part], hand[`${part}_se`])}`;
      track.append(segment);
    }
    const ev = document.createElement('span');
    ev.className = 'ev';
    ev.textContent = `EV ${hand.ev.toFixed(1)}%`;
    row.append(track, ev);
    if (typeof hand.ev_se === 'number') {
      const error = document.createElement('span');
      error.className = 'ev-se';
      error.textContent = `\u00B1 ${hand.ev_se.toFixed(2)}`;
      error.title = 'standard error of the EV, in points';
      row.append(error);
    }
    bar.append(label, row);
    bars.append(bar);
  }
  chart.hidden = false;
}
