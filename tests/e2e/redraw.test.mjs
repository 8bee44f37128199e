// Redraws leave alone what did not change: a field stays the same element while the user types and runs,
// a press is not lost to the download tab's polling, and a pasted megabyte stays whole in its field.

import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startBackend, launchBrowser, openApp, openRealApp, cliResult, REAL_BIN } from './helpers.mjs';
import { fail } from './fake-backend.mjs';

// Marks the elements now in the page, so a later check can tell whether they were rebuilt.
function markElements(page, selectors) {
  return page.evaluate((list) => {
    window.__marked = list.map((s) => [s, document.querySelector(s)]);
  }, selectors);
}

function rebuiltElements(page) {
  return page.evaluate(() => window.__marked.filter(([s, el]) => document.querySelector(s) !== el).map(([s]) => s));
}

describe('against velmora serve', { skip: !REAL_BIN && 'VELMORA_BIN is not set' }, () => {
  let backend;
  let app;
  let page;
  let close;

  before(async () => ({ backend, app, page, close } = await openRealApp()));
  after(() => close?.());

  test('typing and running keep the field, the button and the panel as they are', async () => {
    await app.tab('calc');
    const kept = ['#c-input', '#c-run', '#tab-panel section.panel', '.tabs', '#load-dict'];
    await markElements(page, kept);
    await page.click('#c-input');
    await page.keyboard.type('محمد');
    assert.deepEqual(await rebuiltElements(page), []);
    const want = await cliResult(backend.xdg, 'calc_abjad', { input: 'محمد' });
    await page.click('#c-run');
    await page.waitForFunction((w) => document.querySelector('pre.output')?.textContent === w, want);
    await app.waitIdle();
    // A second run of the same word, and then a word typed on top: still the same elements.
    await page.press('#c-input', 'Enter');
    await app.waitIdle();
    await page.keyboard.press('End');
    await page.keyboard.type(' علی');
    assert.deepEqual(await rebuiltElements(page), []);
    assert.equal(await page.inputValue('#c-input'), 'محمد علی');
    assert.equal(await page.evaluate(() => document.activeElement?.id), 'c-input');
  });

  test('a pasted megabyte stays whole in its field through redraws', async () => {
    const big = 'ب'.repeat(1 << 20);
    await app.tab('calc');
    await page.fill('#c-input', '');
    await page.evaluate((text) => navigator.clipboard.writeText(text), big);
    await page.focus('#c-input');
    await markElements(page, ['#c-input']);
    await page.keyboard.press('Control+V');
    assert.equal(await page.inputValue('#c-input'), big);
    // Loading the word list redraws the header while the field is in the page.
    await app.loadDictionary();
    assert.deepEqual(await rebuiltElements(page), []);
    assert.equal(await page.inputValue('#c-input'), big);
    await app.tab('help');
    await app.tab('calc');
    assert.equal(await page.inputValue('#c-input'), big);
  });
});

describe('download tab polling', () => {
  let browser;
  let backend;
  let app;
  let page;

  before(async () => {
    browser = await launchBrowser();
    backend = await startBackend({ real: false });
    app = await openApp(browser.context, backend.url);
    page = app.page;
  });
  after(async () => {
    await browser?.close();
    await backend?.stop();
  });

  test('a slow press on a tab while the status keeps failing opens that tab', async () => {
    backend.fake.handle('dl_status', () => { throw fail('io', 'پوشه داده پیدا نشد'); });
    await app.tab('download');
    await page.waitForFunction(() => document.querySelector('.dl-log')?.textContent === '❌ پوشه داده پیدا نشد');
    const box = await page.locator('.tab[data-tab="help"]').boundingBox();
    const before = backend.fake.callsOf('dl_status').length;
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    // Long enough for several rounds of polling to answer while the button is held.
    await page.waitForTimeout(400);
    await page.mouse.up();
    await page.waitForSelector('.tab.active[data-tab="help"]', { timeout: 2000 });
    assert.ok(backend.fake.callsOf('dl_status').length > before, 'the polling went on during the press');
    assert.equal(await page.textContent('.help-heading'), '🌟شروع سریع');
  });
});
