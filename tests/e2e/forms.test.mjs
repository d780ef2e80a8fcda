// Each game's form in the browser, for every game that has landed: drawn from its template,
// keyboard behaviour, Example and START with the report and the chart (and its words for
// screen readers), both copy buttons before and after Clear, and a bad trial count.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  DU_X, DU_Y, byName, clipboardText, fetchTemplates, openGame,
  openPage, outputPane, screenshot, settled, startServerAndBrowser, stopServerAndBrowser, waitForReport,
} from './harness.mjs';

const TRIALS_MESSAGE = 'Error: Number of trials must be between 5000 and 2 billion';

// What the Example's report starts with, and lines that follow later in it.
const GAMES = {
  'stud-hi': {
    template: 131,
    firstLines: ['7 card stud hi sim, 100000 trials', 'Dead cards: As 4c ', ''],
    laterLines: ['Hand 0: xx xx 7c 7s Tc -- --: EV ', 'Hand 1: Js Jc 9h 3d 3h -- --: EV ',
      'Range breakdown: 213 hole card combinations (469 trials per combination)'],
    forumLines: ['Dead cards: A:spade: 4:club: ', 'Hand 0: xx- xx- 7:club: 7:spade: T:club: -- --: EV [b]'],
    hands: 2,
  },
  'stud-hilo': {
    template: 133,
    firstLines: ['7 card stud/8 sim, 100000 trials', 'Dead cards: Ks Kc ', ''],
    laterLines: ['Hand 0: xx xx 4c 5s 6c -- --: EV ', 'Hand 1: As Ac 9h 3d 2h -- --: EV '],
    forumLines: ['Dead cards: K:spade: K:club: '],
    hands: 2,
  },
  badugi: {
    template: 130,
    firstLines: ['Badugi sim, 100000 trials, 3 draws:', 'Dead cards: 2s 9h Th ', ''],
    laterLines: ['Hand 0: Ah 2c -- --:', 'Hand 1: 8h Jc Qd --:', 'Hand 2: Td Jh Qc Ks: standing pat'],
    forumLines: ['Dead cards: 2:spade: 9:heart: T:heart: '],
    hands: 3,
  },
  'triple-draw': {
    template: 134,
    firstLines: [
      '2-7 triple draw sim, 100000 trials, 3 draws:',
      'Dead cards: Ks Kc ',
      '',
      'Hand 0: 5h 6c 7c -- --: 2nd draw: stand pat on T, keep 8, str8s to break hi: 89, 3rd draw: stand pat on T, keep 89T, str8s to break hi: 9',
      'Hand 1: 2h 3c 4d 7s --: 2nd draw: stand pat on T, keep none, str8s to break hi: none, 3rd draw: stand pat on T, keep none, str8s to break hi: none',
      'Hand 2: Tc 8d 7h 4s 2c: standing pat',
      '',
    ],
    laterLines: ['Hand 0: 5h 6c 7c -- --: EV ', 'Hand 2: Tc 8d 7h 4s 2c: EV '],
    forumLines: ['Dead cards: K:spade: K:club: '],
    hands: 3,
  },
  razz: {
    template: 135,
    firstLines: [
      '7 card razz sim, 100000 trials',
      'Dead cards: Kc Qd 9s Jh ',
      '',
      'Hand 0 range: 3 card low, range: rainbow 8x654A 7x543A 6* 5* 2-flush 8x654A 7* 6* 5* 3-flush *  | ',
      'Exclude card ranks: none',
      '',
    ],
    laterLines: ['Hand 0: xx xx 5s 6h 8c -- --: EV ', 'Hand 1: As 2d 7c 4h Kd -- --: EV ',
      'Range breakdown: 185 hole card combinations (540 trials per combination)'],
    forumLines: ['Dead cards: K:club: Q:diamond: 9:spade: J:heart: ',
      'Hand 0: xx- xx- 5:spade: 6:heart: 8:club: -- --: EV [b]'],
    hands: 2,
  },
};

let server;
let browser;
let templates;
let available;

before(async () => {
  ({ server, browser, available } = await startServerAndBrowser());
  templates = await fetchTemplates(server.url);
});

after(() => stopServerAndBrowser({ server, browser }));

// Clicks a copy button and returns what it put on the clipboard, once its "Copied" shows.
let copies = 0;
async function copy(page, name) {
  const sentinel = `(not copied ${++copies})`;
  await page.evaluate((text) => navigator.clipboard.writeText(text), sentinel);
  await byName(page, name).click();
  for (let waited = 0; waited < 10000; waited += 50) {
    const text = await clipboardText(page);
    if (text !== sentinel) {
      await page.locator('#client .copied', { hasText: 'Copied' }).waitFor();
      return text;
    }
    await page.waitForTimeout(50);
  }
  throw new Error(`${name} put nothing on the clipboard`);
}

const pane = (page) => outputPane(page).evaluate((element) => element.textContent);

