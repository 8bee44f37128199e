// A person's walk through every tab against the real `velmora serve` (VELMORA_BIN) with the fixture
// word list; what each tab shows is compared with what `velmora run` prints for the same arguments.

import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFile, readdir } from 'node:fs/promises';
import { join } from 'node:path';
import {
  openRealApp, cliResult, pixelsLike, waitForPixels, NOT_LOADED_SENTENCE, REAL_BIN,
} from './helpers.mjs';

const RED = [0xef, 0x44, 0x44];
const VIOLET = [0x7c, 0x3a, 0xed];
const BLUE = [0x3b, 0x82, 0xf6];

describe('walkthrough against velmora serve', { skip: !REAL_BIN && 'VELMORA_BIN is not set' }, () => {
  let backend;
  let app;
  let page;
  let close;

  before(async () => ({ backend, app, page, close } = await openRealApp()));
  after(() => close?.());

  const cli = (cmd, args) => cliResult(backend.xdg, cmd, args);
  const cards = () => page.$$eval('.card', (els) => els.map((e) => e.textContent));
  const exportsFiles = () => readdir(join(backend.dataDir, 'exports')).catch(() => []);
  // Waits for the output box to read `want`, then compares, so a mismatch fails with a readable diff.
  async function outputShows(want) {
    await page.waitForFunction((w) => document.querySelector('pre.output')?.textContent === w, want, { timeout: 20000 })
      .catch(() => {});
    return app.output();
  }

  describe('before the dictionary is loaded', () => {
    test('the page opens on the search tab with every tab in order', async () => {
      assert.equal(await page.title(), '🔮 ابجد و جفر');
      assert.equal(await page.getAttribute('html', 'dir'), 'rtl');
      assert.equal(await page.textContent('.dict-status'), 'دیکشنری بارگذاری نشده');
      assert.equal(await page.textContent('#load-dict'), 'بارگذاری');
      const ids = await page.$$eval('.tab', (tabs) => tabs.map((t) => t.dataset.tab));
      assert.deepEqual(ids, ['search', 'calc', 'jafr', 'dict', 'tahlil', 'ham', 'rabete', 'kashf', 'chart', 'porsesh', 'qafiye', 'wafq', 'compare', 'chrono', 'texts', 'rules', 'help', 'download']);
      assert.equal(await page.textContent('.tab.active'), '🔍 جستجو');
      // Nothing was searched yet, so nothing claims that nothing was found.
      assert.equal(await page.locator('.content .empty').count(), 0);
      assert.equal(await page.getAttribute('.dict-pill .dot', 'class'), 'dot dot-none');
      assert.equal(await page.inputValue('#s-target'), '135');
      assert.equal(await page.inputValue('#s-max'), '20');
      await page.evaluate(() => document.fonts.load('16px Vazirmatn'));
      assert.equal(await page.evaluate(() => document.fonts.check('16px Vazirmatn')), true);
      assert.match(await page.evaluate(() => getComputedStyle(document.body).fontFamily), /^Vazirmatn/);
    });

    test('an empty output box shows the placeholder with both buttons disabled', async () => {
      await app.tab('calc');
      assert.equal(await app.output(), 'منتظر اجرای دستور…');
      assert.equal(await page.isDisabled('.out-copy'), true);
      assert.equal(await page.isDisabled('.out-save'), true);
      assert.equal(await page.getAttribute('.out-save', 'data-name'), 'محاسبه');
    });

    test('the calculation needs no dictionary; a search shows the not-loaded text with the way out beside it', async () => {
      await app.tab('calc');
      await page.fill('#c-input', 'محمد');
      await page.press('#c-input', 'Enter');
      const want = await cli('calc_abjad', { input: 'محمد' });
      assert.match(want, /92/);
      assert.equal(await outputShows(want), want);
      assert.equal(await page.evaluate(() => document.activeElement?.id), 'c-input');

      await app.tab('search');
      await page.fill('#s-target', '92');
      const seen = app.dialogs.length;
      await page.click('#s-run');
      await page.waitForSelector('.not-loaded');
      assert.equal(await page.textContent('.not-loaded span'), NOT_LOADED_SENTENCE);
      assert.equal(await page.textContent('.not-loaded button'), 'بارگذاری دیکشنری');
      assert.equal(app.dialogs.length, seen);
      assert.equal(await page.locator('.content .empty').count(), 0);
    });

    test('the charts tab shows one prompt to load instead of four errors', async () => {
      await app.tab('chart');
      assert.equal(await page.locator('.not-loaded').count(), 1);
      assert.equal(await page.textContent('.not-loaded button'), 'بارگذاری دیکشنری');
      assert.equal(await page.locator('canvas').count(), 0);
    });
  });

  describe('with the dictionary loaded', () => {
    test('the load button reports the fixture\'s twelve words', async () => {
      assert.equal(await app.loadDictionary(), 'آماده (۱۲ واژه)');
      assert.equal(await page.textContent('#load-dict'), 'بارخوانی');
    });

    // Typed fields, the arguments they must become, and (where the fixture makes it plain) the words.
    const SEARCHES = [
      { target: '210', max: '', exclude: '', sent: { target: 210, maxLen: 20 }, words: ['بحر', 'حرب'] },
      { target: '210', max: '', exclude: 'ب', sent: { target: 210, maxLen: 20 }, words: [] },
      { target: ' 92 ', max: '', exclude: '', sent: { target: 92, maxLen: 20 }, words: ['محمد'] },
      { target: '+92', max: '3', exclude: '', sent: { target: 92, maxLen: 3 }, words: [] },
      { target: '92', max: '', exclude: '', system: 'abtath', sent: { target: 92, maxLen: 20 } },
      // A Persian keyboard's digits, and Arabic-Indic ones, are the same numbers.
      { target: '۲۱۰', max: '۳', exclude: '', sent: { target: 210, maxLen: 3 }, words: ['بحر', 'حرب'] },
      { target: '٩٢', max: '۲', exclude: '', sent: { target: 92, maxLen: 2 }, words: [] },
    ];
    // What the one number reader refuses is said in Persian and never sent (nor read as another number).
    const DECIMAL = 'عدد اعشاری پذیرفته نمی\u200cشود؛ یک عدد درست و بدون ممیز وارد کن.';
    const NEGATIVE = 'عدد منفی پذیرفته نمی\u200cشود؛ یک عدد درست و مثبت وارد کن.';
    const TOO_LARGE = 'این عدد بزرگ\u200cتر از ۴٬۲۹۴٬۹۶۷٬۲۹۵ است؛ عددی کوچک\u200cتر وارد کن.';
    const NOT_A_NUMBER = 'این ورودی عدد نیست؛ فقط رقم بنویس (فارسی یا لاتین).';
    const REFUSED = [
      { target: '12.5', max: '', said: `عدد هدف: ${DECIMAL}` },
      { target: '۱۲٫۵', max: '', said: `عدد هدف: ${DECIMAL}` },
      { target: '-3', max: '', said: `عدد هدف: ${NEGATIVE}` },
      { target: '-۴', max: '', said: `عدد هدف: ${NEGATIVE}` },
      { target: '99999999999', max: '', said: `عدد هدف: ${TOO_LARGE}` },
      { target: '4294967296', max: '', said: `عدد هدف: ${TOO_LARGE}` },
      { target: '210abc', max: '', said: `عدد هدف: ${NOT_A_NUMBER}` },
      { target: 'abc', max: '', said: `عدد هدف: ${NOT_A_NUMBER}` },
      { target: '0', max: '', said: 'عدد هدف: عدد باید دست\u200cکم ۱ باشد.' },
      { target: '92', max: '3x', said: `حداکثر طول: ${NOT_A_NUMBER}` },
      { target: '92', max: '0', said: 'حداکثر طول: عدد باید دست\u200cکم ۱ باشد.' },
    ];
    test('search reads the typed numbers with the one number reader and finds what the command finds', async () => {
      await app.tab('search');
      for (const c of SEARCHES) {
        await page.fill('#s-target', c.target);
        await page.fill('#s-max', c.max);
        await page.fill('#s-exclude', c.exclude);
        await page.selectOption('#s-system', c.system ?? 'kabir');
        await page.click('#s-run');
        await app.waitIdle();
        const want = (await cli('search_abjad', { ...c.sent, exclude: c.exclude, system: c.system ?? 'kabir', order: 'common' })).split('\n').filter(Boolean);
        if (c.words) assert.deepEqual([...want].sort(), c.words, `fixture: ${c.target}`);
        assert.deepEqual(await cards(), want, c.target);
        if (want.length) assert.equal(await page.textContent('.status-ok'), `✓ یافت شد — ${want.length.toLocaleString('fa-IR')} نتیجه`);
      }
      const alerts = app.dialogs.length;
      const searches = [];
      const seeRequest = (req) => { if (req.url().includes('/invoke/search_abjad')) searches.push(req.postDataJSON()); };
      page.on('request', seeRequest);
      for (const c of REFUSED) {
        // Found words first: a refused search must not leave them under its sentence.
        await page.fill('#s-target', '210');
        await page.fill('#s-max', '');
        await page.fill('#s-exclude', '');
        await page.click('#s-run');
        await page.waitForSelector('.card');
        const before = searches.length;
        await page.fill('#s-target', c.target);
        await page.fill('#s-max', c.max);
        await page.click('#s-run');
        assert.equal(await page.textContent('.inline-error'), c.said, c.target + ' / ' + c.max);
        assert.equal(await page.locator('.card').count(), 0, c.target);
        assert.equal(await page.locator('.status-ok').count(), 0, c.target);
        assert.equal(searches.length, before, `${c.target} is not sent`);
      }
      page.off('request', seeRequest);
      assert.equal(app.dialogs.length, alerts);
      const text = await page.textContent('.content');
      assert.doesNotMatch(text, /invalid|expected|u32|args/i);
    });

    test('equal-value words of بحر are the command\'s, with their count', async () => {
      await app.tab('ham');
      assert.equal(await page.textContent('.content .empty'), 'هنوز چیزی جستجو نشده است');
      await page.fill('#h-input', 'بحر');
      await page.press('#h-input', 'Enter');
      await page.waitForSelector('.card');
      const want = (await cli('ham_abjad', { word: 'بحر', order: 'common' })).split('\n').filter(Boolean);
      assert.ok(want.includes('حرب'));
      assert.deepEqual(await cards(), want);
      assert.equal(await page.textContent('.content .dim'), `${want.length.toLocaleString('fa-IR')} واژه پیدا شد`);
      assert.equal(await page.textContent('.out-copy'), `📋 کپی همه (${want.length.toLocaleString('fa-IR')})`);
    });

    // Tab, field, typed text, the command and arguments it must become.
    const TEXT_RUNS = [
      ['jafr', '#j-input', '135', 'calc_jafr', { input: '135' }],
      ['dict', '#d-input', 'محمد', 'dict_lookup', { word: 'محمد' }],
      ['tahlil', '#t-input', 'محمد', 'tahlil_riyazi', { input: 'محمد' }],
      ['rabete', '#r-input', '  محمد  ', 'rabete_ba_dictionary', { word: '  محمد  ' }],
      ['rabete', '#r-input', 'محمد   علی', 'rabete_do_kalame', { input: 'محمد   علی' }],
      ['kashf', '#k-input', 'محمد', 'kashf_dispatcher', { action: 'kalame', input: 'محمد' }],
      ['porsesh', '#p-input', 'آیا سفر به صلاح است', 'porsesh_auto_cmd', { input: 'آیا سفر به صلاح است' }],
      ['qafiye', '#q-input', 'زینب', 'qafiye_cmd', { input: 'زینب', rhymeLen: 2, checkWeight: true, abjadFilter: 'none' }],
    ];
    test('Enter in each tab shows exactly what the command prints, and focus stays in the field', async () => {
      for (const [tab, input, text, cmd, args] of TEXT_RUNS) {
        const want = await cli(cmd, args);
        assert.ok(want.trim().length > 0, `${cmd} printed nothing`);
        await app.tab(tab);
        await page.fill(input, text);
        await page.press(input, 'Enter');
        assert.equal(await outputShows(want), want, `${tab}: ${text}`);
        assert.equal(await page.evaluate(() => document.activeElement?.id), input.slice(1), tab);
      }
    });

    test('the exploration buttons send their action with the trimmed input', async () => {
      await app.tab('kashf');
      for (const [button, typed, action] of [['#k-amar', '', 'amar'], ['#k-top', '  3 ', 'top']]) {
        await page.fill('#k-input', typed);
        await page.click(button);
        const want = await cli('kashf_dispatcher', { action, input: typed.trim() });
        assert.equal(await outputShows(want), want, action);
      }
    });

    test('the rhyme key preview follows the length, and the options reach the command', async () => {
      const highlighted = () => page.$$eval('.key-tile', (tiles) => tiles.map((t) => t.classList.contains('in-key')));
      await app.tab('qafiye');
      await page.fill('#q-input', 'زینب');
      await page.selectOption('#q-len', '3');
      assert.deepEqual(await page.$$eval('.key-tile', (t) => t.map((x) => x.textContent)), ['ز', 'ی', 'ن', 'ب']);
      assert.deepEqual(await highlighted(), [false, true, true, true]);
      await page.selectOption('#q-len', '2');
      assert.deepEqual(await highlighted(), [false, false, true, true]);
      await page.selectOption('#q-len', '0');
      assert.deepEqual(await highlighted(), [true, true, true, true]);
      // The tiles read right to left, as the word does: the first letter's tile sits at the right end.
      const [first, last] = await page.$$eval('.key-tile', (t) => [t[0].getBoundingClientRect().x, t[3].getBoundingClientRect().x]);
      assert.ok(first > last);

      await page.uncheck('#q-weight');
      await page.selectOption('#q-filter', 'abjad_eq');
      await page.click('#q-run');
      const want = await cli('qafiye_cmd', { input: 'زینب', rhymeLen: 0, checkWeight: false, abjadFilter: 'abjad_eq' });
      assert.equal(await outputShows(want), want);
    });

    test('copy puts the whole report on the clipboard; a failing clipboard alerts', async () => {
      await app.tab('calc');
      await page.fill('#c-input', 'علی');
      await page.click('#c-run');
      const report = await cli('calc_abjad', { input: 'علی' });
      assert.equal(await outputShows(report), report);
      // The report's own copy button, not the summary's above it.
      await page.click('.output-wrap .out-copy');
      await page.waitForFunction(() => document.querySelector('.output-wrap .out-copy').textContent === '✅ کپی شد');
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), report);

      const seen = app.dialogs.length;
      await page.evaluate(() => {
        window.__saved = [navigator.clipboard.writeText, document.execCommand];
        navigator.clipboard.writeText = () => Promise.reject(new Error('denied'));
        document.execCommand = () => false;
      });
      await page.click('.output-wrap .out-copy');
      assert.equal((await app.dialog(seen + 1)).message, '❌ کپی ناموفق — به صورت دستی انتخاب و کپی کن');
      await page.evaluate(() => { [navigator.clipboard.writeText, document.execCommand] = window.__saved; });
    });

    // Saving never shows a native dialog: the name is asked for, and the outcome told, in the page.
    test('save asks for a name in the page and writes the shown report; Escape writes nothing; blank takes the default', async () => {
      await app.tab('calc');
      const report = await app.output();
      await page.focus('.out-save');
      await page.keyboard.press('Enter');
      const ask = await app.modal();
      // The suggested name is the tab's and the input's, in Persian.
      assert.deepEqual(ask, { title: '📄 نام فایل را وارد کن', lines: [], name: 'محاسبه علی', buttons: ['💾 ذخیره', 'انصراف'] });
      assert.equal(await page.textContent('.modal .file-ext'), '.txt');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'dlg-name');
      await page.fill('#dlg-name', '  گزارش علی  ');
      await page.press('#dlg-name', 'Enter');
      await page.waitForSelector('#dlg-close');
      const done = await app.modal();
      const path = join(backend.dataDir, 'exports', 'گزارش علی.txt');
      assert.equal(done.title, '✅ فایل با موفقیت ذخیره شد');
      assert.deepEqual(done.lines, ['📁 مسیر:', path, `📂 پوشه: ${join(backend.dataDir, 'exports')}`]);
      assert.deepEqual(done.buttons, ['📋 کپی مسیر پوشه', 'بستن']);
      // The path and the folder run left to right inside the right-to-left message: the slashes stay put.
      assert.deepEqual(await page.$$eval('.modal bdi.path', (els) => els.map((e) => [e.textContent, getComputedStyle(e).direction])),
        [[path, 'ltr'], [join(backend.dataDir, 'exports'), 'ltr']]);
      assert.equal(await readFile(path, 'utf8'), report);
      await page.click('#dlg-copy-path');
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), join(backend.dataDir, 'exports'));
      await app.closeModal();
      assert.equal(await page.evaluate(() => document.activeElement.classList.contains('out-save')), true, 'focus returns');

      const files = await exportsFiles();
      await page.click('.out-save');
      await app.modal();
      await page.keyboard.press('Escape');
      await page.waitForSelector('.modal', { state: 'detached' });
      assert.equal(await page.evaluate(() => document.activeElement.classList.contains('out-save')), true, 'focus returns');
      await page.waitForTimeout(200);
      assert.deepEqual(await exportsFiles(), files);

      await page.click('.out-save');
      await page.fill('#dlg-name', '   ');
      await page.click('#dlg-save');
      await page.waitForSelector('#dlg-close');
      assert.equal((await app.modal()).lines[1], join(backend.dataDir, 'exports', 'محاسبه علی.txt'));
      await app.closeModal();

      // A name the file system would refuse (in English) is refused in the dialog, in Persian; nothing is written.
      const before = await exportsFiles();
      await page.click('.out-save');
      await page.fill('#dlg-name', 'ن'.repeat(300));
      await page.click('#dlg-save');
      await page.waitForSelector('#dlg-problem:not([hidden])');
      assert.equal(await page.textContent('#dlg-problem'), 'نام فایل بلندتر از ۱۰۰ نویسه است؛ کوتاه\u200cترش کن.');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'dlg-name');
      await page.fill('#dlg-name', 'ن'.repeat(100));
      await page.click('#dlg-save');
      await page.waitForSelector('#dlg-close');
      assert.equal((await app.modal()).title, '✅ فایل با موفقیت ذخیره شد');
      await app.closeModal();
      assert.deepEqual((await exportsFiles()).filter((f) => !before.includes(f)), [`${'ن'.repeat(100)}.txt`]);
      assert.deepEqual(app.dialogs.filter((d) => d.type === 'prompt'), []);
    });

    test('the save dialog keeps Tab inside it and the page behind it out of reach', async () => {
      await app.tab('calc');
      await page.click('.out-save');
      await app.modal();
      const stops = [];
      for (let i = 0; i < 4; i += 1) {
        await page.keyboard.press('Tab');
        stops.push(await page.evaluate(() => document.activeElement.id));
      }
      assert.deepEqual(stops, ['dlg-save', 'dlg-cancel', 'dlg-name', 'dlg-save']);
      await page.keyboard.press('Shift+Tab');
      await page.keyboard.press('Shift+Tab');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'dlg-cancel');
      assert.equal(await page.evaluate(() => document.getElementById('app').inert), true);
      await app.closeModal('#dlg-cancel');
      assert.equal(await page.evaluate(() => document.getElementById('app').inert), false);
    });

    test('the full-report export suggests a name and saves the command\'s report', async () => {
      await app.tab('calc');
      await page.fill('#c-input', '');
      await page.click('#c-export');
      assert.equal((await app.modal()).title, 'اول یک واژه وارد کن');
      await app.closeModal();

      const typed = '  بسم الله   الرحمن الرحیم و یک متن بلند که بریده شود ';
      await page.fill('#c-input', typed);
      await page.click('#c-export');
      const ask = await app.modal();
      assert.equal(ask.title, '📄 نام فایل گزارش کامل');
      assert.equal(ask.name, 'گزارش کامل محاسبه ' + 'بسم الله الرحمن الرحیم و یک متن بلند که بریده شود'.slice(0, 40).trim());
      await page.press('#dlg-name', 'Enter');
      await page.waitForSelector('#dlg-close');
      const done = await app.modal();
      assert.equal(done.title, '✅ گزارش کامل ذخیره شد');
      assert.equal(done.lines[2], '💡 این فایل شامل کل محاسبات است.');
      const path = done.lines[1];
      assert.equal(await readFile(path, 'utf8'), await cli('calc_abjad', { input: typed }));
      await app.closeModal();

      await page.click('#show-exports-dir');
      const folder = await app.modal();
      assert.equal(folder.title, '📁 پوشه ذخیره\u200cسازی خودکار:');
      assert.deepEqual(folder.lines, [`📂 پوشه: ${join(backend.dataDir, 'exports')}`]);
      await app.closeModal();
      assert.equal(await page.evaluate(() => document.activeElement.id), 'show-exports-dir');
    });

    test('a "<script>" typed into a field stays text', async () => {
      await app.tab('jafr');
      const typed = '<script>alert(1)</script><b>x</b>';
      await page.fill('#j-input', typed);
      await page.click('#j-run');
      const want = await cli('calc_jafr', { input: typed });
      assert.equal(await outputShows(want), want);
      assert.equal(await page.inputValue('#j-input'), typed);
      assert.equal(await page.locator('.content script, .content b').count(), 0);
      assert.equal(app.dialogs.filter((d) => d.message === '1').length, 0);
    });

    test('the charts draw from the loaded dictionary', async () => {
      await app.tab('chart');
      await waitForPixels(page, 'chart-length', VIOLET, 50);
      for (const id of ['chart-letters', 'chart-abjad', 'chart-length']) assert.ok(await pixelsLike(page, id, VIOLET) > 50, id);
      assert.ok(await pixelsLike(page, 'chart-tabaye', BLUE) > 50, 'doughnut');
      assert.equal(await pixelsLike(page, 'chart-letters', RED), 0);
    });

    test('the download tab lists the word list as present, in the data folder', async () => {
      await app.tab('download');
      await page.waitForSelector('.dl-table .badge', { timeout: 20000 });
      const rows = await page.$$eval('.dl-table tbody tr', (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent.trim())));
      const status = JSON.parse(await cli('dl_status', {}));
      assert.equal(rows.length, status.length);
      const words = rows.find((r) => r[1].startsWith(status.find((f) => f.key === 'words').title));
      assert.equal(words?.[0], '✅ موجود');
      assert.equal(await page.textContent('.info-box code'), backend.dataDir);
    });
  });

  describe('layout', () => {
    test('a help section stays chosen across tab changes, and its markup renders', async () => {
      await app.tab('help');
      assert.equal(await page.locator('.help-nav').count(), 16);
      await page.click('.help-nav[data-help="jafr"]');
      assert.equal(await page.textContent('.help-nav.active'), '🌌جفر جامع');
      assert.equal(await page.locator('.help-article .help-grid .help-card').count(), 4);
      await app.tab('calc');
      await app.tab('help');
      assert.equal(await page.textContent('.help-heading'), '🌌جفر جامع');
    });

    test('at 600 pixels drop-downs replace the tab bar and the help sidebar', async () => {
      await page.setViewportSize({ width: 600, height: 800 });
      try {
        assert.equal(await page.isVisible('.tabs'), false);
        assert.equal(await page.isVisible('#tab-select'), true);
        await page.selectOption('#tab-select', 'help');
        assert.equal(await page.isVisible('.help-sidebar'), false);
        await page.selectOption('#help-select', 'planets');
        assert.equal(await page.textContent('.help-heading'), '🪐کواکب و طبایع');
        assert.ok((await page.locator('#tab-select').boundingBox()).width >= 590);
        await page.selectOption('#tab-select', 'calc');
        assert.ok((await page.locator('#c-run').boundingBox()).height >= 44);
      } finally {
        await page.setViewportSize({ width: 1100, height: 800 });
      }
    });

    test('the dark scheme swaps the colour set', async () => {
      const colours = () => page.evaluate(() => [getComputedStyle(document.body).backgroundColor, getComputedStyle(document.querySelector('.topbar')).backgroundColor]);
      assert.deepEqual(await colours(), ['rgb(247, 245, 240)', 'rgb(255, 255, 255)']);
      await page.emulateMedia({ colorScheme: 'dark' });
      assert.deepEqual(await colours(), ['rgb(20, 18, 26)', 'rgb(30, 27, 40)']);
      await page.emulateMedia({ colorScheme: 'light' });
    });

    test('the serve token survives a reload without the address fragment', async () => {
      const { origin } = new URL(backend.url);
      await page.goto(`${origin}/`);
      await app.tab('calc');
      await page.fill('#c-input', 'حسن');
      await page.click('#c-run');
      const want = await cli('calc_abjad', { input: 'حسن' });
      assert.equal(await outputShows(want), want);
    });
  });
});
