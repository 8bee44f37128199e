// Accessibility against the real `velmora serve`: axe-core on every tab in both colour schemes, before
// and after the dictionary loads; a keyboard-only walk; and what goes to paper when printing.

import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startBackend, launchBrowser, openApp, seriousViolations, REAL_BIN } from './helpers.mjs';

const TABS = ['search', 'calc', 'jafr', 'dict', 'tahlil', 'ham', 'rabete', 'kashf', 'chart', 'porsesh', 'qafiye', 'chrono', 'texts', 'help', 'download'];

describe('accessibility against velmora serve', { skip: !REAL_BIN && 'VELMORA_BIN is not set' }, () => {
  let backend;
  before(async () => { backend = await startBackend(); });
  after(async () => { await backend?.stop(); });

  for (const colorScheme of ['light', 'dark']) {
    test(`axe finds nothing serious on any tab, ${colorScheme}, before and after loading`, async () => {
      const browser = await launchBrowser({ colorScheme });
      try {
        const app = await openApp(browser.context, backend.url);
        const { page } = app;
        await page.evaluate(() => document.fonts.load('16px Vazirmatn'));
        const found = [];
        const sweep = async (when) => {
          for (const id of TABS) {
            await app.tab(id);
            if (id === 'download') await page.waitForSelector('.dl-table .badge', { timeout: 20000 });
            for (const v of await seriousViolations(page)) found.push(`${when} ${id}: ${v}`);
          }
        };
        await sweep('before');
        assert.equal(await app.loadDictionary(), 'آماده (۱۲ واژه)');
        await page.waitForFunction(() => document.getElementById('announcer').textContent === 'آماده (۱۲ واژه)');
        // Results on show too: a report, a word list and their toolbars.
        await app.tab('calc');
        await page.fill('#c-input', 'محمد');
        await page.press('#c-input', 'Enter');
        await page.waitForSelector('pre.output:not(.output-empty)');
        // The recent inputs' list, open under the field.
        await page.fill('#c-input', 'م');
        await page.waitForSelector('#hist-calc [role="option"]', { state: 'visible' });
        for (const v of await seriousViolations(page)) found.push(`recent inputs: ${v}`);
        await page.press('#c-input', 'Escape');
        // Letters the chosen rules value otherwise are highlighted; the report's index open, the letter pad too.
        await page.selectOption('#c-rules', 'maghribi');
        await page.fill('#c-input', 'صبر');
        await page.press('#c-input', 'Enter');
        await page.waitForSelector('mark.rule-changed');
        await page.click('.report-index summary');
        await page.click('.pad-toggle[data-pad-for="c-input"]');
        for (const v of await seriousViolations(page)) found.push(`marked letters, index and pad: ${v}`);
        await page.click('#letter-pad .pad-close');
        await page.selectOption('#c-rules', 'iranian');
        await app.tab('search');
        await page.fill('#s-target', '210');
        await page.click('#s-run');
        await page.waitForSelector('.card');
        await sweep('after');
        await app.tab('calc');
        await page.click('.out-save');
        await app.modal();
        for (const v of await seriousViolations(page)) found.push(`save dialog: ${v}`);
        assert.deepEqual(found, []);
      } finally {
        await browser.close();
      }
    });
  }

  describe('keyboard and print', () => {
    let browser;
    let app;
    let page;
    before(async () => {
      browser = await launchBrowser();
      app = await openApp(browser.context, backend.url);
      page = app.page;
    });
    after(async () => { await browser?.close(); });

    const focused = () => page.evaluate(() => {
      const el = document.activeElement;
      return el.id || el.className;
    });

    test('the keyboard walk: skip link, tab list arrows, activation and runs keep focus', async () => {
      await page.keyboard.press('Tab');
      assert.equal(await focused(), 'skip-link');
      await page.keyboard.press('Enter');
      assert.equal(await focused(), 'tab-panel');
      await page.keyboard.press('Tab');
      assert.equal(await focused(), 's-target', 'the skip link lands before the first field');

      // The tab list is one stop; arrows move through it the way the bar reads (right to left).
      await page.focus('#tab-search');
      const arrows = [['ArrowLeft', 'tab-calc'], ['ArrowLeft', 'tab-jafr'], ['ArrowRight', 'tab-calc'],
        ['End', 'tab-download'], ['ArrowLeft', 'tab-search'], ['Home', 'tab-search'], ['ArrowRight', 'tab-download'],
        ['Home', 'tab-search'], ['ArrowLeft', 'tab-calc']];
      for (const [key, want] of arrows) {
        await page.keyboard.press(key);
        assert.equal(await focused(), want, key);
      }
      assert.equal(await page.getAttribute('#tab-search', 'aria-selected'), 'true', 'arrows only move focus');
      await page.keyboard.press('Enter');
      await page.waitForSelector('#tab-calc[aria-selected="true"]');
      assert.equal(await focused(), 'tab-calc', 'focus stays on the tab after it opens');
      assert.equal(await page.locator('[role="tab"][tabindex="0"]').count(), 1);
      assert.equal(await page.getAttribute('[role="tabpanel"]', 'aria-labelledby'), 'tab-calc');
      await page.keyboard.press('Tab');
      assert.equal(await focused(), 'c-input', 'the next stop after the tab list is the panel\'s field');
      await page.keyboard.type('علی');
      await page.keyboard.press('Tab');
      assert.equal(await focused(), 'c-run');
      await page.keyboard.press('Space');
      await page.waitForSelector('pre.output:not(.output-empty)');
      await page.waitForFunction(() => document.activeElement?.id === 'c-run', null, { timeout: 5000 }).catch(() => {});
      assert.equal(await focused(), 'c-run', 'focus comes back to the run button');
      await page.waitForFunction(() => document.getElementById('announcer').textContent === 'نتیجه آماده شد');
      // A tab's interim text while it works is not announced as its result.
      await app.tab('porsesh');
      await page.evaluate(() => {
        window.__heard = [];
        new MutationObserver(() => window.__heard.push(document.getElementById('announcer').textContent))
          .observe(document.getElementById('announcer'), { childList: true, characterData: true, subtree: true });
      });
      await page.fill('#p-input', 'آیا سفر به صلاح است');
      await page.click('#p-run');
      await page.waitForFunction(() => window.__heard.includes('نتیجه آماده شد'), null, { timeout: 20000 });
      await page.waitForTimeout(400);
      assert.equal(await page.evaluate(() => window.__heard.filter((t) => t === 'نتیجه آماده شد').length), 1);
      await app.tab('calc');
      await page.focus('#c-run');

      // After the actions, the clear button of the inputs remembered so far (علی above), the counting rules;
      // then the summary above the report: its system choice, then its copy buttons.
      for (const want of ['c-export', 'show-exports-dir', 'btn-sm history-clear', 'c-rules', 'c-system', 'btn-sm out-copy']) {
        await page.keyboard.press('Tab');
        assert.equal(await focused(), want);
      }
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => document.getElementById('announcer').textContent === '✅ کپی شد');
    });

    test('the narrow drop-downs carry names', async () => {
      await page.setViewportSize({ width: 600, height: 800 });
      try {
        await page.selectOption('#tab-select', 'help');
        assert.equal(await page.getAttribute('#tab-select', 'aria-label'), 'بخش برنامه');
        assert.equal(await page.getAttribute('#help-select', 'aria-label'), 'بخش راهنما');
        // Choosing by keyboard re-renders the page; focus stays in the drop-down.
        await page.focus('#tab-select');
        await page.keyboard.press('ArrowDown');
        await page.waitForSelector('#tab-download[aria-selected="true"]', { state: 'attached' });
        assert.equal(await focused(), 'tab-select');
      } finally {
        await page.setViewportSize({ width: 1100, height: 800 });
      }
    });

    test('printing shows only the shown result, whole, right to left in the report\'s face', async () => {
      await app.tab('calc');
      await page.fill('#c-input', 'بسم الله الرحمن الرحیم');
      await page.click('#c-run');
      await page.waitForFunction(() => document.querySelector('pre.output').textContent.includes('الرحمن'));
      await page.emulateMedia({ media: 'print' });
      try {
        const shown = await page.evaluate(() => {
          const visible = (sel) => [...document.querySelectorAll(sel)].some((el) => el.getClientRects().length > 0);
          const out = document.querySelector('pre.output');
          const style = getComputedStyle(out);
          return {
            chrome: ['.topbar', '.tabs', '.footer', '#c-input', '#c-run', '.output-toolbar', '.skip-link'].filter(visible),
            output: visible('pre.output'),
            whole: out.scrollHeight <= out.clientHeight + 1 && style.overflowY === 'visible',
            direction: style.direction,
            font: style.fontFamily,
          };
        });
        assert.deepEqual(shown.chrome, []);
        assert.equal(shown.output, true);
        assert.equal(shown.whole, true, 'the report is not cut to a scrolling box');
        assert.equal(shown.direction, 'rtl');
        assert.match(shown.font, /^Vazirmatn/);
        const pdf = await page.pdf({ format: 'A4' });
        const pages = pdf.toString('latin1').match(/\/Type\s*\/Page[^s]/g).length;
        assert.ok(pages > 1, `a long report runs across pages (${pages})`);
      } finally {
        await page.emulateMedia({ media: 'screen' });
      }
    });

    test('a print button prints its own box and WebKit\'s print path is window.print', async () => {
      await app.tab('calc');
      await page.evaluate(() => {
        window.__printed = [];
        window.print = () => {
          window.__printed.push(document.querySelectorAll('.print-target').length);
          window.dispatchEvent(new Event('afterprint'));
        };
      });
      await page.click('.out-print');
      assert.deepEqual(await page.evaluate(() => window.__printed), [1]);
      assert.equal(await page.locator('.print-target').count(), 0, 'the mark is removed after printing');
    });
  });
});
