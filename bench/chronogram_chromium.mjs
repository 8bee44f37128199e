// A 50 MB divan opened in the chronogram tab of headless Chromium against the real `velmora serve` and
// searched for 791: from the click on the search button to the animation frame after line 100's
// «خاک مصلی» is in the table, with the call's own time (Resource Timing) beside it, and the opening of
// the file. Prints a Markdown
// paragraph for the chronogram section of docs/benchmarks.md.
// Usage (from ui/, so playwright-core resolves): node ../bench/chronogram_chromium.mjs PATH-TO-velmora
import { serveAndBrowser } from './serve_browser.mjs';

const BYTES = 50 * 1024 * 1024 - 4096;  // under the page's bound for a file
const CHRONOGRAM_LINE = 100;
const RUNS = 5;

// The made-up divan of chronogram_text.cpp: its words, its generator, Hafez's hemistich at line 100.
function divan(bytes) {
  const WORDS = ['دل', 'جان', 'یار', 'می', 'ساقی', 'باده', 'عشق', 'غم', 'شب', 'روز', 'گل', 'بلبل', 'باغ', 'چمن',
    'سرو', 'ماه', 'مهر', 'زلف', 'چشم', 'لب', 'دوست', 'رند', 'زاهد', 'خرابات', 'صبا', 'نسیم', 'جام', 'کوی',
    'در', 'از', 'به', 'که', 'این', 'آن', 'بر', 'با', 'همه', 'هر', 'نه', 'چو'];
  let state = 791;
  const next = () => {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    return (state >>> 16) & 0x7fff;
  };
  const lines = [];
  for (let line = 1, size = 0; ; line += 1) {
    let text = '';
    if (line === CHRONOGRAM_LINE) {
      text = 'چو در منزل گزید آن یار جانی\tبجو تاریخش از خاک مصلی\n';
    } else {
      for (let half = 0; half < 2; half += 1) {
        for (let w = 0, n = 4 + (next() % 3); w < n; w += 1) text += (w ? ' ' : '') + WORDS[next() % WORDS.length];
        text += half ? '\n' : '\t';
      }
    }
    size += Buffer.byteLength(text);
    if (size > bytes) return lines.join('');
    lines.push(text);
  }
}

// Installed in the page before a click: resolves with the milliseconds from the click to the frame after
// the hit is in the table, and the time the call was under way, or with an error text.
function armSearch({ line, text }) {
  window.measured = new Promise((resolve) => {
    let start = null;
    let sawBusy = false;
    const button = () => document.getElementById('ch-find');
    const shown = () => [...document.querySelectorAll('.content tr')]
      .some((tr) => tr.cells[0]?.textContent === line && tr.querySelector('.chrono-text')?.textContent === text);
    const observer = new MutationObserver(() => {
      if (button()?.disabled) sawBusy = true;
      if (start === null || !sawBusy || button()?.disabled) return;
      observer.disconnect();
      if (!shown()) {
        resolve({ error: `answer wrong: ${document.querySelector('.content')?.textContent.slice(0, 200)}` });
        return;
      }
      requestAnimationFrame(() => {
        const ms = performance.now() - start;
        const call = performance.getEntriesByType('resource').find((e) => e.name.includes('/invoke/') && e.startTime >= start);
        resolve({ ms, call: call ? call.responseEnd - call.startTime : 0 });
      });
    });
    performance.clearResourceTimings();
    observer.observe(document.getElementById('app'), { subtree: true, childList: true, attributes: true });
    window.addEventListener('click', (ev) => {
      if (ev.target.closest('#ch-find')) start = performance.now();
    }, { capture: true, once: true });
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const { address, context, close } = await serveAndBrowser(process.argv[2]);
try {
  const page = await context.newPage();
  await page.goto(address);
  await page.click('.tab[data-tab="chrono"]');
  await page.click('.chrono-tool[data-tool="find"]');
  await page.waitForSelector('.chrono-tool.active[data-tool="find"]');
  const text = divan(BYTES);
  // Opening reads the file once to check it is UTF-8 and count its characters; timed from the input's
  // change event, since handing Chromium the bytes through the driver is no part of a user's wait.
  await page.evaluate(() => {
    window.opened = new Promise((resolve) => {
      document.addEventListener('change', () => {
        const start = performance.now();
        const observer = new MutationObserver(() => {
          if (!document.querySelector('.chrono-file')) return;
          observer.disconnect();
          requestAnimationFrame(() => resolve(performance.now() - start));
        });
        observer.observe(document.getElementById('app'), { subtree: true, childList: true });
      }, { capture: true, once: true });
    });
  });
  await page.setInputFiles('#ch-file', { name: 'divan.txt', mimeType: 'text/plain', buffer: Buffer.from(text) });
  const openMs = await page.evaluate(() => window.opened);
  await page.fill('#ch-year', '۷۹۱');
  const runs = [];
  // One run before the timed ones: the first answer also lays out the table.
  for (let i = 0; i <= RUNS; i += 1) {
    await page.evaluate(armSearch, { line: '۱۰۰', text: 'خاک مصلی' });
    await page.click('#ch-find');
    const run = await page.evaluate(() => window.measured);
    if (run.error) throw new Error(run.error);
    if (i > 0) runs.push(run);
  }
  const mb = Buffer.byteLength(text) / 1048576;
  const ms = runs.map((r) => r.ms);
  console.log(`\nThe same divan cut to ${mb.toFixed(1)} MB, opened as a file in the chronogram tab of headless Chromium `
    + `against \`velmora serve\` and searched for 791 (median of ${RUNS}, normal scheduling): from the click to the `
    + `frame after line ${CHRONOGRAM_LINE}'s «خاک مصلی» is in the table ${(median(ms) / 1000).toFixed(2)} s `
    + `(${(Math.min(...ms) / 1000).toFixed(2)}–${(Math.max(...ms) / 1000).toFixed(2)} s), of which the call, from the `
    + `request's start to its answer's end, ${(median(runs.map((r) => r.call)) / 1000).toFixed(2)} s; the rest is the `
    + 'page taking the answer and painting the first thousand hits. The file goes as itself after a line of the '
    + `other arguments, never read into a string. Opening it, from the input's change event to the frame showing it, `
    + `${(openMs / 1000).toFixed(2)} s (read once to check it is UTF-8 and count its characters).`);
} finally {
  await close();
}
