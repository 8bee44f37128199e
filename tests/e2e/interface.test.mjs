// Interface behaviour against the fake backend, whose answers each test controls and whose
// received calls it can read: run guards, argument shapes, error styles, caps, flows, layout.

import { test, describe, before, after, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { startBackend, launchBrowser, openApp, NOT_LOADED } from './helpers.mjs';

let browser;
let backend;
let app;
let page;

before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });
beforeEach(async () => {
  backend = await startBackend({ real: false });
  app = await openApp(browser.context, backend.url);
  page = app.page;
});
afterEach(async () => {
  await page?.close();
  await backend?.stop();
});

const fake = () => backend.fake;
const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
// A promise the test resolves by hand, to hold a command open.
function gate() {
  let open;
  const promise = new Promise((resolve) => { open = resolve; });
  return { promise, open };
}
// How many pixels of a canvas are close to a colour: the charts leave no other trace in the page.
function pixelsLike(canvasId, [r, g, b]) {
  return page.evaluate(({ id, r, g, b }) => {
    const c = document.getElementById(id);
    if (!c || c.width === 0 || c.height === 0) return 0;
    const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let n = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i + 3] > 200 && Math.abs(data[i] - r) < 24 && Math.abs(data[i + 1] - g) < 24 && Math.abs(data[i + 2] - b) < 24) n += 1;
    }
    return n;
  }, { id: canvasId, r, g, b });
}

// The text tabs: field, button, command, error prefix.
const TEXT_TABS = [
  { tab: 'calc', input: '#c-input', run: '#c-run', cmd: 'calc_abjad', key: 'input', prefix: 'خطا: ' },
  { tab: 'jafr', input: '#j-input', run: '#j-run', cmd: 'calc_jafr', key: 'input', prefix: 'خطا: ' },
  { tab: 'dict', input: '#d-input', run: '#d-run', cmd: 'dict_lookup', key: 'word', prefix: 'خطا: ' },
  { tab: 'tahlil', input: '#t-input', run: '#t-run', cmd: 'tahlil_riyazi', key: 'input', prefix: 'خطا: ' },
  { tab: 'rabete', input: '#r-input', run: '#r-run', cmd: 'rabete_ba_dictionary', key: 'word', prefix: 'خطا: ' },
  { tab: 'porsesh', input: '#p-input', run: '#p-run', cmd: 'porsesh_auto_cmd', key: 'input', prefix: '❌ خطا: ' },
  { tab: 'qafiye', input: '#q-input', run: '#q-run', cmd: 'qafiye_cmd', key: 'input', prefix: '❌ خطا: ' },
];

describe('start-up', () => {
  test('shows the search tab, the unloaded status and every tab in order', async () => {
    assert.equal(await page.title(), '🔮 ابجد و جفر');
    assert.equal(await page.getAttribute('html', 'dir'), 'rtl');
    assert.equal(await page.textContent('.dict-status'), 'دیکشنری بارگذاری نشده');
    assert.equal(await page.textContent('#load-dict'), 'بارگذاری');
    const ids = await page.$$eval('.tab', (tabs) => tabs.map((t) => t.dataset.tab));
    assert.deepEqual(ids, ['search', 'calc', 'jafr', 'dict', 'tahlil', 'ham', 'rabete', 'kashf', 'chart', 'porsesh', 'qafiye', 'help', 'download']);
    assert.equal(await page.textContent('.tab.active'), '🔍 جستجو');
    assert.equal(await page.textContent('.content .empty'), 'نتیجه\u200cای یافت نشد');
    assert.equal(await page.inputValue('#s-target'), '135');
    assert.equal(await page.inputValue('#s-max'), '20');
  });

  test('an empty output box shows the placeholder with both buttons disabled', async () => {
    await app.tab('calc');
    assert.equal(await app.output(), 'منتظر اجرای دستور…');
    assert.equal(await page.isDisabled('.out-copy'), true);
    assert.equal(await page.isDisabled('.out-save'), true);
    assert.equal(await page.getAttribute('.out-save', 'data-name'), 'calc');
    assert.match(await page.getAttribute('.out-copy', 'data-target'), /^out-[0-9a-z]{8}$/);
  });

  test('the font file is served and used', async () => {
    await page.evaluate(() => document.fonts.load('16px Vazirmatn'));
    assert.equal(await page.evaluate(() => document.fonts.check('16px Vazirmatn')), true);
    assert.match(await page.evaluate(() => getComputedStyle(document.body).fontFamily), /^Vazirmatn/);
  });
});

