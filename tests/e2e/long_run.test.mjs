// A run of two billion trials from the page: the progress bar with trials done, rate and
// time left, START disabled meanwhile, Cancel ending it with its message; and closing the
// form in the middle of a run.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  byName, openGame, openPage, outputPane, screenshot, startServerAndBrowser, stopServerAndBrowser,
  waitForReport,
} from './harness.mjs';

let server;
let browser;
let available;

before(async () => ({ server, browser, available } = await startServerAndBrowser()));

after(() => stopServerAndBrowser({ server, browser }));

async function startLongRun(page, game) {
  await openGame(page, game);
  await byName(page, 'example').click();
  await page.waitForFunction(() => document.querySelector('[data-name="dead"]').value !== '');
  await byName(page, 'trials').fill('2000000000');
  await byName(page, 'start').click();
  await page.locator('#progress:visible, #notice:visible').first().waitFor();
  assert.equal(await page.locator('#notice').isVisible(), false, await page.locator('#notice').textContent());
  await page.locator('#progress .progress-rate', { hasText: 'trials/s' }).waitFor({ timeout: 30000 });
}

test('a run of two billion trials is cancelled from the page', async (t) => {
  if (available.length === 0) return t.skip('no game has landed');
  const page = await openPage(browser, server.url);
  await startLongRun(page, available[0]);
  assert.ok(await byName(page, 'start').isDisabled(), 'START is disabled during the run');
  assert.ok(await page.evaluate(() => document.getElementById('client').inert),
    'the form takes no input during the run');
  // A range hand runs the same number of trials for each combination: a little fewer.
  const [done, total] = (await page.locator('#progress .progress-trials').textContent())
    .match(/^([\d,]+) of ([\d,]+) trials$/).slice(1).map((n) => Number(n.replaceAll(',', '')));
  assert.ok(done > 0 && done < total && total > 1.99e9 && total <= 2e9, `${done} of ${total}`);
  assert.match(await page.locator('#progress .progress-rate').textContent(),
    /trials\/s, (\d+ s|\d+ min \d\d s|\d+ h \d\d min) left$/);
  await screenshot(page, 'long-run');
  await page.locator('#cancel-run').click();
  const report = await waitForReport(page, 60000);
  assert.equal(report, 'Error: run cancelled');
  assert.equal(await byName(page, 'start').isDisabled(), false, 'START is enabled again');
  assert.equal(await page.evaluate(() => document.getElementById('client').inert), false);
  assert.equal(await page.locator('#chart').isVisible(), false);
  assert.equal(await page.locator('#progress').isVisible(), false);
  // The form works on: the next run completes.
  await byName(page, 'trials').fill('5000');
  await byName(page, 'start').click();
  await page.waitForFunction(() => document.querySelector('#client .output').textContent.includes('5000 trials'));
  assert.ok(await page.locator('#chart').isVisible());
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('Escape during a run, once confirmed, ends the launch and frees the run', async (t) => {
  if (available.length === 0) return t.skip('no game has landed');
  const page = await openPage(browser, server.url);
  await startLongRun(page, available[0]);
  await page.keyboard.press('Escape');
  await page.locator('#confirm-ok').click();
  await page.locator('#ended').waitFor();
  assert.equal(await page.locator('#ended p').textContent(), 'Oddsmill has ended.');
  // Four more long runs can start at once: the closed launch's run has stopped.
  const pages = [];
  for (let i = 0; i < 4; ++i) {
    const other = await openPage(browser, server.url);
    await startLongRun(other, available[0]);
    pages.push(other);
  }
  for (const other of pages) {
    await other.locator('#cancel-run').click();
    assert.equal(await waitForReport(other, 60000), 'Error: run cancelled');
    assert.equal(await outputPane(other).textContent(), 'Error: run cancelled');
    await other.context().close();
  }
  await page.context().close();
});
