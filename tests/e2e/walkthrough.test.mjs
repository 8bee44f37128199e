// A person's walk through every tab against `velmora serve` (VELMORA_BIN) with the fixture word
// list, or against the fake backend when no binary is given.

import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFile, readdir } from 'node:fs/promises';
import { join } from 'node:path';
import { startBackend, launchBrowser, openApp, NOT_LOADED } from './helpers.mjs';

let browser;
let backend;
let app;
let page;

before(async () => {
  backend = await startBackend();
  browser = await launchBrowser();
  app = await openApp(browser.context, backend.url);
  page = app.page;
});
after(async () => {
  await browser?.close();
  await backend?.stop();
});

const cards = () => page.$$eval('.card', (els) => els.map((e) => e.textContent));
const exportsFiles = () => readdir(join(backend.dataDir, 'exports')).catch(() => []);

async function runAndRead(tab, input, text, button) {
  await app.tab(tab);
  if (input) await page.fill(input, text);
  await page.click(button);
  await page.waitForFunction(() => {
    const out = document.querySelector('pre.output');
    return out && !out.classList.contains('output-empty') && !out.textContent.startsWith('⏳');
  }, null, { timeout: 60000 });
  await app.waitIdle();
  return app.output();
}

function pixelsLike(canvasId, [r, g, b]) {
  return page.evaluate(({ id, r, g, b }) => {
    const c = document.getElementById(id);
    if (!c || c.width === 0) return 0;
    const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let n = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i + 3] > 200 && Math.abs(data[i] - r) < 24 && Math.abs(data[i + 1] - g) < 24 && Math.abs(data[i + 2] - b) < 24) n += 1;
    }
    return n;
  }, { id: canvasId, r, g, b });
}

describe('before the dictionary is loaded', () => {
  test('the calculation works, a search alerts the not-loaded text', async () => {
    const report = await runAndRead('calc', '#c-input', 'محمد', '#c-run');
    assert.match(report, /92/);
    await app.tab('search');
    await page.fill('#s-target', '92');
    const seen = app.dialogs.length;
    await page.click('#s-run');
    assert.equal((await app.dialog(seen + 1)).message, 'خطا: ' + NOT_LOADED);
    await app.waitIdle();
    assert.equal(await page.textContent('.content .empty'), 'نتیجه\u200cای یافت نشد');
  });

  test('the charts show the red error text', async () => {
    await app.tab('chart');
    for (let i = 0; i < 100 && (await pixelsLike('chart-length', [0xef, 0x44, 0x44])) < 20; i += 1) await page.waitForTimeout(50);
    for (const id of ['chart-letters', 'chart-abjad', 'chart-tabaye', 'chart-length']) {
      assert.ok(await pixelsLike(id, [0xef, 0x44, 0x44]) > 20, id);
    }
  });
});

describe('with the dictionary loaded', () => {
  test('the load button reports the fixture\'s twelve words', async () => {
    assert.equal(await app.loadDictionary(), 'آماده (12 واژه)');
    assert.equal(await page.textContent('#load-dict'), 'بارخوانی');
  });

  test('search by value finds the fixture words, with exclusions', async () => {
    await app.tab('search');
    await page.fill('#s-target', '210');
    await page.press('#s-target', 'Enter');
    await page.waitForSelector('.card');
    assert.deepEqual((await cards()).sort(), ['بحر', 'حرب']);
    assert.equal(await page.textContent('.status-ok'), '✓ یافت شد — 2 نتیجه');
    await page.fill('#s-exclude', 'ب');
    await page.click('#s-run');
    await app.waitIdle();
    assert.deepEqual(await cards(), []);
    await page.fill('#s-exclude', '');
    await page.fill('#s-target', '92');
    await page.click('#s-run');
    await page.waitForSelector('.card');
    assert.deepEqual(await cards(), ['محمد']);
  });

  test('equal-value words of بحر include حرب', async () => {
    await app.tab('ham');
    await page.fill('#h-input', 'بحر');
    await page.press('#h-input', 'Enter');
    await page.waitForSelector('.card');
    assert.ok((await cards()).includes('حرب'));
  });

  test('copy puts the whole report on the clipboard', async () => {
    const report = await runAndRead('calc', '#c-input', 'علی', '#c-run');
    assert.match(report, /110/);
    await page.click('.out-copy');
    await page.waitForFunction(() => document.querySelector('.out-copy').textContent === '✅ کپی شد');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), report);
  });

  test('save writes the shown report into the exports folder; cancel writes nothing', async () => {
    await app.tab('calc');
    const report = await app.output();
    const before = app.dialogs.length;
    app.answers.push('گزارش علی');
    await page.click('.out-save');
    const done = await app.dialog(before + 2);
    const path = done.message.split('\n')[3];
    assert.match(path, /exports.*گزارش علی\.txt$/);
    assert.equal(await readFile(path, 'utf8'), report);
    const files = await exportsFiles();
    app.answers.push(null);
    await page.click('.out-save');
    await app.dialog(before + 3);
    await page.waitForTimeout(200);
    assert.deepEqual(await exportsFiles(), files);
  });

  const TEXT_RUNS = [
    ['jafr', '#j-input', '135', '#j-run'],
    ['dict', '#d-input', 'محمد', '#d-run'],
    ['tahlil', '#t-input', 'محمد', '#t-run'],
    ['rabete', '#r-input', 'محمد علی', '#r-run'],
    ['rabete', '#r-input', 'محمد', '#r-run'],
    ['kashf', null, '', '#k-amar'],
    ['porsesh', '#p-input', 'آیا سفر به صلاح است', '#p-run'],
    ['qafiye', '#q-input', 'زینب', '#q-run'],
  ];
  test('every report tab answers without an error', async () => {
    for (const [tab, input, text, button] of TEXT_RUNS) {
      const out = await runAndRead(tab, input, text, button);
      assert.ok(out.trim().length > 0, tab);
      assert.doesNotMatch(out, /^(❌ )?خطا: /, `${tab}: ${out.slice(0, 80)}`);
    }
  });

  test('a "<script>" typed into a field stays text', async () => {
    const out = await runAndRead('jafr', '#j-input', '<script>alert(1)</script>', '#j-run');
    assert.equal(await page.inputValue('#j-input'), '<script>alert(1)</script>');
    assert.equal(await page.locator('.content script').count(), 0);
    assert.equal(app.dialogs.filter((d) => d.message === '1').length, 0);
    assert.equal(typeof out, 'string');
  });

  test('the charts draw from the loaded dictionary', async () => {
    await app.tab('chart');
    for (let i = 0; i < 100 && (await pixelsLike('chart-length', [0x7c, 0x3a, 0xed])) < 50; i += 1) await page.waitForTimeout(50);
    for (const id of ['chart-letters', 'chart-length']) assert.ok(await pixelsLike(id, [0x7c, 0x3a, 0xed]) > 50, id);
    assert.ok(await pixelsLike('chart-tabaye', [0x3b, 0x82, 0xf6]) > 50, 'doughnut');
  });

  test('the download tab lists the word list as present', async () => {
    await app.tab('download');
    await page.waitForSelector('.dl-table .badge', { timeout: 20000 });
    const words = await page.$$eval('.dl-table tbody tr', (rows) => rows.map((r) => r.textContent));
    assert.ok(words.some((row) => row.includes('✅ موجود')));
    assert.notEqual(await page.textContent('.info-box code'), '');
  });
});
