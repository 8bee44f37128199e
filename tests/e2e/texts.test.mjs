// The texts tab against the real `velmora serve` on a fresh data folder: the empty state, a divan and a
// Quran added from files, searched by value with references and the hit marked in its verse, a page
// turned, the value of a reference with its letter account, the chronograms of a text, the copies, a
// change of rules, refusals in the user's words, axe on the results in both schemes, and a delete.

import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFile, writeFile } from 'node:fs/promises';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { openRealApp, cliResult, launchBrowser, openApp, seriousViolations, REAL_BIN } from './helpers.mjs';
import { notATextSentence } from '../../ui/src/text-file.js';

const FIXTURES = join(dirname(fileURLToPath(import.meta.url)), '..', 'fixtures', 'texts');
const DIVAN = 'دیوان نمونه';
const QURAN = 'قرآن نمونه';
const fa = (n) => String(n).replace(/[0-9]/g, (d) => '۰۱۲۳۴۵۶۷۸۹'[d]);

describe('the texts tab against velmora serve', { skip: !REAL_BIN && 'VELMORA_BIN is not set' }, () => {
  let backend;
  let app;
  let page;
  let close;
  const files = {};

  before(async () => {
    ({ backend, app, page, close } = await openRealApp());
    files.divan = await readFile(join(FIXTURES, 'divan_sample.txt'));
    files.quran = await readFile(join(FIXTURES, 'quran_sample.txt'));
  });
  after(() => close?.());

  const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
  const cli = async (cmd, args) => JSON.parse(await cliResult(backend.xdg, cmd, args));
  const rows = () => page.$$eval('.texts-result tbody tr', (trs) => trs.map((tr) => ({
    ref: tr.querySelector('.texts-ref').textContent,
    place: tr.querySelector('.texts-ref + .dim').textContent,
    marked: tr.querySelector('mark.text-hit')?.textContent,
    verse: tr.querySelector('.text-verse').textContent,
    value: tr.querySelector('.texts-value').textContent,
  })));
  // The file is read before it is sent: the outcome is a new line under the button.
  const addStatus = () => page.textContent('#t-add-status');
  async function add(name, buffer, fileName = `${name}.txt`) {
    const before = await addStatus();
    await page.fill('#t-add-name', name);
    await page.setInputFiles('#t-file', { name: fileName, mimeType: 'text/plain', buffer });
    await page.waitForFunction((was) => {
      const now = document.getElementById('t-add-status').textContent;
      return now.trim() !== '' && now !== was;
    }, before);
    await app.waitIdle();
    return addStatus();
  }
  async function search(value, unit = 'run') {
    await page.selectOption('#t-mode', 'value');
    await page.selectOption('#t-unit', unit);
    await page.fill('#t-value', value);
    await page.click('#t-search');
    await page.waitForSelector('.texts-result, .texts-none, .inline-error');
    await app.waitIdle();
  }

  test('with no text yet the tab says how to add one, and that no Quran ships', async () => {
    await app.tab('texts');
    await page.waitForSelector('.texts-empty');
    const said = await page.textContent('.texts-empty');
    assert.match(said, /هنوز متنی نیفزوده/);
    assert.match(said, /«سوره\|آیه\|متن»/);
    assert.match(said, /متن قرآن همراه برنامه نیست/);
    assert.equal(await page.isDisabled('#t-search'), true);
  });

  test('a divan added from a file is searched by value: poem and couplet references, the words marked', async () => {
    assert.match(await add(DIVAN, files.divan), new RegExp(`«${DIVAN}» افزوده شد: ۷ بیت`));
    assert.equal(await page.inputValue('#t-collection'), DIVAN);
    const [listed] = await cli('texts_list', {});
    assert.equal(await page.textContent('.texts-about'), `شعر، ۷ بیت؛ ${fa(listed.poems)} شعر؛ ۱ کیلوبایت`);
    await search('۷۹۱');
    const want = await cli('text_search', { collection: DIVAN, value: 791 });
    assert.ok(want.hits.length > 0);
    const shown = await rows();
    assert.deepEqual(shown.map((r) => r.ref), want.hits.map((h) => fa(h.ref)));
    assert.deepEqual(shown.map((r) => r.marked), want.hits.map((h) => h.text));
    assert.deepEqual(shown.map((r) => r.verse), want.hits.map((h) => h.verse));
    const chronogram = shown.find((r) => r.verse.includes('بجو تاریخش از خاک مصلی'));
    assert.deepEqual(chronogram, {
      ref: '۲:۲', place: 'شعر ۲ «غزل ۲»، بیت ۲، مصراع ۲', marked: 'خاک مصلی',
      verse: 'چو منزل ساخت در آن خاک پاکی\nبجو تاریخش از خاک مصلی', value: '۷۹۱',
    });
    assert.equal(await page.textContent('.texts-result .texts-stamp .stamp'), 'ایرانی');
    assert.deepEqual([await page.isVisible('#t-value'), await page.isVisible('#t-from')], [true, false]);
    // The value searched is offered again under the field.
    await page.waitForSelector('#hist-texts [role="option"]', { state: 'attached' });
    assert.deepEqual(await page.$$eval('#hist-texts [role="option"]', (os) => os.map((o) => o.textContent)), ['۷۹۱']);
  });

  test('the copies: the text, and the CSV through the page\'s writer with the rules\' stamp on every row', async () => {
    await page.click('.texts-result .out-copy[title="کپی کل متن"]');
    const text = await clipboard();
    assert.match(text, new RegExp(`^\\S+ یافته برای ۷۹۱ در «${DIVAN}» \\(ایرانی\\)\\n`));
    assert.match(text, /\n2:2 شعر ۲ «غزل ۲»، بیت ۲، مصراع ۲: «خاک مصلی» = 791\n/);
    await page.click('.texts-result .out-copy[title="کپی جدول به صورت CSV"]');
    const csv = await clipboard();
    assert.ok(csv.startsWith('\uFEFF'));
    const lines = csv.slice(1).split('\r\n').filter(Boolean);
    assert.equal(lines[0], 'نشانی,سوره یا شعر,آیه، بیت یا سطر,مصراع,گونه,متن,ارزش,قواعد شمارش');
    assert.ok(lines.includes('2:2,2,2,2,واژه‌ها,خاک مصلی,791,ایرانی'), lines.join('\n'));
    assert.ok(lines.slice(1).every((l) => l.endsWith(',ایرانی')));
  });

  test('a reference\'s value comes with its letter account, the same as the command\'s', async () => {
    await page.click('.texts-result tbody tr:has(mark:text("خاک مصلی")) .texts-ref-of');
    await page.waitForSelector('.texts-ref-value');
    const want = await cli('text_value', { collection: DIVAN, ref: '2:2' });
    assert.equal(await page.textContent('.texts-ref-value .texts-sum'), `«۲:۲» با قواعد «ایرانی» = ${fa(want.value)}`);
    assert.equal(await page.textContent('.texts-ref-value .text-verse'), want.text);
    assert.match(await page.textContent('.texts-ref-value .letter-sum'), new RegExp(`^چ→ج \\(۳\\) \\+ .* = ${fa(want.value)}$`));
    assert.equal(await page.inputValue('#t-ref'), '2:2');
  });

  test('the chronograms of the added text carry its references', async () => {
    await page.click('#t-chrono');
    await page.waitForSelector('.texts-chrono');
    const want = await cli('chronogram_find', { collection: DIVAN, year: '791' });
    const found = await page.$$eval('.texts-chrono tbody tr', (trs) => trs.map((tr) => [tr.querySelector('.texts-ref')?.textContent, tr.querySelector('.texts-text').textContent]));
    assert.deepEqual(found, want.hits.map((h) => [fa(h.ref), h.text]));
    assert.deepEqual(found[0], ['۲:۲', 'خاک مصلی']);
  });

  test('a range with many hits comes a page at a time, the total said', async () => {
    await page.selectOption('#t-mode', 'range');
    await page.fill('#t-from', '1');
    await page.fill('#t-to', '۱۰۰۰۰');
    await page.click('#t-search');
    await page.waitForSelector('.texts-pager');
    const first = await cli('text_search', { collection: DIVAN, from: 1, to: 10000 });
    assert.ok(first.total > 50, `${first.total} hits`);
    assert.match(await page.textContent('.texts-count'), new RegExp(`^${fa(first.total)} یافته برای ۱ تا ۱۰۰۰۰ .*\\(۱ تا ۵۰ نشان داده شده\\)$`));
    await page.click('.texts-page[data-page="1"]');
    await page.waitForFunction(() => document.querySelector('.texts-count').textContent.includes('(۵۱ تا'));
    const second = await cli('text_search', { collection: DIVAN, from: 1, to: 10000, offset: 50 });
    assert.deepEqual((await rows()).map((r) => r.marked), second.hits.map((h) => h.text));
    assert.equal(await page.isDisabled('.texts-page[data-page="-1"]'), false);
  });

  test('a change of rules asks the shown answers again under the new ones', async () => {
    await search('791');
    await page.selectOption('#t-rules', 'urdu');
    await page.waitForFunction(() => document.querySelector('.texts-result .texts-stamp .stamp')?.textContent === 'اردو'
      && document.querySelector('.texts-ref-value .texts-sum')?.textContent.includes('«اردو»'));
    await page.selectOption('#t-rules', 'iranian');
    await page.waitForFunction(() => document.querySelector('.texts-result .texts-stamp .stamp')?.textContent === 'ایرانی');
  });

  test('refusals are said in Persian: a range turned round, a name taken, a file that is no text, a bad reference', async () => {
    await page.selectOption('#t-mode', 'range');
    await page.fill('#t-from', '900');
    await page.fill('#t-to', '100');
    await page.click('#t-search');
    await page.waitForSelector('.texts-search ~ .inline-error');
    assert.equal(await page.textContent('.texts-search ~ .inline-error'), 'خطا: آغاز بازه از پایان آن بزرگ\u200cتر است.');
    await page.fill('#t-from', '');
    await page.click('#t-search');
    await page.waitForFunction(() => document.querySelector('.texts-search ~ .inline-error')?.textContent === 'آغاز و پایان بازه را بنویس.');

    assert.match(await add(DIVAN, files.divan), /^خطا: .*«دیوان نمونه»/);
    assert.equal(await add('تصویر', Buffer.from([0x89, 0x50, 0x4e, 0x47, 0, 0])), notATextSentence());

    await page.fill('#t-ref', '۹:۹');
    await page.click('#t-ref-run');
    await page.waitForSelector('.texts-search ~ h4 ~ .inline-error');
    assert.equal(await page.textContent('.texts-search ~ h4 ~ .inline-error'), `خطا: «۹:۹» نشانی هیچ بیتی از متن «${DIVAN}» نیست.`);
  });

  test('a Quran added comes first, with sura names: 786 is the first verse, 112:1 is 220', async () => {
    assert.match(await add(QURAN, files.quran), new RegExp(`«${QURAN}» افزوده شد: ۱۱ آیه`));
    assert.equal(await page.inputValue('#t-collection'), QURAN);
    // Opened afresh, the tab offers the Quran first, before a text whose name sorts earlier.
    await page.reload();
    await page.waitForSelector('#app .shell');
    await app.tab('texts');
    await page.waitForSelector('#t-collection');
    assert.deepEqual(await page.$$eval('#t-collection option', (os) => os.map((o) => o.value)), [QURAN, DIVAN]);
    assert.equal(await page.inputValue('#t-collection'), QURAN);
    await search('786', 'verse');
    assert.deepEqual((await rows()).map(({ ref, place, value }) => ({ ref, place, value })),
      [{ ref: '۱:۱', place: 'سوره الفاتحة (۱)، آیه ۱', value: '۷۸۶' }]);
    await page.fill('#t-ref', '112:1');
    await page.press('#t-ref', 'Enter');
    await page.waitForFunction(() => document.querySelector('.texts-ref-value .texts-sum')?.textContent.includes('112') === false
      && document.querySelector('.texts-ref-value .texts-sum')?.textContent.startsWith('«۱۱۲:۱»'));
    assert.equal(await page.textContent('.texts-ref-value .texts-sum'), '«۱۱۲:۱» با قواعد «ایرانی» = ۲۲۰');
    assert.match(await page.textContent('.texts-ref-value .rules-notes'), /شمرده نشد \(نشانه و حرکت\)/);
    // The help's worked example is what the tab has just shown.
    await app.tab('help');
    await page.click('.help-nav[data-help="texts"]');
    const help = await page.textContent('.help-article');
    assert.match(help, /آیه ۱:۱ \(سوره الفاتحة\) «بِسْمِ اللَّهِ الرَّحْمَٰنِ الرَّحِيمِ»/);
    assert.match(help, /«قُلْ هُوَ اللَّهُ أَحَدٌ» = ق \(۱۰۰\) .* = ۲۲۰\./);
    assert.match(help, /هر صفحه ۵۰ یافته/);
    await app.tab('texts');
  });

  test('a damaged file in the texts\' folder is listed apart, with what is wrong, and can be deleted', async () => {
    const file = '0123456789abcdef.txt';
    await writeFile(join(backend.dataDir, 'texts', file), 'not a text of ours\n');
    // The list is asked again when the tab shows.
    await app.tab('help');
    await app.tab('texts');
    await page.waitForSelector('.texts-damaged li');
    const { problem } = (await cli('texts_list', {})).find((t) => t.damaged);
    assert.equal(await page.textContent('.texts-damaged li bdi'), file);
    assert.equal(await page.textContent('.texts-damaged li .inline-error'), problem);
    await page.click('.texts-damaged-delete');
    await app.modal();
    await app.closeModal('#dlg-yes');
    await page.waitForSelector('.texts-damaged', { state: 'detached' });
    assert.equal((await cli('texts_list', {})).filter((t) => t.damaged).length, 0);
  });

  test('delete asks first: cancelled the text stays, confirmed it goes', async () => {
    await page.selectOption('#t-collection', DIVAN);
    await page.click('#t-delete');
    assert.equal((await app.modal()).title, 'حذف متن');
    await app.closeModal('#dlg-close');
    assert.deepEqual(await page.$$eval('#t-collection option', (os) => os.map((o) => o.value)), [QURAN, DIVAN]);
    await page.click('#t-delete');
    await app.modal();
    await app.closeModal('#dlg-yes');
    await page.waitForFunction(() => document.querySelectorAll('#t-collection option').length === 1);
    assert.equal(await page.textContent('.status-ok'), `«${DIVAN}» حذف شد.`);
    assert.deepEqual((await cli('texts_list', {})).map((t) => t.name), [QURAN]);
  });

  test('axe finds nothing serious on the results, light, dark and on a phone, where the hits are cards', async () => {
    for (const screen of [{ colorScheme: 'light' }, { colorScheme: 'dark' }, { width: 390, height: 844 }]) {
      const browser = await launchBrowser(screen);
      try {
        const other = await openApp(browser.context, backend.url);
        await other.tab('texts');
        await other.page.waitForSelector('#t-collection');
        await other.page.fill('#t-value', '220');
        await other.page.click('#t-search');
        await other.page.waitForSelector('.texts-result mark.text-hit');
        await other.page.fill('#t-ref', '112:1');
        await other.page.click('#t-ref-run');
        await other.page.waitForSelector('.texts-ref-value');
        await other.page.click('#t-chrono');
        await other.page.waitForSelector('.texts-chrono, .texts-none');
        assert.deepEqual(await seriousViolations(other.page), [], JSON.stringify(screen));
        assert.deepEqual(other.consoleErrors, []);
        if (screen.width) {
          const card = await other.page.$eval('.texts-result tbody tr', (tr) => [getComputedStyle(tr).display,
            ...[...tr.querySelectorAll('td[data-label]')].map((td) => getComputedStyle(td, '::before').content)]);
          assert.deepEqual(card, ['block', '"نشانی"', '"گونه"', '"متن"', '"ارزش"']);
        }
      } finally {
        await browser.close();
      }
    }
    assert.deepEqual(app.consoleErrors, []);
  });
});
