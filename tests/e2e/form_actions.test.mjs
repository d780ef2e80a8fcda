// The forms' own buttons in the browser: the check-box pairs and low presets of the forms
// with a low side (stud high-low, razz), and the triple draw "->" buttons.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  byName, openGame, openPage, settled, startServerAndBrowser, stopServerAndBrowser,
} from './harness.mjs';

let server;
let browser;
let available;

before(async () => ({ server, browser, available } = await startServerAndBrowser()));

after(() => stopServerAndBrowser({ server, browser }));

async function ticks(page, names) {
  const state = {};
  for (const name of names) state[name] = await byName(page, name).isChecked();
  return state;
}

for (const game of ['stud-hilo', 'razz']) {
  test(`${game}: each two-card low pair allows one ticked box`, async (t) => {
    if (!available.includes(game)) return t.skip(`${game} has not landed`);
    const page = await openPage(browser, server.url);
    await openGame(page, game);
    const names = ['two_low_all', 'two_low_ace', 'flush_low_all', 'flush_low_ace'];
    const steps = [
      // click, then the four boxes
      ['two_low_all', [true, false, false, false]],
      ['two_low_ace', [false, true, false, false]],
      ['two_low_all', [true, false, false, false]],
      ['flush_low_ace', [true, false, false, true]],  // the other pair is independent
      ['flush_low_all', [true, false, true, false]],
      ['flush_low_all', [true, false, false, false]],  // unticking leaves the partner unticked
      ['two_low_all', [false, false, false, false]],
    ];
    assert.deepEqual(Object.values(await ticks(page, names)), [false, false, false, false]);
    for (const [click, wanted] of steps) {
      await byName(page, click).click();
      await settled(page);
      assert.deepEqual(Object.values(await ticks(page, names)), wanted, `after ${click}`);
    }
    await page.context().close();
  });

  test(`${game}: the low presets fill the three range edits`, async (t) => {
    if (!available.includes(game)) return t.skip(`${game} has not landed`);
    const page = await openPage(browser, server.url);
    await openGame(page, game);
    const presets = [
      ['tight', ['5* 6* 7x54A 8x6A', '5* 6* 7x543A 8x65A', '*']],
      ['loose', ['*', '*', '*']],
      ['medium', ['5* 6* 7x543A 8x654A', '5* 6* 7* 8x654A', '*']],
    ];
    await byName(page, 'exclude').fill('9');
    for (const [button, wanted] of presets) {
      await byName(page, button).click();
      await page.waitForFunction((text) => document.querySelector('[data-name="low_rainbow"]').value === text,
        wanted[0]);
      const got = [];
      for (const name of ['low_rainbow', 'low_2flush', 'low_3flush']) got.push(await byName(page, name).inputValue());
      assert.deepEqual(got, wanted, button);
      assert.equal(await byName(page, 'exclude').inputValue(), '9', 'nothing else changes');
    }
    await page.context().close();
  });
}

test('triple draw: "->" copies its row\'s 2nd-draw standard to the 3rd draw', async (t) => {
  if (!available.includes('triple-draw')) return t.skip('triple-draw has not landed');
  const page = await openPage(browser, server.url);
  await openGame(page, 'triple-draw');
  await byName(page, 'pat2_2').fill('9');
  await byName(page, 'keep2_2').fill('');
  await byName(page, 'break2_2').fill('78');
  await byName(page, 'pat3_2').fill('t');
  await byName(page, 'keep3_2').fill('5');
  await byName(page, 'pat2_3').fill('8');
  await byName(page, 'pat3_3').fill('j');
  await byName(page, 'copy_row_2').click();
  await page.waitForFunction(() => document.querySelector('[data-name="pat3_2"]').value === '9');
  const value = (name) => byName(page, name).inputValue();
  assert.equal(await value('pat3_2'), '9');
  assert.equal(await value('keep3_2'), '', 'an empty field is copied too');
  assert.equal(await value('break3_2'), '78');
  assert.equal(await value('pat2_2'), '9', 'the 2nd draw stays');
  assert.equal(await value('pat3_3'), 'j', 'no other row changes');
  await page.context().close();
});
