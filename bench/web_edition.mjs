// The web edition as a user meets it, beside the native program in the same run: what the first visit
// transfers, how soon a fresh browser profile gets its first answer (online, then offline from the service
// worker's cache), how long the word list takes to load into the WebAssembly core, and each command's time
// in the core against a fresh `velmora run --batch` process's. Prints a Markdown section for docs/benchmarks.md.
//   node web_edition.mjs VELMORA_BIN WEB_DIR CORE_DIR SEED_DIR [RUNS]

import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { createReadStream } from 'node:fs';
import { mkdtemp, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, relative } from 'node:path';
import { gzipSync, brotliCompressSync, constants } from 'node:zlib';
import { launchBrowser, openApp } from '../tests/e2e/helpers.mjs';
import { startStaticServer } from '../tests/web/static-server.mjs';
import { loadWebCore } from '../tests/web/web-core.mjs';
import { QURAN_NAME, madeUpQuran, webCases } from './web_cases.mjs';

const [bin, webDir, coreDir, seedDir, runsText = '5'] = process.argv.slice(2);
const RUNS = Number(runsText);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => (x >= 100 ? x.toFixed(0) : x >= 10 ? x.toFixed(1) : x >= 1 ? x.toFixed(2) : x.toFixed(4));
const mb = (bytes) => `${(bytes / 1048576).toFixed(2)} MB`;
const verdict = (ok) => (ok ? 'met' : '**missed**');
function check(condition, what) {
  if (!condition) {
    console.error(`CHECK FAILED: ${what}`);
    process.exit(1);
  }
}

// A `velmora run --batch` process answering one line at a time, or a burst of lines.
function nativeBatch(xdg) {
  const child = spawn(bin, ['run', '--batch'], { env: { ...process.env, XDG_DATA_HOME: xdg, HOME: xdg }, stdio: ['pipe', 'pipe', 'ignore'] });
  const lines = createInterface({ input: child.stdout });
  const waiting = [];
  lines.on('line', (line) => waiting.shift()?.(line));
  const send = (request, count = 1) => {
    const answers = Array.from({ length: count }, () => new Promise((resolve) => waiting.push(resolve)));
    child.stdin.write(`${JSON.stringify(request)}\n`.repeat(count));
    return Promise.all(answers);
  };
  return { send, close: () => { child.stdin.end(); return new Promise((resolve) => child.once('close', resolve)); } };
}

const rows = [];

// ── transfer ──
const files = [];
const walk = async (dir) => {
  for (const entry of await readdir(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) await walk(path);
    else files.push(path);
  }
};
await walk(webDir);
// The Brotli and gzip copies beside a file are other forms of it, not more of the site.
const copies = files.filter((f) => /\.(br|gz)$/.test(f) && files.includes(f.slice(0, f.lastIndexOf('.'))));
files.splice(0, files.length, ...files.filter((f) => !copies.includes(f)));
const sizes = async (names) => {
  let raw = 0; let gz = 0; let br = 0;
  for (const name of names) {
    const bytes = await readFile(join(webDir, name));
    raw += bytes.length;
    // Already compressed files travel as they are.
    if (name.endsWith('.gz') || name.endsWith('.png')) { gz += bytes.length; br += bytes.length; continue; }
    gz += gzipSync(bytes, { level: 9 }).length;
    br += brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  }
  return { raw, gz, br };
};
const core = await sizes(['velmora-core.wasm', 'velmora-core.js', 'velmora-worker.js']);
const words = await sizes(['data/words.txt.front.gz']);
const site = await sizes(files.map((f) => relative(webDir, f)));
rows.push(['transfer: the core (wasm, its loader, the worker)', `${mb(core.raw)} raw, ${mb(core.gz)} gzip, ${mb(core.br)} brotli`, '≤ 1.5 MB compressed', verdict(core.gz <= 1.5 * 1048576)]);
rows.push(['transfer: the word list (shipped gzip-compressed)', mb(words.gz), '≤ 2.5 MB compressed', verdict(words.gz <= 2.5 * 1048576)]);
rows.push(['transfer: the whole site, cached on the first visit', `${mb(site.raw)} as stored, ${mb(site.gz)} with gzip on the wire`, '—', '—']);

