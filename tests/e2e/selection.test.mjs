// The game-selection dialog in the browser: drawn from its template, keyboard behaviour,
// games that have not landed, and ending the launch.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  DU_X, DU_Y, byName, fetchTemplates, gameList, openPage, screenshot,
  startServerAndBrowser, stopServerAndBrowser,
} from './harness.mjs';

let server;
let browser;
let templates;
let games;
let allGames;

before(async () => {
  ({ server, browser, available: games } = await startServerAndBrowser());
  templates = await fetchTemplates(server.url);
  allGames = (await gameList(server.url)).map((game) => game.name);
});

after(() => stopServerAndBrowser({ server, browser }));

test('the selection dialog is drawn from its template', async () => {
  const page = await openPage(browser, server.url);
  const selection = templates.get(132);
  assert.equal(await page.title(), selection.caption);
  assert.equal(await page.locator('#caption').textContent(), 'Oddsmill');
  assert.equal(await page.locator('#minimize-box').isVisible(), false);
  const client = await page.locator('#client').boundingBox();
  assert.ok(Math.abs(client.width - selection.width * DU_X) < 1);
  assert.ok(Math.abs(client.height - selection.height * DU_Y) < 1);
  for (const control of selection.controls) {
    const element = page.locator(`#client [data-id="${control.id}"]`).first();
    assert.equal((await element.textContent()).trim(), control.text);
    const box = await element.boundingBox();
    const [x, y, width, height] = control.rect;
    assert.ok(Math.abs(box.x - client.x - x * DU_X) < 1.5, `left of ${control.text}`);
    assert.ok(Math.abs(box.y - client.y - y * DU_Y) < 1.5, `top of ${control.text}`);
    assert.ok(Math.abs(box.width - width * DU_X) < 1.5, `width of ${control.text}`);
    assert.ok(Math.abs(box.height - height * DU_Y) < 1.5, `height of ${control.text}`);
    if (control.name) assert.equal(await element.getAttribute('data-name'), control.name);
  }
  assert.equal(await page.locator('#client .static').textContent(), 'Select game');
  await screenshot(page, 'selection');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('Tab goes round the game buttons in template order; Enter does nothing', async () => {
  const page = await openPage(browser, server.url);
  // The server lists the games in the order of their buttons, top to bottom.
  const order = allGames;
  const focused = () => page.evaluate(() => document.activeElement?.dataset.name ?? null);
  assert.equal(await focused(), order[0], 'the first button has the focus');
  for (let i = 1; i <= order.length; ++i) {
    await page.keyboard.press('Tab');
    assert.equal(await focused(), order[i % order.length]);
  }
  await page.keyboard.press('Shift+Tab');
  assert.equal(await focused(), order[order.length - 1]);
  // Enter on a focused game button opens nothing: the default command is not handled.
  await byName(page, 'stud-hi').focus();
  await page.keyboard.press('Enter');
  await page.waitForTimeout(300);
  assert.equal(await page.title(), 'Oddsmill');
  assert.equal(await byName(page, 'stud-hi').count(), 1);
  await page.context().close();
});

test('a game that has not landed says so and stays in the selection', async (t) => {
  const missing = allGames.filter((g) => !games.includes(g));
  if (missing.length === 0) {
    t.skip('every game has landed');
    return;
  }
  const page = await openPage(browser, server.url);
  await byName(page, missing[0]).click();
  await page.locator('#notice').waitFor();
  assert.equal(await page.locator('#notice').textContent(), `${missing[0]} is not available yet`);
  assert.equal(await page.title(), 'Oddsmill');
  await page.context().close();
});

for (const how of ['Escape', 'close box']) {
  test(`${how} asks, then ends the launch; the game list comes back`, async () => {
    const page = await openPage(browser, server.url);
    if (how === 'Escape') await page.keyboard.press('Escape');
    else await page.locator('#close-box').click();
    await page.locator('#confirm').waitFor();
    assert.equal(await page.locator('#confirm-text').textContent(), 'End Oddsmill?');
    await page.locator('#confirm-ok').click();
    await page.locator('#ended').waitFor();
    assert.equal(await page.locator('#ended p').textContent(), 'Oddsmill has ended.');
    assert.equal(await page.locator('#window').isVisible(), false);
    await page.locator('#ended-back').click();
    await byName(page, 'stud-hi').waitFor();
    assert.equal(await page.title(), 'Oddsmill');
    await page.context().close();
  });
}