describe('dictionary loader', () => {
  test('a successful load shows the ready line and turns the button into reload', async () => {
    assert.equal(await app.loadDictionary(), 'آماده (12 واژه)');
    assert.equal(await page.textContent('#load-dict'), 'بارخوانی');
  });

  test('a failed load reads "خطا", alerts the error and offers reload', async () => {
    fake().handle('load_dictionary_v2', () => { throw 'words.txt پیدا نشد'; });
    assert.equal(await app.loadDictionary(), 'خطا');
    assert.equal((await app.dialog(1)).message, 'خطا: words.txt پیدا نشد');
    assert.equal(await page.textContent('#load-dict'), 'بارخوانی');
  });
});

describe('text tabs', () => {
  test('a blank input sends nothing, by button or by Enter', async () => {
    for (const t of TEXT_TABS) {
      await app.tab(t.tab);
      await page.fill(t.input, '   ');
      await page.click(t.run);
      await page.press(t.input, 'Enter');
    }
    await page.waitForTimeout(100);
    assert.deepEqual(fake().calls.map((c) => c.cmd), []);
  });

  test('Enter runs the tab, the answer shows and focus stays in the field', async () => {
    await app.loadDictionary();
    for (const t of TEXT_TABS) {
      await app.tab(t.tab);
      await page.fill(t.input, 'محمد');
      await page.press(t.input, 'Enter');
      await page.waitForFunction((p) => !document.querySelector('pre.output').textContent.startsWith('⏳') && !document.querySelector('pre.output').classList.contains('output-empty'), null);
      const call = fake().callsOf(t.cmd).at(-1);
      assert.equal(call?.args[t.key], 'محمد', t.tab);
      assert.match(await app.output(), /محمد/, t.tab);
      assert.equal(await page.evaluate(() => document.activeElement?.id), t.input.slice(1), t.tab);
    }
  });

  test('a rejection shows in each tab\'s own style, escaped', async () => {
    const error = 'شکست <b>x</b> & "y"';
    for (const t of TEXT_TABS) fake().handle(t.cmd, () => { throw error; });
    for (const t of TEXT_TABS) {
      await app.tab(t.tab);
      await page.fill(t.input, 'محمد');
      await page.click(t.run);
      await page.waitForFunction((want) => document.querySelector('pre.output').textContent.includes('شکست'), null);
      assert.equal(await app.output(), t.prefix + error, t.tab);
      assert.equal(await page.locator('pre.output b').count(), 0, t.tab);
    }
    assert.equal(app.dialogs.length, 0);
  });

  test('the run button is disabled while its command runs, a second press sends nothing, and the answer waits across tab changes', async () => {
    const held = gate();
    fake().handle('calc_abjad', async () => { await held.promise; return 'گزارش نهایی'; });
    await app.tab('calc');
    await page.fill('#c-input', 'محمد');
    await page.click('#c-run');
    await page.waitForSelector('#c-run:disabled');
    await page.press('#c-input', 'Enter');
    await app.tab('jafr');
    held.open();
    await page.waitForTimeout(150);
    await app.tab('calc');
    assert.equal(await app.output(), 'گزارش نهایی');
    assert.equal(fake().callsOf('calc_abjad').length, 1);
    assert.equal(await page.isDisabled('#c-run'), false);
  });

  test('a pasted megabyte goes through and the page keeps working', async () => {
    const big = 'ا'.repeat(1 << 20);
    fake().handle('calc_abjad', ({ input }) => `طول: ${input.length}`);
    await app.tab('calc');
    await page.fill('#c-input', big, { timeout: 60000 });
    await page.click('#c-run', { timeout: 60000 });
    await page.waitForFunction(() => document.querySelector('pre.output').textContent.startsWith('طول'), null, { timeout: 60000 });
    assert.equal(await app.output(), `طول: ${big.length}`);
    await app.tab('help');
    assert.equal(await page.textContent('.help-heading'), '🌟شروع سریع');
  });
});

