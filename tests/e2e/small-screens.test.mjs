// Small screens against the real `velmora serve`: on a phone's (360 × 780) every control big enough to
// tap, tables shown as cards that fit the width, the letter pad typing a word that the calculation then
// counts; in a short window the answer brought into sight after a run.

import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startBackend, launchBrowser, openApp, seriousViolations, REAL_BIN } from './helpers.mjs';

const POEM = join(dirname(fileURLToPath(import.meta.url)), '..', 'fixtures', 'chronogram', 'poem.txt');
const PHONE = { width: 360, height: 780 };
const TAP = 44;

// Controls drawn on screen smaller than a fingertip, named by id or class, and whether the page scrolls
// sideways (any box wider than the screen does).
function measure() {
  const controls = 'button, select, input, textarea, summary, a[href], [role="button"], [tabindex="0"]';
  const small = [...document.querySelectorAll(controls)].filter((el) => {
    const r = el.getBoundingClientRect();
    const style = getComputedStyle(el);
    if (r.width === 0 || r.height === 0 || style.visibility === 'hidden' || el.closest('[hidden]')) return false;
    // Links inside a sentence are exempt from the target size (they are text).
    if (el.tagName === 'A' && !el.classList.contains('skip-link')) return false;
    // The skip link shows only while it has focus.
    if (el.classList.contains('skip-link') && document.activeElement !== el) return false;
    // A box the text runs in, not a control to tap; a file input hidden behind the label that is its control.
    if (el.matches('pre.output, .visually-hidden')) return false;
    return r.width < 44 - 0.5 || r.height < 44 - 0.5;
  }).map((el) => `${el.tagName.toLowerCase()}#${el.id}.${el.className} ${Math.round(el.getBoundingClientRect().width)}×${Math.round(el.getBoundingClientRect().height)}`);
  const root = document.scrollingElement;
  const wide = [...document.querySelectorAll('#app *')].filter((el) => el.getBoundingClientRect().right > innerWidth + 1 || el.getBoundingClientRect().left < -1)
    .filter((el) => !el.closest('.visually-hidden, thead, .skip-link'))
    .slice(0, 5).map((el) => `${el.tagName.toLowerCase()}.${el.className}`);
  return { small, overflow: root.scrollWidth > innerWidth, wide };
}

