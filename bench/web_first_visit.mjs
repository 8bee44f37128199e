// The web edition's first visit as the wire sees it, and what a damaged store costs its start-up: bytes from
// the server to Chromium counted at a loopback proxy in front of a plain static server (no compression) and
// of `velmora serve --static` (its Brotli copies), for a fresh profile that opens the site, loads the word
// list and waits for the service worker to keep the build; then navigation to the first calculation shown,
// with the user's folder sound and with a hundred records the program did not write in it. Prints a
// Markdown section for docs/benchmarks.md.
//   node web_first_visit.mjs VELMORA_BIN WEB_DIR [RUNS]

import { spawn } from 'node:child_process';
import { readdir, stat } from 'node:fs/promises';
import { join, relative } from 'node:path';
import { createServer, connect } from 'node:net';
import { createInterface } from 'node:readline';
import { launchBrowser, openApp } from '../tests/e2e/helpers.mjs';
import { startStaticServer } from '../tests/web/static-server.mjs';

const [bin, webDir, runsText = '7'] = process.argv.slice(2);
const RUNS = Number(runsText);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;
const verdict = (ok) => (ok ? 'met' : '**missed**');
function check(condition, what) {
  if (!condition) {
    console.error(`CHECK FAILED: ${what}`);
    process.exit(1);
  }
}

// A TCP relay to `port` that counts the bytes the server sends, headers included. The requests (GETs with
// no body) name the server's own address, which `velmora serve` checks.
async function countingProxy(port) {
  const counted = { bytes: 0 };
  let own = '';
  const proxy = createServer((client) => {
    const upstream = connect(port, '127.0.0.1');
    client.on('data', (chunk) => upstream.write(chunk.toString('latin1').replaceAll(own, `127.0.0.1:${port}`), 'latin1'));
    client.on('end', () => upstream.end());
    upstream.pipe(client);
    upstream.on('data', (chunk) => { counted.bytes += chunk.length; });
    const end = () => { client.destroy(); upstream.destroy(); };
    client.on('error', end);
    upstream.on('error', end);
  });
  await new Promise((resolve) => proxy.listen(0, '127.0.0.1', resolve));
  own = `127.0.0.1:${proxy.address().port}`;
  return { counted, port: proxy.address().port, close: () => new Promise((resolve) => proxy.close(resolve)) };
}

async function velmoraStatic() {
  const child = spawn(bin, ['serve', '--static', webDir, '--port', '0'], { stdio: ['ignore', 'pipe', 'ignore'] });
  const url = await new Promise((resolve) => createInterface({ input: child.stdout }).once('line', (line) => resolve(line.trim())));
  return { port: Number(new URL(url).port), close: () => new Promise((resolve) => { child.once('exit', resolve); child.kill('SIGTERM'); }) };
}

async function plainStatic() {
  const server = await startStaticServer(webDir);
  return { port: server.port, close: server.close };
}

async function firstVisit(start) {
  const server = await start();
  const proxy = await countingProxy(server.port);
  const browser = await launchBrowser();
  try {
    const app = await openApp(browser.context, `http://127.0.0.1:${proxy.port}/`);
    check((await app.loadDictionary()).includes('آماده'), 'the word list loads');
    await app.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 60000 });
    return proxy.counted.bytes;
  } finally {
    await browser.close();
    await proxy.close();
    await server.close();
  }
}

// What each file of the build costs a first visit: as stored (a plain server), and as `velmora serve
// --static` sends it (its Brotli copy where there is one).
async function fileCosts() {
  const files = (await readdir(webDir, { recursive: true, withFileTypes: true }))
    .filter((entry) => entry.isFile()).map((entry) => relative(webDir, join(entry.parentPath ?? entry.path, entry.name)));
  const own = files.filter((file) => !/\.(br|gz)$/.test(file) || file.startsWith('data/'));
  const costs = [];
  for (const file of own) {
    const stored = (await stat(join(webDir, file))).size;
    const sent = files.includes(`${file}.br`) ? (await stat(join(webDir, `${file}.br`))).size : stored;
    costs.push({ file, stored, sent });
  }
  return costs.sort((a, b) => b.stored - a.stored);
}
const costs = await fileCosts();
const kb = (bytes) => `${(bytes / 1e3).toFixed(1)} kB`;