// ── the browser: first visit, repeat visit offline, loading the word list ──
const firstAnswer = async (page) => {
  await page.waitForSelector('#app .shell');
  await page.click('.tab[data-tab="calc"]');
  await page.fill('#c-input', 'محمد');
  await page.press('#c-input', 'Enter');
  // performance.now() counts from the navigation's start.
  return page.waitForFunction(() => {
    const out = document.querySelector('pre.output')?.textContent ?? '';
    return out.includes('92') ? performance.now() : false;
  }, null, { polling: 'raf', timeout: 30000 }).then((h) => h.jsonValue());
};
// ── the word list: native cold loads against the core's, a prepared data folder and a first use; the
// native ones are taken between the browser's runs, so that both figures of a ratio meet the machine alike,
// three of each kind there, since one load right after a browser closed has come out up to 60 % slow ──
const NATIVE_ROUNDS = 3;
const nativeLoad = { prepared: [], first: [] };
async function measureNativeLoads() {
  for (let round = 0; round < NATIVE_ROUNDS; round += 1) await measureNativeLoadPair();
}
async function measureNativeLoadPair() {
  const xdg = await mkdtemp(join(tmpdir(), 'velmora-webbench-'));
  for (const kind of ['first', 'prepared']) {
    const cold = nativeBatch(xdg);
    await cold.send({ cmd: 'dictionary_status', args: {} });
    const t0 = performance.now();
    const [answer] = await cold.send({ cmd: 'load_dictionary_v2', args: {} });
    nativeLoad[kind].push(performance.now() - t0);
    check(answer.startsWith('{"ok":true'), `native load: ${answer}`);
    await cold.close();
  }
  await rm(xdg, { recursive: true, force: true });
}
const coreLoad = { prepared: [], first: [] };
async function measureCoreLoads() {
  for (const kind of ['first', 'prepared']) {
    const web = await loadWebCore(coreDir, { seedDir });
    if (kind === 'prepared') {
      web.core.FS.mkdir('/data');
      for (const name of ['words.txt', 'synonyms.json', 'antonyms.json']) {
        web.core.FS.writeFile(`/data/${name}`, web.core.FS.readFile(`/resources/data/${name}`));
      }
    }
    const t0 = performance.now();
    const answer = web.answer('{"cmd":"load_dictionary_v2","args":{}}');
    coreLoad[kind].push(performance.now() - t0);
    check(answer.startsWith('{"ok":true'), `core load: ${answer}`);
  }
}

// The word list's load as a user meets it: from the click event on the load button to the animation frame
// after the header says «آماده», timed by the page itself, as the interface's own benchmark times a click.
// Beside it, the same load timed from the test driver's side, which also counts the driver delivering the click.
function armLoad() {
  window.loadMeasured = new Promise((resolve) => {
    let start = null;
    window.addEventListener('click', (ev) => {
      if (start === null && ev.target.closest('#load-dict')) start = performance.now();
    }, { capture: true });
    const observer = new MutationObserver(() => {
      if (start === null || !document.querySelector('.dict-status')?.textContent.startsWith('آماده')) return;
      observer.disconnect();
      requestAnimationFrame(() => resolve(performance.now() - start));
    });
    observer.observe(document.getElementById('app'), { subtree: true, childList: true, characterData: true });
  });
}
async function timedLoad(page) {
  await page.evaluate(armLoad);
  const started = Date.now();
  await page.click('#load-dict');
  await page.waitForFunction(() => document.querySelector('.dict-status').textContent.startsWith('آماده'), null, { timeout: 60000 });
  const driver = Date.now() - started;
  return { page: await page.evaluate(() => window.loadMeasured), driver };
}
const online = []; const offline = []; const browserLoad = []; const repeatLoad = [];
for (let run = 0; run < RUNS; run += 1) {
  const server = await startStaticServer(webDir);
  const browser = await launchBrowser();
  try {
    const page = await browser.context.newPage();
    await page.goto(server.url);
    online.push(await firstAnswer(page));
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    browserLoad.push(await timedLoad(page));
    await server.close();
    const again = await browser.context.newPage();
    await again.goto(server.url);
    offline.push(await firstAnswer(again));
    repeatLoad.push(await timedLoad(again));
  } finally {
    await browser.close();
    await server.close();
  }
  await measureNativeLoads();
}
// Apart from the browser's runs: the engine goes on optimising a core in the background after its load,
// which would run into the next browser.
for (let run = 0; run < RUNS; run += 1) await measureCoreLoads();
rows.push(['first visit on loopback, fresh profile: navigation to the first calculation shown', `${ms(median(online))} ms (${ms(Math.min(...online))}–${ms(Math.max(...online))}, ${RUNS} runs)`, '≤ 1500 ms', verdict(median(online) <= 1500)]);
rows.push(['repeat visit with the server stopped: navigation to the first calculation shown', `${ms(median(offline))} ms (${ms(Math.min(...offline))}–${ms(Math.max(...offline))}, ${RUNS} runs)`, '≤ 500 ms', verdict(median(offline) <= 500)]);

