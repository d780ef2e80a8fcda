// How sure the page's figures are: the seed and the precision beside the form give the
// command line's run, every bar and the figures table carry standard errors, and Cancel
// keeps the figures of the blocks a run finished.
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

async function runExample(page, { seed = '', precision = '', trials = null } = {}) {
  await byName(page, 'example').click();
  await settled(page);
  if (trials) await byName(page, 'trials').fill(trials);
  await page.locator('#seed').fill(seed);
  await page.locator('#precision').fill(precision);
  await byName(page, 'start').click();
  return waitForReport(page);
}

// Every figure of every hand to two decimals, with its standard error: two different runs
// can print the same report (one decimal), hardly the same table.
const tableText = (page) => page.locator('#figures table').innerText();

const pm = (value, error) => `${value.toFixed(2)} \u00B1 ${error.toFixed(2)}`;

test('a seed and a precision from the page give the command line run and its errors', async (t) => {
  if (available.length === 0) return t.skip('no game has landed');
  for (const game of available) {
    const page = await openPage(browser, server.url);
    await openGame(page, game);
    const first = exampleJson(game, ['--set', 'trials=20000', '--seed', '0']);
    assert.equal(await runExample(page, { trials: '20000' }), first.report.plain,
      'the first run of a launch without a seed is that of seed 0');
    assert.match(await page.locator('#figures .figures-run').textContent(),
      new RegExp(`^${first.trials_run.toLocaleString('en-US')} trials, seed 0\\.`));
    const expected = exampleJson(game, ['--seed', '42', '--precision', '0.5', '--set', 'trials=3000000']);
    const report = await runExample(page, { seed: '42', precision: '0.5', trials: '3000000' });
    assert.equal(report, expected.report.plain, game);
    assert.ok(expected.trials_run < 3000000, `${game}: stopped before the trials asked for`);

    // The bars and the table carry every figure's standard error.
    const bars = page.locator('#chart .bar');
    const table = page.locator('#figures table');
    for (const hand of expected.hands) {
      assert.equal(await bars.nth(hand.index).locator('.ev-se').textContent(), `\u00B1 ${hand.ev_se.toFixed(2)}`);
      for (const [name, value] of Object.entries(hand)) {
        if (name === 'index' || name === 'cards' || name.endsWith('_se')) continue;
        const cell = table.locator(`tr[data-figure="${name}"] td[data-hand="${hand.index}"]`);
        assert.equal(await cell.textContent(), pm(value, hand[`${name}_se`]), `${game} hand ${hand.index} ${name}`);
      }
    }
    assert.equal(await table.locator('tbody tr').count(), Object.keys(expected.hands[0]).length / 2 - 1);
    assert.match(await page.locator('#figures .figures-run').textContent(),
      new RegExp(`^${expected.trials_run.toLocaleString('en-US')} trials, until EV \u00B1 0.5 points, seed 42\\.`));
    await screenshot(page, `precision-${game}`);

    // The same seed repeats the run; another seed gives another.
    const shown = await tableText(page);
    assert.equal(await runExample(page, { seed: '42', precision: '0.5', trials: '3000000' }), report);
    assert.equal(await tableText(page), shown);
    await runExample(page, { seed: '43', precision: '0.5', trials: '3000000' });
    assert.notEqual(await tableText(page), shown);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  }
});

test('a precision the page cannot read is refused and starts no run', async (t) => {
  if (available.length === 0) return t.skip('no game has landed');
  const page = await openPage(browser, server.url);
  await openGame(page, available[0]);
  await byName(page, 'example').click();
  await settled(page);
  // The fields take only what they can hold: digits, and a point in the precision.
  await page.locator('#seed').pressSequentially('4x2-');
  assert.equal(await page.locator('#seed').inputValue(), '42');
  await page.locator('#precision').fill('');
  await page.locator('#precision').pressSequentially('0.0');
  await byName(page, 'start').click();
  await settled(page);
  assert.match(await page.locator('#notice').textContent(),
    /^precision: the precision is a number of percentage points above 0/);
  assert.equal(await outputPane(page).textContent(), '');
  assert.equal(await page.locator('#figures').isVisible(), false);
  assert.equal(await byName(page, 'start').isDisabled(), false);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('Cancel keeps the figures of the blocks a run finished', async (t) => {
  // A range hand goes through its combinations in order, so only a game without one keeps
  // what a cancelled run finished.
  const game = available.find((name) => !('range' in exampleJson(name, ['--set', 'trials=5000'])));
  if (!game) return t.skip('no game without a range hand in its Example has landed');
  const page = await openPage(browser, server.url);
  await openGame(page, game);
  await byName(page, 'example').click();
  await settled(page);
  await byName(page, 'trials').fill('2000000000');
  await byName(page, 'start').click();
  await page.locator('#progress .progress-rate', { hasText: 'trials/s' }).waitFor({ timeout: 30000 });
  await page.locator('#cancel-run').click();
  const report = await waitForReport(page, 60000);
  const match = report.match(/^Run cancelled after (\d+) of 2000000000 trials\n/);
  assert.ok(match, report.slice(0, 80));
  const trials = Number(match[1]);
  assert.equal(trials % 16384, 0, 'whole blocks');
  // Those trials as a run of their own, from the same (the launch's first) sequence.
  const same = exampleJson(game, ['--set', `trials=${trials}`]);
  assert.equal(report, match[0] + same.report.plain);
  assert.equal(await page.locator('#chart .bar').count(), same.hands.length);
  assert.match(await page.locator('#figures .figures-run').textContent(),
    new RegExp(`^Cancelled after ${trials.toLocaleString('en-US')} of 2,000,000,000 trials, seed 0\\.`));
  assert.deepEqual(page.errors, []);
  await page.context().close();
});
