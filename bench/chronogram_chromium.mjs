// A 50 MB divan opened in the chronogram tab of headless Chromium against the real `velmora serve` and
// searched for 791: from the click on the search button to the animation frame after line 100's
// «خاک مصلی» is in the table, with the call's own time (Resource Timing) beside it, and the opening of
// the file, both measured by chronogram_page.js. Prints a Markdown paragraph for the chronogram section
// of docs/benchmarks.md.
// Usage (from ui/, so playwright-core resolves): node ../bench/chronogram_chromium.mjs PATH-TO-velmora [WEB-DIR]
// With the web edition's folder, the same again in the web edition.
import { readFile } from 'node:fs/promises';
import { divanOfSize } from './divan.mjs';
import { serveAndBrowser } from './serve_browser.mjs';

const BYTES = 50 * 1024 * 1024 - 4096;  // under the page's bound for a file
const CHRONOGRAM_LINE = 100;
const RUNS = 5;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// One edition's figures: the file opened, then searched RUNS times after an untimed first run.
async function measure(context, address, text) {
  const page = await context.newPage();
  await page.goto(address);
  await page.click('.tab[data-tab="chrono"]');
  await page.click('.chrono-tool[data-tool="find"]');
  await page.waitForSelector('.chrono-tool.active[data-tool="find"]');
  await page.evaluate(await readFile(new URL('./chronogram_page.js', import.meta.url), 'utf8'));
  // Opening reads the file once to check it is UTF-8 and count its characters; timed from the input's
  // change event, since handing Chromium the bytes through the driver is no part of a user's wait.
  await page.evaluate(() => window.velmoraBench.armOpen());
  await page.setInputFiles('#ch-file', { name: 'divan.txt', mimeType: 'text/plain', buffer: Buffer.from(text) });
  const open = await page.evaluate(() => window.velmoraBench.opened);
  await page.fill('#ch-year', '۷۹۱');
  const runs = [];
  // The first answer also lays out the table (and, in the web edition, starts the core).
  for (let i = 0; i <= RUNS; i += 1) {
    await page.evaluate((hit) => window.velmoraBench.armSearch(hit), { line: '۱۰۰', text: 'خاک مصلی' });
    await page.click('#ch-find');
    const run = await page.evaluate(() => window.velmoraBench.measured);
    if (run.error) throw new Error(run.error);
    if (i > 0) runs.push(run);
  }
  await page.close();
  const ms = runs.map((r) => r.ms);
  return { open, median: median(ms), low: Math.min(...ms), high: Math.max(...ms), call: median(runs.map((r) => r.call)) };
}

const seconds = (ms) => (ms / 1000).toFixed(2);
const text = divanOfSize(BYTES, CHRONOGRAM_LINE);
const served = await serveAndBrowser(process.argv[2]);
let native;
try {
  native = await measure(served.context, served.address, text);
} finally {
  await served.close();
}
console.log(`\nThe same divan cut to ${(Buffer.byteLength(text) / 1048576).toFixed(1)} MB, opened as a file in the chronogram tab `
  + `of headless Chromium against \`velmora serve\` and searched for 791 (median of ${RUNS}, normal scheduling): from the `
  + `click to the frame after line ${CHRONOGRAM_LINE}'s «خاک مصلی» is in the table ${seconds(native.median)} s `
  + `(${seconds(native.low)}–${seconds(native.high)} s), of which the call, from the request's start to its answer's end, `
  + `${seconds(native.call)} s; the rest is the page taking the answer and painting the first thousand hits. The file `
  + 'goes as itself after a line of the other arguments, never read into a string. Opening it, from the input\'s '
  + `change event to the frame showing it, ${seconds(native.open)} s (read once to check it is UTF-8 and count its characters).`);

if (process.argv[3]) {
  const site = await serveAndBrowser(process.argv[2], process.argv[3]);
  let web;
  try {
    web = await measure(site.context, site.address, text);
  } finally {
    await site.close();
  }
  console.log(`\nThe same in the web edition (\`velmora serve --static\` of \`build/web\`), where the page's worker reads `
    + `the file into the WebAssembly core, which searches it on one thread: click to painted ${seconds(web.median)} s `
    + `(${seconds(web.low)}–${seconds(web.high)} s); opening ${seconds(web.open)} s.`);
}