const prepared = median(nativeLoad.prepared);
const first = median(nativeLoad.first);
const against = (x, base) => `${ms(x)} ms (${(x / base).toFixed(2)}×)`;
rows.push(['word list load, native: a fresh `velmora run --batch` process, data folder prepared', `${ms(prepared)} ms`, '(baseline)', '—']);
rows.push(['word list load, native: the first use, the seed copied into the data folder first', `${ms(first)} ms`, '(baseline)', '—']);
rows.push(['word list load, the WebAssembly core in Node, data folder prepared', against(median(coreLoad.prepared), prepared), '≤ 3× native', verdict(median(coreLoad.prepared) <= 3 * prepared)]);
rows.push(['word list load, the WebAssembly core in Node, first use', against(median(coreLoad.first), first), '≤ 3× native', verdict(median(coreLoad.first) <= 3 * first)]);
const pageLoad = (loads) => median(loads.map((l) => l.page));
const driverLoad = (loads) => median(loads.map((l) => l.driver));
rows.push(['word list load in Chromium, first visit: click to «آماده» painted (from the cache, unpacked, seeded, loaded)', against(pageLoad(browserLoad), first), '≤ 3× native first use', verdict(pageLoad(browserLoad) <= 3 * first)]);
rows.push(['word list load in Chromium, repeat visit offline: click to «آماده» painted, right after the first calculation', against(pageLoad(repeatLoad), prepared), '≤ 3× native', verdict(pageLoad(repeatLoad) <= 3 * prepared)]);
rows.push(['the same two loads timed by the test driver, its delivery of the click included: first visit, repeat visit', `${ms(driverLoad(browserLoad))} ms, ${ms(driverLoad(repeatLoad))} ms`, '—', '—']);