const plain = await firstVisit(plainStatic);
const compressed = await firstVisit(velmoraStatic);

// ── start-up with a damaged store ──
const server = await startStaticServer(webDir);
const browser = await launchBrowser();
const app = await openApp(browser.context, server.url);
const firstAnswer = async () => {
  await app.page.reload();
  await app.page.waitForSelector('#app .shell');
  await app.page.click('.tab[data-tab="calc"]');
  await app.page.fill('#c-input', 'محمد');
  await app.page.press('#c-input', 'Enter');
  return app.page.waitForFunction(() => ((document.querySelector('pre.output')?.textContent ?? '').includes('92') ? performance.now() : false),
    null, { polling: 'raf', timeout: 30000 }).then((h) => h.jsonValue());
};
// A hundred records of the four kinds this program never writes (beside 25 sound files under the folders
// the damaged ones block), and the remembered rules.
const damage = () => app.page.evaluate(async () => {
  const db = await new Promise((resolve) => { indexedDB.open('velmora-data').onsuccess = (e) => resolve(e.target.result); });
  const tx = db.transaction('files', 'readwrite');
  for (let i = 0; i < 25; i += 1) {
    tx.objectStore('files').put(null, `/data/null-${i}.txt`);
    tx.objectStore('files').put({}, `/data/empty-${i}.txt`);
    tx.objectStore('files').put({ bytes: new Uint8Array(8) }, 1000 + i);
    tx.objectStore('files').put({ bytes: new Uint8Array(8) }, `/data/folder-${i}`);
    tx.objectStore('files').put({ bytes: new Uint8Array(8) }, `/data/folder-${i}/file.txt`);
  }
  await new Promise((resolve) => { tx.oncomplete = resolve; });
  db.close();
  localStorage.setItem('velmora.rules', '\u0000');
});
await firstAnswer();
const sound = [];
const damaged = [];
for (let run = 0; run < RUNS; run += 1) {
  sound.push(await firstAnswer());
  await damage();
  damaged.push(await firstAnswer());
  check(await app.page.$('#storage-notice') !== null, 'the damaged records are noticed');
}
await browser.close();
await server.close();
const added = median(damaged) - median(sound);

console.log(`
## The web edition's first visit and its storage

Written by \`bench/web_first_visit.mjs\` (run by \`scripts/bench\`): the site of \`build/web\` in Debian's Chromium headless with a fresh profile, which opens it, loads the word list and waits until the service worker controls the page (it has kept the whole build); the bytes the server sent, headers included, counted at a loopback relay in front of it. Then, in one profile, navigation to the first calculation shown after a reload, medians of ${RUNS} runs each, with the user's folder sound and with 100 records the program did not write (null, {}, numeric keys, files where folders are) and a damaged remembered choice of rules, all set aside on each start.

| case | measured | budget | verdict |
|---|---|---|---|
| first visit from a plain static server (no compression) | ${mb(plain)} | ≤ 2.6 MB | ${verdict(plain <= 2.6e6)} |
| first visit from \`velmora serve --static\` (Brotli copies) | ${mb(compressed)} | ≤ 1.6 MB | ${verdict(compressed <= 1.6e6)} |
| start-up to the first calculation, sound store | ${median(sound).toFixed(0)} ms (${Math.min(...sound).toFixed(0)}–${Math.max(...sound).toFixed(0)}) | — | — |
| start-up to the first calculation, damaged store | ${median(damaged).toFixed(0)} ms (${Math.min(...damaged).toFixed(0)}–${Math.max(...damaged).toFixed(0)}) | ≤ 50 ms more | ${verdict(added <= 50)} (${added >= 0 ? '+' : ''}${added.toFixed(0)} ms) |

What each file of the build costs a first visit:

| file | as stored (plain server) | as \`velmora serve --static\` sends it |
|---|---|---|
${costs.map(({ file, stored, sent }) => `| ${file} | ${kb(stored)} | ${kb(sent)} |`).join('\n')}
| total | ${kb(costs.reduce((sum, c) => sum + c.stored, 0))} | ${kb(costs.reduce((sum, c) => sum + c.sent, 0))} |
`);
