// The table of a range hand's categories under the chart: one row per category that holds
// combinations, with the command line's figures; none for a game without a range hand.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { after, before, test } from 'node:test';
import {
  binaryPath, byName, openGame, openPage, settled, startServerAndBrowser, stopServerAndBrowser,
  waitForReport,
} from './harness.mjs';

let server;
let browser;
let available;

before(async () => ({ server, browser, available } = await startServerAndBrowser()));

after(() => stopServerAndBrowser({ server, browser }));

function commandLine(game) {
  const out = execFileSync(binaryPath(),
    ['run', game, '--example', '--set', 'trials=20000', '--format', 'json', '--threads', '2']);
  return JSON.parse(out.toString('utf8'));
}

test('a range hand shows each category with every hand\'s EV against it', async (t) => {
  if (available.length === 0) return t.skip('no game has landed');
  for (const game of available) {
    const expected = commandLine(game);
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
