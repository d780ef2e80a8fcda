// Spots that leave the page: a copied link opens the same form, filled exactly, in a fresh
// browser (and runs nothing); malformed or unknown links open the game list with a notice;
// the exports are the command line's JSON, byte for byte, and a CSV of the same figures.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { after, before, test } from 'node:test';
import {
  binaryPath, byName, clipboardText, downloadText, fieldValues,
  openGame, openPage, outputPane, settled, startServerAndBrowser, stopServerAndBrowser, waitForReport,
} from './harness.mjs';

let server;
let browser;
let available;

before(async () => ({ server, browser, available } = await startServerAndBrowser()));

after(() => stopServerAndBrowser({ server, browser }));

// A page of a fresh browser context (no storage) opening `address`.
async function freshPage(address) {
  const context = await browser.newContext({ viewport: { width: 1500, height: 1000 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  page.errors = errors;
  await page.goto(address);
  await page.locator('#client [data-name="trials"], #notice:visible').first().waitFor();
  await settled(page);
  return page;
}

// RFC 4180 rows: fields split at commas outside quotes, "" inside quotes is one quote.
function parseCsv(text) {
  assert.ok(text.endsWith('\r\n'));
  return text.slice(0, -2).split('\r\n').map((line) => {
    const cells = [];
    for (const match of line.matchAll(/(?:^|,)(?:"((?:[^"]|"")*)"|([^,]*))/g)) {
      cells.push(match[1] !== undefined ? match[1].replaceAll('""', '"') : match[2]);
    }
    return cells;
  });
}

for (const game of ['stud-hi', 'stud-hilo', 'badugi', 'triple-draw', 'razz']) {
  test(`${game}: a copied link opens the form filled exactly, and nothing runs`, async (t) => {
    if (!available.includes(game)) return t.skip(`${game} has not landed`);
    const page = await openPage(browser, server.url);
    assert.ok(await page.locator('#copy-link').isDisabled(), 'no spot in the game list');
    await openGame(page, game);
    await byName(page, 'example').click();
    await page.waitForFunction(() => document.querySelector('[data-name="dead"]').value !== '');
    // Texts that need escaping in an address, blanks kept as typed, and changed check marks.
    await byName(page, 'dead').fill('  as 4c #&+%=?"é\' ');
    await byName(page, 'hand2').fill('kd%20qd');
    const boxes = await page.locator('#client input[type="checkbox"]').all();
    for (const box of boxes.filter((_, i) => i % 2 === 0)) {
      await box.click();
      await settled(page);
    }
    const fields = await fieldValues(page);
    await page.locator('#copy-link').click();
    await page.locator('#tool-status', { hasText: 'Link copied' }).waitFor();
    const link = await clipboardText(page);
    assert.ok(link.startsWith(`${server.url}#v=1&game=${game}&`), link);

    const opened = await freshPage(link);
    assert.equal(await opened.title(), await page.title());
    assert.deepEqual(await fieldValues(opened), fields);
    assert.equal(await outputPane(opened).textContent(), '');
    assert.equal(await opened.locator('#progress').isVisible(), false);
    assert.equal(await opened.locator('#runs button').count(), 0, 'no run was made');
    assert.equal(opened.url(), server.url, 'the fragment is read once');
    assert.deepEqual(opened.errors, []);
    await opened.context().close();
    await page.context().close();
  });
}

test('a malformed or unknown link opens the game list with a notice', async (t) => {
  const game = available[0];
  if (!game) return t.skip('no game has landed');
  const fragments = [
    '#v=1&game=no-such-game',
    `#v=1&game=${game}&no_such_field=1`,
    `#v=1&game=${game}&trials=12a`,
    `#v=1&game=${game}&dead=as&dead=kd`,
    `#v=1&game=${game}&dead=a%0Ab`,
    `#v=1&game=${game}&hand7=ah`,
    `#v=1&game=${game}&dead=${'x'.repeat(2560)}`,
    `#v=1&game=${game}&dead=%E0%A4%A&__proto__=1`,
    `#v=2&game=${game}`,
    '#results',
    `#${'a'.repeat(70000)}`,
  ];
  if (game.startsWith('stud')) fragments.push(`#v=1&game=${game}&rolled_up=yes`);
  for (const fragment of fragments) {
    const page = await freshPage(`${server.url}${fragment}`);
    const what = fragment.slice(0, 60);
    assert.match(await page.locator('#notice').textContent(),
      /^This link holds no spot Oddsmill can open: .+\. Choose a game\.$/, what);
    assert.ok(await byName(page, game).isVisible(), `the game list: ${what}`);
    assert.equal(await byName(page, 'trials').count(), 0, `no form: ${what}`);
    assert.deepEqual(page.errors, [], what);
    await page.context().close();
  }
  // From the game list a game opens as usual, and the notice goes.
  const page = await freshPage(`${server.url}#v=1&game=${game}&no_such_field=1`);
  await openGame(page, game);
  assert.equal(await page.locator('#notice').isVisible(), false);
  await page.context().close();
});

for (const game of ['stud-hi', 'stud-hilo', 'badugi', 'triple-draw', 'razz']) {
  test(`${game}: the exports are the command line's JSON and a CSV of the same figures`, async (t) => {
    if (!available.includes(game)) return t.skip(`${game} has not landed`);
    const page = await openPage(browser, server.url);
    await openGame(page, game);
    assert.ok(await page.locator('#export-json').isDisabled(), 'nothing to export before a run');
    await byName(page, 'example').click();
    await byName(page, 'start').click();
    await waitForReport(page);

    // The page's first run is the first run of a launch, as the command line's is.
    const json = await downloadText(page, page.locator('#export-json'));
    assert.match(json.name, new RegExp(`^oddsmill-${game}-\\d{8}-\\d{6}\\.json$`));
    const cli = execFileSync(binaryPath(), ['run', game, '--example', '--format', 'json', '--threads', '2'],
      { encoding: 'utf8' });
    assert.equal(json.text, cli);

    const csv = await downloadText(page, page.locator('#export-csv'));
    assert.equal(csv.name, json.name.replace(/\.json$/, '.csv'));
    const figures = JSON.parse(json.text);
    const [header, ...rows] = parseCsv(csv.text);
    const keys = Object.keys(figures.hands[0]);
    assert.deepEqual(header, ['game', 'trials', 'trials_run', ...keys]);
    assert.equal(rows.length, figures.hands.length);
    rows.forEach((row, i) => {
      assert.deepEqual(row.slice(0, 3), [game, String(figures.trials), String(figures.trials_run)]);
      keys.forEach((key, k) => {
        const want = figures.hands[i][key];
        const cell = row[3 + k];
        if (typeof want === 'number') assert.equal(Number(cell), want, `hand ${i} ${key}`);
        else assert.equal(cell, want, `hand ${i} ${key}`);
      });
    });
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
}
