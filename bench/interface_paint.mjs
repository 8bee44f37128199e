// Click to painted in headless Chromium against the real `velmora serve` on the real word list, and a
// 1 MB paste into a field; timed inside the page from the event to the first animation frame after the
// answer is in the page. Writes Google Benchmark-shaped JSON, one entry per repetition, for bench_table.
// Usage (from ui/, so playwright-core resolves): node ../bench/interface_paint.mjs VELMORA REPETITIONS OUT.json
import { spawn, execFile } from 'node:child_process';
import { createInterface } from 'node:readline';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
// The browser tests' Chromium, with the same flags and profile handling.
import { launchBrowser } from '../tests/e2e/helpers.mjs';
import { BARE_PAGE, armBareLater } from './bare_page.mjs';

const [velmora, repetitionsArg, outPath] = process.argv.slice(2);
const REPETITIONS = Math.max(15, Number(repetitionsArg) || 15);
const FRAME_MS = 16;
const PASTE_MS = 100;
const PASTE_BYTES = 1 << 20;

const data = await mkdtemp(join(tmpdir(), 'velmora-bench-ui-'));
const env = { ...process.env, XDG_DATA_HOME: data };

function cli(cmd, args) {
  return new Promise((resolve, reject) => {
    execFile(velmora, ['run', cmd, JSON.stringify(args)], { env, maxBuffer: 64 << 20 },
      (err, stdout, stderr) => (err ? reject(new Error(`velmora run ${cmd}: ${stderr || err.message}`)) : resolve(stdout)));
  });
}

function fail(why) {
  console.error(`CHECK FAILED: ${why}`);
  process.exit(1);
}

// A measurement that never completes is a fault of the page, not a figure.
function within(promise, what) {
  let timer;
  const limit = new Promise((resolve) => { timer = setTimeout(() => resolve({ error: `no answer within 30 s` }), 30000); });
  return Promise.race([promise, limit]).finally(() => clearTimeout(timer)).then((r) => (r.error ? fail(`${what}: ${r.error}`) : r));
}

// What each case fills in, what it clicks, and how the page shows that the answer has arrived: the run
// button enabled again after it was disabled, and the answer the command line gives.
async function clickCases() {
  const report = await cli('calc_abjad', { input: 'محمد' });
  const found = (await cli('search_abjad', { target: 92, maxLen: 20, exclude: '', system: 'kabir' })).split('\n').filter(Boolean);
  const equal = (await cli('ham_abjad', { word: 'محمد' })).split('\n').filter(Boolean);
  const explored = await cli('kashf_dispatcher', { action: 'kalame', input: 'محمد' });
  if (!report.includes('92') || found.length === 0 || equal.length === 0 || !explored.includes('92')) {
    fail('the command line gave no answer to compare with');
  }
  return [
    { input: 'calc محمد', tab: 'calc', fill: ['#c-input', 'محمد'], click: '#c-run', busy: '#c-run', output: report },
    { input: 'search 92 kabir', tab: 'search', fill: ['#s-target', '92'], click: '#s-run', busy: '#s-run', cards: Math.min(found.length, 1000) },
    { input: 'equal values of محمد', tab: 'ham', fill: ['#h-input', 'محمد'], click: '#h-run', busy: '#h-run', cards: Math.min(equal.length, 500) },
    { input: 'exploration kalame محمد', tab: 'kashf', fill: ['#k-input', 'محمد'], click: '#k-kalame', busy: '#k-kalame', output: explored },
  ];
}

// Installed in the page before one click, as window.measured: resolves with the milliseconds from the click event to the
// animation frame after the answer showed, and the page's own part of them (the time the calls were
// under way taken out), or with an error text when it showed something else.
function armClick({ click, busy, output, cards }) {
  window.measured = new Promise((resolve) => {
    let start = null;
    let sawBusy = false;
    const answered = () => {
      if (output !== undefined) return document.querySelector('.content pre.output')?.textContent === output;
      return document.querySelectorAll('.content .card').length === cards;
    };
    const observer = new MutationObserver(() => {
      const button = document.querySelector(busy);
      if (button?.disabled) sawBusy = true;
      if (start === null || !sawBusy || button?.disabled) return;
      observer.disconnect();
      if (!answered()) {
        resolve({ error: `answer wrong: ${document.querySelector('.content')?.textContent.slice(0, 200)}` });
        return;
      }
      requestAnimationFrame(() => {
        const ms = performance.now() - start;
        const calls = performance.getEntriesByType('resource').filter((e) => e.name.includes('/invoke/') && e.startTime >= start);
        const waited = calls.length === 0 ? 0
          : Math.max(...calls.map((e) => e.responseEnd)) - Math.min(...calls.map((e) => e.startTime));
        resolve({ ms, own: ms - waited });
      });
    });
    performance.clearResourceTimings();
    observer.observe(document.getElementById('app'), { subtree: true, childList: true, attributes: true, characterData: true });
    window.addEventListener('click', (ev) => {
      if (ev.target.closest(click)) start = performance.now();
    }, { capture: true, once: true });
  });
}

// The floor under every click: showing another tab calls nothing, so what remains is the page and the
// browser's own frame.
function armTab(id) {
  window.measured = new Promise((resolve) => {
    let start = null;
    window.addEventListener('click', () => { start = performance.now(); }, { capture: true, once: true });
    const observer = new MutationObserver(() => {
      if (start === null || !document.querySelector(`.tab.active[data-tab="${id}"]`)) return;
      observer.disconnect();
      requestAnimationFrame(() => resolve({ ms: performance.now() - start }));
    });
    observer.observe(document.getElementById('app'), { subtree: true, childList: true, attributes: true });
  });
}