describe('a phone against velmora serve', { skip: !REAL_BIN && 'VELMORA_BIN is not set' }, () => {
  let backend;
  let browser;
  let app;
  let page;
  before(async () => {
    backend = await startBackend();
    browser = await launchBrowser(PHONE);
    app = await openApp(browser.context, backend.url);
    page = app.page;
    await page.evaluate(() => document.fonts.load('16px Vazirmatn'));
  });
  after(async () => {
    await browser?.close();
    await backend?.stop();
  });

  const checkScreen = async (where, found) => {
    const { small, overflow, wide } = await page.evaluate(measure);
    for (const s of small) found.push(`${where}: ${s} is under ${TAP} px`);
    if (overflow) found.push(`${where}: the page scrolls sideways (${wide.join(', ')})`);
  };

  test('the letter pad types a word at the caret, and the calculation counts it', async () => {
    await app.tab('calc');
    assert.equal(await page.isVisible('#letter-pad'), false, 'closed until asked for');
    await page.click('.pad-toggle[data-pad-for="c-input"]');
    assert.equal(await page.getAttribute('.pad-toggle[data-pad-for="c-input"]', 'aria-expanded'), 'true');
    for (const name of ['میم', 'حای حطی', 'دال']) await page.click(`#letter-pad .pad-key[aria-label="${name}"]`);
    // Back before the dal, the second mim goes between.
    await page.evaluate(() => document.getElementById('c-input').setSelectionRange(2, 2));
    await page.click('#letter-pad .pad-key[aria-label="میم"]');
    assert.equal(await page.inputValue('#c-input'), 'محمد');
    // The page heard the typing: the live total follows it.
    await page.waitForFunction(() => document.querySelector('.summary')?.textContent.includes('۹۲'));
    // Marks and the half-space are keys too, shown on something visible.
    assert.equal(await page.textContent('#letter-pad .pad-key[aria-label="تشدید"]'), '◌\u0651');
    assert.equal(await page.getAttribute('#letter-pad .pad-key[data-char="\u200c"]', 'aria-label'), 'نیم\u200cفاصله');
    const order = () => page.$$eval('#letter-pad .pad-group[aria-label="حروف"] .pad-key', (ks) => ks.slice(0, 4).map((k) => k.dataset.char).join(''));
    assert.equal(await order(), 'ابجد');
    await page.click('#letter-pad .pad-order');
    assert.equal(await order(), 'ابتث');
    await page.click('#letter-pad .pad-order');
    await page.click('#c-run');
    await page.waitForSelector('pre.output[data-report]');
    assert.match(await app.output(), /ابجد کبیر: 92/);
    await page.click('#letter-pad .pad-close');
    assert.equal(await page.isVisible('#letter-pad'), false);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'c-input', 'closing gives the field its focus back');
  });

  test('the pad opens from the keyboard in a field and its keys are buttons a Tab reaches', async () => {
    await page.fill('#c-input', '');
    await page.focus('#c-input');
    await page.keyboard.press('Alt+Shift+K');
    await page.waitForSelector('#letter-pad:not([hidden])');
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'الف');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    assert.equal(await page.inputValue('#c-input'), 'ب');
    await page.keyboard.press('Escape');
    assert.equal(await page.isVisible('#letter-pad'), false);
  });

  test('every control is big enough to tap, and the page never scrolls sideways', async () => {
    const found = [];
    await page.fill('#c-input', 'بسم الله الرحمن الرحیم');
    await page.click('#c-run');
    await page.waitForSelector('.report-index');
    await checkScreen('calc', found);
    await page.click('.report-index summary');
    await checkScreen('calc, its index open', found);
    // The letter-by-letter sum keeps each letter beside its value.
    const split = await page.$$eval('.summary .letter-sum .sum-term', (terms) => terms
      .filter((t) => new Set([...t.getClientRects()].map((r) => Math.round(r.bottom))).size > 1).map((t) => t.textContent));
    assert.deepEqual(split, []);
    for (const id of ['search', 'jafr', 'rules', 'help']) {
      await app.tab(id);
      await checkScreen(id, found);
    }
    await app.tab('wafq');
    await page.fill('#w-input', 'محمد');
    await page.click('#w-run');
    await page.waitForSelector('.wafq-grid');
    await checkScreen('the squares', found);
    assert.deepEqual(found, []);
  });

  test('in a short window the answer is scrolled into sight after a run, and focus stays on the button', async () => {
    await page.setViewportSize({ width: 1280, height: 500 });
    try {
      await app.tab('calc');
      await page.evaluate(() => { document.querySelector('.content').scrollTop = 0; });
      await page.fill('#c-input', 'علی');
      await page.click('#c-run');
      await page.waitForSelector('pre.output[data-report]');
      await app.waitIdle();
      const seen = await page.evaluate(() => ({
        top: document.querySelector('.summary').getBoundingClientRect().top,
        height: innerHeight,
        focused: document.activeElement.id,
      }));
      assert.ok(seen.top >= 0 && seen.top < seen.height / 2, `the answer starts ${seen.top} px down a ${seen.height} px window`);
      assert.equal(seen.focused, 'c-run');
    } finally {
      await page.setViewportSize(PHONE);
    }
  });

  test('the comparison and the chronogram hits are cards whose cells carry their column names', async () => {
    const found = [];
    await app.tab('compare');
    await page.fill('#cmp-input', 'محمد\nعلی\nبسم الله الرحمن الرحیم');
    await page.click('#cmp-run');
    await page.waitForSelector('.compare-table tbody tr');
    await checkScreen('compare', found);
    const card = await page.$eval('.compare-table tbody tr', (tr) => ({
      display: getComputedStyle(tr).display,
      labels: [...tr.cells].map((td) => td.dataset.label),
      heads: [...tr.closest('table').tHead.rows[0].cells].map((th) => th.textContent.replace(/ [▲▼]$/, '')),
    }));
    assert.equal(card.display, 'block', 'a row is a card');
    assert.deepEqual(card.labels, card.heads);
    // The heads still sort, as buttons above the cards.
    await page.click('.sort-head[data-sort="1"]');
    await page.waitForSelector('.sort-head[data-sort="1"]:has-text("▲")');
    await page.click('.sort-head[data-sort="1"]');
    await page.waitForSelector('.sort-head[data-sort="1"]:has-text("▼")');
    assert.deepEqual(await page.$$eval('.compare-table tbody tr td:first-child', (tds) => tds.map((td) => td.textContent)),
      ['بسم الله الرحمن الرحیم', 'علی', 'محمد']);

    await app.tab('chrono');
    await page.click('.chrono-tool[data-tool="find"]');
    await page.fill('#ch-text', await readFile(POEM, 'utf8'));
    await page.fill('#ch-year', '۷۹۱');
    await page.click('#ch-find');
    await page.waitForSelector('.chrono-pane:not([hidden]) .chrono-table tbody tr');
    await checkScreen('chronogram hits', found);
    const hit = await page.$eval('.chrono-pane:not([hidden]) .chrono-table tbody tr', (tr) => ({
      display: getComputedStyle(tr).display,
      width: tr.getBoundingClientRect().width,
      labelled: [...tr.cells].every((td) => td.dataset.label),
    }));
    assert.equal(hit.display, 'block');
    assert.ok(hit.width <= PHONE.width, `a card is ${hit.width} px wide`);
    assert.equal(hit.labelled, true);
    for (const v of await seriousViolations(page)) found.push(`chronogram hits: ${v}`);
    assert.deepEqual(found, []);
  });
});