describe('search tab', () => {
  const cases = [
    { target: '135abc', max: '', sent: { target: 135, maxLen: 20 } },
    { target: ' 92', max: '0', sent: { target: 92, maxLen: 20 } },
    { target: '92', max: '7x', sent: { target: 92, maxLen: 7 } },
    { target: 'abc', alert: true },
    { target: '۱۳۵', alert: true },
    { target: '0', alert: true },
    { target: '-4', alert: true },
  ];
  test('parses the typed numbers before sending them', async () => {
    await app.loadDictionary();
    let alerts = 0;
    for (const c of cases) {
      const before = fake().callsOf('search_abjad').length;
      await page.fill('#s-target', c.target);
      await page.fill('#s-max', c.max ?? '');
      await page.click('#s-run');
      if (c.alert) {
        alerts += 1;
        assert.equal((await app.dialog(alerts)).message, 'عدد هدف نامعتبر است', c.target);
        assert.equal(fake().callsOf('search_abjad').length, before, c.target);
      } else {
        await app.waitIdle();
        const { args } = fake().callsOf('search_abjad').at(-1);
        assert.deepEqual({ target: args.target, maxLen: args.maxLen }, c.sent, c.target);
      }
    }
  });

  test('sends the system and excluded letters, and shows a "<script>" literally', async () => {
    fake().handle('search_abjad', () => ['<script>alert(1)</script>']);
    await page.selectOption('#s-system', 'abtath');
    await page.fill('#s-exclude', '<script>');
    await page.click('#s-run');
    await page.waitForSelector('.card');
    const { args } = fake().callsOf('search_abjad')[0];
    assert.equal(args.system, 'abtath');
    assert.equal(args.exclude, '<script>');
    assert.equal(await page.inputValue('#s-exclude'), '<script>');
    assert.equal(await page.textContent('.card'), '<script>alert(1)</script>');
    assert.equal(await page.locator('.content script').count(), 0);
    assert.equal(app.dialogs.length, 0);
  });

  test('shows 1000 of 1500 cards while the status, copy and save carry all of them', async () => {
    const words = Array.from({ length: 1500 }, (_, i) => `واژه${i}`);
    fake().handle('search_abjad', () => words);
    await page.click('#s-run');
    await page.waitForSelector('.card');
    assert.equal(await page.locator('.card').count(), 1000);
    assert.equal(await page.textContent('.status-ok'), '✓ یافت شد — 1500 نتیجه');
    const copy = page.locator('.out-copy');
    assert.equal(await copy.textContent(), '📋 کپی نتایج (1500)');
    await copy.click();
    await page.waitForFunction(() => document.querySelector('.out-copy').textContent === '✅ کپی شد');
    assert.equal(await clipboard(), words.join('\n'));
    await page.waitForFunction(() => document.querySelector('.out-copy').textContent === '📋 کپی نتایج (1500)', null, { timeout: 3000 });
    app.answers.push('');
    await page.click('.out-save');
    await app.dialog(2);
    const save = fake().callsOf('save_text')[0].args;
    assert.deepEqual(save, { filename: 'search', content: words.join('\n') });
  });

  test('a rejection alerts and leaves the list empty', async () => {
    fake().handle('search_abjad', () => { throw NOT_LOADED; });
    await page.click('#s-run');
    assert.equal((await app.dialog(1)).message, 'خطا: ' + NOT_LOADED);
    await app.waitIdle();
    assert.equal(await page.locator('.card').count(), 0);
    assert.equal(await page.textContent('.content .empty'), 'نتیجه\u200cای یافت نشد');
  });
});

describe('equal-value tab', () => {
  test('caps the cards at 500 and alerts a rejection', async () => {
    const words = Array.from({ length: 700 }, (_, i) => `ک${i}`);
    fake().handle('ham_abjad', () => words);
    await app.tab('ham');
    assert.equal(await page.textContent('.content .empty'), 'هنوز چیزی جستجو نشده است');
    await page.fill('#h-input', 'محمد');
    await page.press('#h-input', 'Enter');
    await page.waitForSelector('.card');
    assert.equal(await page.locator('.card').count(), 500);
    assert.equal(await page.textContent('.content .dim'), '700 واژه پیدا شد');
    assert.equal(await page.textContent('.out-copy'), '📋 کپی همه (700)');
    fake().handle('ham_abjad', () => { throw NOT_LOADED; });
    await page.click('#h-run');
    assert.equal((await app.dialog(1)).message, 'خطا: ' + NOT_LOADED);
    await app.waitIdle();
    assert.equal(await page.locator('.card').count(), 0);
  });
});

