// Words as the list spells them: against the real `velmora serve`, a list with zero-width non-joiners
// shows its words with them on the search tab's cards, as `velmora run` prints them.

import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { startBackend, launchBrowser, openApp, cliResult, REAL_BIN } from './helpers.mjs';

// اسلحهها and ادامهدادن both have the kabir value 110; the second line of کتابها comes too late to count.
const WORDS = 'اسلحه\u200cها\nادامه\u200cدادن\nکتاب\u200cها\nکتابها\nعلی\n';

describe('display forms against velmora serve', { skip: !REAL_BIN && 'VELMORA_BIN is not set' }, () => {
  let browser;
  let backend;
  let app;

  before(async () => {
    backend = await startBackend({ withWords: false });
    await writeFile(join(backend.dataDir, 'words.txt'), WORDS);
    browser = await launchBrowser();
    app = await openApp(browser.context, backend.url);
  });
  after(async () => {
    await browser?.close();
    await backend?.stop();
  });

  test('a search shows the words with their joiners', async () => {
    const { page } = app;
    assert.equal(await app.loadDictionary(), 'آماده (۴ واژه)');
    await app.tab('search');
    await page.fill('#s-target', '110');
    await page.fill('#s-max', '');
    await page.fill('#s-exclude', '');
    await page.click('#s-run');
    await app.waitIdle();
    await page.waitForSelector('.card');
    const cards = await page.$$eval('.card', (els) => els.map((e) => e.textContent));
    // علی is a common word: it comes before the list's own order and carries the mark.
    assert.deepEqual(cards, ['علی', 'اسلحه\u200cها', 'ادامه\u200cدادن']);
    assert.deepEqual(await page.$$eval('.card[data-common]', (els) => els.map((e) => e.textContent)), ['علی']);
    const printed = await cliResult(backend.xdg, 'search_abjad', { target: 110, maxLen: 20, exclude: '', system: 'kabir', order: 'common' });
    assert.deepEqual(printed.split('\n').filter(Boolean), cards);
  });
});
