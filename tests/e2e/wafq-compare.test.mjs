// The magic-squares and comparison tabs, the Maghribi system, numbers in letters and input history,
// clicked through against the real `velmora serve` and compared with what `velmora run` prints.

import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFile, readdir } from 'node:fs/promises';
import { join } from 'node:path';
import { openRealApp, cliResult, REAL_BIN } from './helpers.mjs';
import { shownDigits } from '../../ui/src/digits.js';

// RFC 4180 records, enough to read back what the page copies and saves.
function parseCsv(text) {
  const records = [[]];
  let field = '';
  let quoted = false;
  for (let i = 0; i < text.length; i += 1) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') { field += '"'; i += 1; } else if (c === '"') quoted = false; else field += c;
    } else if (c === '"') quoted = true;
    else if (c === ',') { records.at(-1).push(field); field = ''; } else if (c === '\r' && text[i + 1] === '\n') {
      records.at(-1).push(field); field = ''; i += 1;
      if (i + 1 < text.length) records.push([]);
    } else field += c;
  }
  return records;
}

describe('magic squares, comparison and history against velmora serve', { skip: !REAL_BIN && 'VELMORA_BIN is not set' }, () => {
  let backend;
  let app;
  let page;
  let close;

  before(async () => ({ backend, app, page, close } = await openRealApp()));
  after(() => close?.());

  const cliJson = async (cmd, args) => JSON.parse(await cliResult(backend.xdg, cmd, args));
  const gridNumbers = (index) => page.$$eval(`.wafq-square:nth-child(${index}) .wafq-grid tr`,
    (rows) => rows.map((r) => [...r.querySelectorAll('.wafq-number')].map((c) => Number(c.textContent))));

  test('the squares of a word show as grids drawn left to right, each line checked', async () => {
    await app.tab('wafq');
    await page.fill('#w-input', 'محمد');
    await page.click('#w-run');
    await page.waitForSelector('.wafq-grid');
    const expected = await cliJson('wafq', { input: 'محمد' });
    // The backend's sentence, with the page's Persian digits.
    assert.equal(await page.textContent('.wafq-square:nth-child(1) .wafq-missing'), shownDigits(expected.squares[0].error));
    assert.match(await page.textContent('.wafq-square:nth-child(1) .wafq-missing'), /^[^0-9]+$/);
    assert.deepEqual(await gridNumbers(2), [[22, 25, 30, 15], [29, 16, 21, 26], [17, 32, 23, 20], [24, 19, 18, 31]]);
    // As drawn: 22 sits at the left end of the first row even in the right-to-left page.
    const xs = await page.$$eval('.wafq-square:nth-child(2) .wafq-grid tr:first-child td', (tds) => tds.map((td) => td.getBoundingClientRect().x));
    assert.deepEqual(xs, [...xs].sort((a, b) => a - b));
    assert.equal(await page.textContent('.wafq-square:nth-child(2) .wafq-grid tr:first-child td:first-child .wafq-letters'), 'کب');
    assert.match(await page.textContent('.wafq-square:nth-child(2) .wafq-check'), /✓ .*۱۰.* ۹۲ /);

    await page.click('.out-copy');
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    assert.ok(copied.startsWith('وفق عدد 92 (صب)\n'), copied);
    assert.ok(copied.includes('\u206622  25  30  15\u2069'), copied);
  });

  test('786 gets both squares; a value below 15 gets neither, said in one line each', async () => {
    await page.fill('#w-input', '۷۸۶');
    await page.click('#w-run');
    await page.waitForFunction(() => document.querySelectorAll('.wafq-grid').length === 2);
    assert.deepEqual(await gridNumbers(1), [[261, 266, 259], [260, 262, 264], [265, 258, 263]]);
    await page.fill('#w-input', '14');
    await page.click('#w-run');
    await page.waitForFunction(() => document.querySelectorAll('.wafq-missing').length === 2);
    assert.equal(await page.locator('.wafq-grid').count(), 0);
  });

  test('the comparison table matches the command, sorts by a column and saves the sorted CSV', async () => {
    await app.tab('compare');
    const input = 'محمد\nعلی, "ولی"\nشمس\n\nبسم الله الرحمن الرحیم';
    await page.fill('#cmp-input', input);
    await page.click('#cmp-run');
    await page.waitForSelector('.compare-table');
    // The page always names the rules it counts with, which adds their column after the text.
    const cliCsv = await cliResult(backend.xdg, 'compare_words', { input, rules: 'iranian' });
    assert.ok(cliCsv.startsWith('\uFEFF'));
    const [columns, ...rows] = parseCsv(cliCsv.slice(1));
    const shown = () => page.$$eval('.compare-table tbody tr', (trs) => trs.map((tr) => [...tr.children].map((td) => td.textContent)));
    assert.deepEqual(await page.$$eval('.compare-table th', (ths) => ths.map((th) => th.textContent)), columns);
    assert.deepEqual(await shown(), rows);
    assert.equal(columns[1], 'با قواعد «ایرانی»');
    assert.equal(rows[2][8], '1340');  // شمس in the Maghribi column

    await page.click('.sort-head[data-sort="1"]');
    const ascending = (await shown()).map((r) => Number(r[1]));
    assert.deepEqual(ascending, [92, 156, 400, 786]);  // محمد, علی + ولی, شمس, the basmala
    await page.click('.sort-head[data-sort="1"]');
    const descending = await shown();
    assert.deepEqual(descending.map((r) => Number(r[1])), [...ascending].reverse());

    await page.click('#cmp-copy');
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    assert.deepEqual(parseCsv(copied.replace(/^\uFEFF/, '')), [columns, ...descending]);

    await page.click('#cmp-save');
    const ask = await app.modal();
    // Named after the tab and the words compared, as far as a file name keeps them.
    assert.equal(ask.name, 'مقایسه محمد علی ولی شمس بسم الله الرحمن الرحیم');
    assert.equal(await page.textContent('.file-ext'), '.csv');
    await page.fill('#dlg-name', 'جدول ارزش');
    await page.press('#dlg-name', 'Enter');
    await page.waitForSelector('.modal .modal-line');
    assert.match((await app.modal()).lines.join('\n'), /جدول ارزش\.csv/);
    await app.closeModal();
    assert.deepEqual(app.dialogs, [], 'saving shows no native dialog');
    const files = await readdir(join(backend.dataDir, 'exports'));
    assert.deepEqual(files, ['جدول ارزش.csv']);
    const bytes = await readFile(join(backend.dataDir, 'exports', files[0]));
    assert.deepEqual([...bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf]);
    assert.deepEqual(parseCsv(bytes.toString('utf8').slice(1)), [columns, ...descending]);
  });

  test('the search offers the Maghribi system; the jafr tab writes the number in letters', async () => {
    await app.tab('search');
    assert.ok((await page.$$eval('#s-system option', (os) => os.map((o) => o.value))).includes('maghribi'));
    await app.tab('jafr');
    await page.fill('#j-input', '786');
    await page.click('#j-run');
    await page.waitForSelector('.number-letters');
    assert.equal(await page.textContent('.number-letters-value'), 'ذفو');
  });

  test('inputs are remembered across a reload, offered with the Up arrow, and cleared', async () => {
    await page.fill('#j-input', '1786');
    await page.click('#j-run');
    await page.waitForFunction(() => document.querySelector('.number-letters-value')?.textContent === 'غذفو');
    await page.reload();
    await page.waitForSelector('#app .shell');
    await app.tab('jafr');
    await page.waitForFunction(() => document.querySelectorAll('#hist-jafr [role="option"]').length === 2);
    assert.deepEqual(await page.$$eval('#hist-jafr [role="option"]', (os) => os.map((o) => o.textContent)), ['1786', '786']);
    await page.fill('#j-input', '');
    await page.press('#j-input', 'ArrowUp');
    assert.equal(await page.inputValue('#j-input'), '1786');
    await page.press('#j-input', 'ArrowUp');
    assert.equal(await page.inputValue('#j-input'), '786');
    assert.equal(await cliResult(backend.xdg, 'history_list', { tab: 'jafr' }), '1786\n786\n');

    await page.click('.history-clear[data-history="jafr"]');
    await page.waitForFunction(() => document.querySelectorAll('#hist-jafr [role="option"]').length === 0);
    assert.equal(await cliResult(backend.xdg, 'history_list', { tab: 'jafr' }), '');
    assert.deepEqual(app.consoleErrors, []);
  });

  // The page's own list, not the system's: under the field, in the page's face and direction, filtered
  // by what is typed, chosen with the arrows and Enter or the mouse, and gone on Escape, a click
  // elsewhere, a choice, and on paper.
  test('recent inputs are offered in the page\'s own list under the field', async () => {
    await app.tab('calc');
    for (const text of ['محمد', 'علی', 'محمود']) {
      await page.fill('#c-input', text);
      await page.click('#c-run');
      await page.waitForFunction((t) => document.querySelector('#hist-calc [role="option"]')?.textContent === t, text);
    }
    const list = '#hist-calc';
    const state = () => page.evaluate(() => {
      const input = document.getElementById('c-input');
      const box = document.getElementById('hist-calc');
      return {
        expanded: input.getAttribute('aria-expanded'),
        active: input.getAttribute('aria-activedescendant'),
        shown: box.getClientRects().length > 0,
        options: [...box.querySelectorAll('[role="option"]')].map((o) => o.textContent),
        selected: [...box.querySelectorAll('[aria-selected="true"]')].map((o) => o.id),
        value: input.value,
        focused: document.activeElement === input,
      };
    });

    await page.fill('#c-input', 'مح');
    let now = await state();
    assert.deepEqual([now.expanded, now.shown, now.options], ['true', true, ['محمود', 'محمد']], 'typing filters the list');
    assert.equal(await page.getAttribute('#c-input', 'role'), 'combobox');
    assert.equal(await page.getAttribute(list, 'role'), 'listbox');
    const look = await page.evaluate(() => {
      const box = document.getElementById('hist-calc');
      const style = getComputedStyle(box.querySelector('[role="option"]'));
      const field = document.getElementById('c-input').getBoundingClientRect();
      const r = box.getBoundingClientRect();
      return { direction: style.direction, font: style.fontFamily, below: r.top >= field.bottom, right: Math.abs(r.right - field.right), width: Math.abs(r.width - field.width) };
    });
    assert.equal(look.direction, 'rtl');
    assert.match(look.font, /^Vazirmatn/);
    assert.ok(look.below, 'the list opens under the field');
    assert.ok(look.right < 2 && look.width < 2, `the list lines up with the field: ${JSON.stringify(look)}`);

    // Arrows move through it and back to the typed text; Enter takes an option without running the tab.
    const before = await app.output();
    const steps = [['ArrowDown', 'hist-calc-0'], ['ArrowDown', 'hist-calc-1'], ['ArrowDown', null], ['ArrowUp', 'hist-calc-1'], ['ArrowUp', 'hist-calc-0']];
    for (const [key, want] of steps) {
      await page.press('#c-input', key);
      now = await state();
      assert.equal(now.active, want, key);
      assert.deepEqual(now.selected, want ? [want] : [], key);
      assert.equal(now.value, 'مح', 'moving through the list leaves the field alone');
    }
    await page.press('#c-input', 'Enter');
    now = await state();
    assert.deepEqual([now.value, now.expanded, now.shown, now.active], ['محمود', 'false', false, null]);
    assert.equal(await app.output(), before, 'Enter on an option only takes it');
    await page.press('#c-input', 'Enter');
    const report = await cliResult(backend.xdg, 'calc_abjad', { input: 'محمود' });
    await page.waitForFunction((w) => document.querySelector('pre.output')?.textContent === w, report);

    // The mouse: a click on an option takes it and leaves focus in the field.
    await page.fill('#c-input', 'ع');
    assert.deepEqual((await state()).options, ['علی']);
    await page.click(`${list} [role="option"]`);
    now = await state();
    assert.deepEqual([now.value, now.shown, now.focused], ['علی', false, true]);

    // Escape closes it, and so does a click elsewhere; the typed text stays.
    await page.fill('#c-input', 'م');
    assert.equal((await state()).shown, true);
    await page.press('#c-input', 'Escape');
    now = await state();
    assert.deepEqual([now.value, now.expanded, now.shown], ['م', 'false', false]);
    await page.press('#c-input', 'ArrowDown');
    assert.deepEqual((await state()).active, 'hist-calc-0', 'the Down arrow opens it again');
    await page.click('.brand-title');
    now = await state();
    assert.deepEqual([now.expanded, now.shown], ['false', false]);

    // Open, it stays off paper.
    await page.fill('#c-input', 'م');
    assert.equal((await state()).shown, true);
    await page.emulateMedia({ media: 'print' });
    try {
      assert.equal(await page.$eval(list, (e) => getComputedStyle(e).display), 'none');
    } finally {
      await page.emulateMedia({ media: 'screen' });
    }
    // Open, it does not stand in the way of the run button: a click there runs what was typed.
    await page.click('#c-run');
    const typed = await cliResult(backend.xdg, 'calc_abjad', { input: 'م' });
    await page.waitForFunction((w) => document.querySelector('pre.output')?.textContent === w, typed);
    assert.equal((await state()).shown, false);
    assert.deepEqual(app.consoleErrors, []);
  });

  test('the calculation and analysis tabs remember their inputs too', async () => {
    const tabs = [
      { tab: 'calc', input: '#c-input', run: '#c-run', text: 'بسم الله' },
      { tab: 'tahlil', input: '#t-input', run: '#t-run', text: 'علی' },
    ];
    for (const { tab, input, run, text } of tabs) {
      await app.tab(tab);
      await page.fill(input, text);
      await page.click(run);
      // The newest entry comes first in the list the input offers.
      await page.waitForFunction((want) => document.querySelector(`#hist-${want.tab} [role="option"]`)?.textContent === want.text, { tab, text });
      assert.equal(await page.getAttribute(input, 'aria-controls'), `hist-${tab}`);
      assert.equal((await cliResult(backend.xdg, 'history_list', { tab })).split('\n')[0], text, tab);
    }
    assert.deepEqual(app.consoleErrors, []);
  });

  test('an input too long to remember says so under the field, and the next one clears the note', async () => {
    await app.tab('tahlil');
    const before = await cliResult(backend.xdg, 'history_list', { tab: 'tahlil' });
    await page.fill('#t-input', 'ب'.repeat(600));  // 1,200 bytes
    await page.click('#t-run');
    await page.waitForSelector('.history-note');
    assert.match(await page.textContent('.history-note'), /بلندتر از آن است که در تاریخچه بماند/);
    assert.equal(await cliResult(backend.xdg, 'history_list', { tab: 'tahlil' }), before);
    await page.fill('#t-input', 'حسن');
    await page.click('#t-run');
    await page.waitForFunction(() => document.querySelector('#hist-tahlil [role="option"]')?.textContent === 'حسن');
    assert.equal(await page.locator('.history-note').count(), 0);
  });
});