describe('relations tab', () => {
  const cases = [
    { typed: '  محمد  ', cmd: 'rabete_ba_dictionary', args: { word: '  محمد  ' } },
    { typed: 'محمد   علی', cmd: 'rabete_do_kalame', args: { input: 'محمد   علی' } },
    { typed: 'الف ب ج', cmd: 'rabete_do_kalame', args: { input: 'الف ب ج' } },
  ];
  test('one word goes to the dictionary command, two or more to the pair command', async () => {
    await app.tab('rabete');
    for (const c of cases) {
      await page.fill('#r-input', c.typed);
      await page.click('#r-run');
      await app.waitIdle();
      assert.deepEqual(fake().calls.at(-1), { cmd: c.cmd, args: c.args }, c.typed);
    }
  });
});

describe('exploration tab', () => {
  test('sends the action with the trimmed input, even an empty one, and marks empty answers and errors', async () => {
    await app.tab('kashf');
    const held = gate();
    fake().handle('kashf_dispatcher', async () => { await held.promise; return ''; });
    await page.click('#k-amar');
    await page.waitForFunction(() => document.querySelector('pre.output').textContent === '⏳ در حال اجرا…');
    assert.equal(await page.locator('.actions button:disabled').count(), 6);
    held.open();
    await page.waitForFunction(() => document.querySelector('pre.output').textContent === '(پاسخ خالی)');
    assert.deepEqual(fake().callsOf('kashf_dispatcher')[0].args, { action: 'amar', input: '' });

    fake().handle('kashf_dispatcher', () => { throw 'action ناشناخته: top'; });
    await page.fill('#k-input', '  135 ');
    await page.click('#k-top');
    await page.waitForFunction(() => document.querySelector('pre.output').textContent.startsWith('❌'));
    assert.equal(await app.output(), '❌ خطا: action ناشناخته: top');
    assert.deepEqual(fake().callsOf('kashf_dispatcher')[1].args, { action: 'top', input: '135' });
    assert.ok(app.consoleErrors.some((m) => m.startsWith('kashf error:')));
  });
});

describe('rhyme tab', () => {
  const highlighted = () => page.$$eval('.key-tile', (tiles) => tiles.map((t) => t.classList.contains('in-key')));
  test('the key preview follows the rhyme length, and the options are sent as typed values', async () => {
    await app.tab('qafiye');
    await page.fill('#q-input', 'زینب');
    await page.selectOption('#q-len', '3');
    assert.deepEqual(await page.$$eval('.key-tile', (t) => t.map((x) => x.textContent)), ['ز', 'ی', 'ن', 'ب']);
    assert.deepEqual(await highlighted(), [false, true, true, true]);
    await page.selectOption('#q-len', '2');
    assert.deepEqual(await highlighted(), [false, false, true, true]);
    await page.selectOption('#q-len', '0');
    assert.deepEqual(await highlighted(), [true, true, true, true]);
    // The first letter's tile sits at the left end.
    const [first, last] = await page.$$eval('.key-tile', (t) => [t[0].getBoundingClientRect().x, t[3].getBoundingClientRect().x]);
    assert.ok(first < last);

    await page.uncheck('#q-weight');
    await page.selectOption('#q-filter', 'abjad_prime');
    await page.click('#q-run');
    await app.waitIdle();
    assert.deepEqual(fake().callsOf('qafiye_cmd')[0].args, { input: 'زینب', rhymeLen: 0, checkWeight: false, abjadFilter: 'abjad_prime' });
  });
});