for (const [game, expected] of Object.entries(GAMES)) {
  test(`${game}: the form is drawn from its template`, async (t) => {
    if (!available.includes(game)) return t.skip(`${game} has not landed`);
    const form = templates.get(expected.template);
    const page = await openPage(browser, server.url);
    await openGame(page, game);
    assert.equal(await page.title(), form.caption);
    assert.equal(await page.locator('#caption').textContent(), form.caption);
    const client = await page.locator('#client').boundingBox();
    assert.ok(Math.abs(client.width - form.width * DU_X) < 1);
    assert.ok(Math.abs(client.height - form.height * DU_Y) < 1);
    for (const control of form.controls) {
      if (control.id === -1) continue;
      const element = page.locator(`#client [data-id="${control.id}"]`);
      assert.equal(await element.count(), 1, `one element for ${control.id}`);
      assert.equal(await element.getAttribute('data-name'), control.name);
      // A check box is drawn by its label, which holds the box and its text.
      const drawn = control.kind === 'checkbox' ? element.locator('..') : element;
      const box = await drawn.boundingBox();
      const [x, y, width, height] = control.rect;
      const near = (a, b) => Math.abs(a - b) < 1.5;
      assert.ok(near(box.x - client.x, x * DU_X) && near(box.y - client.y, y * DU_Y)
        && near(box.width, width * DU_X) && near(box.height, height * DU_Y),
        `rectangle of ${control.name}`);
      if (control.kind === 'button' || control.kind === 'checkbox') {
        assert.equal((await drawn.textContent()).trim(), control.text);
      }
      if (control.kind === 'edit' || control.kind === 'checkbox' || control.kind === 'button') {
        assert.equal(await element.isDisabled(), control.disabled, `enabled state of ${control.name}`);
      }
    }
    for (const label of form.controls.filter((c) => c.kind === 'static' && c.text)) {
      assert.ok(await page.locator('#client .static', { hasText: label.text }).count() > 0, label.text);
    }
    // On opening: the default trials (and draws), everything else empty.
    assert.equal(await byName(page, 'trials').inputValue(), '100000');
    if (form.controls.some((c) => c.name === 'draws')) {
      assert.equal(await byName(page, 'draws').inputValue(), '3');
    }
    assert.equal(await byName(page, 'dead').inputValue(), '');
    assert.equal(await pane(page), '');
    if (form.controls.some((c) => c.name === 'hand7')) {
      assert.ok(await byName(page, 'hand7').isDisabled(), 'the seventh hand is disabled');
    }
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  test(`${game}: digits only, Tab order, visible focus, Enter presses START`, async (t) => {
    if (!available.includes(game)) return t.skip(`${game} has not landed`);
    const form = templates.get(expected.template);
    const page = await openPage(browser, server.url);
    await openGame(page, game);
    const trials = byName(page, 'trials');
    await trials.click();
    await page.keyboard.press('End');
    await page.keyboard.type('1a-2 b3');
    assert.equal(await trials.inputValue(), '100000123', 'letters, blanks and signs refused');
    await trials.fill('100000');

    // Tab goes through the dialog in template order, then the page's own controls beside
    // it (the caption's "Back to the game list", the seed, the precision and Exact, Copy link), and
    // round again.
    const stops = form.controls
      .filter((c) => ['edit', 'checkbox', 'button'].includes(c.kind) && !c.disabled)
      .map((c) => String(c.id));
    const focused = () => page.evaluate(() => {
      const active = document.activeElement;
      return active?.dataset.id ?? (active?.id ? `#${active.id}` : null);
    });
    // How the focused element (for a check box, its text) is drawn.
    const look = () => page.evaluate(() => {
      const active = document.activeElement;
      const drawn = active.type === 'checkbox' ? active.parentElement.querySelector('span') : active;
      const style = getComputedStyle(drawn);
      return `${style.outlineStyle} ${style.outlineWidth} ${style.boxShadow}`;
    });
    await trials.focus();
    const seen = [await focused()];
    const looks = new Map([[seen[0], await look()]]);
    for (let i = 0; i < 200; ++i) {
      await page.keyboard.press('Tab');
      const now = await focused();
      if (now === seen[0]) break;
      seen.push(now);
      looks.set(now, await look());
    }
    const from = stops.indexOf(seen[0]);
    const pageStops = ['#back-box', '#seed', '#precision', '#exact', '#copy-link'];
    assert.deepEqual(seen, [...stops.slice(from), ...pageStops, ...stops.slice(0, from)],
      'Tab follows the template, then the page, and goes round');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), stops[from - 1] ?? '#copy-link', 'Shift+Tab goes back');
    // Every stop shows that it has the focus.
    await page.evaluate(() => document.activeElement.blur());
    for (const [stop, focusedLook] of looks) {
      const selector = stop.startsWith('#') ? stop : `#client [data-id="${stop}"]`;
      const unfocused = await page.locator(selector).evaluate((element) => {
        const drawn = element.type === 'checkbox' ? element.parentElement.querySelector('span') : element;
        const style = getComputedStyle(drawn);
        return `${style.outlineStyle} ${style.outlineWidth} ${style.boxShadow}`;
      });
      assert.notEqual(focusedLook, unfocused, `focus shows on ${stop}`);
    }

    // Enter on a focused push button presses it: Example fills the form and runs nothing.
    await byName(page, 'example').focus();
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.querySelector('[data-name="dead"]').value !== '');
    await settled(page);
    assert.equal(await pane(page), '');
    assert.equal(await page.locator('#progress').isVisible(), false);
    // Enter anywhere else in the form presses START; on START too.
    await byName(page, 'dead').focus();
    await page.keyboard.press('Enter');
    assert.equal((await waitForReport(page)).split('\n')[0], expected.firstLines[0]);
    await byName(page, 'trials').fill('5000');
    await byName(page, 'start').focus();
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.querySelector('#client .output').textContent.includes('5000 trials'));
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  // A percentage with its standard error, as the chart words it: "47.67 % ± 0.16".
  const PM = '\\d+\\.\\d\\d % \u00B1 \\d+\\.\\d\\d';

  test(`${game}: Example, START, report, chart and copies`, async (t) => {
    if (!available.includes(game)) return t.skip(`${game} has not landed`);
    const page = await openPage(browser, server.url);
    await openGame(page, game);
    assert.equal(await copy(page, 'copy_plain'), '', 'nothing to copy before the first run');
    assert.equal(await copy(page, 'copy_forum'), '');

    await byName(page, 'example').click();
    await page.waitForFunction(() => document.querySelector('[data-name="dead"]').value !== '');
    await byName(page, 'start').click();
    const report = await waitForReport(page);
    const lines = report.split('\n');
    assert.deepEqual(lines.slice(0, expected.firstLines.length), expected.firstLines);
    for (const start of expected.laterLines) {
      assert.ok(lines.some((line) => line.startsWith(start)), `a line starting "${start}"`);
    }
    const bars = page.locator('#chart .bar');
    assert.equal(await bars.count(), expected.hands, 'one bar per hand');
    for (let i = 0; i < expected.hands; ++i) {
      const bar = bars.nth(i);
      assert.equal(await bar.getAttribute('data-hand'), String(i));
      assert.match(await bar.locator('.ev').textContent(), /^EV \d+\.\d%$/);
      // The same figures in words for those who cannot see the bar; a high-low hand has its
      // two halves (the low's no-low share without an error) and its scoops.
      if (game === 'stud-hilo') {
        assert.equal(await bar.locator('[data-half="high"] .segment').count(), 3);
        assert.equal(await bar.locator('[data-half="low"] .segment').count(), 4);
        const half = `win ${PM}, tie ${PM}, lose ${PM}`;
        assert.match(await bar.getAttribute('aria-label'), new RegExp(`^Hand ${i}, [^:]+: EV ${PM}, `
          + `high: ${half}; low: ${half}, no low \\d+\\.\\d\\d %; scoop ${PM}$`));
      } else {
        assert.equal(await bar.locator('.segment').count(), 3);
        assert.match(await bar.getAttribute('aria-label'),
          new RegExp(`^Hand ${i}, [^:]+: EV ${PM}, win ${PM}, tie ${PM}, lose ${PM}$`));
      }
      assert.match(await bar.locator('.ev-se').textContent(), /^\u00B1 \d+\.\d\d$/);
    }
    assert.equal(await page.getByRole('img', { name: /^Hand 0, / }).count(), 1);
    await screenshot(page, `form-${game}`);

    // The copies are exactly the report buffers, also after Clear has emptied the pane.
    const plain = await copy(page, 'copy_plain');
    assert.equal(plain, report);
    const forum = await copy(page, 'copy_forum');
    for (const start of expected.forumLines) {
      assert.ok(forum.split('\n').some((line) => line.startsWith(start)), `forum "${start}"`);
    }
    assert.ok(forum.includes('[b]') && forum.includes('[/b]'));
    await byName(page, 'clear').click();
    await page.waitForFunction(() => document.querySelector('#client .output').textContent === '');
    assert.equal(await copy(page, 'copy_plain'), plain);
    assert.equal(await copy(page, 'copy_forum'), forum);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  test(`${game}: a bad trial count shows its error and hides the chart`, async (t) => {
    if (!available.includes(game)) return t.skip(`${game} has not landed`);
    const page = await openPage(browser, server.url);
    await openGame(page, game);
    await byName(page, 'example').click();
    await byName(page, 'start').click();
    await waitForReport(page);
    assert.ok(await page.locator('#chart').isVisible());
    await byName(page, 'trials').fill('4999');
    await byName(page, 'start').click();
    await page.waitForFunction((m) => document.querySelector('#client .output').textContent === m,
      TRIALS_MESSAGE);
    assert.equal(await waitForReport(page), TRIALS_MESSAGE);
    assert.equal(await page.locator('#chart').isVisible(), false);
    assert.equal(await copy(page, 'copy_plain'), TRIALS_MESSAGE);
    assert.equal(await copy(page, 'copy_forum'), TRIALS_MESSAGE);
    await page.context().close();
  });
}
