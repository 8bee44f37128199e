// Inputs a new user tries first, against the real `velmora serve`: a message instead of a confident zero,
// one way of reading numbers, an old answer never left under a new failure, and file names and sizes
// that read the right way round.

import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openRealApp, cliResult, REAL_BIN } from './helpers.mjs';

const NO_LETTER = 'هیچ حرفی از حروف ابجد در ورودی نیست؛ این نویسه\u200cها شمرده نمی\u200cشوند: ';
const TOO_LARGE = 'این عدد بزرگ\u200cتر از ۴٬۲۹۴٬۹۶۷٬۲۹۵ است؛ عددی کوچک\u200cتر وارد کن.';
const NEGATIVE = 'عدد منفی پذیرفته نمی\u200cشود؛ یک عدد درست و مثبت وارد کن.';
const DECIMAL = 'عدد اعشاری پذیرفته نمی\u200cشود؛ یک عدد درست و بدون ممیز وارد کن.';

describe('answers a user can trust, against velmora serve', { skip: !REAL_BIN && 'VELMORA_BIN is not set' }, () => {
  let backend;
  let app;
  let page;
  let close;

  before(async () => ({ backend, app, page, close } = await openRealApp()));
  after(() => close?.());

  const cli = (cmd, args) => cliResult(backend.xdg, cmd, args);
  const notices = () => page.$$eval('.content .notice', (els) => els.map((e) => e.textContent));
  const cards = () => page.$$eval('.card', (els) => els.map((e) => e.textContent));
  async function outputShows(want) {
    await page.waitForFunction((w) => document.querySelector('pre.output')?.textContent === w, want, { timeout: 20000 })
      .catch(() => {});
    return app.output();
  }
  async function run(tab, field, button, text) {
    await app.tab(tab);
    await page.fill(field, text);
    await page.click(button);
    await app.waitIdle();
  }

  describe('before the dictionary is loaded', () => {
    test('the jafr table of what it reads as 0 is kept, with the reason above it and no «عدد 0»', async () => {
      const cases = [
        ['123456789012345', TOO_LARGE],
        ['-7', NEGATIVE],
        ['12.5', DECIMAL],
        ['hello', `${NO_LETTER}h e l o`],
      ];
      for (const [typed, said] of cases) {
        await run('jafr', '#j-input', '#j-run', typed);
        const report = await cli('calc_jafr', { input: typed });
        assert.equal(await outputShows(report), report, typed);
        await page.waitForSelector('.content .notice');
        assert.deepEqual(await notices(), [`⚠ ${said}`], typed);
        assert.equal(await page.locator('.number-letters').count(), 0, typed);
        const [noticeY, reportY] = await page.$$eval('.notice, pre.output', (els) => els.map((e) => e.getBoundingClientRect().y));
        assert.ok(noticeY < reportY, 'the reason stands above the report');
      }
      await run('jafr', '#j-input', '#j-run', '۱۳۵');
      await page.waitForSelector('.number-letters');
      assert.deepEqual(await notices(), []);
      assert.equal(await page.textContent('.number-letters'), 'عدد ۱۳۵ به حروف ابجد: قله');
    });

    test('a calculation or analysis without abjad letters says so instead of seven zeros, and names what was ignored', async () => {
      await run('calc', '#c-input', '#c-run', 'Velmora');
      assert.equal(await outputShows(await cli('calc_abjad', { input: 'Velmora' })), await cli('calc_abjad', { input: 'Velmora' }));
      assert.deepEqual(await notices(), [`⚠ ${NO_LETTER}V e l m o r a`]);
      assert.equal(await page.locator('.summary').count(), 0, 'no cards of ۰');

      await run('calc', '#c-input', '#c-run', 'علی x!y');
      assert.deepEqual(await notices(), ['⚠ این نویسه\u200cها از حروف ابجد نیستند و شمرده نشدند: x y']);
      // The sum adds the counted letters only, each value in brackets beside its letter.
      assert.equal(await page.textContent('#c-letter-sum'), 'ع (۷۰) + ل (۳۰) + ی (۱۰) = ۱۱۰');

      await run('tahlil', '#t-input', '#t-run', 'hello');
      assert.equal(await outputShows(await cli('tahlil_riyazi', { input: 'hello' })), await cli('tahlil_riyazi', { input: 'hello' }));
      await page.waitForSelector('.content .notice');
      assert.deepEqual(await notices(), [`⚠ ${NO_LETTER}h e l o`]);
      await run('tahlil', '#t-input', '#t-run', 'محمد');
      await outputShows(await cli('tahlil_riyazi', { input: 'محمد' }));
      assert.deepEqual(await notices(), []);
    });

    test('a long text\'s letter-by-letter sum is folded after forty letters; the copied summary keeps all', async () => {
      const text = 'ابجد'.repeat(15);
      await run('calc', '#c-input', '#c-run', text);
      const sum = await page.textContent('#c-letter-sum');
      assert.equal(sum.split(' + ').length, 41, sum);
      assert.ok(sum.endsWith(' + … ۲۰ حرف دیگر = ۱۵۰'), sum);
      await page.click('.summary .out-copy >> nth=0');
      await page.waitForFunction(() => document.querySelector('.summary .out-copy').textContent === '✅ کپی شد');
      const copied = (await page.evaluate(() => navigator.clipboard.readText())).split('\n').at(-1);
      assert.equal(copied.split(' + ').length, 60, copied);

      // Past the letters the backend lists one by one, the fold still counts every letter and the total is whole.
      await run('calc', '#c-input', '#c-run', 'ابجد'.repeat(600) + ' x');
      assert.equal(await page.textContent('#c-letter-sum'), `${'ا (۱) + ب (۲) + ج (۳) + د (۴) + '.repeat(10)}… ۲۳۶۰ حرف دیگر = ۶۰۰۰`);
      assert.deepEqual(await notices(), ['⚠ این نویسه\u200cها از حروف ابجد نیستند و شمرده نشدند: x']);
      // The report is part of the page: it grows with its text instead of scrolling inside the page.
      const box = await page.$eval('pre.output', (e) => [e.scrollHeight, e.clientHeight, getComputedStyle(e).overflowY]);
      assert.ok(box[0] <= box[1] + 1, `report box scrolls inside: ${box}`);
    });

    test('wafq refuses what it cannot make a square of, in Persian; an emptied field clears the squares', async () => {
      await run('wafq', '#w-input', '#w-run', '4294967296');
      assert.equal(await page.textContent('.content pre.output'), `خطا: ${TOO_LARGE}`);
      assert.equal(await page.locator('.wafq-grid').count(), 0);
      await run('wafq', '#w-input', '#w-run', '786');
      assert.equal(await page.locator('.wafq-grid').count(), 2);
      assert.equal(await page.textContent('.wafq-sum'), '۷۸۶');
      await run('wafq', '#w-input', '#w-run', '  ');
      assert.equal(await page.locator('.wafq-grid').count(), 0);
      assert.equal(await page.textContent('.content .empty'), 'منتظر اجرای دستور…');
    });

    test('the print button of the squares prints after every result, not only the first', async () => {
      await page.evaluate(() => { window.printed = 0; window.print = () => { window.printed += 1; }; });
      for (const typed of ['786', 'محمد']) {
        await run('wafq', '#w-input', '#w-run', typed);
        await page.click('.wafq-print');
      }
      assert.equal(await page.evaluate(() => window.printed), 2);
    });
  });

  describe('with the dictionary loaded', () => {
    before(() => app.loadDictionary());

    test('an emptied field clears the old answer in every tab', async () => {
      const tabs = [
        ['jafr', '#j-input', '#j-run', '135'],
        ['rabete', '#r-input', '#r-run', 'محمد علی'],
        ['qafiye', '#q-input', '#q-run', 'زینب'],
        ['tahlil', '#t-input', '#t-run', 'محمد'],
      ];
      for (const [tab, field, button, typed] of tabs) {
        await run(tab, field, button, typed);
        assert.notEqual(await app.output(), 'منتظر اجرای دستور…', tab);
        await run(tab, field, button, '');
        assert.equal(await app.output(), 'منتظر اجرای دستور…', tab);
        assert.equal(await page.locator('.content .notice, .number-letters').count(), 0, tab);
      }
      await app.tab('compare');
      await page.fill('#cmp-input', 'محمد\nعلی');
      await page.click('#cmp-run');
      await page.waitForSelector('.compare-table');
      assert.equal(await page.textContent('.compare-wrap + *, .output-toolbar .dim'), '۲ سطر');
      await page.fill('#cmp-input', '');
      await page.click('#cmp-run');
      await page.waitForSelector('.compare-table', { state: 'detached' });
    });

    test('equal values of a typed number, in any digits, are its words; what is no number is said so', async () => {
      const want = (await cli('search_abjad', { target: 92, maxLen: 100, exclude: '', system: 'kabir', order: 'common' })).split('\n').filter(Boolean);
      assert.deepEqual(want, ['محمد']);
      for (const typed of ['92', '۹۲', '٩٢']) {
        await run('ham', '#h-input', '#h-run', typed);
        assert.deepEqual(await cards(), want, typed);
        assert.equal(await page.textContent('.content .dim'), '۱ واژه با ارزش کبیر ۹۲ پیدا شد');
      }
      await run('ham', '#h-input', '#h-run', '12.5');
      assert.equal(await page.textContent('.inline-error'), DECIMAL);
      assert.deepEqual(await cards(), []);
      assert.doesNotMatch(await page.getAttribute('#h-input', 'placeholder'), /^[^0-9۰-۹]*$/, 'the placeholder offers a number');
    });

    test('exploration follows the header, refuses a number for a word\'s action and a word for a count', async () => {
      await app.tab('kashf');
      assert.doesNotMatch(await page.textContent('.content'), /بارگذاری کن/);
      assert.doesNotMatch(await page.getAttribute('#k-input', 'placeholder'), /135/);
      const cases = [
        ['k-ham', '۹۲', /^❌ این کار یک واژه می\u200cخواهد، نه عدد/],
        ['k-khoshe', 'محمد', new RegExp(`^❌ مرکز خوشه: این ورودی عدد نیست`)],
        ['k-top', '12.5', new RegExp(`^❌ تعداد: ${DECIMAL}`)],
      ];
      for (const [button, typed, said] of cases) {
        await page.fill('#k-input', typed);
        await page.click(`#${button}`);
        assert.match(await app.output(), said, `${button} ${typed}`);
      }
      await page.fill('#k-input', '۹۲');
      await page.click('#k-khoshe');
      const want = await cli('kashf_dispatcher', { action: 'khoshe', input: '92' });
      assert.equal(await outputShows(want), want);

      await app.tab('chart');
      assert.doesNotMatch(await page.textContent('.content'), /بارگذاری/);
    });

    test('relations of «حسن و حسین» compare the two names and say which two', async () => {
      await run('rabete', '#r-input', '#r-run', 'حسن و حسین');
      const want = await cli('rabete_do_kalame', { input: 'حسن حسین' });
      assert.equal(await outputShows(want), want);
      assert.deepEqual(await notices(), ['⚠ روابط دو واژه را با هم می\u200cسنجد؛ «حسن» و «حسین» سنجیده شد.']);
      await run('rabete', '#r-input', '#r-run', 'محمد علی حسن');
      assert.deepEqual(await notices(), ['⚠ روابط دو واژه را با هم می\u200cسنجد؛ «محمد» و «علی» سنجیده شد و بقیه کنار ماند.']);
      await run('rabete', '#r-input', '#r-run', 'محمد علی');
      assert.deepEqual(await notices(), []);
      // The report's A and B, and the rhyme report's vowel pattern, are explained in words beside them.
      assert.equal(await page.textContent('.legend'), 'در گزارش، A ارزش واژه\u200cی اول است و B ارزش واژه\u200cی دوم.');
      await run('qafiye', '#q-input', '#q-run', 'زینب');
      assert.match(await app.output(), /الگوی واکه\u200cای: /);
      assert.match(await page.textContent('.legend'), /^در «الگوی واکه\u200cای» گزارش، A یعنی «ا»/);
    });

    test('the help counts the tabs there are', async () => {
      const tabs = await page.locator('.tab').count();
      assert.equal(tabs, 18);
      await app.tab('help');
      assert.match(await page.textContent('.help-article'), /این برنامه هجده بخش دارد/);
    });

    test('counts in the page\'s own text are in Persian digits; clearing the history leaves focus in the field', async () => {
      await app.tab('dict');
      for (const word of ['محمد', 'علی']) await run('dict', '#d-input', '#d-run', word);
      await page.waitForSelector('.history-clear');
      assert.equal(await page.textContent('.history-clear'), '🗑 پاک کردن تاریخچه (۲)');
      await page.click('.history-clear');
      await page.waitForSelector('.history-clear', { state: 'detached' });
      assert.equal(await page.evaluate(() => document.activeElement?.id), 'd-input');
    });

    test('paper carries no history button, no drop-down and no tab list', async () => {
      await run('calc', '#c-input', '#c-run', 'محمد');
      await run('calc', '#c-input', '#c-run', 'علی');
      await page.waitForSelector('.history-clear');
      await page.emulateMedia({ media: 'print' });
      try {
        const shown = await page.$$eval('.history-row, select, .summary-letters > label',
          (els) => els.filter((e) => getComputedStyle(e).display !== 'none').map((e) => e.outerHTML.slice(0, 60)));
        assert.deepEqual(shown, []);
        assert.notEqual(await page.$eval('pre.output', (e) => getComputedStyle(e).display), 'none');
      } finally {
        await page.emulateMedia({ media: 'screen' });
      }
    });

    test('the download table writes sizes in Persian digits with no left-to-right run to turn them around', async () => {
      await app.tab('download');
      await page.waitForSelector('.dl-table .size');
      const sizes = await page.$$eval('.dl-table .size', (els) => els.map((e) => e.textContent));
      assert.ok(sizes.length > 0);
      for (const size of sizes) assert.match(size, /^(حدود )?[۰-۹٫]+ (بایت|کیلوبایت|مگابایت)$/, size);
      assert.equal(await page.locator('.dl-table [dir="ltr"]').count(), 0);
      assert.equal(await page.$eval('.info-box bdi.path', (e) => getComputedStyle(e).direction), 'ltr');
    });

    test('at phone width the download table keeps every action on screen', async () => {
      const size = page.viewportSize();
      await page.setViewportSize({ width: 360, height: 740 });
      try {
        await app.tab('download');
        await page.waitForSelector('.dl-table button');
        const outside = await page.$$eval('.dl-table button', (els) => els
          .map((b) => b.getBoundingClientRect())
          .filter((r) => r.left < 0 || r.right > window.innerWidth).length);
        assert.equal(outside, 0);
        assert.ok(await page.$eval('.table-wrap', (w) => w.scrollWidth <= w.clientWidth + 1), 'no hidden column to scroll to');
      } finally {
        await page.setViewportSize(size);
      }
    });
  });
});