describe('save, export and copy flows', () => {
  async function calcResult(text = 'محمد') {
    await app.tab('calc');
    await page.fill('#c-input', text);
    await page.click('#c-run');
    await page.waitForFunction(() => !document.querySelector('pre.output').classList.contains('output-empty'));
  }

  test('saving asks for a name, trims it, and reports the path', async () => {
    await calcResult();
    const report = await app.output();
    app.answers.push('  گزارش من  ');
    await page.click('.out-save');
    const ask = await app.dialog(1);
    assert.equal(ask.type, 'prompt');
    assert.equal(ask.message, '📄 نام فایل را وارد کن (بدون .txt):\n\nپسوند .txt به\u200cطور خودکار اضافه می\u200cشود.');
    assert.equal(ask.defaultValue, 'calc');
    const done = await app.dialog(2);
    const { args } = fake().callsOf('save_text')[0];
    assert.deepEqual(args, { filename: 'گزارش من', content: report });
    assert.match(done.message, /^✅ فایل با موفقیت ذخیره شد\n\n📁 مسیر:\n.*گزارش من\.txt\n\n💡 برای دیدن فایل، این مسیر را در File Explorer باز کن\.$/);
  });

  test('cancel saves nothing, a blank answer takes the default name, a failure alerts', async () => {
    await calcResult();
    app.answers.push(null);
    await page.click('.out-save');
    await app.dialog(1);
    await page.waitForTimeout(100);
    assert.equal(fake().callsOf('save_text').length, 0);

    app.answers.push('   ');
    await page.click('.out-save');
    await app.dialog(3);
    assert.equal(fake().callsOf('save_text')[0].args.filename, 'calc');

    fake().handle('save_text', () => { throw 'Permission denied'; });
    app.answers.push('x');
    await page.click('.out-save');
    assert.equal((await app.dialog(5)).message, '❌ خطا در ذخیره:\n\nPermission denied');
  });

  test('the full-report export suggests a name, runs the report and saves it', async () => {
    await app.tab('calc');
    await page.click('#c-export');
    assert.equal((await app.dialog(1)).message, 'اول یک واژه وارد کن');

    await page.fill('#c-input', '  بسم الله   الرحمن الرحیم و یک متن بلند که بریده شود ');
    await page.click('#c-export');
    const ask = await app.dialog(2);
    assert.equal(ask.message, '📄 نام فایل گزارش کامل (بدون .txt):');
    assert.equal(ask.defaultValue, 'report_' + 'بسم_الله_الرحمن_الرحیم_و_یک_متن_بلند'.slice(0, 30));
    const done = await app.dialog(3);
    assert.match(done.message, /^✅ گزارش کامل ذخیره شد\n\n📁 مسیر:\n.+\n\n💡 این فایل شامل کل محاسبات است\.$/);
    const report = fake().callsOf('calc_abjad')[0];
    assert.equal(fake().callsOf('save_text')[0].args.content.startsWith('━━━ محاسبه ابجد'), true);
    assert.equal(report.args.input, '  بسم الله   الرحمن الرحیم و یک متن بلند که بریده شود ');

    fake().handle('calc_abjad', () => { throw 'بد'; });
    await page.click('#c-export');
    await app.dialog(4);
    assert.equal((await app.dialog(5)).message, '❌ خطا: بد');
  });

  test('the save-folder button alerts the exports folder', async () => {
    await app.tab('calc');
    await page.click('#show-exports-dir');
    const shown = await app.dialog(1);
    assert.equal(shown.message, `📁 پوشه ذخیره\u200cسازی خودکار:\n\n${backend.dataDir}/exports`);
  });

  test('a failing clipboard falls back to the copy command, and a total failure alerts', async () => {
    await calcResult();
    await page.evaluate(() => {
      navigator.clipboard.writeText = () => Promise.reject(new Error('denied'));
      document.execCommand = () => false;
    });
    await page.click('.out-copy');
    assert.equal((await app.dialog(1)).message, '❌ کپی ناموفق — به صورت دستی انتخاب و کپی کن');
  });
});

