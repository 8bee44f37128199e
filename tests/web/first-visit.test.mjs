// The web edition's first visit in a fresh Chromium profile, counted at a plain static server: every file of
// the build arrives once (the service worker keeps what the page already fetched), and a server holding a
// file of another build (a deploy under way) gets no service worker installed until it serves one build,
// and a page served among another build's files never runs with them: it loads again whole.

import { test, describe, after } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { gzipSync } from 'node:zlib';
import { appendFile, cp, mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchBrowser, openApp, seriousViolations } from '../e2e/helpers.mjs';
import { startStaticServer } from './static-server.mjs';

const WEB_DIR = process.env.VELMORA_WEB_DIR;
const skip = !WEB_DIR && 'VELMORA_WEB_DIR is needed';

// The build's files and their hashes, as its service worker lists them.
async function buildFiles(dir) {
  const worker = await readFile(join(dir, 'service-worker.js'), 'utf8');
  const files = JSON.parse(worker.match(/\{"[^{}]*"index\.html":"[0-9a-f]{64}"[^{}]*\}/)[0]);
  assert.ok(Object.keys(files).length > 10);
  return files;
}

const cacheOf = (page) => page.evaluate(async () => {
  const names = (await caches.keys()).filter((name) => name.startsWith('velmora-'));
  const entries = [];
  for (const name of names) {
    const cache = await caches.open(name);
    for (const request of await cache.keys()) {
      const bytes = new Uint8Array(await (await cache.match(request)).arrayBuffer());
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
      entries.push([new URL(request.url).pathname.slice(1), [...digest].map((b) => b.toString(16).padStart(2, '0')).join('')]);
    }
  }
  return { names, entries: Object.fromEntries(entries) };
});

const controlled = (page) => page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });

describe('the first visit', { skip }, () => {
  const closing = [];
  after(async () => { for (const close of closing.reverse()) await close(); });

  test('fetches each file of the build once, and the worker keeps exactly that build', async () => {
    const files = await buildFiles(WEB_DIR);
    const server = await startStaticServer(WEB_DIR);
    closing.push(server.close);
    const browser = await launchBrowser();
    closing.push(browser.close);
    const app = await openApp(browser.context, server.url);
    assert.match(await app.loadDictionary(), /آماده/);
    await controlled(app.page);
    await app.page.reload();
    await app.page.waitForSelector('#app .shell');
    await app.tab('calc');
    await app.page.fill('#c-input', 'محمد');
    await app.page.press('#c-input', 'Enter');
    await app.page.waitForSelector('.summary .summary-totals');

    const times = new Map();
    for (const { path } of server.served) times.set(path.slice(1) || 'index.html', (times.get(path.slice(1) || 'index.html') ?? 0) + 1);
    // The service worker's own script is the browser's to check again for a newer one.
    times.delete('service-worker.js');
    assert.deepEqual([...times].filter(([, n]) => n > 1), [], 'fetched more than once');
    assert.deepEqual([...times.keys()].filter((file) => !(file in files)), [], 'fetched outside the build');
    assert.deepEqual(Object.keys(files).filter((file) => !times.has(file)), [], 'never fetched');
    const { names, entries } = await cacheOf(app.page);
    assert.equal(names.length, 1);
    assert.deepEqual(entries, files);
    assert.deepEqual(server.missed, []);
    assert.deepEqual(app.consoleErrors, []);
  });

  test('on a slow connection the first calculation shows how much of the core has arrived', async () => {
    const server = await startStaticServer(WEB_DIR);
    closing.push(server.close);
    const core = await readFile(join(WEB_DIR, 'velmora-core.wasm'));
    // About three seconds for the core.
    server.serveSlowly('velmora-core.wasm', Math.round(core.length / 3));
    const browser = await launchBrowser();
    closing.push(browser.close);
    // Every share the line showed, from the page's start: the core may be asked for before the first tap.
    await browser.context.addInitScript(() => {
      window.coreShares = [];
      new MutationObserver(() => {
        const bar = document.querySelector('#core-status .core-status-bar');
        const shown = document.querySelector('#core-status .core-status-share')?.textContent ?? '';
        const entry = `${bar?.getAttribute('aria-valuenow') ?? '-'}|${shown}`;
        if (bar && window.coreShares.at(-1) !== entry) window.coreShares.push(entry);
      }).observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
    });
    const app = await openApp(browser.context, server.url);
    await app.tab('calc');
    await app.page.fill('#c-input', 'محمد');
    await app.page.press('#c-input', 'Enter');
    await app.page.waitForSelector('#core-status .core-status-bar.measured');
    assert.deepEqual(await seriousViolations(app.page), [], 'while the core arrives');
    await app.page.waitForSelector('.summary .summary-totals', { timeout: 30000 });
    assert.equal(await app.page.locator('#core-status').count(), 0, 'the line goes at the first answer');
    const shares = (await app.page.evaluate(() => window.coreShares)).filter((entry) => !entry.startsWith('-'));
    const percents = shares.map((entry) => Number(entry.split('|')[0]));
    assert.ok(percents.length >= 3, `shares shown: ${shares}`);
    assert.deepEqual([...percents].sort((a, b) => a - b), percents, 'never going back');
    assert.ok(percents.every((p) => p >= 0 && p < 100), `${percents}`);
    // Shown in the page's digits, the same number the bar tells a screen reader.
    const persian = (n) => String(n).replace(/[0-9]/g, (d) => '۰۱۲۳۴۵۶۷۸۹'[d]);
    for (const entry of shares) assert.equal(entry.split('|')[1], ` ${persian(entry.split('|')[0])}٪`);
    assert.deepEqual(app.consoleErrors, []);
  });

  test('a server holding a file of another build gets no service worker until it serves one build', async () => {
    const dir = await mkdtemp(join(tmpdir(), 'velmora-deploy-'));
    closing.push(() => rm(dir, { recursive: true, force: true }));
    await cp(WEB_DIR, dir, { recursive: true });
    const files = await buildFiles(dir);
    const original = await readFile(join(dir, 'velmora-worker.js'));
    await appendFile(join(dir, 'velmora-worker.js'), '\n// the next build\n');
    const server = await startStaticServer(dir);
    closing.push(server.close);
    const browser = await launchBrowser();
    closing.push(browser.close);
    const app = await openApp(browser.context, server.url);
    // How the install of the site's service worker ends. A first install that fails leaves no registration,
    // so the page registers it itself (the same one register.js asks for) and follows that install.
    // Asked while register.js's own install is just failing, the registration can have neither an install nor
    // an active worker (it is going away); then it is asked again.
    const state = () => app.page.evaluate(async () => {
      for (let attempt = 0; attempt < 50; attempt += 1) {
        const registration = await navigator.serviceWorker.register('service-worker.js');
        const worker = registration.installing ?? registration.waiting;
        if (registration.active && !worker) return 'active';
        if (worker) {
          return new Promise((resolve) => {
            const settled = () => {
              if (worker.state === 'redundant') resolve('redundant');
              if (worker.state === 'activated') resolve('active');
            };
            worker.addEventListener('statechange', settled);
            settled();
          });
        }
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      return 'none';
    });
    assert.equal(await state(), 'redundant');
    assert.deepEqual((await cacheOf(app.page)).entries, {});

    await cp(join(WEB_DIR, 'velmora-worker.js'), join(dir, 'velmora-worker.js'));
    assert.equal(createHash('sha256').update(original).digest('hex'), files['velmora-worker.js']);
    await app.page.reload();
    await app.page.waitForSelector('#app .shell');
    assert.equal(await state(), 'active');
    assert.deepEqual((await cacheOf(app.page)).entries, files);
  });

  // The page's own loads, before any service worker keeps the site: a file answered from another build, once
  // (a deploy finishing) or always (one that never does).
  test('a page among another build\'s files asks again or loads again whole, and never runs with them', async () => {
    const build = (await readFile(join(WEB_DIR, 'index.html'), 'utf8')).match(/velmora-worker\.js\?build=([0-9a-f]{16})/)[1];
    const otherWorker = (await readFile(join(WEB_DIR, 'velmora-worker.js'), 'utf8')).replaceAll(build, 'f'.repeat(16));
    const otherCore = `${await readFile(join(WEB_DIR, 'velmora-core.js'), 'utf8')}\n// the next build\n`;
    const otherWords = gzipSync('\0آب\n\0نان\n');
    // pages: how often the page itself is served. The worker's own files are asked for again first.
    const CASES = [
      { file: 'velmora-worker.js', bytes: otherWorker, times: 1, pages: 2, works: true },
      { file: 'velmora-worker.js', bytes: otherWorker, times: Infinity, pages: 2, works: false },
      { file: 'velmora-core.js', bytes: otherCore, times: 1, pages: 1, works: true },
      { file: 'velmora-core.js', bytes: otherCore, times: Infinity, pages: 2, works: false },
      { file: 'data/words.txt.front.gz', bytes: otherWords, times: 1, pages: 1, works: true },
      { file: 'data/words.txt.front.gz', bytes: otherWords, times: Infinity, pages: 2, works: false },
    ];
    const browser = await launchBrowser();
    closing.push(browser.close);
    // No service worker here: its install is the case above.
    await browser.context.addInitScript(() => { navigator.serviceWorker.register = () => new Promise(() => {}); });
    for (const { file, bytes, times, pages, works } of CASES) {
      const what = `${file} of another build, served ${times} times`;
      const server = await startStaticServer(WEB_DIR);
      closing.push(server.close);
      server.serveInstead(file, Buffer.from(bytes), times);
      const app = await openApp(browser.context, server.url);
      const dictionary = () => app.loadDictionary().catch(() => 'no answer');
      // The word list is asked for only by a load; the worker and the core at the page's first command.
      if (file.startsWith('data/') && pages === 2) await dictionary();
      if (pages === 2) {
        await app.page.waitForFunction(() => performance.getEntriesByType('navigation')[0]?.type === 'reload', null, { timeout: 20000 });
        await app.page.waitForSelector('#app .shell');
      }
      if (works) {
        assert.match(await dictionary(), /آماده/, what);
      } else {
        assert.doesNotMatch(await dictionary(), /آماده/, what);
        await app.page.waitForTimeout(1000);
      }
      assert.equal(server.served.filter(({ path }) => path === '/').length, pages, what);
      await app.page.close();
    }

    // The page's own script or style sheet of another build: the page does not start, so asks its worker nothing.
    const index = await readFile(join(WEB_DIR, 'index.html'), 'utf8');
    for (const file of [index.match(/src="(assets\/[^"]+\.js)"/)[1], index.match(/href="(assets\/[^"]+\.css)"/)[1]]) {
      const server = await startStaticServer(WEB_DIR);
      closing.push(server.close);
      server.serveInstead(file, Buffer.from(`${await readFile(join(WEB_DIR, file), 'utf8')}\n/* the next build */\n`));
      const page = await browser.context.newPage();
      await page.goto(server.url);
      await page.waitForTimeout(1500);
      if (file.endsWith('.js')) {
        assert.equal(await page.locator('#app .shell').count(), 0, file);
        assert.deepEqual(server.served.filter(({ path }) => path.startsWith('/velmora-')), [], file);
      }
      // Only a sheet of this build is applied.
      assert.equal(await page.evaluate(() => [...document.styleSheets].some((sheet) => sheet.href?.includes('/assets/'))), file.endsWith('.js'), file);
      await page.close();
    }
  });
});
