// Leaving a form and coming back: Escape and the close box ask first and cancelling keeps
// the form as it was; "Back to the game list" in the caption and after the launch has
// ended; each game's fields kept for the tab (also over a reload), and none for a new tab.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  byName, fieldValues, openGame, openPage, outputPane, settled,
  startServerAndBrowser, stopServerAndBrowser, waitForReport,
} from './harness.mjs';

const END_FORM = 'End Oddsmill? The form and its last report are lost.';

let server;
let browser;
let available;

before(async () => ({ server, browser, available } = await startServerAndBrowser()));

after(() => stopServerAndBrowser({ server, browser }));

const pane = (page) => outputPane(page).evaluate((element) => element.textContent);

async function backToGameList(page) {
  await page.locator('#back-box').click();
  await byName(page, 'stud-hi').waitFor();
  await settled(page);
  assert.equal(await page.title(), 'Oddsmill');
}

// Example, then a field and a check mark changed by hand.
async function fillByHand(page, dead) {
  await byName(page, 'example').click();
  await page.waitForFunction(() => document.querySelector('[data-name="dead"]').value !== '');
  await byName(page, 'dead').fill(dead);
  const box = page.locator('#client input[type="checkbox"]').first();
  if (await box.count() > 0) {
    await box.click();
    await settled(page);
  }
  return fieldValues(page);
}

test('Escape and the close box ask first; cancelling keeps the form and its launch', async (t) => {
  if (available.length === 0) return t.skip('no game has landed');
  const page = await openPage(browser, server.url);
  await openGame(page, available[0]);
  const caption = await page.title();
  const fields = await fillByHand(page, 'as 4c');
  for (const [ask, cancel] of [['Escape', 'Cancel'], ['close box', 'Escape'], ['Escape', 'Escape']]) {
    if (ask === 'Escape') await page.keyboard.press('Escape');
    else await page.locator('#close-box').click();
    await page.locator('#confirm').waitFor();
    assert.equal(await page.locator('#confirm-text').textContent(), END_FORM);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'confirm-cancel');
    assert.ok(await page.evaluate(() => document.getElementById('desk').inert), 'nothing else takes input');
    if (cancel === 'Cancel') await page.locator('#confirm-cancel').click();
    else await page.keyboard.press('Escape');
    await page.locator('#confirm').waitFor({ state: 'hidden' });
    assert.deepEqual(await fieldValues(page), fields, `after ${ask} and ${cancel}`);
    assert.equal(await page.title(), caption);
  }
  // The launch goes on: START runs with the fields as they were.
  await byName(page, 'start').click();
  assert.notEqual(await waitForReport(page), '');
  // OK ends it.
  await page.locator('#close-box').click();
  await page.locator('#confirm-ok').click();
  await page.locator('#ended').waitFor();
  assert.equal(await page.locator('#window').isVisible(), false);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('Back to the game list and returning keeps each game\'s fields for the tab', async (t) => {
  if (available.length === 0) return t.skip('no game has landed');
  const [first, second] = [available[0], available[1] ?? available[0]];
  const page = await openPage(browser, server.url);
  await openGame(page, first);
  const firstFields = await fillByHand(page, 'kd qd');
  await byName(page, 'start').click();
  await waitForReport(page);
  await backToGameList(page);

  await openGame(page, second);
  if (second !== first) {
    assert.equal(await byName(page, 'dead').inputValue(), '', 'another game has its own fields');
  }
  const secondFields = await fillByHand(page, '2c');
  await backToGameList(page);

  await openGame(page, first);
  if (second !== first) assert.deepEqual(await fieldValues(page), firstFields);
  assert.equal(await pane(page), '', 'a new launch: the report is gone');
  await backToGameList(page);
  await openGame(page, second);
  assert.deepEqual(await fieldValues(page), secondFields);

  // After the launch has ended, and after a reload of the tab, the fields are still kept.
  await page.keyboard.press('Escape');
  await page.locator('#confirm-ok').click();
  await page.locator('#ended-back').click();
  await openGame(page, second);
  assert.deepEqual(await fieldValues(page), secondFields);
  await page.reload();
  await openGame(page, second);
  assert.deepEqual(await fieldValues(page), secondFields);

  // Another tab starts with an empty form.
  const other = await openPage(browser, server.url);
  await openGame(other, second);
  assert.equal(await byName(other, 'dead').inputValue(), '');
  assert.equal(await byName(other, 'trials').inputValue(), '100000');
  assert.deepEqual(page.errors, []);
  await other.context().close();
  await page.context().close();
});

test('Back to the game list is there only on a form and waits for its run', async (t) => {
  if (available.length === 0) return t.skip('no game has landed');
  const page = await openPage(browser, server.url);
  assert.equal(await page.locator('#back-box').isVisible(), false, 'not in the game list');
  await openGame(page, available[0]);
  assert.ok(await page.locator('#back-box').isVisible());
  await byName(page, 'example').click();
  // The Example's own field texts arrive with its answer: type only after it.
  await settled(page);
  await byName(page, 'trials').fill('2000000000');
  await byName(page, 'start').click();
  await page.locator('#progress').waitFor();
  assert.ok(await page.locator('#back-box').isDisabled(), 'disabled while the run goes on');
  await page.locator('#cancel-run').click();
  await waitForReport(page, 60000);
  assert.equal(await page.locator('#back-box').isDisabled(), false);
  await backToGameList(page);
  await page.context().close();
});
