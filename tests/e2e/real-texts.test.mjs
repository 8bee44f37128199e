// Texts as they come, against the real `velmora serve`: presentation forms pasted or opened are put back
// into letters in the field itself (and can be restored), the other traditions' readings and the preset
// that reads what the chosen rules leave out, the dotted and undotted totals, the chronogram tab following
// the rules, and text files in UTF-8, UTF-16 and Windows-1256.

import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { startBackend, launchBrowser, openApp, cliResult, seriousViolations, REAL_BIN } from './helpers.mjs';

const SHOWN = '.chrono-pane:not([hidden])';
// «خاک مصلی» as a PDF writes it: seven presentation forms, ک and ی among them.
const FORMS = 'ﺧﺎﮎ ﻣﺼﻠﯽ';
const LETTERS = 'خاک مصلی';
const POEM = `دلم گفت این سخن\tکه تاریخش ${LETTERS}\n`;
// Two-letter words of the first ten letters: hundreds of pairs make 20, more than a page of them.
const FIRST_TEN = 'ابجدهوزحطی';
const WORDS = [...FIRST_TEN].flatMap((a) => [...FIRST_TEN].map((b) => a + b)).join('\n') + '\n';

describe('real texts against velmora serve', { skip: !REAL_BIN && 'VELMORA_BIN is not set' }, () => {
  let backend;
  let browser;
  let app;
  let page;
  const sent = [];
  const violations = [];

  before(async () => {
    backend = await startBackend({ withWords: false });
    await writeFile(join(backend.dataDir, 'words.txt'), WORDS);
    browser = await launchBrowser();
    app = await openApp(browser.context, backend.url);
    page = app.page;
    page.on('request', (r) => { if (r.url().includes('/invoke/')) sent.push(r); });
  });
  after(async () => {
    await browser?.close();
    await backend?.stop();
  });

  const axe = async (where) => { for (const v of await seriousViolations(page)) violations.push(`${where}: ${v}`); };
  const notices = () => page.$$eval('.content .notice', (els) => els.map((e) => e.textContent.replace(/\s+/g, ' ').trim()));
  async function paste(selector, text) {
    await page.evaluate((t) => navigator.clipboard.writeText(t), text);
    await page.fill(selector, '');
    await page.focus(selector);
    await page.keyboard.press('Control+V');
  }
  const chronoTool = async (id) => {
    await page.click(`.chrono-tool[data-tool="${id}"]`);
    await page.waitForSelector(`.chrono-tool.active[data-tool="${id}"]`);
  };

  test('presentation forms pasted into any counting field become letters, said in one line, and come back on undo', async () => {
    await app.tab('calc');
    await paste('#c-input', FORMS);
    assert.equal(await page.inputValue('#c-input'), LETTERS);
    await page.waitForSelector('#forms-notice');
    assert.match(await page.textContent('#forms-notice'), /^۷ نویسهٔ شکل\u200cنمایشی به حرف\u200cهایشان برگردانده شد/);
    // The summary counts what the field shows, and the report of the same letters agrees with it.
    await page.waitForFunction(() => document.querySelector('#c-rules-total')?.textContent === '۷۹۱');
    await page.click('#c-run');
    const report = await cliResult(backend.xdg, 'calc_abjad', { input: LETTERS });
    await page.waitForFunction((r) => document.querySelector('pre.output')?.textContent === r, report);
    await axe('converted');

    await page.click('#forms-restore');
    assert.equal(await page.inputValue('#c-input'), FORMS);
    assert.equal(await page.locator('#forms-notice').count(), 0);
    // What is typed into the restored text leaves its forms alone.
    await page.press('#c-input', 'End');
    await page.keyboard.type('ی');
    assert.equal(await page.inputValue('#c-input'), `${FORMS}ی`);

    const fields = [
      ['chrono', '#ch-input'],
      ['chrono', '#ch-add'],
      ['compare', '#cmp-input'],
      ['tahlil', '#t-input'],
    ];
    for (const [tab, selector] of fields) {
      await app.tab(tab);
      if (tab === 'chrono') await chronoTool('value');
      await paste(selector, `${FORMS} ﷲ`);
      assert.equal(await page.inputValue(selector), `${LETTERS} \u0627\u0644\u0644\u0647`, selector);
      await page.waitForFunction(() => /^۸ نویسهٔ/.test(document.querySelector('#forms-notice')?.textContent ?? ''));
    }
    // The field's tab kept the letters: the comparison counts them.
    await app.tab('compare');
    await page.click('#cmp-run');
    await page.waitForSelector('.compare-table');
    assert.equal(await page.$eval('.compare-table tbody td', (td) => td.textContent), `${LETTERS} الله`);
  });

  test('a letter the chosen rules leave out is offered to the preset that reads it; the totals follow', async () => {
    await app.tab('calc');
    await page.fill('#c-input', 'بہار');
    await page.click('#c-run');
    await page.waitForSelector('.preset-offer');
    assert.equal(await page.textContent('#c-rules-total'), '۲۰۳');
    assert.equal(await page.textContent('#c-readings'), 'به قواعد اردو: ۲۰۸');
    assert.deepEqual(await page.$$eval('.preset-offer button', (bs) => bs.map((b) => b.textContent)), ['شمردن با قواعد اردو']);
    assert.ok((await notices()).some((n) => n.endsWith('شمرده نشدند: ہ')), (await notices()).join(' | '));
    await axe('offer');

    await page.click('.preset-offer button');
    await page.waitForFunction(() => document.querySelector('#c-rules-total')?.textContent === '۲۰۸');
    assert.equal(await page.inputValue('#c-rules'), 'urdu');
    // The highlighted figure is the chosen rules', the kabir beside it.
    assert.equal(await page.textContent('.summary .total[data-system="kabir"] .total-value'), '۲۰۳');
    assert.equal(await page.textContent('.rules-headline .rules-stamp'), 'اردو');
    assert.equal(await page.textContent('#c-readings'), 'به قواعد ایرانی: ۲۰۳، به قواعد مغربی: ۲۰۳، به قواعد عثمانی: ۲۰۳');
    assert.equal(await page.locator('.preset-offer').count(), 0);
    assert.deepEqual(await notices(), [], 'ہ is counted now: nothing is said to be left out');

    // Under the Urdu rules ٹ counts: it is not said to be left out.
    await page.fill('#c-input', 'ٹوپی');
    await page.click('#c-run');
    await page.waitForFunction(() => document.querySelector('#c-rules-total')?.textContent === '۴۱۸');
    await app.waitIdle();
    assert.deepEqual(await notices(), []);
    await page.selectOption('#c-rules', 'iranian');
    await page.waitForFunction(() => document.querySelector('#c-rules-total')?.textContent === '۱۸');
    await page.waitForSelector('.preset-offer');
    assert.ok((await notices()).some((n) => n.endsWith('شمرده نشدند: ٹ')));
  });

  test('the summary shows the dotted and undotted totals', async () => {
    await app.tab('calc');
    await page.fill('#c-input', LETTERS);
    await page.waitForFunction(() => document.querySelector('#c-dotted')?.textContent === 'منقوطه: ۶۱۰ — مهمله: ۱۸۱');
    assert.equal(await page.textContent('#c-readings'), 'به قواعد مغربی: ۷۶۱');
  });

  test('the chronogram tab reads under the rules chosen anywhere, offers the preset, and counts dotted letters only', async () => {
    await app.tab('chrono');
    await chronoTool('value');
    await page.fill('#ch-input', 'بہار');
    await page.fill('#ch-add', '');
    await page.click('#ch-run');
    await page.waitForSelector(`${SHOWN} .preset-offer`);
    assert.equal(await page.textContent(`${SHOWN} .chrono-year`), '۲۰۳');
    assert.equal(await page.textContent('#ch-readings'), 'به قواعد اردو: ۲۰۸');
    assert.equal(await page.textContent(`${SHOWN} .chrono-ignored`), 'شمرده نشد: ہ');
    await page.click(`${SHOWN} .preset-offer button`);
    await page.waitForFunction(() => document.querySelector('.chrono-pane:not([hidden]) .chrono-year')?.textContent === '۲۰۸');
    assert.equal(await page.inputValue('#ch-rules'), 'urdu');

    await chronoTool('find');
    await page.fill('#ch-text', POEM);
    await page.fill('#ch-year', '۶۱۰');
    await page.selectOption('#ch-letters-find', 'dotted');
    const request = page.waitForRequest((r) => r.url().endsWith('/invoke/chronogram_find'));
    await page.click('#ch-find');
    assert.equal(JSON.parse((await request).postData()).letters, 'dotted');
    await page.waitForSelector(`${SHOWN} .chrono-table`);
    assert.equal(await page.textContent(`${SHOWN} .chrono-text`), LETTERS);
    assert.equal(await page.textContent(`${SHOWN} .chrono-letters`), 'منقوطه');
    // A change of rules made in another tab asks the shown answers again.
    await app.tab('calc');
    await page.selectOption('#c-rules', 'maghribi');
    await app.tab('chrono');
    await page.waitForFunction(() => document.querySelector('.chrono-pane:not([hidden]) .chrono-stamp .stamp')?.textContent === 'مغربی');
    await chronoTool('value');
    await page.waitForFunction(() => document.querySelector('.chrono-pane:not([hidden]) .chrono-stamp .stamp')?.textContent === 'مغربی');
    await axe('chronogram');

    // Nothing to search is said, and nothing is asked.
    await chronoTool('find');
    await page.fill('#ch-text', '');
    const before = sent.length;
    await page.click('#ch-find');
    await page.waitForSelector(`${SHOWN} .inline-error`);
    assert.match(await page.textContent(`${SHOWN} .inline-error`), /متنی برای جستجو نیست/);
    assert.equal(sent.length, before);
    await page.selectOption('#ch-rules', 'iranian');
  });

  test('a turned page of composed phrases shows from its first phrase', async () => {
    await app.loadDictionary();
    await app.tab('chrono');
    await chronoTool('compose');
    await page.selectOption('#ch-letters-compose', 'all');
    await page.check('#ch-whole-list');
    await page.fill('#ch-cyear', '20');
    await page.click('#ch-compose');
    await page.waitForSelector(`${SHOWN} .chrono-phrase`);
    const next = page.locator(`${SHOWN} .chrono-page[data-page="1"]`);
    await next.scrollIntoViewIfNeeded();
    const first = await page.textContent(`${SHOWN} .chrono-phrase .chrono-text`);
    await next.click();
    await page.waitForFunction((f) => document.querySelector('.chrono-pane:not([hidden]) .chrono-phrase .chrono-text')?.textContent !== f, first);
    const top = await page.$eval(`${SHOWN} .chrono-phrases`, (ol) => ol.getBoundingClientRect().top);
    assert.ok(top >= 0 && top < await page.evaluate(() => innerHeight), `the list starts at ${top}`);
    assert.equal(await page.$eval(`${SHOWN} .chrono-phrases`, (ol) => ol.start), 101);
  });

  test('a text file in UTF-8, UTF-16 or Windows-1256 is read, named, and searched as UTF-8; bytes that are no text are refused', async () => {
    await app.tab('chrono');
    await chronoTool('find');
    await page.selectOption('#ch-letters-find', 'all');
    await page.fill('#ch-year', '۷۹۱');
    // The bodies the page sends, as bytes: Chromium does not hand a Blob body to the request log.
    await page.evaluate(() => {
      window.sentBodies = [];
      const sending = window.fetch;
      window.fetch = async (url, options) => {
        if (String(url).endsWith('/invoke/chronogram_find')) window.sentBodies.push([...new Uint8Array(await new Response(options.body).arrayBuffer())]);
        return sending(url, options);
      };
    });
    const swapped = (buffer) => Buffer.from(buffer.map((_, i) => buffer[i ^ 1]));
    // Windows-1256 has no Persian ی: such files write the Arabic ي, read as that.
    const arabic = POEM.replace(/ی/g, '\u064A');
    const cases = [
      ['Windows-1256', arabic, execFileSync('iconv', ['-f', 'UTF-8', '-t', 'CP1256'], { input: arabic })],
      ['UTF-16', POEM, Buffer.concat([Buffer.from([0xFF, 0xFE]), Buffer.from(POEM, 'utf16le')])],
      ['UTF-16', POEM, Buffer.concat([Buffer.from([0xFE, 0xFF]), swapped(Buffer.from(POEM, 'utf16le'))])],
      ['UTF-8', POEM, Buffer.from(`\uFEFF${POEM}`)],
    ];
    for (const [encoding, text, buffer] of cases) {
      await page.setInputFiles('#ch-file', { name: 'دیوان.txt', mimeType: 'text/plain', buffer });
      await page.waitForFunction((e) => document.querySelector('.chrono-pane:not([hidden]) .chrono-file')?.textContent.includes(`رمزگذاری: ${e}`), encoding);
      await page.click('#ch-find');
      await page.waitForFunction(() => window.sentBodies.length > 0);
      const body = Buffer.from(await page.evaluate(() => window.sentBodies.pop()));
      assert.equal(body.subarray(body.indexOf(10) + 1).toString('utf8'), text, encoding);
      await page.waitForFunction((want) => document.querySelector('.chrono-pane:not([hidden]) .chrono-table .chrono-text')?.textContent === want,
        text === arabic ? LETTERS.replace(/ی/g, '\u064A') : LETTERS);
    }
    await axe('file');

    // Presentation forms in a file are letters in what is searched too.
    await page.setInputFiles('#ch-file', { name: 'دیوان.txt', mimeType: 'text/plain', buffer: Buffer.from(POEM.replace(LETTERS, FORMS)) });
    await page.waitForSelector('#forms-notice');
    await page.click('#ch-find');
    await page.waitForSelector(`${SHOWN} .chrono-table`);
    assert.equal(await page.textContent(`${SHOWN} .chrono-text`), LETTERS);

    await page.setInputFiles('#ch-file', { name: 'تصویر.txt', mimeType: 'text/plain', buffer: Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0, 0]) });
    await page.waitForSelector(`${SHOWN} .inline-error`);
    assert.equal(await page.textContent(`${SHOWN} .inline-error`), 'این پرونده متن نیست یا رمزگذاری\u200cاش شناخته نیست: UTF-8، UTF-16 و Windows-1256 آزموده شد.');
    assert.deepEqual(violations, []);
    assert.deepEqual(app.consoleErrors, []);
  });
});
