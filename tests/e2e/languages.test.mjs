// The page in each of its five languages against the real `velmora serve`: direction, digits, the tab
// labels, a search, a calculation and a refused input in the language chosen; how the language is chosen
// (the address, the menu, the browser's languages) and kept; and no serious accessibility fault in a
// right-to-left and a left-to-right one.

import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { startBackend, launchBrowser, openApp, cliResult, seriousViolations, REAL_BIN } from './helpers.mjs';
import { LANGUAGES } from '../../ui/src/language.js';
import { t, useCatalogue } from '../../ui/src/i18n.js';

const catalogue = Object.fromEntries(await Promise.all(LANGUAGES.map(async ({ code }) => [code,
  JSON.parse(await readFile(new URL(`../../ui/locales/${code}.json`, import.meta.url), 'utf8'))])));
// The page's sentence in a language, through the page's own lookup.
function say(code, key, params) {
  useCatalogue(code, catalogue[code]);
  return t(key, params);
}

const ARABIC_SCRIPT = /[\u0600-\u06FF]/;
// Independent of the page's tables: how each language's page must read.
const EXPECTED = {
  fa: { dir: 'rtl', twelve: '۱۲' },
  ar: { dir: 'rtl', twelve: '١٢' },
  ur: { dir: 'rtl', twelve: '۱۲' },
  en: { dir: 'ltr', twelve: '12' },
  tr: { dir: 'ltr', twelve: '12' },
};

