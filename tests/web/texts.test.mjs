// The web edition's texts: a divan added in the page lives in the browser's storage, so after a reload it
// is still listed and searched with the same hits, and once deleted a reload shows none.

import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser, openApp } from '../e2e/helpers.mjs';
import { startStaticServer } from './static-server.mjs';

const WEB_DIR = process.env.VELMORA_WEB_DIR;
const DIVAN = join(dirname(fileURLToPath(import.meta.url)), '..', 'fixtures', 'texts', 'divan_sample.txt');

describe('the web edition keeps added texts in the browser', { skip: !WEB_DIR && 'VELMORA_WEB_DIR is needed' }, () => {
  let server;
  let browser;
  let app;
  let page;

  before(async () => {
    server = await startStaticServer(WEB_DIR);
    browser = await launchBrowser();
    app = await openApp(browser.context, server.url);
    page = app.page;
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  async function hits() {
    await page.fill('#t-value', '791');
    await page.click('#t-search');
    await page.waitForSelector('.texts-result');
    return page.$$eval('.texts-result tbody tr', (trs) => trs.map((tr) => `${tr.querySelector('.texts-ref').textContent} ${tr.querySelector('mark').textContent}`));
  }

  test('a text added survives a reload, and a deleted one stays gone', async () => {
    await app.tab('texts');
    await page.waitForSelector('.texts-empty');
    await page.fill('#t-add-name', 'دیوان');
    await page.setInputFiles('#t-file', { name: 'divan.txt', mimeType: 'text/plain', buffer: await readFile(DIVAN) });
    await page.waitForSelector('#t-collection');
    const before = await hits();
    assert.ok(before.includes('۲:۲ خاک مصلی'), before.join(' | '));

    await page.reload();
    await page.waitForSelector('#app .shell');
    await app.tab('texts');
    await page.waitForSelector('#t-collection');
    assert.deepEqual(await page.$$eval('#t-collection option', (os) => os.map((o) => o.value)), ['دیوان']);
    assert.deepEqual(await hits(), before);

    await page.click('#t-delete');
    await app.modal();
    await app.closeModal('#dlg-yes');
    await page.waitForSelector('.texts-empty');
    await page.reload();
    await page.waitForSelector('#app .shell');
    await app.tab('texts');
    await page.waitForSelector('.texts-empty');
    assert.deepEqual(app.consoleErrors, []);
  });
});
