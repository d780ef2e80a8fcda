// What the page makes of a refused run and where it sends a player for help: the control
// the message is about is marked and takes the focus; Help (and F1) opens the guide, drawn
// from its Markdown; "README.TXT" in a help text is a link to it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  byName, openGame, openPage, outputPane, screenshot, settled, startServerAndBrowser,
  stopServerAndBrowser, waitForReport,
} from './harness.mjs';

let server;
let browser;
let available;

before(async () => ({ server, browser, available } = await startServerAndBrowser()));

after(() => stopServerAndBrowser({ server, browser }));

const marked = (page) => page.evaluate(() => [...document.querySelectorAll('#client .refused')]
  .map((element) => element.dataset.name ?? element.querySelector('input')?.dataset.name));
const focusedName = (page) => page.evaluate(() => document.activeElement?.dataset.name ?? null);

test('a typo is refused, its box is marked and has the focus until it is mended', async (t) => {
  if (!available.includes('stud-hi')) return t.skip('stud-hi has not landed');
  const page = await openPage(browser, server.url);
  await openGame(page, 'stud-hi');
  await byName(page, 'trials').fill('5000');
  await byName(page, 'hand1').fill('ks kd');
  await byName(page, 'hand3').fill('7c 7d 7x');
  await byName(page, 'start').click();
  assert.equal(await waitForReport(page), 'Error: hand 3: "7x" is not a card');
  await page.waitForFunction(() => document.activeElement?.dataset.name === 'hand3');
  assert.deepEqual(await marked(page), ['hand3']);
  assert.equal(await byName(page, 'hand3').getAttribute('aria-invalid'), 'true');
  await screenshot(page, 'refused-hand');

  // Another press of a button leaves the mark where it is; mending the box takes it away.
  await byName(page, 'copy_plain').click();
  await settled(page);
  assert.deepEqual(await marked(page), ['hand3']);
  await byName(page, 'hand3').press('End');
  await byName(page, 'hand3').press('Backspace');
  assert.deepEqual(await marked(page), []);
  assert.equal(await byName(page, 'hand3').getAttribute('aria-invalid'), null);

  // A check box is marked too: no category ticked names the first one.
  await byName(page, 'hand3').fill('7c 7d 7h');
  await byName(page, 'door').fill('2c');
  await byName(page, 'start').click();
  assert.equal(await waitForReport(page), 'Error: empty range\nNo category is ticked.');
  await page.waitForFunction(() => document.activeElement?.dataset.name === 'rolled_up');
  assert.deepEqual(await marked(page), ['rolled_up']);

  // A report takes the mark away.
  await byName(page, 'door').fill('');
  await byName(page, 'start').click();
  assert.match(await waitForReport(page), /^7 card stud hi sim, 5000 trials\n/);
  assert.deepEqual(await marked(page), []);
  assert.notEqual(await focusedName(page), 'rolled_up');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('Help and F1 open the guide as a page; its contents link to its sections', async () => {
  const page = await openPage(browser, server.url);
  for (const open of [() => page.locator('#help-box').click(), () => page.keyboard.press('F1')]) {
    const [guide] = await Promise.all([page.context().waitForEvent('page'), open()]);
    await guide.waitForLoadState();
    await guide.waitForFunction(() => !document.getElementById('guide').hasAttribute('aria-busy'));
    assert.equal(new URL(guide.url()).pathname, '/guide.html');
    assert.equal(await guide.title(), 'Oddsmill guide');
    assert.equal(await guide.locator('h1').textContent(), 'Oddsmill guide');
    assert.ok(await guide.locator('table').count() >= 5, 'its tables are drawn as tables');
    assert.equal(await guide.locator('pre code').first().textContent(),
      'ah tc     AH,TC     Ah 10c     ahtc     A\u2665 10\u2663     a\u2665\uFE0F, t\u2663\uFE0F');
    const link = guide.locator('a[href="#the-stud-range-hand"]').first();
    await link.click();
    assert.equal(new URL(guide.url()).hash, '#the-stud-range-hand');
    assert.equal(await guide.locator('#the-stud-range-hand').textContent(), 'The stud range hand');
    await guide.close();
  }
  await page.context().close();
});

test('"README.TXT" in the triple draw help links to the guide; the text stays as it is',
  async (t) => {
    if (!available.includes('triple-draw')) return t.skip('triple-draw has not landed');
    const page = await openPage(browser, server.url);
    await openGame(page, 'triple-draw');
    await byName(page, 'example').click();
    // The Example's own field texts arrive with its answer: type only after it.
    await settled(page);
    await byName(page, 'trials').fill('5000');
    await byName(page, 'pat2_1').fill('');
    await byName(page, 'start').click();
    const text = await waitForReport(page);
    assert.match(text, /^Error: invalid draw standards\nhand 1, 2nd draw: pat\nWhen doing/);
    assert.ok(text.endsWith('Read the README.TXT file for more detailed instructions.'));
    assert.equal(await outputPane(page).evaluate((element) => element.textContent), text);
    await page.waitForFunction(() => document.activeElement?.dataset.name === 'pat2_1');
    const link = outputPane(page).locator('a.guide-link');
    assert.equal(await link.textContent(), 'README.TXT');
    const [guide] = await Promise.all([page.context().waitForEvent('page'), link.click()]);
    await guide.waitForLoadState();
    assert.equal(new URL(guide.url()).pathname, '/guide.html');
    await guide.close();
    await page.context().close();
  });
