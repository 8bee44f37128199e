// The web edition in a fresh Chromium profile, from a plain static server: load the dictionary, search by
// value, calculate with the summary, the magic squares and the comparison, search an opened poem; then the same with the server
// stopped, after a reload. What the page shows is compared with what `velmora run` prints. Chromium must
// also find the site installable.

import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser, openApp } from '../e2e/helpers.mjs';
import { startStaticServer } from './static-server.mjs';

const WEB_DIR = process.env.VELMORA_WEB_DIR;
const BIN = process.env.VELMORA_BIN;
const POEM = join(dirname(fileURLToPath(import.meta.url)), '..', 'fixtures', 'chronogram', 'poem.txt');

// `velmora run` over a fresh data folder, seeded from the same shipped files as the site.
function cli(xdg, cmd, args) {
  return new Promise((resolve, reject) => {
    execFile(BIN, ['run', cmd, JSON.stringify(args)], { env: { ...process.env, XDG_DATA_HOME: xdg }, maxBuffer: 64 << 20 },
      (err, stdout, stderr) => (err ? reject(new Error(`${cmd}: ${stderr || err.message}`)) : resolve(stdout)));
  });
}

// `velmora serve --static`, stopped by ending the process.
async function startVelmoraStatic(root) {
  const child = spawn(BIN, ['serve', '--static', root, '--port', '0'], { stdio: ['ignore', 'pipe', 'ignore'] });
  const url = await new Promise((resolve, reject) => {
    child.once('exit', (code) => reject(new Error(`velmora serve exited with ${code}`)));
    createInterface({ input: child.stdout }).once('line', (line) => resolve(line.trim()));
  });
  return {
    url: new URL('/', url).href,
    served: null,
    close: () => new Promise((resolve) => {
      if (child.exitCode !== null || child.signalCode !== null) return resolve();
      child.once('exit', () => resolve());
      child.kill('SIGTERM');
    }),
  };
}

const SERVERS = [
  { name: 'a plain static server', start: startStaticServer },
  { name: 'velmora serve --static', start: startVelmoraStatic },
];