describe('the page in five languages against velmora serve', { skip: !REAL_BIN && 'VELMORA_BIN is not set' }, () => {
  let backend;
  let browser;
  before(async () => {
    backend = await startBackend();
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await backend?.stop();
  });

  const withLanguage = (code, server = backend) => {
    const url = new URL(server.url);
    url.search = `?lang=${code}`;
    return url.href;
  };
  const tabLabels = {};

  for (const { code } of LANGUAGES) {
    test(`${code}: direction, tab labels, digits, a search, a calculation and a refused input`, async () => {
      // A backend of its own, so the word list starts unloaded.
      const own = await startBackend();
      const app = await openApp(browser.context, withLanguage(code, own));
      const { page } = app;
      try {
        assert.equal(await page.getAttribute('html', 'lang'), code);
        assert.equal(await page.getAttribute('html', 'dir'), EXPECTED[code].dir);
        assert.equal(await page.evaluate(() => getComputedStyle(document.body).direction), EXPECTED[code].dir);
        assert.equal(await page.title(), say(code, 'app.title'));
        assert.equal(await page.inputValue('#lang-select'), code);

        tabLabels[code] = await page.$$eval('.tab', (tabs) => tabs.map((b) => b.textContent));
        const ids = await page.$$eval('.tab', (tabs) => tabs.map((b) => b.dataset.tab));
        assert.deepEqual(tabLabels[code], ids.map((id) => say(code, `tab.${id}`)));
        if (EXPECTED[code].dir === 'ltr') assert.deepEqual(tabLabels[code].filter((l) => ARABIC_SCRIPT.test(l)), []);

        assert.equal(await page.textContent('.dict-status'), say(code, 'dict.status.none'));
        assert.equal(await app.loadDictionary(), say(code, 'dict.status.ready', { count: 12 }));
        assert.ok((await page.textContent('.dict-status')).includes(EXPECTED[code].twelve), 'the count in the language\'s digits');

        // A number refused before anything is asked, said in the language.
        await page.fill('#s-target', '-5');
        await page.click('#s-run');
        await page.waitForSelector('.inline-error');
        assert.equal(await page.textContent('.inline-error'),
          say(code, 'field.refused', { field: say(code, 'search.target'), error: say(code, 'number.negative') }));

        await page.fill('#s-target', '92');
        await page.click('#s-run');
        await page.waitForSelector('.status-ok');
        const found = await page.$$eval('.card', (cards) => cards.map((c) => c.textContent));
        assert.ok(found.includes('محمد'));
        assert.equal(await page.textContent('.status-ok'), say(code, 'search.found', { count: found.length }));

        // The report is the program's own, in Persian, with a line saying so in the other languages.
        await app.tab('calc');
        await page.fill('#c-input', 'محمد');
        await page.click('#c-run');
        const report = await cliResult(own.xdg, 'calc_abjad', { input: 'محمد' });
        await page.waitForFunction((w) => document.querySelector('pre.output')?.textContent === w, report, { timeout: 20000 });
        assert.equal(await page.getAttribute('pre.output', 'dir'), 'auto');
        const note = say(code, 'output.reportLanguage');
        assert.equal(await page.locator('.report-language').count(), note ? 1 : 0);
        if (note) assert.equal(await page.textContent('.report-language'), note);
        assert.deepEqual(app.consoleErrors, []);
      } finally {
        await page.close();
        await own.stop();
      }
    });
  }

  test('the five languages\' tab labels differ, tab by tab', () => {
    const codes = Object.keys(tabLabels);
    assert.equal(codes.length, LANGUAGES.length);
    for (let i = 0; i < tabLabels.fa.length; i += 1) {
      const labels = codes.map((c) => tabLabels[c][i]);
      assert.equal(new Set(labels).size, codes.length, labels.join(' | '));
    }
  });

  test('the menu repaints the page at once, is remembered, and an address\'s ?lang= still wins', async () => {
    const app = await openApp(browser.context, backend.url);
    const { page } = app;
    try {
      assert.equal(await page.getAttribute('html', 'lang'), 'fa');
      await page.fill('#s-target', '777');
      await page.selectOption('#lang-select', 'tr');
      await page.waitForFunction(() => document.documentElement.lang === 'tr');
      assert.equal(await page.getAttribute('html', 'dir'), 'ltr');
      assert.equal(await page.textContent('.tab.active'), say('tr', 'tab.search'));
      assert.equal(await page.textContent('#load-dict'), say('tr', 'dict.load'));
      // What was typed stays: only the words around it change.
      assert.equal(await page.inputValue('#s-target'), '777');
      // In a left-to-right bar the next tab is to the right.
      await page.focus('.tab.active');
      await page.keyboard.press('ArrowRight');
      assert.equal(await page.evaluate(() => document.activeElement?.dataset.tab), 'calc');

      await page.goto(backend.url);
      await page.waitForSelector('#app .shell');
      assert.equal(await page.getAttribute('html', 'lang'), 'tr');
      await page.goto(withLanguage('ur'));
      await page.waitForSelector('#app .shell');
      assert.equal(await page.getAttribute('html', 'lang'), 'ur');
      assert.equal(await page.getAttribute('html', 'dir'), 'rtl');
      // Back to the default for the files that follow.
      await page.selectOption('#lang-select', 'fa');
      await page.waitForFunction(() => document.documentElement.lang === 'fa');
    } finally {
      await page.close();
    }
  });

  test('a first visit follows the browser\'s languages, and falls back to Persian', async () => {
    for (const [locale, want] of [['en-US', 'en'], ['ar-EG', 'ar'], ['de-DE', 'fa']]) {
      const other = await launchBrowser({ locale });
      try {
        const app = await openApp(other.context, backend.url);
        assert.equal(await app.page.getAttribute('html', 'lang'), want, locale);
      } finally {
        await other.close();
      }
    }
  });

  for (const code of ['ar', 'en']) {
    test(`${code}: no serious accessibility fault, before and after a result`, async () => {
      const app = await openApp(browser.context, withLanguage(code));
      const { page } = app;
      try {
        const found = [...(await seriousViolations(page))];
        await app.tab('calc');
        await page.fill('#c-input', 'محمد');
        await page.click('#c-run');
        await page.waitForSelector('.summary');
        found.push(...(await seriousViolations(page)));
        assert.deepEqual(found, []);
      } finally {
        await page.close();
      }
    });
  }
});
