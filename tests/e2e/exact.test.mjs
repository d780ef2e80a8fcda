// The page's Exact box: a stud Example enumerated as the command line's --exact does it, the
// precision field off while the box is ticked, and a game without exact mode refused.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  byName, exampleJson, openGame, openPage, outputPane, screenshot, settled, startServerAndBrowser,
  stopServerAndBrowser, waitForReport,
} from './harness.mjs';

let server;
let browser;
let available;

before(async () => ({ server, browser, available } = await startServerAndBrowser()));

after(() => stopServerAndBrowser({ server, browser }));

// Example, the Exact box, START, on the open form.
async function startExample(page) {
  await byName(page, 'example').click();
  await settled(page);
  await page.locator('#exact').check();
  await byName(page, 'start').click();
}

test('the Exact box enumerates a stud Example as the command line does', async (t) => {
  const game = available.find((name) => name === 'stud-hi' || name === 'stud-hilo');
  if (!game) return t.skip('no stud game has landed');
  const page = await openPage(browser, server.url);
  await openGame(page, game);
  await page.locator('#precision').fill('0.5');
  await page.locator('#exact').check();
  assert.equal(await page.locator('#precision').isDisabled(), true, 'no precision beside exact');
  await page.locator('#exact').uncheck();
  assert.equal(await page.locator('#precision').isDisabled(), false);
  await page.locator('#precision').fill('');

  const expected = exampleJson(game, ['--exact']);
  assert.equal(expected.exact, true);
  await startExample(page);
  const report = await waitForReport(page);
  assert.equal(report, expected.report.plain);
  assert.match(report, /^7 card stud[^\n]*, exact: [0-9,]+ deals\n/);
  assert.match(await page.locator('#figures .figures-run').textContent(),
    new RegExp(`^${expected.deals.toLocaleString('en-US')} deals, exact\\.`));
  const bars = page.locator('#chart .bar');
  assert.equal(await bars.count(), expected.hands.length);
  for (const hand of expected.hands) {
    assert.equal(await bars.nth(hand.index).locator('.ev-se').textContent(), '\u00B1 0.00');
  }
  await screenshot(page, `exact-${game}`);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('a game without exact mode says so on the page as on the command line', async (t) => {
  const game = available.find((name) => name !== 'stud-hi' && name !== 'stud-hilo');
  if (!game) return t.skip('every game that has landed has exact mode');
  const page = await openPage(browser, server.url);
  await openGame(page, game);
  await startExample(page);
  await settled(page);
  await page.waitForFunction(() => !document.querySelector('#client [data-name="start"]').disabled);
  const expected = exampleJson(game, ['--exact']);
  assert.match(expected.error, /^Error: exact mode is not available for /);
  assert.equal(await outputPane(page).textContent(), expected.error);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});
