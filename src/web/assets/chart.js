// The chart beside the report: one bar per hand with its win, tie and lose shares and its EV,
// each with its standard error, over a 0 to 100 % scale. A high-low hand has two bars, its
// high half and its low half (the low's win, tie and lose are the trials in which it made a
// low; the rest is marked "no low"), and its scoop share beside the EV. Each bar carries the
// same figures as text for those who cannot see it.

const PARTS = ['win', 'tie', 'lose'];
const TICKS = [0, 50, 100]; // the side panel has room for three labels

// "47.67 %", and " ± 0.16" after it when the run gave its standard error.
const percent = (value, error) => `${value.toFixed(2)} %`
  + (typeof error === 'number' ? ` \u00B1 ${error.toFixed(2)}` : '');

// A high-low hand's JSON has both halves.
const isHighLow = (hand) => typeof hand.hi_win === 'number' && typeof hand.lo_win === 'number';

// The low half's share of the trials in which the hand made no low.
const noLow = (hand) => Math.max(0, 100 - hand.lo_win - hand.lo_tie - hand.lo_lose);

const figure = (hand, key, name = key) => `${name} ${percent(hand[key], hand[`${key}_se`])}`;

export function describeHand(hand) {
  const head = `Hand ${hand.index}, ${hand.cards}: EV ${percent(hand.ev, hand.ev_se)}, `;
  if (!isHighLow(hand)) return head + PARTS.map((part) => figure(hand, part)).join(', ');
  return `${head}high: ${PARTS.map((part) => figure(hand, `hi_${part}`, part)).join(', ')}; `
    + `low: ${PARTS.map((part) => figure(hand, `lo_${part}`, part)).join(', ')}, `
    + `no low ${percent(noLow(hand))}; ${figure(hand, 'scoop')}`;
}

// One track of segments: [part, class, width, title].
function track(segments, half) {
  const element = document.createElement('div');
  element.className = 'bar-track';
  if (half) element.dataset.half = half;
  for (const [part, className, width, title] of segments) {
    const segment = document.createElement('span');
    segment.className = `segment ${className}`;
    segment.dataset.part = part;
    segment.style.width = `${Math.max(0, width)}%`;
    segment.title = title;
    element.append(segment);
  }
  return element;
}

function halfSegments(hand, prefix) {
  return PARTS.map((part) => [part, part, hand[prefix + part], figure(hand, prefix + part, part)]);
}

// The figures beside a track; `scale` keeps their room empty so that the scale lines up.
function besides(hand, scale) {
  const ev = document.createElement('span');
  ev.className = 'ev';
  ev.textContent = `EV ${hand.ev.toFixed(1)}%`;
  const parts = [ev];
  if (typeof hand.ev_se === 'number') {
    const error = document.createElement('span');
    error.className = 'ev-se';
    error.textContent = `\u00B1 ${hand.ev_se.toFixed(2)}`;
    error.title = 'standard error of the EV, in points';
    parts.push(error);
  }
  if (isHighLow(hand)) {
    const scoop = document.createElement('span');
    scoop.className = 'scoop';
    scoop.textContent = `scoop ${hand.scoop.toFixed(1)}%`;
    scoop.title = figure(hand, 'scoop');
    parts.push(scoop);
  }
  if (scale) for (const part of parts) part.style.visibility = 'hidden';
  return parts;
}

function scaleRow(hand) {
  const row = document.createElement('div');
  row.className = 'bar-row scale';
  row.setAttribute('aria-hidden', 'true');
  const ticks = document.createElement('div');
  ticks.className = 'scale-track';
  for (const tick of TICKS) {
    const label = document.createElement('span');
    label.className = 'tick';
    label.style.left = `${tick}%`;
    label.textContent = `${tick}%`;
    ticks.append(label);
  }
  row.append(ticks, ...besides(hand, true));
  return row;
}

// Draws the hands of `figures` (the run's JSON); hides the chart when there are none.
export function drawChart(chart, figures) {
  const bars = chart.querySelector('.bars');
  bars.replaceChildren();
  if (!figures || !Array.isArray(figures.hands) || figures.hands.length === 0) {
    chart.hidden = true;
    return;
  }
  const highLow = figures.hands.some(isHighLow);
  chart.querySelector('.legend .no-low').hidden = !highLow;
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
    if (isHighLow(hand)) {
      const halves = document.createElement('div');
      halves.className = 'halves';
      halves.append(track(halfSegments(hand, 'hi_'), 'high'), track([...halfSegments(hand, 'lo_'),
        ['no_low', 'no-low', noLow(hand), `no low ${percent(noLow(hand))}`]], 'low'));
      row.append(halves, ...besides(hand, false));
    } else {
      row.append(track(PARTS.map((part) => [part, part, hand[part], figure(hand, part)])),
        ...besides(hand, false));
    }
    bar.append(label, row);
    bars.append(bar);
  }
  bars.append(scaleRow(figures.hands[0]));
  chart.hidden = false;
}
