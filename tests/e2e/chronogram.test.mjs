// The chronogram tab against the real `velmora serve`: a phrase read in three calendars under a chosen
// rule set, a poem searched (pasted and opened from a file, and a file that is no text), phrases composed
// once the list is loaded, the copies and CSV, the history, and axe on each result.

import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { openRealApp, cliResult, seriousViolations, NOT_LOADED_SENTENCE, REAL_BIN } from './helpers.mjs';

// The tool on show: the others stay drawn, hidden.
const SHOWN = '.chrono-pane:not([hidden])';
const POEM = join(dirname(fileURLToPath(import.meta.url)), '..', 'fixtures', 'chronogram', 'poem.txt');
const CONTRACT_FILE = process.env.VELMORA_CONTRACT || join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'build', 'contract.json');

describe('chronograms against velmora serve', { skip: !REAL_BIN && 'VELMORA_BIN is not set' }, () => {
  let backend;
  let app;
  let page;
  let close;

  before(async () => ({ backend, app, page, close } = await openRealApp()));
  after(() => close?.());

  const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
  const tool = async (id) => {
    await page.click(`.chrono-tool[data-tool="${id}"]`);
    await page.waitForSelector(`.chrono-tool.active[data-tool="${id}"]`);
  };
  const cells = (row) => page.$$eval(`${SHOWN} .chrono-table tbody tr:nth-child(${row}) > *`, (tds) => tds.map((td) => td.textContent.trim()));
  const axe = async (where, found) => { for (const v of await seriousViolations(page)) found.push(`${where}: ${v}`); };
  const violations = [];

  test('a phrase reads as a year in three calendars; rules and calendar are chosen above', async () => {
    await app.tab('chrono');
    await page.waitForFunction(() => document.querySelectorAll('#ch-rules option').length >= 3);
    assert.deepEqual(await page.$$eval('#ch-rules option', (os) => os.slice(0, 3).map((o) => o.textContent)),
      ['ایرانی (پیش‌فرض)', 'مغربی', 'اردو']);
    await page.fill('#ch-input', 'خاک مصلی');
    await page.press('#ch-input', 'Enter');
    await page.waitForSelector(`${SHOWN} .chrono-year`);
    assert.equal(await page.textContent(`${SHOWN} .chrono-year`), '۷۹۱');
    assert.deepEqual(await cells(1), ['هجری قمری', '۱ محرم ۷۹۱', '۲۹ ذی‌الحجه ۷۹۱', '۷۹۱']);
    assert.deepEqual(await cells(2), ['هجری شمسی', '۱۹ دی ۷۶۷', '۷ دی ۷۶۸', '۷۶۷–۷۶۸']);
    assert.deepEqual(await cells(3), ['میلادی', '۳۱ دسامبر ۱۳۸۸ (یولیانی)', '۱۹ دسامبر ۱۳۸۹ (یولیانی)', '۱۳۸۸–۱۳۸۹']);
    assert.equal(await page.textContent(`${SHOWN} .chrono-stamp .stamp`), 'ایرانی');
    await axe('value', violations);

    await page.click(`${SHOWN} .out-copy`);
    assert.match(await clipboard(), /^«خاک مصلی» = 791 \(ایرانی\)\nسال 791 هجری قمری\n/);
    await page.click(`${SHOWN} .chrono-csv-copy`);
    const csv = (await clipboard()).replace(/^\uFEFF/, '').split('\r\n');
    assert.equal(csv[0], 'تقویم,سال نخست,ماه نخست,روز نخست,سال واپسین,ماه واپسین,روز واپسین,قواعد شمارش');
    assert.equal(csv[3], 'میلادی,1388,12,31,1389,12,19,ایرانی');

    // Under the Maghribi values ص is 60; read as a solar year, with one alif taken away.
    await page.selectOption('#ch-rules', 'مغربی');
    await page.selectOption('#ch-calendar', 'solar');
    await page.fill('#ch-sub', 'ا');
    await page.click('#ch-run');
    await page.waitForFunction(() => document.querySelector('.chrono-pane:not([hidden]) .chrono-year')?.textContent === '۷۶۰');
    assert.equal(await page.textContent(`${SHOWN} .chrono-stamp .stamp`), 'مغربی');
    assert.equal((await cells(1))[0], 'هجری شمسی');
    const expected = JSON.parse(await cliResult(backend.xdg, 'chronogram_value',
      { input: 'خاک مصلی', rules: 'مغربی', calendar: 'solar', subtract: 'ا' }));
    assert.equal(expected.year, 760);
    assert.equal((await cells(3))[1].startsWith(`${expected.reading.spans[2].first.day}`.replace(/\d/g, (d) => '۰۱۲۳۴۵۶۷۸۹'[d])), true);

    // A year past the calendars is said in the backend's Persian words.
    await page.fill('#ch-add', '۲۰۰۰۰');
    await page.click('#ch-run');
    await page.waitForSelector(`${SHOWN} .inline-error`);
    assert.match(await page.textContent(`${SHOWN} .inline-error`), /سال باید از ۱ تا ۹۹۹۹ باشد/);
    assert.ok((await page.$$eval('#hist-chrono [role="option"]', (os) => os.map((o) => o.textContent))).includes('خاک مصلی'));
  });

  test('a poem pasted or opened finds its chronogram; a file that is no text is refused', async () => {
    await page.selectOption('#ch-rules', 'ایرانی (پیش‌فرض)');
    await page.selectOption('#ch-calendar', 'hijri');
    await tool('find');
    // The runs of words offered are the ones the backend takes, and the one it takes by itself is chosen.
    const contract = JSON.parse(await readFile(CONTRACT_FILE, 'utf8'));
    const runs = contract.commands.chronogram_find.args.find((a) => a.key === 'maxWords');
    assert.deepEqual(await page.$$eval('#ch-maxwords option', (os) => os.map((o) => Number(o.value))), Array.from({ length: runs.max - runs.min + 1 }, (_, i) => runs.min + i));
    assert.equal(await page.$eval('#ch-maxwords', (select) => Number(select.value)), runs.default);
    const poem = await readFile(POEM, 'utf8');
    await page.fill('#ch-text', poem);
    await page.fill('#ch-year', '۷۹۱');
    await page.click('#ch-find');
    await page.waitForSelector(`${SHOWN} .chrono-table`);
    // The words come after «تاریخش» in their hemistich, and are marked so.
    assert.deepEqual(await cells(1), ['۴', '۲', 'واژه‌ها ✦', 'خاک مصلی', '۷۹۱', '۷۹۱', '۷۶۷–۷۶۸', '۱۳۸۸–۱۳۸۹']);
    assert.equal(await page.locator(`${SHOWN} .chrono-table tbody tr`).count(), 1);
    await axe('find', violations);

    // Without a year, the words after «تاریخش» come first, marked as cue hits.
    await page.fill('#ch-year', '');
    await page.click('#ch-find');
    await page.waitForFunction(() => document.querySelectorAll('.chrono-pane:not([hidden]) .chrono-table tbody tr').length === 8);
    assert.deepEqual((await cells(1)).slice(0, 5), ['۴', '۲', 'پس از نشانه ✦', 'خاک مصلی', '۷۹۱']);
    await page.click(`${SHOWN} .chrono-csv-copy`);
    const csv = (await clipboard()).replace(/^\uFEFF/, '').split('\r\n');
    assert.equal(csv[1], '4,2,پس از نشانه,خاک مصلی,791,791,767–768,1388–1389,ایرانی');

    // Bytes that are no UTF-8 are read as Windows-1256 (0xFF is ے there); bytes with a NUL are no text.
    await page.setInputFiles('#ch-file', { name: 'دیوان.txt', mimeType: 'text/plain', buffer: Buffer.from('خاک \xff مصلی', 'latin1') });
    await page.waitForFunction(() => /Windows-1256/.test(document.querySelector('.chrono-pane:not([hidden]) .chrono-file')?.textContent));
    await page.setInputFiles('#ch-file', { name: 'دیوان.txt', mimeType: 'text/plain', buffer: Buffer.from('خاک\0مصلی') });
    await page.waitForSelector(`${SHOWN} .inline-error`);
    assert.match(await page.textContent(`${SHOWN} .inline-error`), /UTF-8، UTF-16 و Windows-1256 آزموده شد/);
    await page.setInputFiles('#ch-file', { name: 'دیوان.txt', mimeType: 'text/plain', buffer: Buffer.from(`\uFEFF${poem}`) });
    await page.waitForSelector(`${SHOWN} .chrono-file`);
    assert.match(await page.textContent(`${SHOWN} .chrono-file`), /«دیوان»/);
    await page.fill('#ch-year', '782');
    // The opened file goes as itself after the other arguments, its byte-order mark left out.
    const request = page.waitForRequest((r) => r.url().endsWith('/invoke/chronogram_find'));
    await page.click('#ch-find');
    await page.waitForFunction(() => document.querySelector('.chrono-pane:not([hidden]) .chrono-table tbody tr td:nth-child(4)')?.textContent === 'خاک مصلا');
    assert.equal((await request).headers()['x-velmora-text'], 'text');
    // «دلم» (74) opens line 1, right after the mark (which trim() would hide).
    await page.fill('#ch-year', '74');
    await page.selectOption('#ch-maxwords', '1');
    await page.click('#ch-find');
    await page.waitForFunction(() => document.querySelector('.chrono-pane:not([hidden]) .chrono-table tbody tr td:nth-child(4)')?.textContent !== 'خاک مصلا');
    assert.deepEqual((await cells(1)).slice(0, 3), ['۱', '۱', 'واژه‌ها']);
    assert.equal(await page.$eval(`${SHOWN} .chrono-table tbody tr:nth-child(1) .chrono-text`, (td) => td.textContent), 'دلم');
  });

  test('composing needs the list, then lists every set of the year with its page', async () => {
    await tool('compose');
    // The whole list, not only its common words: the test's list has few of them.
    await page.check('#ch-whole-list');
    await page.fill('#ch-cyear', '۴۲۰');
    await page.click('#ch-compose');
    await page.waitForSelector(`${SHOWN} .not-loaded`);
    assert.match(await page.textContent(`${SHOWN} .not-loaded`), new RegExp(NOT_LOADED_SENTENCE));
    await page.click(`${SHOWN} .load-rerun`);
    // بحر and حرب are 210 each: the one pair of 420; no word pairs with itself.
    await page.waitForSelector(`${SHOWN} .chrono-phrase`);
    assert.deepEqual(await page.$$eval(`${SHOWN} .chrono-phrase .chrono-text`, (ps) => ps.map((p) => p.textContent)), ['بحر حرب']);
    assert.match(await page.textContent(`${SHOWN} .chrono-count`), /^۱ عبارت ۲ واژه‌ای برای ۴۲۰/);
    await axe('compose', violations);

    await page.fill('#ch-cyear', '202');
    await page.press('#ch-cyear', 'Enter');
    await page.waitForFunction(() => document.querySelector('.chrono-pane:not([hidden]) .chrono-phrase .chrono-text')?.textContent === 'محمد علی');
    await page.click(`${SHOWN} .chrono-csv-copy`);
    assert.equal((await clipboard()).replace(/^\uFEFF/, '').split('\r\n')[1], 'محمد علی,92+110,2,202,ایرانی');
    assert.equal(await page.locator(`${SHOWN} .chrono-page[data-page="1"]`).isDisabled(), true);
    assert.deepEqual(violations, []);
    assert.deepEqual(app.consoleErrors, []);
  });
});
