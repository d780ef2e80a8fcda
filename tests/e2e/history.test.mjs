// The runs kept beside the form: each finished run listed with its game, time, hands and
// first EV; choosing one shows its report, chart and fields again (also after a reload and
// from another game's form); the last 50 are kept, and a storage holding anything else
// leaves the page working.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  byName, clipboardText, fetchTemplates, fieldValues, openGame,
  openPage, outputPane, settled, startServerAndBrowser, stopServerAndBrowser, waitForReport,
} from './harness.mjs';

const STORAGE_KEY = 'oddsmill.runs';

let server;
let browser;
let available;
let labels;

before(async () => {
  ({ server, browser, available } = await startServerAndBrowser());
  // A game's name as the game list shows it.
  const selection = (await fetchTemplates(server.url)).get(132);
  labels = new Map(selection.controls.filter((c) => c.name).map((c) => [c.name, c.text]));
});

after(() => stopServerAndBrowser({ server, browser }));

const pane = (page) => outputPane(page).evaluate((element) => element.textContent);
const entries = (page) => page.locator('#runs button');

// Runs the form as it stands; returns the report and what the chart shows.
async function run(page) {
  await byName(page, 'start').click();
  const report = await waitForReport(page);
  const chart = await page.locator('#chart .bar').evaluateAll((bars) => bars.map((bar) => ({
    cards: bar.querySelector('.bar-label').textContent.replace(/^Hand \d+: /, ''),
    ev: bar.querySelector('.ev').textContent,
  })));
  return { report, chart, fields: await fieldValues(page) };
}

async function chartOf(page) {
  return page.locator('#chart .bar .ev').allTextContents();
}

// What "Copy output (plain text)" puts on the clipboard.
let copies = 0;
async function copyPlain(page) {
  const sentinel = `(not copied ${++copies})`;
  await page.evaluate((text) => navigator.clipboard.writeText(text), sentinel);
  await byName(page, 'copy_plain').click();
  for (let waited = 0; waited < 10000; waited += 50) {
    const text = await clipboardText(page);
    if (text !== sentinel) return text;
    await page.waitForTimeout(50);
  }
  throw new Error('nothing was copied');
}

test('a kept run shows its report, chart and fields again', async (t) => {
  if (available.length === 0) return t.skip('no game has landed');
  const game = available[0];
  const page = await openPage(browser, server.url);
  assert.equal(await entries(page).count(), 0);
  assert.ok(await page.locator('#no-runs').isVisible());
  await openGame(page, game);
  const caption = await page.title();
  await byName(page, 'example').click();
  const first = await run(page);
  await byName(page, 'trials').fill('6000');
  await byName(page, 'dead').fill('');
  const second = await run(page);
  assert.notEqual(first.report, second.report);

  // Newest first: game, time, the hands' known cards and the first hand's EV.
  assert.equal(await entries(page).count(), 2);
  const newest = entries(page).nth(0);
  assert.equal(await newest.locator('.run-game').textContent(), labels.get(game));
  assert.match(await newest.locator('.run-time').textContent(), /^\d\d:\d\d:\d\d$/);
  const inShort = (chart) => chart.map((hand) => hand.cards.split(' ')
    .filter((card) => card !== 'xx' && card !== '--').join(' ') || 'random').join(' vs ');
  assert.equal(await newest.locator('.run-hands').textContent(), inShort(second.chart));
  assert.equal(await newest.locator('.run-ev').textContent(), `Hand 0: ${second.chart[0].ev}`);
  assert.equal(await entries(page).nth(1).locator('.run-hands').textContent(), inShort(first.chart));

  // Choosing the older one brings back all of it; its copies are its own report's.
  await entries(page).nth(1).click();
  await settled(page);
  assert.equal(await pane(page), first.report);
  assert.deepEqual(await chartOf(page), first.chart.map((hand) => hand.ev));
  assert.deepEqual(await fieldValues(page), first.fields);
  assert.equal(await entries(page).nth(1).getAttribute('aria-current'), 'true');
  assert.equal(await copyPlain(page), first.report);
  // Clear empties the pane; the copies still give the report shown last.
  await byName(page, 'clear').click();
  await page.waitForFunction(() => document.querySelector('#client .output').textContent === '');
  assert.equal(await copyPlain(page), first.report);

  // After a reload the runs are still there, and choosing one opens its form again.
  await page.reload();
  await byName(page, 'stud-hi').waitFor();
  assert.equal(await entries(page).count(), 2);
  if (available.length > 1) {
    // From another game's form.
    await openGame(page, available[1]);
  }
  await entries(page).nth(1).click();
  await byName(page, 'trials').waitFor();
  await settled(page);
  assert.equal(await page.title(), caption);
  assert.equal(await pane(page), first.report);
  assert.deepEqual(await fieldValues(page), first.fields);
  assert.deepEqual(await chartOf(page), first.chart.map((hand) => hand.ev));
  // The next START is a run of this launch: it replaces the kept run on show.
  await byName(page, 'trials').fill('5000');
  await byName(page, 'start').click();
  await page.waitForFunction(() => document.querySelector('#client .output').textContent.includes('5000 trials'));
  await settled(page);
  assert.equal(await entries(page).count(), 3);
  assert.equal(await copyPlain(page), await pane(page));
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('the last 50 runs are kept; a storage holding anything else is passed over', async (t) => {
  if (available.length === 0) return t.skip('no game has landed');
  const page = await openPage(browser, server.url);
  await openGame(page, available[0]);
  await byName(page, 'example').click();
  await run(page);
  // Fifty-five copies of the run, older than it.
  await page.evaluate((key) => {
    const [run] = JSON.parse(localStorage.getItem(key));
    const runs = Array.from({ length: 55 }, (_, i) => ({ ...run, id: `copy-${i}`, time: run.time - 1000 * (i + 1) }));
    localStorage.setItem(key, JSON.stringify(runs));
  }, STORAGE_KEY);
  await page.reload();
  await byName(page, 'stud-hi').waitFor();
  assert.equal(await entries(page).count(), 50);
  await openGame(page, available[0]);
  await byName(page, 'example').click();
  await run(page);
  assert.equal(await entries(page).count(), 50);
  const kept = await page.evaluate((key) => JSON.parse(localStorage.getItem(key)).map((r) => r.id), STORAGE_KEY);
  assert.equal(kept.length, 50);
  assert.ok(!kept[0].startsWith('copy-'), 'the newest run comes first');
  assert.equal(kept[49], 'copy-48', 'the oldest give way');

  for (const stored of ['{not json', 'null', '{"a": 1}', '[1, "two", null]', '[{"id": 1, "game": "stud-hi"}]',
    JSON.stringify([{ id: 'x', game: 'stud-hi', time: 1, fields: {}, output: '', runJson: '{"hands": 3}' }])]) {
    await page.evaluate(([key, value]) => localStorage.setItem(key, value), [STORAGE_KEY, stored]);
    await page.reload();
    await byName(page, 'stud-hi').waitFor();
    assert.equal(await entries(page).count(), 0, stored);
    assert.ok(await page.locator('#no-runs').isVisible(), stored);
  }
  // And the next run is kept as usual.
  await openGame(page, available[0]);
  await byName(page, 'example').click();
  await run(page);
  assert.equal(await entries(page).count(), 1);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});
