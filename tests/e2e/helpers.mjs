// Shared set-up for the browser tests and the interface benchmarks: a backend (the real `velmora serve`
// when VELMORA_BIN is set, else the fake one), headless Chromium through playwright-core, and a page that
// records dialogs, native and in-page.

import { after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFile } from 'node:child_process';
import { createInterface } from 'node:readline';
import { mkdtemp, mkdir, cp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';
import { startFakeBackend, APP_ID } from './fake-backend.mjs';
import { notLoadedText } from '../../ui/src/errors.js';

const here = dirname(fileURLToPath(import.meta.url));
// playwright-core is installed with the interface's own packages.
const require = createRequire(join(here, '..', '..', 'ui', 'package.json'));
const { chromium } = require('playwright-core');

export const FIXTURE_WORDS = join(here, 'fixtures', 'words.txt');
const AXE = require.resolve('axe-core/axe.min.js');
// Serious and critical violations of WCAG 2.x A and AA, one line each, so a failure says what and where.
export async function seriousViolations(page) {
  if (!(await page.evaluate(() => Boolean(window.axe)))) await page.addScriptTag({ path: AXE });
  const result = await page.evaluate(() => window.axe.run(document, {
    runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'] },
  }));
  return result.violations
    .filter((v) => v.impact === 'serious' || v.impact === 'critical')
    .map((v) => `${v.id} (${v.impact}): ${v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(' | ')}`);
}

export const REAL_BIN = process.env.VELMORA_BIN || '';
// The page's own sentence for a not_loaded rejection (the backend's text is never shown for it).
export const NOT_LOADED_SENTENCE = notLoadedText();

// Every call the page makes is checked against the build's command table before it goes out, and a call
// the table does not declare is reported on the console; any such report fails the test file. (Only
// under the test runner: the benchmarks load this file too.)
const contractViolations = [];
if (process.env.NODE_TEST_CONTEXT) {
  after(() => assert.deepEqual(contractViolations, [], 'calls the command table does not declare'));
}

async function startRealBackend(bin, xdg) {
  const child = spawn(bin, ['serve', '--port', '0'], {
    env: { ...process.env, XDG_DATA_HOME: xdg },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  child.stderr.resume();
  const lines = createInterface({ input: child.stdout });
  const url = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('velmora serve printed no address')), 15000);
    child.once('exit', (code) => reject(new Error(`velmora serve exited with ${code}`)));
    lines.once('line', (line) => {
      clearTimeout(timer);
      resolve(line.trim());
    });
  });
  return {
    url,
    close: () => new Promise((resolve) => {
      if (child.exitCode !== null) return resolve();
      child.once('exit', resolve);
      child.kill('SIGTERM');
    }),
  };
}

// What `velmora run` prints for a command over the same data folder: the page must show exactly this.
export function cliResult(xdg, cmd, args) {
  return new Promise((resolve, reject) => {
    execFile(REAL_BIN, ['run', cmd, JSON.stringify(args)], { env: { ...process.env, XDG_DATA_HOME: xdg }, maxBuffer: 64 << 20 },
      (err, stdout, stderr) => (err ? reject(new Error(`velmora run ${cmd}: ${stderr || err.message}`)) : resolve(stdout)));
  });
}

// How many pixels of a canvas are close to a colour: the charts leave no other trace in the page.
export function pixelsLike(page, canvasId, [r, g, b]) {
  return page.evaluate(({ id, r, g, b }) => {
    const c = document.getElementById(id);
    if (!c || c.width === 0 || c.height === 0) return 0;
    const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let n = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i + 3] > 200 && Math.abs(data[i] - r) < 24 && Math.abs(data[i + 1] - g) < 24 && Math.abs(data[i + 2] - b) < 24) n += 1;
    }
    return n;
  }, { id: canvasId, r, g, b });
}

// Polls until at least `least` pixels of the colour show, and returns the count seen last.
export async function waitForPixels(page, canvasId, colour, least) {
  let n = 0;
  for (let i = 0; i < 200 && (n = await pixelsLike(page, canvasId, colour)) < least; i += 1) await page.waitForTimeout(50);
  return n;
}

