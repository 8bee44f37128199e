// A new user's first minutes against the real `velmora serve`: Persian digits in every number field, the
// calculation summary, the way out of every not-loaded error, word cards, and the header's state.

import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startBackend, launchBrowser, openApp, openRealApp, cliResult, NOT_LOADED_SENTENCE, REAL_BIN } from './helpers.mjs';

const BASMALA = 'بسم الله الرحمن الرحیم';

describe('first use against velmora serve', { skip: !REAL_BIN && 'VELMORA_BIN is not set' }, () => {
  let backend;
  let app;
  let page;
  let close;
  const sent = [];

  before(async () => {
    ({ backend, app, page, close } = await openRealApp());
    page.on('request', (req) => {
      const match = /\/invoke\/([^?]+)/.exec(req.url());
      if (match) sent.push({ cmd: decodeURIComponent(match[1]), args: req.postDataJSON() });
    });
  });
  after(() => close?.());

  const cli = (cmd, args) => cliResult(backend.xdg, cmd, args);
  const cards = () => page.$$eval('.card', (els) => els.map((e) => e.textContent));
  const dotClass = () => page.getAttribute('.dict-pill .dot', 'class');
  async function outputShows(want) {
    await page.waitForFunction((w) => document.querySelector('pre.output')?.textContent === w, want, { timeout: 20000 })
      .catch(() => {});
    return app.output();
  }
  async function calculate(text) {
    await app.tab('calc');
    await page.fill('#c-input', text);
    await page.click('#c-run');
    const report = await cli('calc_abjad', { input: text });
    assert.equal(await outputShows(report), report, 'the report below the summary is the command\'s, unchanged');
  }
  const kabirLetters = () => page.$$eval('.summary .total .number-letters-value',
    (els) => els.flatMap((e) => [e.closest('.total').dataset.system, e.textContent]));
  const totals = () => page.$$eval('.summary .total', (els) => els.map((e) => [e.dataset.system, e.querySelector('.total-value').textContent]));

  describe('before the dictionary is loaded', () => {
    test('the calculation summary of محمد: totals side by side, kabir first and largest, every letter added up', async () => {
      await calculate('محمد');
      const shown = Object.fromEntries(await totals());
      const breakdown = JSON.parse(await cli('letter_breakdown', { input: 'محمد' }));
      assert.equal(Object.keys(shown).length, breakdown.systems.length);
      assert.equal((await totals())[0][0], 'kabir');
      assert.equal(shown.kabir, '۹۲');
      assert.equal(shown.vazi, '۳۸');
      const sizes = await page.$$eval('.summary .total-value', (els) => els.map((e) => parseFloat(getComputedStyle(e).fontSize)));
      assert.ok(sizes.slice(1).every((size) => size < sizes[0]), `kabir largest: ${sizes}`);
      assert.equal(await page.textContent('#c-letter-sum'), 'م (۴۰) + ح (۸) + م (۴۰) + د (۴) = ۹۲');
      // The kabir total, and only it, is also written in abjad letters.
      assert.deepEqual(await kabirLetters(), ['kabir', 'صب']);
      // The summary stands above the report.
      const [summaryY, reportY] = await page.$$eval('.summary, pre.output', (els) => els.map((e) => e.getBoundingClientRect().y));
      assert.ok(summaryY < reportY);
    });

    test('switching the system redraws the letters without asking the backend again', async () => {
      const before = sent.length;
      await page.selectOption('#c-system', 'vazi');
      assert.equal(await page.textContent('#c-letter-sum'), 'م (۱۳) + ح (۸) + م (۱۳) + د (۴) = ۳۸');
      await page.selectOption('#c-system', 'abtath');
      assert.equal(await page.textContent('#c-letter-sum'), 'م (۲۴) + ح (۶) + م (۲۴) + د (۸) = ۶۲');
      assert.equal(sent.length, before);
    });

    test('copy gives the summary as text and the breakdown as CSV', async () => {
      const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
      await page.selectOption('#c-system', 'kabir');
      await page.click('.summary .out-copy >> nth=0');
      await page.waitForFunction(() => document.querySelector('.summary .out-copy').textContent === '✅ کپی شد');
      const text = await clipboard();
      assert.match(text, /^خلاصه «محمد»\nابجد کبیر: ۹۲ «صب»\nابجد وضعی: ۳۸\n/);
      // The stamp of the rules the summary counted with closes it.
      assert.ok(text.endsWith('\nحروف (ابجد کبیر): م (۴۰) + ح (۸) + م (۴۰) + د (۴) = ۹۲'
        + '\nبا قواعد «ایرانی»: م (۴۰) + ح (۸) + م (۴۰) + د (۴) = ۹۲'), text);

      await page.click('.summary .out-copy >> nth=1');
      await page.waitForFunction(() => document.querySelectorAll('.summary .out-copy')[1].textContent === '✅ کپی شد');
      const rows = (await clipboard()).trimEnd().split('\n');
      // Headed in the page's words: the system names as the totals show them.
      assert.equal(rows[0], 'حرف,ابجد کبیر,ابجد وضعی,ابتث,اهطم,ایقغ,اویلمنع,ابجد مغربی');
      assert.deepEqual(rows.slice(1, -1).map((r) => r.split(',').slice(0, 4)), [
        ['م', '40', '13', '24'], ['ح', '8', '8', '6'], ['م', '40', '13', '24'], ['د', '4', '4', '8'],
      ]);
      assert.equal(rows.at(-1), 'با قواعد «ایرانی»,92');
    });

    test('the basmala adds up to ۷۸۶ over its nineteen letters', async () => {
      await calculate(BASMALA);
      assert.equal(Object.fromEntries(await totals()).kabir, '۷۸۶');
      assert.deepEqual(await kabirLetters(), ['kabir', 'ذفو']);
      const sum = await page.textContent('#c-letter-sum');
      assert.ok(sum.startsWith('ب (۲) + س (۶۰) + م (۴۰) + ا (۱) + ل (۳۰) + ل (۳۰) + ه (۵) + '), sum);
      assert.ok(sum.endsWith(' = ۷۸۶'), sum);
      assert.equal(sum.split(' + ').length, 19);
    });

    test('digits alone in calculation and analysis point to the jafr jame\' tab, and the report stays as it is', async () => {
      await calculate('۳۱۳۵');
      assert.equal(await page.locator('.digits-hint').count(), 1);
      assert.equal(await page.locator('.summary').count(), 0);
      await app.tab('tahlil');
      await page.fill('#t-input', '3135');
      await page.click('#t-run');
      const analysis = await cli('tahlil_riyazi', { input: '3135' });
      assert.equal(await outputShows(analysis), analysis);
      assert.equal(await page.locator('.digits-hint').count(), 1);
      await page.fill('#t-input', 'محمد');
      await page.click('#t-run');
      await outputShows(await cli('tahlil_riyazi', { input: 'محمد' }));
      assert.equal(await page.locator('.digits-hint').count(), 0);

      await app.tab('calc');
      await page.click('.goto-jafr');
      await page.waitForSelector('.tab.active[data-tab="jafr"]');
      assert.equal(await outputShows(await cli('calc_jafr', { input: '3135' })), await cli('calc_jafr', { input: '3135' }));
    });

    test('the jafr jame\' tab reads Persian and Arabic-Indic digits as the number', async () => {
      const want = await cli('calc_jafr', { input: '3135' });
      const other = await cli('calc_jafr', { input: '1' });
      assert.match(want, /^عدد: 3135\n/);
      await app.tab('jafr');
      for (const typed of ['۳۱۳۵', '٣١٣٥', '۳1٣5']) {
        await page.fill('#j-input', typed);
        await page.click('#j-run');
        assert.equal(await outputShows(want), want, typed);
        // Another answer in between, so the next one has to arrive on its own.
        await page.fill('#j-input', '۱');
        await page.click('#j-run');
        assert.equal(await outputShows(other), other);
      }
    });


    test('a not-loaded search offers the load button; pressing it loads and runs the same search', async () => {
      assert.equal(await dotClass(), 'dot dot-none');
      await app.tab('search');
      await page.fill('#s-target', '۹۲');
      await page.click('#s-run');
      await page.waitForSelector('.not-loaded button');
      assert.deepEqual(await cards(), []);
      await page.click('.not-loaded button');
      await page.waitForSelector('.card');
      assert.equal(await page.textContent('.dict-status'), 'آماده (۱۲ واژه)');
      assert.equal(await dotClass(), 'dot dot-ready');
      const want = (await cli('search_abjad', { target: 92, maxLen: 20, exclude: '', system: 'kabir', order: 'common' })).split('\n').filter(Boolean);
      assert.deepEqual(await cards(), want);
      assert.deepEqual(sent.filter((c) => c.cmd === 'search_abjad').map((c) => c.args.target), [92, 92]);
      assert.equal(await page.locator('.not-loaded').count(), 0);
    });
  });

  describe('with the dictionary loaded', () => {
    test('a value search shows the common words first, marked, and the rest after in the list\'s order', async () => {
      await app.tab('search');
      await page.fill('#s-target', '92');
      await page.click('#s-run');
      await page.waitForSelector('.card');
      const common = new Set((await cli('common_words', {})).split('\n').filter(Boolean));
      const listed = (await cli('search_abjad', { target: 92, maxLen: 20, exclude: '', system: 'kabir' })).split('\n').filter(Boolean);
      const shown = await cards();
      const marked = await page.$$eval('.card[data-common]', (els) => els.map((e) => e.textContent));
      const want = [...listed.filter((w) => common.has(w)), ...listed.filter((w) => !common.has(w))];
      assert.ok(marked.length > 0, 'the fixture holds a common word of value 92');
      assert.deepEqual(shown, want);
      assert.deepEqual(marked, shown.slice(0, marked.length));
      assert.match(await page.$eval('.card[data-common]', (e) => getComputedStyle(e, '::after').content), /رایج/);
    });

    test('a word card opens its word in the calculation tab, by click and by Enter', async () => {
      await app.tab('search');
      assert.equal(await page.$eval('.card', (c) => getComputedStyle(c).cursor), 'pointer');
      await page.click('.card:has-text("محمد")');
      await page.waitForSelector('.tab.active[data-tab="calc"]');
      assert.equal(await page.inputValue('#c-input'), 'محمد');
      assert.equal(await outputShows(await cli('calc_abjad', { input: 'محمد' })), await cli('calc_abjad', { input: 'محمد' }));

      await app.tab('ham');
      await page.fill('#h-input', 'بحر');
      await page.press('#h-input', 'Enter');
      await page.waitForSelector('.card:has-text("حرب")');
      await page.focus('.card:has-text("حرب")');
      await page.keyboard.press('Enter');
      await page.waitForSelector('.tab.active[data-tab="calc"]');
      assert.equal(await page.inputValue('#c-input'), 'حرب');
      assert.equal(await outputShows(await cli('calc_abjad', { input: 'حرب' })), await cli('calc_abjad', { input: 'حرب' }));
    });

    test('exploration counts and centres typed in Persian digits', async () => {
      await app.tab('kashf');
      for (const [button, typed, action, ascii] of [['#k-top', ' ۳ ', 'top', '3'], ['#k-khoshe', '٩٧', 'khoshe', '97']]) {
        await page.fill('#k-input', typed);
        await page.click(button);
        const want = await cli('kashf_dispatcher', { action, input: ascii });
        assert.equal(await outputShows(want), want, action);
      }
    });

    test('the rhyme key follows every keystroke and reads right to left', async () => {
      await app.tab('qafiye');
      await page.fill('#q-input', '');
      await page.type('#q-input', 'زینب');
      assert.deepEqual(await page.$$eval('.key-tile', (t) => t.map((x) => x.textContent)), ['ز', 'ی', 'ن', 'ب']);
      assert.deepEqual(await page.$$eval('.key-tile', (t) => t.map((x) => x.classList.contains('in-key'))), [false, false, true, true]);
      const xs = await page.$$eval('.key-tile', (t) => t.map((x) => x.getBoundingClientRect().x));
      assert.ok(xs[0] > xs[3], `${xs}`);
      assert.equal(await page.evaluate(() => document.activeElement?.id), 'q-input');
    });

    test('after a reload the header shows the dictionary the server already holds', async () => {
      await page.reload();
      await page.waitForFunction(() => document.querySelector('.dict-status')?.textContent === 'آماده (۱۲ واژه)');
      assert.equal(await dotClass(), 'dot dot-ready');
      assert.equal(await page.textContent('#load-dict'), 'بارخوانی');
    });
  });
});