for (const { name, start } of SERVERS) describe(`the web edition from ${name}, online, then offline`, { skip: !(WEB_DIR && BIN) && 'VELMORA_WEB_DIR and VELMORA_BIN are needed' }, () => {
  let server;
  let browser;
  let app;
  let page;
  let xdg;

  before(async () => {
    xdg = await mkdtemp(join(tmpdir(), 'velmora-web-'));
    server = await start(WEB_DIR);
    browser = await launchBrowser();
    app = await openApp(browser.context, server.url);
    page = app.page;
  });
  after(async () => {
    await browser?.close();
    await server?.close();
    await rm(xdg, { recursive: true, force: true });
  });

  async function walk(label) {
    const loaded = await cli(xdg, 'load_dictionary_v2', {});
    const count = Number(loaded.match(/\d+/)[0]);
    assert.equal(await app.loadDictionary(), `آماده (${count.toLocaleString('fa-IR')} واژه)`, label);

    await app.tab('search');
    await page.fill('#s-target', '92');
    await page.fill('#s-max', '4');
    await page.click('#s-run');
    await app.waitIdle();
    const words = (await cli(xdg, 'search_abjad', { target: 92, maxLen: 4, exclude: '', system: 'kabir', order: 'common' }))
      .split('\n').filter(Boolean);
    assert.ok(words.length > 0);
    assert.deepEqual(await page.$$eval('.card', (els) => els.map((e) => e.textContent)), words, label);

    await app.tab('calc');
    await page.fill('#c-input', 'محمد');
    await page.press('#c-input', 'Enter');
    const report = await cli(xdg, 'calc_abjad', { input: 'محمد' });
    await page.waitForFunction((w) => document.querySelector('pre.output')?.textContent === w, report, { timeout: 20000 }).catch(() => {});
    assert.equal(await app.output(), report, label);
    await page.waitForSelector('.summary .summary-totals');
    assert.match(await page.textContent('.summary-totals'), /۹۲|92/, label);

    await app.tab('wafq');
    await page.fill('#w-input', 'محمد');
    await page.click('#w-run');
    await page.waitForSelector('.wafq-grid');
    const squares = JSON.parse(await cli(xdg, 'wafq', { input: 'محمد' })).squares;
    const grid = await page.$$eval('.wafq-square:nth-child(2) .wafq-grid tr',
      (rows) => rows.map((r) => [...r.querySelectorAll('.wafq-number')].map((c) => Number(c.textContent))));
    assert.deepEqual(grid, squares[1].cells, label);

    await app.tab('compare');
    await page.fill('#cmp-input', 'محمد\nعلی\nشمس');
    await page.click('#cmp-run');
    await page.waitForSelector('.compare-table');
    const csv = (await cli(xdg, 'compare_words', { input: 'محمد\nعلی\nشمس', rules: 'iranian' })).replace(/^\uFEFF/, '');
    const rows = csv.trim().split(/\r?\n/).slice(1).map((line) => line.split(','));
    assert.deepEqual(await page.$$eval('.compare-table tbody tr', (trs) => trs.map((tr) => [...tr.children].map((td) => td.textContent))), rows, label);

    // A file opened in the page reaches the worker's core as the file itself.
    await app.tab('chrono');
    await page.click('.chrono-tool[data-tool="find"]');
    const poem = await readFile(POEM, 'utf8');
    await page.setInputFiles('#ch-file', { name: 'دیوان.txt', mimeType: 'text/plain', buffer: Buffer.from(`\uFEFF${poem}`) });
    await page.waitForSelector('.chrono-file');
    await page.fill('#ch-year', '791');
    await page.click('#ch-find');
    await page.waitForSelector('.chrono-pane:not([hidden]) .chrono-table');
    const found = JSON.parse(await cli(xdg, 'chronogram_find', { text: poem, year: '791' }));
    assert.ok(found.hits.length > 0);
    assert.deepEqual(await page.$$eval('.chrono-pane:not([hidden]) .chrono-table .chrono-text', (tds) => tds.map((td) => td.textContent)),
      found.hits.map((h) => h.text), label);
  }

  test('online: the walk answers as velmora run, and the site is kept for offline use', async () => {
    await walk('online');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    const cached = await page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('velmora-')));
    assert.equal(cached.length, 1);
    assert.deepEqual(app.consoleErrors, []);
  });

  test('a saved report arrives as a download with the chosen name and the report as its contents', async () => {
    await app.tab('calc');
    await page.click('.output-wrap .out-save');
    await page.waitForSelector('#dlg-name');
    // Chromium writes a name's half-space as "_": the message names the file as the browser saved it.
    await page.fill('#dlg-name', 'ماده\u200cتاریخ محمد');
    const [download] = await Promise.all([page.waitForEvent('download'), page.press('#dlg-name', 'Enter')]);
    assert.equal(download.suggestedFilename(), 'ماده_تاریخ محمد.txt');
    const chunks = [];
    for await (const chunk of await download.createReadStream()) chunks.push(chunk);
    assert.equal(Buffer.concat(chunks).toString('utf8'), await cli(xdg, 'calc_abjad', { input: 'محمد' }));
    await page.waitForSelector('#dlg-close');
    // The message names the file the browser received and its downloads, never the page's own folder.
    const said = await page.textContent('.dialog, [role="dialog"]');
    assert.ok(said.includes(`«${download.suggestedFilename()}» در پوشه دانلودهایش`), said);
    assert.doesNotMatch(said, /\/data|مسیر/);
    await app.closeModal();
  });

  test('Chromium finds the site installable, with its Persian right-to-left manifest', async () => {
    const cdp = await browser.context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = await (await fetch(new URL('manifest.webmanifest', server.url))).json();
    assert.equal(manifest.lang, 'fa');
    assert.equal(manifest.dir, 'rtl');
    assert.ok(manifest.icons.some((icon) => icon.sizes === '256x256'));
  });

  test('offline: with the server stopped a reload opens the site and the walk still answers', async () => {
    await server.close();
    const before = server.served?.length;
    await page.reload();
    await page.waitForSelector('#app .shell');
    assert.equal(await page.textContent('.dict-status'), 'دیکشنری بارگذاری نشده');
    // The user's folder outlived the page: the history, and the word list the first load put there.
    await app.tab('calc');
    await page.waitForSelector('#hist-calc [role="option"]', { state: 'attached' });
    assert.deepEqual(await page.$$eval('#hist-calc [role="option"]', (os) => os.map((o) => o.textContent)), ['محمد']);
    await app.tab('download');
    await page.waitForSelector('.badge-ok');
    assert.deepEqual([await page.locator('.badge-ok').count(), await page.locator('.badge-sample').count()], [1, 2]);
    await walk('offline');
    assert.equal(server.served?.length, before);
    assert.deepEqual(app.consoleErrors, []);
  });
});