// A fresh data folder holding the fixture word list, and a backend serving it.
export async function startBackend({ real = true, withWords = true } = {}) {
  const xdg = await mkdtemp(join(tmpdir(), 'velmora-e2e-'));
  const dataDir = join(xdg, APP_ID);
  await mkdir(dataDir, { recursive: true });
  if (withWords) await cp(FIXTURE_WORDS, join(dataDir, 'words.txt'));
  const server = real && REAL_BIN
    ? { ...(await startRealBackend(REAL_BIN, xdg)), fake: null }
    : await (async () => { const f = await startFakeBackend({ xdgDataHome: xdg }); return { url: f.url, close: () => f.close(), fake: f }; })();
  return {
    ...server,
    xdg,
    dataDir,
    async stop() {
      await server.close();
      await rm(xdg, { recursive: true, force: true });
    },
  };
}

// `locale` is also what the page reads as the browser's languages on a first visit.
export async function launchBrowser({ colorScheme = 'light', width = 1100, height = 800, locale = 'fa-IR' } = {}) {
  const profile = await mkdtemp(join(tmpdir(), 'velmora-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    viewport: { width, height },
    colorScheme,
    locale,
  });
  return {
    context,
    async close() {
      await context.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

// The real app for a describe block: `velmora serve` on the fixture list, a browser, and the page on it.
// close() ends the browser and the server.
export async function openRealApp() {
  const backend = await startBackend();
  let browser;
  try {
    browser = await launchBrowser();
    const app = await openApp(browser.context, backend.url);
    return {
      backend, app, page: app.page,
      async close() {
        await browser.close();
        await backend.stop();
      },
    };
  } catch (err) {
    await browser?.close();
    await backend.stop();
    throw err;
  }
}

// Opens the app; alerts are accepted and recorded, prompts are answered from `answers`
// (a string is typed, null cancels).
export async function openApp(context, url) {
  const origin = new URL(url).origin;
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin });
  const page = await context.newPage();
  const dialogs = [];
  const answers = [];
  const consoleErrors = [];
  page.on('console', (msg) => {
    if (msg.type() !== 'error') return;
    consoleErrors.push(msg.text());
    if (msg.text().startsWith('velmora contract:')) contractViolations.push(msg.text());
  });
  page.on('pageerror', (err) => consoleErrors.push(String(err)));
  page.on('dialog', async (dialog) => {
    dialogs.push({ type: dialog.type(), message: dialog.message(), defaultValue: dialog.defaultValue() });
    if (dialog.type() === 'prompt') {
      const answer = answers.length ? answers.shift() : undefined;
      if (answer === null) await dialog.dismiss();
      else await dialog.accept(answer ?? dialog.defaultValue());
    } else {
      await dialog.accept();
    }
  });
  await page.goto(url);
  await page.waitForSelector('#app .shell');
  return {
    page,
    dialogs,
    answers,
    consoleErrors,
    async tab(id) {
      if (await page.locator('.tabs').isVisible()) await page.click(`.tab[data-tab="${id}"]`);
      else await page.selectOption('#tab-select', id);
      await page.waitForSelector(`.tab.active[data-tab="${id}"]`, { state: 'attached' });
    },
    async loadDictionary() {
      await page.click('#load-dict');
      // The dot's class says the state in any language.
      await page.waitForFunction(() => !document.querySelector('.dict-pill .dot').classList.contains('dot-loading'));
      return page.textContent('.dict-status');
    },
    async output() {
      return page.textContent('.content pre.output');
    },
    async waitIdle() {
      await page.waitForFunction(() => [...document.querySelectorAll('.content button.btn')].every((b) => !b.disabled));
    },
    // The in-page dialog shown now: its title, its lines, the name field's value when it asks for one.
    async modal() {
      await page.waitForSelector('.modal[role="dialog"]');
      return page.$eval('.modal', (m) => ({
        title: m.querySelector('.modal-title').textContent,
        lines: [...m.querySelectorAll('.modal-line')].map((p) => p.textContent),
        name: m.querySelector('#dlg-name')?.value ?? null,
        buttons: [...m.querySelectorAll('button')].map((b) => b.textContent),
      }));
    },
    async closeModal(button = '#dlg-close') {
      await page.click(button);
      await page.waitForSelector('.modal', { state: 'detached' });
    },
    // Waits until `count` dialogs have been seen in all and returns the last of them.
    async dialog(count) {
      for (let i = 0; i < 200 && dialogs.length < count; i += 1) await new Promise((r) => setTimeout(r, 25));
      if (dialogs.length < count) throw new Error(`expected ${count} dialogs, saw ${dialogs.length}`);
      return dialogs[count - 1];
    },
  };
}
