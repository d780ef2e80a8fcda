// The table of a range hand's categories under the chart: one row per category that holds
// combinations, with the command line's figures; none for a game without a range hand.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  byName, exampleJson, openGame, openPage, screenshot, settled, startServerAndBrowser, stopServerAndBrowser,
  waitForReport,
} from './harness.mjs';

let server;
let browser;
let available;

before(async () => ({ server, browser, available } = await startServerAndBrowser()));

after(() => stopServerAndBrowser({ server, browser }));

test('a range hand shows each category with every hand\'s EV against it', async (t) => {
  if (available.length === 0) return t.skip('no game has landed');
  for (const game of available) {
    const expected = exampleJson(game, ['--set', 'trials=20000']);
    const page = await openPage(browser, server.url);
    await openGame(page, game);
    await byName(page, 'example').click();
    await settled(page);
    await byName(page, 'trials').fill('20000');
    await byName(page, 'start').click();
    assert.equal(await waitForReport(page), expected.report.plain, game);
    const section = page.locator('#categories');
    if (!expected.range) {
      assert.equal(await section.isHidden(), true, `${game}: no range hand, no table`);
      continue;
    }
    const rows = section.locator('tbody tr');
    assert.equal(await rows.count(), expected.range.by_category.length, game);
    for (const [i, category] of expected.range.by_category.entries()) {
      const row = rows.nth(i);
      assert.equal(await row.getAttribute('data-category'), category.category);
      assert.equal(await row.locator('th').textContent(), category.label);
      const cells = await row.locator('td').allTextContents();
      assert.deepEqual(cells, [category.combos.toLocaleString('en-US'),
        category.trials.toLocaleString('en-US'), ...category.ev.map((ev) => ev.toFixed(2))],
      `${game}: ${category.category}`);
    }
    await page.close();
  }
});

test('the stud/8 chart shows each hand\'s high half, low half and scoops over a 0-100 % scale', async (t) => {
  if (!available.includes('stud-hilo')) return t.skip('stud-hilo has not landed');
  const expected = exampleJson('stud-hilo', ['--set', 'trials=20000']);
  const page = await openPage(browser, server.url);
  await openGame(page, 'stud-hilo');
  await byName(page, 'example').click();
  await settled(page);
  await byName(page, 'trials').fill('20000');
  await byName(page, 'start').click();
  await waitForReport(page);
  // The page writes widths as the JSON gives them; the style reads them back rounded.
  const near = (actual, wanted, what) => assert.ok(Math.abs(actual - wanted) < 1e-3, `${what}: ${actual} vs ${wanted}`);
  const width = (locator) => locator.evaluate((element) => parseFloat(element.style.width));
  for (const hand of expected.hands) {
    const bar = page.locator(`#chart .bar[data-hand="${hand.index}"]`);
    for (const part of ['win', 'tie', 'lose']) {
      near(await width(bar.locator(`[data-half="high"] [data-part="${part}"]`)), hand[`hi_${part}`], `hi ${part}`);
      near(await width(bar.locator(`[data-half="low"] [data-part="${part}"]`)), hand[`lo_${part}`], `lo ${part}`);
    }
    const noLow = await width(bar.locator('[data-half="low"] [data-part="no_low"]'));
    near(noLow, 100 - hand.lo_win - hand.lo_tie - hand.lo_lose, 'no low fills the low half');
    assert.equal(await bar.locator('.scoop').textContent(), `scoop ${hand.scoop.toFixed(1)}%`);
    assert.equal(await bar.locator('.ev-se').textContent(), `\u00B1 ${hand.ev_se.toFixed(2)}`);
  }
  assert.equal(await page.locator('#chart .legend .key.no-low').isVisible(), true);
  assert.deepEqual(await page.locator('#chart .scale .tick').allTextContents(), ['0%', '50%', '100%']);
  await screenshot(page, 'chart-stud-hilo');
  await page.close();
});

test('every chart has its 0-100 % scale', async (t) => {
  if (available.length === 0) return t.skip('no game has landed');
  for (const game of available) {
    const page = await openPage(browser, server.url);
    await openGame(page, game);
    await byName(page, 'example').click();
    await settled(page);
    await byName(page, 'trials').fill('20000');
    await byName(page, 'start').click();
    await waitForReport(page);
    assert.deepEqual(await page.locator('#chart .scale .tick').allTextContents(),
      ['0%', '50%', '100%'], game);
    assert.equal(await page.locator('#chart .legend .key.no-low').isVisible(), game === 'stud-hilo', game);
    await page.close();
  }
});
