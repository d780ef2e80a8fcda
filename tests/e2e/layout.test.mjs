// The layout as drawn, measured on the rendered boxes of every dialog the server offers (the
// game list and each game's form, whatever games there are) at 1024 x 640 and at a roomy
// size: no two controls overlap, what stands in a group box lies inside its frame, no
// control's text is cut, the page never scrolls sideways and at 1024 x 640 the whole form
// is in view. The output pane wraps at blanks only and scrolls a long help text.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  byName, openGame, outputPane, screenshot, settled, startServerAndBrowser, stopServerAndBrowser,
  waitForReport,
} from './harness.mjs';

// Width, height and the dialog font: the page's own, or DejaVu Sans, which every Debian has and
// which runs wider than the dialog font the rectangles were made for.
const SIZES = [[1024, 640, null], [1500, 1000, null], [1024, 640, '"DejaVu Sans"']];

let server;
let browser;
let available;

before(async () => ({ server, browser, available } = await startServerAndBrowser()));

after(() => stopServerAndBrowser({ server, browser }));

async function pageOfSize(width, height, font = null) {
  const context = await browser.newContext({ viewport: { width, height } });
  const page = await context.newPage();
  if (font) {
    await page.route('**/style.css', async (route) => {
      const response = await route.fetch();
      const css = `${await response.text()}\n:root { --dialog-font: ${font}, sans-serif; }\n`;
      await route.fulfill({ response, body: css });
    });
  }
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  page.errors = errors;
  await page.goto(server.url);
  await byName(page, 'stud-hi').waitFor();
  return page;
}

// Everything wrong with the dialog on show, measured in the page.
function layoutProblems() {
  const SLACK = 0.5;
  const problems = [];
  const name = (element) => `${element.className} "${element.textContent.trim().slice(0, 32)}"`;
  const overlap = (a, b) => Math.min(a.right, b.right) - Math.max(a.left, b.left) > SLACK
    && Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > SLACK;
  const inside = (inner, outer) => inner.left >= outer.left - SLACK && inner.right <= outer.right + SLACK
    && inner.top >= outer.top - SLACK && inner.bottom <= outer.bottom + SLACK;
  const boxes = [];
  const groups = [];
  for (const element of document.getElementById('client').children) {
    if (element.classList.contains('copied')) continue;
    const rect = element.getBoundingClientRect();
    let text = null;
    let bound = rect;
    if (element.classList.contains('group')) {
      const legend = element.querySelector('.legend');
      const group = { name: name(element), rect, frameTop: rect.top };
      if (legend.textContent) {
        const r = legend.getBoundingClientRect();
        group.frameTop = (r.top + r.bottom) / 2;
        boxes.push({ name: `text of ${name(element)}`, rect: r, group });
        text = legend;
      }
      groups.push(group);
    } else {
      boxes.push({ name: name(element), rect });
      if (element.matches('.static, .push, .checkbox') && element.textContent) {
        text = element;
        const { clientLeft: x, clientTop: y } = element;
        bound = { left: rect.left + x, right: rect.right - x, top: rect.top + y, bottom: rect.bottom - y };
      }
    }
    if (text) {
      const range = document.createRange();
      range.selectNodeContents(text);
      const cut = [...range.getClientRects()].some((r) => r.width > 0 && !inside(r, bound));
      if (cut || text.scrollWidth > text.clientWidth || text.scrollHeight > text.clientHeight) {
        problems.push(`the text of ${name(element)} is cut`);
      }
    }
  }
  for (let i = 0; i < boxes.length; ++i) {
    for (let j = i + 1; j < boxes.length; ++j) {
      if (overlap(boxes[i].rect, boxes[j].rect)) problems.push(`${boxes[i].name} overlaps ${boxes[j].name}`);
    }
  }
  for (const group of groups) {
    const frame = { ...group.rect.toJSON(), top: group.frameTop };
    for (const other of [...boxes, ...groups]) {
      if (other === group || other.group === group || !overlap(group.rect, other.rect)) continue;
      // A group box may stand inside another group box.
      if (groups.includes(other) && inside(group.rect, other.rect)) continue;
      if (!inside(other.rect, frame)) problems.push(`${other.name} straddles the frame of ${group.name}`);
    }
  }
  return problems;
}

