// A calculation report of a 100 KB text (millions of characters) against the real `velmora serve`: its
// first section shows at once, the rest only as it comes near the screen, the index reaches any section,
// and copying gives the whole report exactly as the command line prints it.

import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openRealApp, cliResult, REAL_BIN } from './helpers.mjs';

// Made-up words of 2 to 7 letters from a fixed seed, up to `bytes` of UTF-8.
function longText(bytes) {
  const letters = 'ابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهی';
  let seed = 20270103;
  const below = (n) => {
    seed = (seed * 1103515245 + 12345) % 2 ** 31;
    return Math.floor((seed / 2 ** 31) * n);
  };
  const words = [];
  for (let size = 0; size < bytes;) {
    let word = '';
    for (let n = 2 + below(6); word.length < n;) word += letters[below(letters.length)];
    words.push(word);
    size += word.length * 2 + 1;
  }
  return words.join(' ');
}

describe('a long report against velmora serve', { skip: !REAL_BIN && 'VELMORA_BIN is not set' }, () => {
  let backend;
  let app;
  let page;
  let close;
  const text = longText(100_000);
  let report;

  before(async () => {
    ({ backend, app, page, close } = await openRealApp());
    report = await cliResult(backend.xdg, 'calc_abjad', { input: text });
  });
  after(() => close?.());

  test('the report shows its first section, an index of its sections, and copies whole', async () => {
    assert.ok(report.length > 1_000_000, `the report runs to ${report.length} characters`);
    await app.tab('calc');
    // Typed as a paste would put it, in one input event.
    await page.evaluate((t) => {
      const field = document.getElementById('c-input');
      field.value = t;
      field.dispatchEvent(new Event('input', { bubbles: true }));
    }, text);
    await page.click('#c-run');
    await page.waitForSelector('pre.output[data-report]', { timeout: 60000 });
    await app.waitIdle();

    const shown = await page.evaluate(() => {
      const box = document.querySelector('pre.output');
      const first = box.querySelector('.report-title');
      const top = document.querySelector('.summary').getBoundingClientRect().top;
      return {
        start: box.textContent.slice(0, 40),
        length: box.textContent.length,
        firstTitle: first.textContent,
        firstFilled: [...box.querySelectorAll('.report-title')].slice(0, 3).every((t) => !t.parentElement.classList.contains('report-pending')),
        valueOnScreen: top >= 0 && top < innerHeight,
        pending: box.querySelectorAll('.report-pending').length,
        index: [...document.querySelectorAll('.report-index .report-jump')].map((b) => b.textContent),
      };
    });
    assert.equal(shown.start, report.slice(0, 40));
    assert.equal(shown.firstTitle, '─── مقادیر ابجد ───');
    assert.equal(shown.valueOnScreen, true, 'the value is in sight at a glance');
    assert.equal(shown.firstFilled, true, 'the first sections are in the page at once');
    assert.ok(shown.pending > 0 && shown.length < report.length / 10, `only the first parts are in the page (${shown.length} characters)`);
    const titles = [...report.matchAll(/^(━━━|───) (.+) \1$/gm)].map((m) => m[2]);
    assert.deepEqual(shown.index, titles, 'the index lists every phase and section title in order');

    await page.click('.output-wrap:has(pre.output[data-report]) .out-copy');
    await page.waitForFunction(() => document.getElementById('announcer').textContent === '✅ کپی شد');
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(copied.length, report.length);
    assert.ok(copied === report, 'the copy is the report exactly');
  });

  test('an index entry brings its section to the screen, filled in, and focuses its title', async () => {
    await page.click('.report-index summary');
    const last = page.locator('.report-jump').last();
    const title = await last.textContent();
    await last.click();
    const seen = await page.evaluate(() => {
      const el = document.activeElement;
      const r = el.getBoundingClientRect();
      const part = el.closest('.report-part');
      return {
        focused: el.textContent,
        onScreen: r.top >= 0 && r.top < innerHeight,
        filled: !part.classList.contains('report-pending'),
        text: part.textContent,
      };
    });
    assert.equal(seen.focused, `━━━ ${title} ━━━`);
    assert.equal(seen.onScreen, true);
    assert.equal(seen.filled, true);
    const at = report.indexOf(seen.focused);
    assert.equal(seen.text, report.slice(at, at + seen.text.length), 'the section shows the report\'s own text');
    // Scrolling back to the top fills what comes into sight there.
    await page.evaluate(() => document.querySelector('.report-title').scrollIntoView());
    await page.waitForFunction(() => !document.querySelector('.report-part').classList.contains('report-pending'));
  });
});
