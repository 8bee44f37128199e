// The web edition copied as it is under a folder of a site, as a code host's project pages serve it: in a
// fresh Chromium profile it opens and calculates, its service worker keeps to that folder, a reload with
// the server stopped still calculates, and no request ever leaves the folder. Its manifest offers the icons
// launchers ask for, each PNG as large as the manifest says.

import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchBrowser, openApp } from '../e2e/helpers.mjs';
import { startStaticServer } from './static-server.mjs';

const WEB_DIR = process.env.VELMORA_WEB_DIR;
const BIN = process.env.VELMORA_BIN;
const PREFIX = '/velmora/';
const WORDS = ['محمد', 'علی'];
// Caches of the origin the site finds when it first installs: another folder's copy keeps its own, and an
// older build of this copy, named before caches carried their folder, is cleared.
const FOUND_CACHES = [
  { name: (origin) => `velmora-0123456789abcdef ${origin}/elsewhere/`, kept: true },
  { name: () => 'velmora-0123456789abcdef', kept: false },
];

function cli(xdg, cmd, args) {
  return new Promise((resolve, reject) => {
    execFile(BIN, ['run', cmd, JSON.stringify(args)], { env: { ...process.env, XDG_DATA_HOME: xdg } },
      (err, stdout, stderr) => (err ? reject(new Error(`${cmd}: ${stderr || err.message}`)) : resolve(stdout)));
  });
}

// A PNG's width and height, from its header chunk.
function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString('latin1'), 'PNG');
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

describe(`the web edition under ${PREFIX}`, { skip: !(WEB_DIR && BIN) && 'VELMORA_WEB_DIR and VELMORA_BIN are needed' }, () => {
  let server;
  let browser;
  let app;
  let xdg;

  before(async () => {
    xdg = await mkdtemp(join(tmpdir(), 'velmora-web-'));
    server = await startStaticServer(WEB_DIR, { prefix: PREFIX });
    browser = await launchBrowser();
    const origin = new URL(server.url).origin;
    const elsewhere = await browser.context.newPage();
    await elsewhere.goto(`${origin}/elsewhere/`);
    await elsewhere.evaluate((names) => Promise.all(names.map((name) => caches.open(name))), FOUND_CACHES.map((c) => c.name(origin)));
    await elsewhere.close();
    server.missed.length = 0;
    app = await openApp(browser.context, server.url);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
    await rm(xdg, { recursive: true, force: true });
  });

  async function calculates(label) {
    await app.tab('calc');
    for (const word of WORDS) {
      await app.page.fill('#c-input', word);
      await app.page.press('#c-input', 'Enter');
      const report = await cli(xdg, 'calc_abjad', { input: word });
      await app.page.waitForFunction((w) => document.querySelector('pre.output')?.textContent === w, report, { timeout: 20000 }).catch(() => {});
      assert.equal(await app.output(), report, `${label}: ${word}`);
    }
  }

  test('it calculates, and its service worker keeps the folder for offline use', async () => {
    await calculates('online');
    await app.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
    assert.equal(await app.page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).scope), server.url);
    const origin = new URL(server.url).origin;
    const names = await app.page.evaluate(async () => caches.keys());
    for (const { name, kept } of FOUND_CACHES) assert.equal(names.includes(name(origin)), kept, name(origin));
    const ownNames = names.filter((name) => name.startsWith('velmora-') && name.endsWith(` ${server.url}`));
    const cached = await app.page.evaluate((own) => Promise.all(own.map(async (name) => (
      await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname))), ownNames);
    assert.equal(cached.length, 1);
    assert.ok(cached[0].includes(`${PREFIX}index.html`), cached[0].join(' '));
    assert.deepEqual(cached[0].filter((path) => !path.startsWith(PREFIX)), []);
    assert.deepEqual(server.missed, []);
    assert.deepEqual(app.consoleErrors, []);
  });

  test('the manifest lists 192, 512 and maskable icons, each PNG of its stated size, and Chromium can install it', async () => {
    const manifestUrl = new URL('manifest.webmanifest', server.url);
    const manifest = await (await fetch(manifestUrl)).json();
    assert.deepEqual([manifest.start_url, manifest.scope, manifest.id].map((url) => new URL(url, manifestUrl).href),
      [server.url, server.url, server.url]);
    const pngs = manifest.icons.filter((icon) => icon.type === 'image/png');
    for (const icon of pngs) {
      const response = await fetch(new URL(icon.src, manifestUrl));
      assert.equal(response.status, 200, icon.src);
      assert.equal(pngSize(Buffer.from(await response.arrayBuffer())), icon.sizes, icon.src);
    }
    const offered = pngs.map((icon) => `${icon.sizes} ${icon.purpose}`);
    for (const wanted of ['192x192 any', '512x512 any', '512x512 maskable']) assert.ok(offered.includes(wanted), `${wanted} in ${offered}`);
    const cdp = await browser.context.newCDPSession(app.page);
    assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
    assert.deepEqual(server.missed, []);
  });

  test('with the server stopped a reload of the folder still calculates', async () => {
    await server.close();
    const served = server.served.length;
    await app.page.reload();
    await app.page.waitForSelector('#app .shell');
    await calculates('offline');
    assert.equal(server.served.length, served);
    assert.deepEqual(app.consoleErrors, []);
  });
});