// ── commands: the core in Node against native calls, same requests, both with the list loaded. A native
// call's time is a fresh `velmora run --batch` process given the load and N + 1 calls, less one given the load
// and one call (medians of RUNS pairs, divided by N): what the call costs a process of its own, without the pipe's
// turnaround that timing calls in bursts through one long-lived process adds to a microsecond command. ──
const xdg = await mkdtemp(join(tmpdir(), 'velmora-webbench-'));
const batch = nativeBatch(xdg);
const LOAD_LINE = '{"cmd":"load_dictionary_v2","args":{}}';
await batch.send(JSON.parse(LOAD_LINE));
const web = await loadWebCore(coreDir, { seedDir });
web.answer(LOAD_LINE);
// The texts' cases search a text of the library, which both sides add first; the fresh processes find it in the
// same data folder.
const addQuran = { cmd: 'text_add', args: { name: QURAN_NAME, content: madeUpQuran() } };
const [nativeAdded] = await batch.send(addQuran);
check(nativeAdded.startsWith('{"ok":true'), `native text_add: ${nativeAdded.slice(0, 200)}`);
const webAdded = web.answer(JSON.stringify(addQuran));
check(webAdded.startsWith('{"ok":true'), `core text_add: ${webAdded.slice(0, 200)}`);
function freshBatchSeconds(requestFile) {
  return new Promise((resolve, reject) => {
    const t0 = performance.now();
    const child = spawn(bin, ['run', '--batch'], { env: { ...process.env, XDG_DATA_HOME: xdg, HOME: xdg }, stdio: ['pipe', 'ignore', 'ignore'] });
    child.on('error', reject);
    child.on('close', (code) => (code === 0 ? resolve(performance.now() - t0) : reject(new Error(`velmora run --batch exited ${code}`))));
    createReadStream(requestFile).pipe(child.stdin);
  });
}
// Both processes make one call first, untimed by the difference: a first call reads and parses what it needs
// (a text of the library), and the core's calls are timed after a first one too.
const firstCall = join(xdg, 'first-call.jsonl');
const withCalls = join(xdg, 'with-calls.jsonl');
let slowest = { ratio: 0 };
let within = 0;
for (const [cmd, shown, args] of webCases()) {
  const request = { cmd, args };
  const line = JSON.stringify(request);
  const [nativeAnswer] = await batch.send(request);
  check(web.answer(line) === nativeAnswer.replaceAll(join(xdg, 'ir.velmora.jafr'), '/data'), `${cmd} ${shown}: the core's answer differs`);
  // Enough calls for about a fifth of a second in the core, and for the native calls to stand well clear of
  // the spread of a process's start and load.
  let t = performance.now(); web.answer(line); const once = Math.max(performance.now() - t, 0.001);
  const count = Math.max(5, Math.min(200000, Math.ceil(200 / once)));
  // The engine optimises a function only once it has run a while, in the background: timed at once, the
  // first case to reach a part of the core read up to twice its later time, falling run by run.
  for (const until = performance.now() + 400; performance.now() < until;) web.answer(line);
  t = performance.now(); await batch.send(request, count); const burst = Math.max((performance.now() - t) / count, 0.0005);
  const nativeCount = Math.max(count, Math.min(200000, Math.ceil(300 / burst)));
  await writeFile(firstCall, `${LOAD_LINE}\n${line}\n`);
  await writeFile(withCalls, `${LOAD_LINE}\n${`${line}\n`.repeat(nativeCount + 1)}`);
  const webTimes = []; const nativeTimes = [];
  for (let run = 0; run < RUNS; run += 1) {
    t = performance.now();
    for (let i = 0; i < count; i += 1) web.answer(line);
    webTimes.push((performance.now() - t) / count);
    const without = await freshBatchSeconds(firstCall);
    const withThem = await freshBatchSeconds(withCalls);
    nativeTimes.push(Math.max(withThem - without, 0) / nativeCount);
  }
  const ratio = median(webTimes) / median(nativeTimes);
  if (ratio <= 2) within += 1;
  if (ratio > slowest.ratio) slowest = { ratio, what: `${cmd} ${shown}` };
  rows.push([`command ${cmd}: ${shown}`, `${ms(median(webTimes))} ms core, ${ms(median(nativeTimes))} ms native (${ratio.toFixed(2)}×)`, '≤ 2× native', verdict(ratio <= 2)]);
}
rows.push(['commands within 2× native', `${within} of ${webCases().length}; the slowest ${slowest.what} at ${slowest.ratio.toFixed(2)}×`, 'all', verdict(within === webCases().length)]);
await batch.close();
await rm(xdg, { recursive: true, force: true });

const cache = await readFile(join(bin, '..', 'CMakeCache.txt'), 'utf8').catch(() => '');
const buildType = cache.match(/^CMAKE_BUILD_TYPE:[A-Z]*=(.*)$/m)?.[1] || 'unknown';
// The compiler's flags as the core's build used them.
const optimize = (await readFile(join(coreDir, 'build.ninja'), 'utf8').catch(() => '')).match(/^\s*FLAGS = (.*?)( -DNDEBUG.*)?$/m)?.[1] ?? '?';
console.log('\n## The web edition\n');
console.log(`Written by \`bench/web_edition.mjs\` (run by \`scripts/bench\`): the site of \`build/web\` from a plain static server on loopback (no compression on the wire), Debian's Chromium headless with a fresh profile per run, under normal scheduling; the core (Emscripten ${optimize}) in Node ${process.version} against \`velmora run --batch\` of the ${buildType} build, medians of ${RUNS} runs (of ${NATIVE_ROUNDS * RUNS} for the native loads); the machine's load average was ${(await readFile('/proc/loadavg', 'utf8')).split(' ').slice(0, 3).join(' ')} at the end. Command times are per call, JSON request to JSON answer, with the real list loaded: the core's from bursts of about a fifth of a second, after 0.4 s of the same call untimed (the engine's optimising tier compiles a function only once it has run a while), the native ones as the difference between a fresh \`velmora run --batch\` given the load and N + 1 calls and one given the load and one call, divided by N. The texts' cases search the made-up Quran-sized text of \`bench/texts.cpp\` (6,236 verses, 0.62 MB), added to the library by both sides first.\n`);
console.log('| what | measured | budget | verdict |\n|---|---|---|---|');
for (const row of rows) console.log(`| ${row.join(' | ')} |`);