// The page as a whole: no sideways scrolling, and the window and the side panel in view.
function pageProblems() {
  const problems = [];
  const root = document.documentElement;
  if (root.scrollWidth > root.clientWidth) problems.push(`scrolls sideways: ${root.scrollWidth} > ${root.clientWidth}`);
  for (const id of ['window', 'side']) {
    const rect = document.getElementById(id).getBoundingClientRect();
    if (rect.left < 0 || rect.right > root.clientWidth) problems.push(`#${id} runs out of the page sideways`);
  }
  return problems;
}

for (const [width, height, font] of SIZES) {
  test(`${width} x ${height}${font ? ` in ${font}` : ''}: every dialog is drawn without overlaps or cut texts`, async () => {
    const page = await pageOfSize(width, height, font);
    assert.deepEqual(await page.evaluate(layoutProblems), [], 'the game list');
    assert.deepEqual(await page.evaluate(pageProblems), [], 'the game list');
    for (const game of available) {
      await openGame(page, game);
      // With a report, its chart and a kept run beside the form.
      await byName(page, 'example').click();
      await byName(page, 'start').click();
      await waitForReport(page);
      assert.deepEqual(await page.evaluate(layoutProblems), [], game);
      assert.deepEqual(await page.evaluate(pageProblems), [], game);
      if (width === 1024) {
        const bottom = await page.locator('#window').evaluate((element) => element.getBoundingClientRect().bottom);
        assert.ok(bottom <= height, `${game}: the whole form is in view (${bottom})`);
      }
      await screenshot(page, `layout-${game}-${width}${font ? '-wide-font' : ''}`);
      await page.locator('#back-box').click();
      await byName(page, 'stud-hi').waitFor();
      await settled(page);
    }
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
}

// The words of the output pane that a line break cuts in two, and whether it scrolls to its
// end.
function paneProblems() {
  const pane = document.querySelector('#client .output');
  const problems = [];
  for (const word of pane.querySelectorAll('.word')) {
    if (word.getClientRects().length !== 1) problems.push(`"${word.textContent}" is broken`);
  }
  if (getComputedStyle(pane).overflowY !== 'auto') problems.push('the pane does not scroll');
  pane.scrollTop = pane.scrollHeight;
  const words = pane.querySelectorAll('.word');
  const last = words[words.length - 1].getBoundingClientRect();
  if (last.bottom > pane.getBoundingClientRect().bottom + 0.5) problems.push('the end cannot be reached');
  return { problems, scrolls: pane.scrollHeight > pane.clientHeight };
}

// A long help text for each draw game, and the range line of a stud/8 report ("2-flush").
// `scrolls`: the text is longer than the pane.
const HELP = {
  badugi: { set: { draw2_1: 'K' }, starts: 'Error: invalid draw standards', scrolls: false },
  'triple-draw': { set: { pat2_1: '' }, starts: 'Error: invalid draw standards', scrolls: true },
  'stud-hilo': { set: {}, starts: '7 card stud/8 sim', scrolls: false },
};

test('1024 x 640: the output pane keeps words whole and scrolls a long text', async (t) => {
  const games = available.filter((game) => game in HELP);
  if (games.length === 0) return t.skip('no game with a long text has landed');
  const page = await pageOfSize(1024, 640);
  for (const game of games) {
    await openGame(page, game);
    await byName(page, 'example').click();
    await settled(page);
    for (const [field, text] of Object.entries(HELP[game].set)) await byName(page, field).fill(text);
    await byName(page, 'start').click();
    const text = await waitForReport(page);
    assert.ok(text.startsWith(HELP[game].starts), text.slice(0, 60));
    assert.equal(await outputPane(page).evaluate((element) => element.textContent), text,
      'the pane holds the text exactly');
    const { problems, scrolls } = await page.evaluate(paneProblems);
    assert.deepEqual(problems, [], game);
    assert.equal(scrolls, HELP[game].scrolls, `${game}: the text is longer than the pane`);
    await page.locator('#back-box').click();
    await byName(page, 'stud-hi').waitFor();
    await settled(page);
  }
  assert.deepEqual(page.errors, []);
  await page.context().close();
});
