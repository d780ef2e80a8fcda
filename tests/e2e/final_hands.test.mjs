// The folded "Final hands" section: open, a START counts them and the section shows per hand
// the command line's rows (label, share with its bar, win, EV); folded, a START counts
// nothing and the section says so.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  byName, downloadText, exampleJson, openGame, openPage, screenshot, settled, startServerAndBrowser, stopServerAndBrowser,
  waitForReport,
} from './harness.mjs';

let server;
let browser;
let available;

before(async () => ({ server, browser, available } = await startServerAndBrowser()));

after(() => stopServerAndBrowser({ server, browser }));

// Both draw games, and stud/8 for its scoops row apart.
const GAMES = ['triple-draw', 'badugi', 'stud-hilo'];

async function runExample(page, game) {
  await openGame(page, game);
  await byName(page, 'example').click();
  await settled(page);
  await byName(page, 'trials').fill('20000');
  await byName(page, 'start').click();
  return waitForReport(page);
}

const pct = (value) => `${value.toFixed(2)} %`;

test('an open section counts each hand\'s final hands and shows them as a table per hand', async (t) => {
  const games = GAMES.filter((game) => available.includes(game));
  if (games.length === 0) return t.skip('none of the games has landed');
  for (const game of games) {
    const expected = exampleJson(game, ['--set', 'trials=20000', '--detail']);
    const page = await openPage(browser, server.url);
    await openGame(page, game);
    const section = page.locator('#final-hands');
    assert.equal(await section.isVisible(), true, game);
    await section.locator('summary').click();
    assert.equal(await section.evaluate((element) => element.open), true);
    await byName(page, 'example').click();
    await settled(page);
    await byName(page, 'trials').fill('20000');
    await byName(page, 'start').click();
    assert.equal(await waitForReport(page), expected.report.plain, game);

    const tables = section.locator('table');
    assert.equal(await tables.count(), expected.hands.length, game);
    for (const hand of expected.hands) {
      const table = section.locator(`table[data-hand="${hand.index}"]`);
      assert.equal(await table.locator('caption').textContent(), `Hand ${hand.index}: ${hand.cards}`);
      // Parts of a row follow it in the body; a tally across the rows (the scoops) sits in the foot.
      const rows = table.locator('tbody tr, tfoot tr');
      const across = (kind) => kind.apart && kind.part_of === null;
      const ordered = [...hand.final_hands.filter((kind) => !across(kind)), ...hand.final_hands.filter(across)];
      assert.equal(await rows.count(), ordered.length, `${game} hand ${hand.index}`);
      assert.equal(await table.locator('tfoot tr').count(), hand.final_hands.filter(across).length, game);
      for (const [i, kind] of ordered.entries()) {
        const row = rows.nth(i);
        assert.equal(await row.getAttribute('data-final-hand'), kind.name);
        assert.equal(await row.evaluate((element) => element.classList.contains('apart')),
          kind.apart && !across(kind), kind.name);
        assert.equal(await row.evaluate((element) => element.classList.contains('across')), across(kind), kind.name);
        assert.equal(await row.locator('th').textContent(), kind.label);
        assert.deepEqual(await row.locator('td').allTextContents(), [pct(kind.share), pct(kind.win), pct(kind.ev)],
          `${game} hand ${hand.index}: ${kind.name}`);
        const width = await row.locator('.share-bar').evaluate((element) => parseFloat(element.style.width));
        assert.ok(Math.abs(width - kind.share) < 1e-3, `${kind.name}: bar ${width} vs ${kind.share}`);
      }
    }
    await screenshot(page, `final-hands-${game}`);
    await page.close();
  }
});

test('a folded section counts nothing and shows nothing new', async (t) => {
  const games = GAMES.filter((game) => available.includes(game));
  if (games.length === 0) return t.skip('none of the games has landed');
  const game = games[0];
  const expected = exampleJson(game, ['--set', 'trials=20000']);
  const page = await openPage(browser, server.url);
  assert.equal(await runExample(page, game), expected.report.plain);
  const section = page.locator('#final-hands');
  assert.equal(await section.evaluate((element) => element.open), false);
  assert.equal(await section.locator('table').count(), 0);
  // Opened afterwards, it says what to do instead of showing figures the run has not got.
  await section.locator('summary').click();
  assert.equal(await section.locator('table').count(), 0);
  assert.match(await section.locator('.final-hands-note').textContent(), /did not count them/);
  // The run on show, as its JSON export gives it, has no final hands either.
  const exported = JSON.parse((await downloadText(page, page.locator('#export-json'))).text);
  assert.equal(exported.hands.some((hand) => 'final_hands' in hand), false);
  await page.close();
});