describe('download tab', () => {
  test('fills the table on the first visit and runs one download at a time', async () => {
    await app.tab('download');
    await page.waitForSelector('.dl-table tbody tr .badge');
    const rows = await page.$$eval('.dl-table tbody tr', (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent.trim())));
    assert.deepEqual(rows, [
      ['✅ موجود', 'واژه\u200cنامه پایه فارسی *', '1 KB', 'بازخوانی'],
      ['⬇ نیاز به دانلود', 'مترادف\u200cها', '~2 MB', 'دانلود'],
    ]);
    assert.equal(await page.textContent('.info-box code'), backend.dataDir);
    assert.equal(fake().callsOf('dl_status').length, 1);

    const held = gate();
    fake().handle('dl_fetch', async ({ key }) => { await held.promise; return `✅ «${key}» دانلود شد`; });
    await page.click('[data-dl="synonyms"]');
    await page.waitForSelector('#dl-refresh:disabled');
    assert.equal(await page.textContent('.dl-log'), '⏳ دانلود synonyms…');
    await page.click('[data-dl="synonyms"]', { force: true });
    held.open();
    await page.waitForSelector('#dl-refresh:enabled');
    assert.equal(await page.textContent('.dl-log'), '✅ «synonyms» دانلود شد');
    assert.equal(fake().callsOf('dl_fetch').length, 1);
    assert.equal(fake().callsOf('dl_status').length, 2);

    fake().handle('dl_ensure_required', () => { throw 'همه میرورها شکست خوردند'; });
    await page.click('#dl-ensure');
    await page.waitForFunction(() => document.querySelector('.dl-log')?.textContent.startsWith('❌'));
    assert.equal(await page.textContent('.dl-log'), '❌ همه میرورها شکست خوردند');
  });

  test('keeps asking quietly while the status fails, and stops when the tab is left', async () => {
    fake().handle('dl_status', () => { throw 'no data dir'; });
    await app.tab('download');
    await page.waitForFunction(() => document.querySelector('.dl-log')?.textContent === '❌ no data dir');
    await page.waitForTimeout(300);
    assert.ok(fake().callsOf('dl_status').length >= 3);
    assert.equal(await page.textContent('.dl-table tbody td'), 'برای دیدن وضعیت، دکمه «تازه\u200cسازی» را بزن.');
    await app.tab('help');
    await page.waitForTimeout(150);
    const settled = fake().callsOf('dl_status').length;
    await page.waitForTimeout(300);
    assert.equal(fake().callsOf('dl_status').length, settled);
  });
});

describe('charts tab', () => {
  const RED = [0xef, 0x44, 0x44];
  const GREY = [0x88, 0x88, 0x88];
  const VIOLET = [0x7c, 0x3a, 0xed];
  const IDS = ['chart-letters', 'chart-abjad', 'chart-tabaye', 'chart-length'];

  test('before loading every box shows the red error, written to the console too', async () => {
    await app.tab('chart');
    await page.waitForFunction(() => true);
    for (let i = 0; i < 40 && app.consoleErrors.filter((m) => m.startsWith('chart ')).length < 4; i += 1) await page.waitForTimeout(50);
    for (const id of IDS) assert.ok(await pixelsLike(id, RED) > 20, id);
    assert.deepEqual(
      app.consoleErrors.filter((m) => m.startsWith('chart ')).map((m) => m.split(' failed:')[0]),
      ['chart letters', 'chart abjad', 'chart tabaye', 'chart length'],
    );
  });

  test('after loading the charts draw; an empty or failing series stays on its own canvas', async () => {
    await app.loadDictionary();
    fake().handle('chart_data', ({ action }) => {
      if (action === 'abjad') return '[]';
      if (action === 'tabaye') throw 'action ناشناخته: tabaye';
      if (action === 'length') return '[[2,3],[3,5],[4,4]]';
      return '[["ا",9],["م",7],["ب",4]]';
    });
    await app.tab('chart');
    await page.waitForFunction(() => document.getElementById('chart-length')?.style.width !== '');
    await page.waitForTimeout(600);
    assert.ok(await pixelsLike('chart-letters', VIOLET) > 100, 'letters bars');
    assert.ok(await pixelsLike('chart-length', VIOLET) > 100, 'length bars');
    assert.ok(await pixelsLike('chart-abjad', GREY) > 20, 'empty text');
    assert.ok(await pixelsLike('chart-tabaye', RED) > 20, 'error text');
    assert.deepEqual(fake().callsOf('chart_data').map((c) => c.args), ['letters', 'abjad', 'tabaye', 'length'].map((action) => ({ action, bin: null })));
  });

  test('a chart whose tab was left is skipped without a call', async () => {
    await app.loadDictionary();
    const held = gate();
    fake().handle('chart_data', async () => { await held.promise; return '[["ا",1]]'; });
    await app.tab('chart');
    await page.waitForFunction(() => true);
    for (let i = 0; i < 40 && fake().callsOf('chart_data').length < 1; i += 1) await page.waitForTimeout(25);
    await app.tab('help');
    held.open();
    await page.waitForTimeout(300);
    assert.equal(fake().callsOf('chart_data').length, 1);
  });
});

