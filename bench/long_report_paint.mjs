// Long reports in the calculation tab of headless Chromium against the real `velmora serve`: from the click
// on the run button to the animation frame after the report's first part is in the page, for texts of
// 100 KB and 1 MB; the longest task the page ran meanwhile and in the two seconds after (what a click
// made then would wait, at most), both measured by long_report_page.js; and a short calculation (محمد)
// beside a bare page whose answer comes 2 ms after the click, timed the same way. Prints a section of
// docs/benchmarks.md (medians, with the lowest and highest run).
// Usage (from ui/, so playwright-core resolves): node ../bench/long_report_paint.mjs VELMORA [REPETITIONS]
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchBrowser } from '../tests/e2e/helpers.mjs';
import { BARE_PAGE, armBareLater } from './bare_page.mjs';

const [velmora, repetitionsArg] = process.argv.slice(2);
const REPETITIONS = Math.max(3, Number(repetitionsArg) || 5);
const SETTLE_MS = 2000;

const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const spread = (xs) => `${Math.min(...xs).toFixed(1)}–${Math.max(...xs).toFixed(1)}, ${xs.length} runs`;
const rows = [];
const verdict = (budget, met) => (budget === '—' ? '—' : met ? 'met' : 'missed');
const row = (what, xs, budget, met = true) => rows.push(`| ${what} | ${median(xs).toFixed(1)} ms (${spread(xs)}) | ${budget} | ${verdict(budget, met)} |`);

function armShort() {
  window.measured = new Promise((resolve) => {
    let start = null;
    let sawBusy = false;
    const observer = new MutationObserver(() => {
      const button = document.getElementById('c-run');
      if (button.disabled) sawBusy = true;
      if (start === null || !sawBusy || button.disabled) return;
      observer.disconnect();
      requestAnimationFrame(() => resolve({ ms: performance.now() - start }));
    });
    observer.observe(document.getElementById('app'), { subtree: true, childList: true, attributes: true });
    window.addEventListener('click', () => { start = performance.now(); }, { capture: true, once: true });
  });
}

const data = await mkdtemp(join(tmpdir(), 'velmora-bench-long-'));
const server = spawn(velmora, ['serve', '--port', '0'], { env: { ...process.env, XDG_DATA_HOME: data }, stdio: ['ignore', 'pipe', 'ignore'] });
const died = (code) => {
  console.error(`CHECK FAILED: velmora serve exited with ${code}`);
  process.exit(1);
};
server.once('exit', died);
const address = (await new Promise((resolve) => createInterface({ input: server.stdout }).once('line', resolve))).trim();
const browser = await launchBrowser();
try {
  const page = await browser.context.newPage();
  await page.goto(address);
  await page.waitForSelector('#app .shell');
  await page.click('.tab[data-tab="calc"]');
  await page.evaluate(await readFile(new URL('./long_report_page.js', import.meta.url), 'utf8'));

  for (const [name, bytes, budget] of [['100 KB', 100_000, 1500], ['1 MB', 1_000_000, 5000]]) {
    const figures = [];
    for (let i = 0; i < REPETITIONS; i += 1) {
      // Another text each time, so every run makes and shows a new report.
      await page.evaluate(([b, n]) => window.velmoraLongReport.fill(`${'ب'.repeat(n)} ${window.velmoraLongReport.text(b)}`), [bytes, i + 1]);
      await page.evaluate((settle) => window.velmoraLongReport.arm(settle), SETTLE_MS);
      await page.click('#c-run');
      figures.push(await page.evaluate(() => window.velmoraLongReport.measured));
      await page.waitForFunction(() => !document.getElementById('c-run').disabled);
    }
    const painted = figures.map((f) => f.ms);
    const longest = figures.map((f) => f.longest);
    row(`${name} text: click to the report's first part painted`, painted, `≤ ${budget} ms`, median(painted) <= budget);
    row(`${name} text: the longest task from the click to ${SETTLE_MS / 1000} s after`, longest, bytes < 1_000_000 ? '≤ 100 ms' : '—', median(longest) <= 100);
  }

  await page.evaluate(() => window.velmoraLongReport.fill('محمد'));
  const short = [];
  for (let i = 0; i <= REPETITIONS * 3; i += 1) {
    await page.evaluate(armShort);
    await page.click('#c-run');
    const { ms } = await page.evaluate(() => window.measured);
    if (i > 0) short.push(ms);
  }
  const bare = await browser.context.newPage();
  await bare.setContent(BARE_PAGE);
  const floor = [];
  for (let i = 0; i <= REPETITIONS * 3; i += 1) {
    await bare.evaluate(armBareLater);
    await bare.click('#go');
    const { ms } = await bare.evaluate(() => window.measured);
    if (i > 0) floor.push(ms);
  }
  const above = median(short) - median(floor);
  row('محمد: click to the answer painted', short, '—');
  row('the floor: a bare page whose answer comes 2 ms after the click', floor, '—');
  rows.push(`| محمد above the floor (difference of the medians) | ${above.toFixed(1)} ms | ≤ 5 ms | ${above <= 5 ? 'met' : 'missed'} |`);
  const load = (await readFile('/proc/loadavg', 'utf8')).split(' ').slice(0, 3).join(' ');
  console.log(`
## Long reports in the page

Written by \`bench/long_report_paint.mjs\` (run by \`scripts/bench\`): the calculation tab in Debian's Chromium headless
(the test flags, 1100 × 800) against \`velmora serve\` of this build, no word list loaded; texts of made-up Persian words
pasted into the field in one input event; times from the click event to the animation frame after the report's first
part is in the page, and the longest task (Long Tasks API) from the click to ${SETTLE_MS / 1000} s after, which is the
longest a click made meanwhile waits; ${REPETITIONS} runs a text, ${REPETITIONS * 3} for the short ones; load average
${load} at the end.

| what | measured | budget | verdict |
|---|---|---|---|
${rows.join('\n')}`);
} finally {
  await browser.close();
  server.off('exit', died);
  server.kill('SIGTERM');
  await rm(data, { recursive: true, force: true });
}