// Another language chosen in the menu, its catalogue already fetched: from the change event to the frame
// after the page speaks it.
function armLanguage(code) {
  window.measured = new Promise((resolve) => {
    let start = null;
    window.addEventListener('change', () => { start = performance.now(); }, { capture: true, once: true });
    const observer = new MutationObserver(() => {
      if (start === null || document.documentElement.lang !== code || !document.getElementById('lang-select')) return;
      observer.disconnect();
      requestAnimationFrame(() => resolve({ ms: performance.now() - start }));
    });
    observer.observe(document.documentElement, { subtree: true, childList: true, attributes: true });
  });
}

function armPaste({ field, length }) {
  window.measured = new Promise((resolve) => {
    let start = null;
    window.addEventListener('paste', () => { start = performance.now(); }, { capture: true, once: true });
    const input = document.querySelector(field);
    input.addEventListener('input', function done() {
      if (start === null || input.value.length !== length) return;
      input.removeEventListener('input', done);
      requestAnimationFrame(() => resolve({ ms: performance.now() - start }));
    });
  });
}

async function openTab(page, id) {
  await page.click(`.tab[data-tab="${id}"]`);
  await page.waitForSelector(`.tab.active[data-tab="${id}"]`);
}

function entry(name, input, budget, ms) {
  return {
    name: `${name}/${input}`,
    run_name: `${name}/${input}`,
    run_type: 'iteration',
    real_time: ms,
    time_unit: 'ms',
    label: `budget_ms=${budget};input=${input}`,
  };
}

const server = spawn(velmora, ['serve', '--port', '0'], { env, stdio: ['ignore', 'pipe', 'ignore'] });
const address = (await new Promise((resolve) => createInterface({ input: server.stdout }).once('line', resolve))).trim();
const browser = await launchBrowser();
const { context } = browser;
const benchmarks = [];
const ownShares = [];
const pastes = [];
const tabChanges = [];
const languageChanges = [];
try {
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(address).origin });
  const page = await context.newPage();
  page.on('dialog', (dialog) => dialog.accept());
  await page.goto(address);
  await page.waitForSelector('#app .shell');
  await page.click('#load-dict');
  await page.waitForSelector('.dot.dot-ready', { timeout: 60000 });

  for (const c of await clickCases()) {
    console.error(`measuring ${c.input}…`);
    await openTab(page, c.tab);
    await page.fill(...c.fill);
    // One run before the timed ones: the first answer of a tab also lays out its output box.
    for (let i = 0; i <= REPETITIONS; i += 1) {
      await page.evaluate(armClick, { click: c.click, busy: c.busy, output: c.output, cards: c.cards });
      await page.click(c.click);
      const { ms, own } = await within(page.evaluate(() => window.measured), c.input);
      if (i > 0) {
        benchmarks.push(entry('click to painted (Chromium)', c.input, FRAME_MS, ms));
        ownShares.push(entry('of which the page, calls taken out (Chromium)', c.input, 0, own));
      }
    }
  }

  for (let i = 0; i <= REPETITIONS * 2; i += 1) {
    const id = i % 2 === 0 ? 'help' : 'jafr';
    await page.evaluate(armTab, id);
    await page.click(`.tab[data-tab="${id}"]`);
    const { ms } = await within(page.evaluate(() => window.measured), `tab ${id}`);
    if (i > 0) tabChanges.push(entry('click to painted (Chromium)', 'another tab shown, no call (floor)', 0, ms));
  }

  // The first choice of English fetches its catalogue; the timed ones find both in the page.
  for (let i = 0; i <= REPETITIONS * 2; i += 1) {
    const code = i % 2 === 0 ? 'en' : 'fa';
    await page.evaluate(armLanguage, code);
    await page.selectOption('#lang-select', code);
    const { ms } = await within(page.evaluate(() => window.measured), `language ${code}`);
    if (i > 1) languageChanges.push(entry('choice to painted (Chromium)', 'another language, catalogue loaded', FRAME_MS, ms));
  }

  const bare = await context.newPage();
  await bare.setContent(BARE_PAGE);
  for (let i = 0; i <= REPETITIONS; i += 1) {
    await bare.evaluate(armBareLater);
    await bare.click('#go');
    const { ms } = await within(bare.evaluate(() => window.measured), 'bare page');
    if (i > 0) tabChanges.push(entry('click to painted (Chromium)', 'bare page, answer 2 ms later from a timer (floor)', 0, ms));
  }
  await bare.close();

  const big = 'ا'.repeat(PASTE_BYTES / 2); // two bytes a letter in UTF-8
  await openTab(page, 'calc');
  for (let i = 0; i < REPETITIONS; i += 1) {
    await page.fill('#c-input', '');
    await page.evaluate((text) => navigator.clipboard.writeText(text), big);
    await page.focus('#c-input');
    await page.evaluate(armPaste, { field: '#c-input', length: big.length });
    await page.keyboard.press('Control+V');
    const { ms } = await within(page.evaluate(() => window.measured), 'paste');
    if ((await page.inputValue('#c-input')) !== big) fail('the pasted text did not arrive whole');
    pastes.push(entry('paste to painted (Chromium)', '1 MB into the calculation field', PASTE_MS, ms));
  }
} finally {
  await browser.close();
  server.kill('SIGTERM');
  await rm(data, { recursive: true, force: true });
}
await writeFile(outPath, JSON.stringify({ benchmarks: [...benchmarks, ...tabChanges, ...languageChanges, ...ownShares, ...pastes] }, null, 1));