describe('help tab', () => {
  test('a chosen section stays shown across tab changes, and its markup renders', async () => {
    await app.tab('help');
    assert.equal(await page.locator('.help-nav').count(), 11);
    await page.click('.help-nav[data-help="jafr"]');
    assert.equal(await page.textContent('.help-nav.active'), '🌌جفر جامع');
    assert.equal(await page.locator('.help-article .help-grid .help-card').count(), 4);
    await app.tab('calc');
    await app.tab('help');
    assert.equal(await page.textContent('.help-heading'), '🌌جفر جامع');
  });
});

describe('window sizes and colour schemes', () => {
  test('at 600 pixels drop-downs replace the tab bar and the help sidebar', async () => {
    await page.setViewportSize({ width: 600, height: 800 });
    assert.equal(await page.isVisible('.tabs'), false);
    assert.equal(await page.isVisible('#tab-select'), true);
    await page.selectOption('#tab-select', 'help');
    assert.equal(await page.isVisible('.help-sidebar'), false);
    await page.selectOption('#help-select', 'planets');
    assert.equal(await page.textContent('.help-heading'), '🪐کواکب و طبایع');
    assert.ok((await page.locator('#tab-select').boundingBox()).width >= 590);
    await page.selectOption('#tab-select', 'calc');
    assert.ok((await page.locator('#c-run').boundingBox()).height >= 44);
  });

  test('the dark scheme swaps the colour set', async () => {
    const colours = () => page.evaluate(() => [getComputedStyle(document.body).backgroundColor, getComputedStyle(document.querySelector('.topbar')).backgroundColor]);
    assert.deepEqual(await colours(), ['rgb(247, 245, 240)', 'rgb(255, 255, 255)']);
    await page.emulateMedia({ colorScheme: 'dark' });
    assert.deepEqual(await colours(), ['rgb(20, 18, 26)', 'rgb(30, 27, 40)']);
  });
});

describe('desktop bridge', () => {
  test('the window\'s bridge is used when present and its Error rejections become plain text', async () => {
    await page.addInitScript(() => {
      window.__sent = [];
      window.webkit = { messageHandlers: { invoke: { postMessage(msg) {
        window.__sent.push(msg);
        return msg.cmd === 'calc_jafr' ? Promise.reject(new Error('خطای پل')) : Promise.resolve('پاسخ پل');
      } } } };
    });
    await page.reload();
    await app.tab('jafr');
    await page.fill('#j-input', '135');
    await page.click('#j-run');
    await page.waitForFunction(() => document.querySelector('pre.output').textContent.startsWith('خطا'));
    assert.equal(await app.output(), 'خطا: خطای پل');
    await app.tab('calc');
    await page.fill('#c-input', 'محمد');
    await page.click('#c-run');
    await page.waitForFunction(() => document.querySelector('pre.output').textContent === 'پاسخ پل');
    assert.deepEqual(await page.evaluate(() => window.__sent), [
      { cmd: 'calc_jafr', args: { input: '135' } },
      { cmd: 'calc_abjad', args: { input: 'محمد' } },
    ]);
    assert.equal(fake().calls.length, 0);
  });

  test('the serve token survives a reload without the address fragment', async () => {
    const { origin } = new URL(backend.url);
    await page.goto(`${origin}/`);
    await app.tab('calc');
    await page.fill('#c-input', 'علی');
    await page.click('#c-run');
    await page.waitForFunction(() => !document.querySelector('pre.output').classList.contains('output-empty'));
    assert.match(await app.output(), /علی/);
  });
});
