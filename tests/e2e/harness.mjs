// Shared pieces of the browser tests: the real `oddsmill serve` on a free loopback port,
// Debian's Chromium through playwright-core, and helpers that find controls by their
// data-id and data-name (never by position or styling).
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { accessSync, constants, mkdirSync } from 'node:fs';
import { createServer } from 'node:net';
import { delimiter, dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
export const artifactDir = process.env.ODDSMILL_E2E_ARTIFACTS || join(here, 'artifacts');
export const DU_X = 1.5;
export const DU_Y = 1.625;

// Exit status CTest reads as "skipped" (SKIP_RETURN_CODE in e2e.cmake).
export const SKIP_STATUS = 77;

function onPath(name) {
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    const candidate = join(dir, name);
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {
      // not here
    }
  }
  return null;
}

export function chromiumPath() {
  return process.env.CHROMIUM || onPath('chromium') || onPath('chromium-browser');
}

export function binaryPath() {
  return process.env.ODDSMILL_BINARY || join(here, '..', '..', 'build', 'oddsmill');
}

// The command line's JSON for `game`'s Example with `args` after it, on two threads: what
// the page must show for the same settings. A run that ends in an error (exit 1) gives the
// error's JSON.
export function exampleJson(game, args = []) {
  try {
    const out = execFileSync(binaryPath(), ['run', game, '--example', ...args, '--format', 'json', '--threads', '2'],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    return JSON.parse(out.toString('utf8'));
  } catch (error) {
    if (error.status !== 1 || !error.stdout) throw error;
    return JSON.parse(error.stdout.toString('utf8'));
  }
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.unref();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// Starts `oddsmill serve` and resolves once it has printed its address.
export async function startServer() {
  const port = await freePort();
  const child = spawn(binaryPath(), ['serve', '--port', String(port), '--threads', '2'], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  const url = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`server did not start: ${output}`)), 20000);
    const look = (chunk) => {
      output += chunk;
      const match = output.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (match) {
        clearTimeout(timer);
        resolve(match[0]);
      }
    };
    child.stdout.on('data', look);
    child.stderr.on('data', (chunk) => { output += chunk; });
    child.on('exit', () => {
      clearTimeout(timer);
      reject(new Error(`server exited: ${output}`));
    });
  });
  return {
    url,
    output: () => output,
    // SIGTERM, as Ctrl+C or a service manager would; resolves with the exit.
    async stop() {
      child.kill('SIGTERM');
      return exited;
    },
  };
}

export async function launchBrowser() {
  const executablePath = chromiumPath();
  if (!executablePath) return null;
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath, headless: true, args });
}

// What every test file starts before its tests: the server, the browser and the games the
// server offers.
export async function startServerAndBrowser() {
  const server = await startServer();
  const browser = await launchBrowser();
  assert.ok(browser, 'chromium is on PATH');
  return { server, browser, available: await availableGames(server.url) };
}

// Ends what startServerAndBrowser started; SIGTERM must end the server cleanly.
export async function stopServerAndBrowser({ server, browser }) {
  await browser?.close();
  const exit = await server?.stop();
  assert.deepEqual(exit, { code: 0, signal: null }, 'SIGTERM ends the server cleanly');
}

// Every game as the server tells a new session ({name, button, template, available}), in
// the order of the selection dialog's buttons.
export async function gameList(url) {
  const created = await (await fetch(new URL('/api/sessions', url), { method: 'POST' })).json();
  await fetch(new URL(`/api/sessions/${created.session}`, url), {
    method: 'DELETE',
    headers: { 'X-Oddsmill-Token': created.token },
  });
  return created.games;
}

// The games whose form works.
export async function availableGames(url) {
  return (await gameList(url)).filter((game) => game.available).map((game) => game.name);
}

export async function openPage(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1500, height: 1000 } });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: url });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  page.errors = errors;
  await page.goto(url);
  await page.locator('[data-name="stud-hi"]').waitFor();
  return page;
}

export const byName = (page, name) => page.locator(`#client [data-name="${name}"]`);
export const byId = (page, id) => page.locator(`#client [data-id="${id}"]`);
export const outputPane = (page) => page.locator('#client .output');

// Waits until the page has the server's answer to every command it sent.
export async function settled(page) {
  await page.waitForFunction(() => !document.body.dataset.pending);
}

export async function openGame(page, game) {
  await byName(page, game).click();
  await byName(page, 'trials').waitFor();
}

// Waits until START is enabled again after a run and returns the output pane's text.
export async function waitForReport(page, timeout = 120000) {
  await settled(page);  // START's own answer says the run is on
  await page.locator('#client [data-name="start"]:not([disabled])').waitFor({ timeout });
  await page.locator('#progress').waitFor({ state: 'hidden', timeout });
  return outputPane(page).evaluate((element) => element.textContent);
}

export async function clipboardText(page) {
  return page.evaluate(() => navigator.clipboard.readText());
}

export async function screenshot(page, name) {
  mkdirSync(artifactDir, { recursive: true });
  await page.screenshot({ path: join(artifactDir, `${name}.png`), fullPage: true });
}

// The selection dialog's template and every game's, as the server serves them, read with a
// session of the test's own.
export async function fetchTemplates(url) {
  const created = await (await fetch(new URL('/api/sessions', url), { method: 'POST' })).json();
  const headers = { 'X-Oddsmill-Token': created.token };
  const templates = new Map();
  for (const id of [132, ...created.games.map((game) => game.template)]) {
    const response = await fetch(new URL(`/api/templates/${id}`, url), { headers });
    templates.set(id, await response.json());
  }
  await fetch(new URL(`/api/sessions/${created.session}`, url), { method: 'DELETE', headers });
  return templates;
}

// The text and check mark of every named edit and check box of the form on show, by name.
export async function fieldValues(page) {
  return page.evaluate(() => {
    const fields = {};
    for (const element of document.querySelectorAll('#client input[data-name]')) {
      fields[element.dataset.name] = element.type === 'checkbox' ? element.checked : element.value;
    }
    return fields;
  });
}

// Clicks `locator` and returns the name and text of the file it downloads.
export async function downloadText(page, locator) {
  const [download] = await Promise.all([page.waitForEvent('download'), locator.click()]);
  const stream = await download.createReadStream();
  const chunks = [];
  for await (const chunk of stream) chunks.push(chunk);
  return { name: download.suggestedFilename(), text: Buffer.concat(chunks).toString('utf8') };
}