describe('a data folder before its first load', { skip: !REAL_BIN && 'VELMORA_BIN is not set' }, () => {
  test('the download tab says the word list comes with the program; the text tabs offer the load', async () => {
    const backend = await startBackend({ withWords: false });
    const browser = await launchBrowser();
    try {
      const { page, tab } = await openApp(browser.context, backend.url);
      await tab('download');
      await page.waitForSelector('.dl-table .badge', { timeout: 20000 });
      const rows = await page.$$eval('.dl-table tbody tr', (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent.trim())));
      const words = rows.find((r) => r[1].startsWith('واژه\u200cنامه پایه فارسی'));
      assert.equal(words[0], '📦 همراه برنامه — با اولین بارگذاری کپی می\u200cشود');

      // Every text tab that needs the word list puts the load button beside its not-loaded error.
      const needy = [
        ['ham', '#h-input', '#h-run'], ['rabete', '#r-input', '#r-run'], ['kashf', '#k-input', '#k-amar'],
        ['porsesh', '#p-input', '#p-run'], ['qafiye', '#q-input', '#q-run'], ['dict', '#d-input', '#d-run'],
      ];
      for (const [id, input, run] of needy) {
        await tab(id);
        await page.fill(input, 'محمد');
        await page.click(run);
        await page.waitForSelector('.not-loaded button');
        assert.equal(await page.textContent('.not-loaded span'), NOT_LOADED_SENTENCE, id);
      }

      // The first load copies the bundled list in, and the dictionary tab's lookup runs again by itself.
      await page.click('.not-loaded button');
      await page.waitForFunction(() => document.querySelector('.dot')?.classList.contains('dot-ready'), null, { timeout: 60000 });
      const want = await cliResult(backend.xdg, 'dict_lookup', { word: 'محمد' });
      await page.waitForFunction((w) => document.querySelector('pre.output')?.textContent === w, want, { timeout: 20000 });
      assert.equal(await page.locator('.not-loaded').count(), 0);

      // The synonym and antonym files the load copied in are the bundled samples, not complete files.
      await tab('download');
      await page.click('#dl-refresh');
      await page.waitForFunction(() => document.querySelectorAll('.dl-table .badge-sample').length === 2, null, { timeout: 20000 });
      const after = await page.$$eval('.dl-table tbody tr', (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent.trim())));
      const badgeOf = (title) => after.find((r) => r[1].startsWith(title))[0];
      assert.equal(badgeOf('مترادف'), '🧪 نمونه کوچک همراه برنامه');
      assert.equal(badgeOf('متضاد'), '🧪 نمونه کوچک همراه برنامه');
      assert.equal(badgeOf('واژه\u200cنامه پایه فارسی'), '✅ موجود');
      // A sample is no reason to withhold the whole file: its row offers the download.
      const actionOf = (title) => after.find((r) => r[1].startsWith(title))[3];
      assert.equal(actionOf('مترادف'), 'دانلود فایل کامل');
      assert.equal(actionOf('متضاد'), 'دانلود فایل کامل');
      assert.deepEqual(await page.$$eval('.dl-table tr:has(.badge-sample) [data-dl]', (bs) => bs.map((b) => b.dataset.dl)),
        ['synonyms', 'antonyms']);
    } finally {
      await browser.close();
      await backend.stop();
    }
  });
});
