// Interface behaviour only a controlled backend can show: forced rejections in every tab, answers held
// open, oversized answers, failing downloads and chart series, and the window's bridge. The fake
// backend records every call it receives; the real program is walked in walkthrough.test.mjs.

import { test, describe, before, after, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { startBackend, launchBrowser, openApp, pixelsLike, NOT_LOADED_SENTENCE } from './helpers.mjs';
import { fail, NOT_LOADED_TEXT } from './fake-backend.mjs';
import { CommandError, errorText, PAGE_CODES, BACKEND_TEXT_CODES } from '../../ui/src/errors.js';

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
// A tab asks for its recent inputs on its first visit; these tests are about the tabs' own commands.
const notHistory = (call) => !call.cmd.startsWith('history_');
const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
// A promise the test resolves by hand, to hold a command open.
function gate() {
  let open;
  const promise = new Promise((resolve) => { open = resolve; });
  return { promise, open };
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

describe('dictionary loader', () => {
  test('a failed load reads "خطا", alerts the error and offers reload', async () => {
    fake().handle('load_dictionary_v2', () => { throw fail('io', 'words.txt پیدا نشد'); });
    assert.equal(await app.loadDictionary(), 'خطا');
    assert.equal((await app.dialog(1)).message, 'خطا: words.txt پیدا نشد');
    assert.equal(await page.textContent('#load-dict'), 'بارخوانی');
    assert.equal(await page.getAttribute('.dict-pill .dot', 'class'), 'dot dot-failed');
  });

  test('the dot is amber while a load runs and green once it is done', async () => {
    const held = gate();
    fake().handle('load_dictionary_v2', async () => { await held.promise; return 'آماده (12 واژه)'; });
    await page.click('#load-dict');
    await page.waitForSelector('.dot.dot-loading');
    assert.equal(await page.getAttribute('.dot', 'title'), 'در حال بارگذاری');
    held.open();
    await page.waitForSelector('.dot.dot-ready');
    assert.equal(await page.textContent('.dict-status'), 'آماده (۱۲ واژه)');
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
    // The page asks once at start whether a word list is already loaded and which counting rules there are;
    // nothing else may go out.
    const startUp = new Set(['dictionary_status', 'rule_sets']);
    assert.deepEqual(fake().calls.filter(notHistory).map((c) => c.cmd).filter((cmd) => !startUp.has(cmd)), []);
  });

  test('a rejection shows in each tab\'s own style, escaped', async () => {
    const error = 'شکست <b>x</b> & "y"';
    for (const t of TEXT_TABS) fake().handle(t.cmd, () => { throw fail('invalid_input', error); });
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

  // [tab, field, its run button, the command it holds open]
  const HELD_RUNS = [
    ['search', '#s-target', '#s-run', 'search_abjad'],
    ['calc', '#c-input', '#c-run', 'calc_abjad'],
    ['jafr', '#j-input', '#j-run', 'calc_jafr'],
    ['dict', '#d-input', '#d-run', 'dict_lookup'],
    ['tahlil', '#t-input', '#t-run', 'tahlil_riyazi'],
    ['ham', '#h-input', '#h-run', 'ham_abjad'],
    ['rabete', '#r-input', '#r-run', 'rabete_ba_dictionary'],
    ['kashf', '#k-input', '#k-kalame', 'kashf_dispatcher'],
    ['porsesh', '#p-input', '#p-run', 'porsesh_auto_cmd'],
    ['qafiye', '#q-input', '#q-run', 'qafiye_cmd'],
    ['wafq', '#w-input', '#w-run', 'wafq'],
    ['chrono', '#ch-input', '#ch-run', 'chronogram_value'],
  ];

  test('in every tab a run keeps its button disabled until it ends, and Enter meanwhile asks nothing more', async () => {
    for (const [tab, field, run, cmd] of HELD_RUNS) {
      const held = gate();
      fake().handle(cmd, async () => { await held.promise; throw fail('invalid_input', 'نه'); });
      await app.tab(tab);
      await page.fill(field, tab === 'search' ? '135' : 'محمد');
      await page.click(run);
      await page.waitForSelector(`${run}:disabled`);
      await page.press(field, 'Enter');
      await page.waitForTimeout(50);
      held.open();
      await page.waitForSelector(`${run}:enabled`);
      assert.equal(fake().callsOf(cmd).length, 1, tab);
    }
  });

  test('a pasted megabyte goes through and the page keeps working', async () => {
    const big = 'ا'.repeat(1 << 20);
    fake().handle('calc_abjad', ({ input }) => `طول: ${input.length}`);
    await app.tab('calc');
    await page.evaluate((text) => navigator.clipboard.writeText(text), big);
    // The field still holds the last test's word; the paste is to be the whole input.
    await page.fill('#c-input', '');
    await page.keyboard.press('Control+V');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.querySelector('pre.output').textContent.startsWith('طول'), null, { timeout: 60000 });
    assert.equal(await app.output(), `طول: ${big.length}`);
    await app.tab('help');
    assert.equal(await page.textContent('.help-heading'), '🌟شروع سریع');
  });
});

describe('word lists', () => {
  test('shows 1000 of 1500 cards while the status, copy and save carry all of them', async () => {
    const words = Array.from({ length: 1500 }, (_, i) => (i === 0 ? '<script>alert(1)</script>' : `واژه${i}`));
    fake().handle('search_abjad', () => words);
    await page.click('#s-run');
    await page.waitForSelector('.card');
    assert.equal(await page.locator('.card').count(), 1000);
    assert.equal(await page.textContent('.card'), '<script>alert(1)</script>');
    assert.equal(await page.locator('.content script').count(), 0);
    assert.equal(await page.textContent('.status-ok'), '✓ یافت شد — ۱٬۵۰۰ نتیجه');
    const copy = page.locator('.out-copy');
    assert.equal(await copy.textContent(), '📋 کپی نتایج (۱٬۵۰۰)');
    await copy.click();
    await page.waitForFunction(() => document.querySelector('.out-copy').textContent === '✅ کپی شد');
    assert.equal(await clipboard(), words.join('\n'));
    await page.waitForFunction(() => document.querySelector('.out-copy').textContent === '📋 کپی نتایج (۱٬۵۰۰)', null, { timeout: 3000 });
    await page.click('.out-save');
    await page.fill('#dlg-name', '');
    await page.press('#dlg-name', 'Enter');
    await page.waitForSelector('#dlg-close');
    const save = fake().callsOf('save_text')[0].args;
    assert.deepEqual(save, { filename: 'جستجو 135', content: words.join('\n') });
  });

  test('a rejection shows in place, escaped, and leaves the list empty', async () => {
    fake().handle('search_abjad', () => { throw fail('invalid_input', 'شکست <b>x</b>'); });
    await page.click('#s-run');
    await page.waitForSelector('.inline-error');
    assert.equal(await page.textContent('.inline-error'), 'خطا: شکست <b>x</b>');
    assert.equal(await page.locator('.inline-error b').count(), 0);
    assert.equal(app.dialogs.length, 0);
    assert.equal(await page.locator('.card').count(), 0);
  });

  test('caps the cards at 500 and shows a rejection in place', async () => {
    const words = Array.from({ length: 700 }, (_, i) => `ک${i}`);
    fake().handle('ham_abjad', () => words);
    await app.tab('ham');
    assert.equal(await page.textContent('.content .empty'), 'هنوز چیزی جستجو نشده است');
    await page.fill('#h-input', 'محمد');
    await page.press('#h-input', 'Enter');
    await page.waitForSelector('.card');
    assert.equal(await page.locator('.card').count(), 500);
    assert.equal(await page.textContent('.content .dim'), '۷۰۰ واژه پیدا شد');
    assert.equal(await page.textContent('.out-copy'), '📋 کپی همه (۷۰۰)');
    fake().handle('ham_abjad', () => { throw fail('not_loaded', NOT_LOADED_TEXT); });
    await page.click('#h-run');
    await page.waitForSelector('.not-loaded');
    assert.equal(await page.textContent('.not-loaded span'), NOT_LOADED_SENTENCE);
    assert.equal(await page.locator('.inline-error').count(), 0);
    assert.equal((await page.textContent('body')).includes(NOT_LOADED_TEXT), false);
    assert.equal(app.dialogs.length, 0);
    await app.waitIdle();
    assert.equal(await page.locator('.card').count(), 0);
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

    fake().handle('kashf_dispatcher', () => { throw fail('invalid_input', 'ورودی این کاوش عدد نیست'); });
    await page.fill('#k-input', '  135 ');
    await page.click('#k-top');
    await page.waitForFunction(() => document.querySelector('pre.output').textContent.startsWith('❌'));
    assert.equal(await app.output(), '❌ خطا: ورودی این کاوش عدد نیست');
    assert.deepEqual(fake().callsOf('kashf_dispatcher')[1].args, { action: 'top', input: '135' });
    assert.ok(app.consoleErrors.some((m) => m.startsWith('kashf error:')));
  });
});

describe('save and export failures', () => {
  test('a failing save and a failing report show their error in the page', async () => {
    await app.tab('calc');
    await page.fill('#c-input', 'محمد');
    await page.click('#c-run');
    await page.waitForFunction(() => !document.querySelector('pre.output').classList.contains('output-empty'));
    fake().handle('save_text', () => { throw fail('io', 'نوشتن در پوشه ذخیره ممکن نشد'); });
    await page.click('.out-save');
    await page.fill('#dlg-name', 'x');
    await page.press('#dlg-name', 'Enter');
    await page.waitForSelector('#dlg-close');
    assert.deepEqual(await app.modal(), { title: '❌ خطا در ذخیره:', lines: ['نوشتن در پوشه ذخیره ممکن نشد'], name: null, buttons: ['بستن'] });
    await app.closeModal();

    fake().handle('calc_abjad', () => { throw fail('invalid_input', 'بد'); });
    await page.click('#c-export');
    await page.press('#dlg-name', 'Enter');
    await page.waitForSelector('#dlg-close');
    assert.equal((await app.modal()).title, '❌ خطا: بد');
    await app.closeModal();
    assert.equal(fake().callsOf('save_text').length, 1);
    assert.deepEqual(app.dialogs, [], 'no native dialog');
  });
});

describe('download tab', () => {
  test('fills the table on the first visit and runs one download at a time', async () => {
    await app.tab('download');
    await page.waitForSelector('.dl-table tbody tr .badge');
    const rows = await page.$$eval('.dl-table tbody tr', (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent.trim())));
    assert.deepEqual(rows, [
      ['✅ موجود', 'واژه\u200cنامه پایه فارسی *', '۱ KB', 'بازخوانی'],
      ['⬇ نیاز به دانلود', 'مترادف\u200cها', 'حدود ۲ MB', 'دانلود'],
    ]);
    assert.equal(await page.textContent('.info-box code'), backend.dataDir);
    assert.equal(fake().callsOf('dl_status').length, 1);

    const held = gate();
    fake().handle('dl_fetch', async ({ key }) => { await held.promise; return `✅ «${key}» دانلود شد`; });
    await page.click('[data-dl="synonyms"]');
    await page.waitForSelector('#dl-refresh:disabled');
    assert.equal(await page.textContent('.dl-log'), '⏳ دانلود «مترادف\u200cها»…', 'the row\'s title, not its key');
    await page.click('[data-dl="synonyms"]', { force: true });
    held.open();
    await page.waitForSelector('#dl-refresh:enabled');
    assert.equal(await page.textContent('.dl-log'), '✅ «synonyms» دانلود شد');
    assert.equal(fake().callsOf('dl_fetch').length, 1);
    assert.equal(fake().callsOf('dl_status').length, 2);

    fake().handle('dl_ensure_required', () => { throw fail('network', 'همه میرورها شکست خوردند'); });
    await page.click('#dl-ensure');
    await page.waitForFunction(() => document.querySelector('.dl-log')?.textContent.startsWith('❌'));
    assert.equal(await page.textContent('.dl-log'), '❌ همه میرورها شکست خوردند');
  });

  test('keeps asking quietly while the status fails, and stops when the tab is left', async () => {
    fake().handle('dl_status', () => { throw fail('io', 'پوشه داده پیدا نشد'); });
    await app.tab('download');
    await page.waitForFunction(() => document.querySelector('.dl-log')?.textContent === '❌ پوشه داده پیدا نشد');
    await page.waitForTimeout(300);
    assert.ok(fake().callsOf('dl_status').length >= 3);
    assert.equal(await page.textContent('.dl-table tbody td'), 'برای دیدن وضعیت، دکمه «تازه\u200cسازی» را بزن.');
    // The page is rebuilt every few milliseconds here, so the click goes to whichever tab button is current.
    await page.evaluate(() => document.querySelector('.tab[data-tab="help"]').click());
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

  test('after loading the charts draw; an empty or failing series stays on its own canvas', async () => {
    await app.loadDictionary();
    fake().handle('chart_data', ({ action }) => {
      if (action === 'abjad') return [];
      if (action === 'tabaye') throw fail('bad_argument', 'action ناشناخته: tabaye');
      if (action === 'length') return [[2, 3], [3, 5], [4, 4]];
      return [['ا', 9], ['م', 7], ['ب', 4]];
    });
    await app.tab('chart');
    await page.waitForFunction(() => document.getElementById('chart-length')?.style.width !== '');
    await page.waitForTimeout(600);
    assert.ok(await pixelsLike(page, 'chart-letters', VIOLET) > 100, 'letters bars');
    assert.ok(await pixelsLike(page, 'chart-length', VIOLET) > 100, 'length bars');
    assert.ok(await pixelsLike(page, 'chart-abjad', GREY) > 20, 'empty text');
    assert.ok(await pixelsLike(page, 'chart-tabaye', RED) > 20, 'error text');
    assert.deepEqual(fake().callsOf('chart_data').map((c) => c.args), ['letters', 'abjad', 'tabaye', 'length'].map((action) => ({ action, bin: null })));
  });

  // Forty bars are narrower than their widest letters; every one keeps its label, none touching its
  // neighbour, on a wide screen and a phone. What is drawn is read off the canvas's own text calls.
  test('the letters chart labels every one of its forty bars', async () => {
    const LETTERS = [...'ابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهیآءةيكأإؤ'];
    const NUMBER = /^[\d\u06F0-\u06F9\u066B\u066C.,]+$/;  // the value axis, in the page's digits
    assert.equal(LETTERS.length, 40);
    await app.loadDictionary();
    fake().handle('chart_data', ({ action }) => (action === 'letters' ? LETTERS.map((l, i) => [l, 400 - i * 9]) : []));
    await page.evaluate(() => {
      const proto = CanvasRenderingContext2D.prototype;
      const { fillText, clearRect } = proto;
      window.drawnText = {};
      // Chart.js clears the canvas before each frame: what follows is the frame on show.
      proto.clearRect = function (...args) {
        if (this.canvas.id) window.drawnText[this.canvas.id] = [];
        return clearRect.apply(this, args);
      };
      proto.fillText = function (text, x, y, ...rest) {
        if (this.canvas.id && text !== '') {
          const m = this.getTransform();
          const at = new DOMPoint(x, y).matrixTransform(m);
          const width = this.measureText(text).width * Math.hypot(m.a, m.b);
          const align = this.textAlign;
          const left = align === 'center' ? at.x - width / 2 : align === 'right' || align === 'end' ? at.x - width : at.x;
          (window.drawnText[this.canvas.id] ??= []).push({ text, left, right: left + width, y: Math.round(at.y), canvas: this.canvas.width });
        }
        return fillText.call(this, text, x, y, ...rest);
      };
    });
    await app.tab('chart');
    for (const width of [1100, 390]) {
      await page.setViewportSize({ width, height: 800 });
      await page.waitForTimeout(400);
      await page.waitForFunction(() => (window.drawnText['chart-letters'] ?? []).length > 0);
      const labels = (await page.evaluate(() => window.drawnText['chart-letters'])).filter((t) => !NUMBER.test(t.text));
      assert.deepEqual(labels.map((t) => t.text).sort(), [...LETTERS].sort(), `${width}: every bar has its letter`);
      for (const t of labels) assert.ok(t.left >= 0 && t.right <= t.canvas, `${width}: ${t.text} inside the canvas`);
      const lines = new Map();
      for (const t of labels) lines.set(t.y, [...(lines.get(t.y) ?? []), t]);
      for (const line of lines.values()) {
        line.sort((a, b) => a.left - b.left);
        for (let i = 1; i < line.length; i += 1) {
          assert.ok(line[i - 1].right <= line[i].left, `${width}: ${line[i - 1].text} and ${line[i].text} do not overlap`);
        }
      }
    }
    await page.setViewportSize({ width: 1100, height: 800 });
  });

  test('a chart whose tab was left is skipped without a call', async () => {
    await app.loadDictionary();
    const held = gate();
    fake().handle('chart_data', async () => { await held.promise; return [['ا', 1]]; });
    await app.tab('chart');
    await page.waitForFunction(() => true);
    for (let i = 0; i < 40 && fake().callsOf('chart_data').length < 1; i += 1) await page.waitForTimeout(25);
    await app.tab('help');
    held.open();
    await page.waitForTimeout(300);
    assert.equal(fake().callsOf('chart_data').length, 1);
  });
});


describe('rejections by code', () => {
  // Each code the backend may send: the page's own sentence, or the backend's text where that is written for the user.
  const CASES = [
    ...PAGE_CODES.filter((code) => code !== 'unreachable').map((code) => ({ code, own: true })),
    ...BACKEND_TEXT_CODES.map((code) => ({ code, own: false })),
    // A code this page does not know yet is an internal error to the user.
    { code: 'some_new_code', own: true, as: 'internal' },
  ];

  test('the page says its own sentence for a code, or shows the backend\'s text only where that is meant for the user', async () => {
    await app.tab('calc');
    await page.fill('#c-input', 'محمد');
    for (const { code, own, as = code } of CASES) {
      const text = `متن پشتیبان برای ${code}`;
      fake().handle('calc_abjad', () => { throw fail(code, text); });
      await page.click('#c-run');
      await app.waitIdle();
      const want = own ? errorText(new CommandError(as, '')) : text;
      assert.equal(await app.output(), 'خطا: ' + want, code);
      if (own) assert.match(want, /^[\u0600-\u06FF\u200c\s.،؛]+$/, `${code}: a Persian sentence of the page`);
    }
    assert.equal(new Set(PAGE_CODES.map((code) => errorText(new CommandError(code, '')))).size, PAGE_CODES.length, 'one sentence per code');
  });

  test('a backend that cannot be reached is said so, in Persian', async () => {
    await app.tab('calc');
    await page.fill('#c-input', 'محمد');
    await fake().close();
    await page.click('#c-run');
    await app.waitIdle();
    assert.equal(await app.output(), 'خطا: ' + errorText(new CommandError('unreachable', '')));
  });
});

describe('desktop bridge', () => {
  test('the window\'s bridge is used when present and answers with the same envelope as HTTP', async () => {
    await page.addInitScript(() => {
      window.__sent = [];
      const answers = {
        calc_jafr: { ok: false, code: 'invalid_input', error: 'خطای پل' },
        tahlil_riyazi: { ok: false, code: 'not_loaded', error: 'bridge text' },
      };
      window.webkit = { messageHandlers: { invoke: { postMessage(msg) {
        window.__sent.push(msg);
        if (msg.cmd === 'rabete_do_kalame') return Promise.reject(new Error('bridge gone'));
        return Promise.resolve(answers[msg.cmd] ?? { ok: true, value: 'پاسخ پل' });
      } } } };
    });
    // The page opened before the bridge existed has asked over HTTP once; nothing more may go that way.
    const overHttp = fake().calls.length;
    await page.reload();
    const runs = [
      ['jafr', '#j-input', '#j-run', '135', 'خطا: خطای پل'],
      ['tahlil', '#t-input', '#t-run', 'علی', 'خطا: ' + errorText(new CommandError('not_loaded', ''))],
      ['rabete', '#r-input', '#r-run', 'علی حسن', 'خطا: ' + errorText(new CommandError('unreachable', ''))],
      ['calc', '#c-input', '#c-run', 'محمد', 'پاسخ پل'],
    ];
    for (const [tab, input, run, typed, shown] of runs) {
      await app.tab(tab);
      await page.fill(input, typed);
      await page.click(run);
      await app.waitIdle();
      assert.equal(await app.output(), shown, tab);
    }
    // The start-up questions and the summary's letters go the same way as the reports.
    assert.deepEqual((await page.evaluate(() => window.__sent)).filter(notHistory), [
      { cmd: 'rule_sets', args: {} },
      { cmd: 'dictionary_status', args: {} },
      { cmd: 'calc_jafr', args: { input: '135' } },
      { cmd: 'tahlil_riyazi', args: { input: 'علی' } },
      { cmd: 'rabete_do_kalame', args: { input: 'علی حسن' } },
      { cmd: 'calc_abjad', args: { input: 'محمد' } },
      { cmd: 'letter_breakdown', args: { input: 'محمد', rules: 'iranian' } },
    ]);
    assert.equal(fake().calls.length, overHttp);
  });
});
