// Counting rules on the page: choosing a preset, building and saving a set of one's own, importing a damaged
// file, the summary's live total with its stamp and marked letters, and the stamp in copies and the table.

import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFile, mkdtemp, mkdir, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { cliResult, openApp, openRealApp, REAL_BIN } from './helpers.mjs';

describe('counting rules against velmora serve', { skip: !REAL_BIN && 'VELMORA_BIN is not set' }, () => {
  let app;
  let page;
  let close;
  let backend;

  before(async () => ({ app, page, close, backend } = await openRealApp()));
  after(() => close?.());

  const rulesTotal = () => page.textContent('#c-rules-total');

  test('the summary counts while typing, under the chosen rules, and says why a total differs', async () => {
    await app.tab('calc');
    await page.fill('#c-input', 'مدينة');
    // No click: the live total arrives by itself, and the report box stays empty.
    await page.waitForSelector('#c-rules-total');
    assert.equal(await rulesTotal(), '۱۰۹');
    assert.equal((await page.textContent('pre.output')).trim(), 'منتظر اجرای دستور…');
    assert.equal(await page.textContent('.rules-stamp'), 'ایرانی');
    assert.equal(await page.locator('mark.rule-changed').count(), 0);

    await page.fill('#c-input', 'ٹوپی');
    await page.waitForFunction(() => document.querySelector('#c-rules-total')?.textContent === '۱۸');
    await page.selectOption('#c-rules', 'urdu');
    await page.waitForFunction(() => document.querySelector('#c-rules-total')?.textContent === '۴۱۸');
    assert.equal(await page.textContent('.rules-stamp'), 'اردو');
    assert.deepEqual(await page.locator('mark.rule-changed').allTextContents(), ['ٹ→ت (۴۰۰)']);

    await page.fill('#c-input', 'ٹوپی Ab 12');
    await page.waitForFunction(() => document.querySelector('.rules-notes')?.textContent.includes('لاتین'));
    const notes = await page.textContent('.rules-notes');
    assert.match(notes, /ٹ → ت = ۴۰۰/);
    assert.match(notes, /\(رقم\): 1 2/);
    assert.match(notes, /\(حرف لاتین\): A b/);

    await page.click('.summary .out-copy[title*="متن"]');
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    assert.match(copied, /با قواعد «اردو»: ٹ→ت \(۴۰۰\) \+ و \(۶\) \+ پ→ب \(۲\) \+ ی \(۱۰\) = ۴۱۸/);
    await page.click('.summary .out-copy[title*="CSV"]');
    const csv = await page.evaluate(() => navigator.clipboard.readText());
    assert.match(csv, /با قواعد «اردو»,418\n$/);
    await page.selectOption('#c-rules', 'iranian');
  });

  test('a set of one\'s own is saved, chosen everywhere, changes the comparison, and a damaged import is refused', async () => {
    await app.tab('rules');
    await page.waitForSelector('#r-from');
    await page.selectOption('#r-from', 'iranian');
    await page.fill('#r-name', 'قواعد من');
    await page.selectOption('#ro-taMarbuta', 'te');
    await page.selectOption('#ro-daggerAlef', 'alef');
    await page.click('#r-save');
    await page.waitForSelector('.status-ok');
    const saved = await page.textContent('.status-ok');
    const stamp = saved.match(/قواعد من·[0-9a-f]{8}/)?.[0];
    assert.ok(stamp, saved);
    assert.equal(await page.inputValue('#r-chosen'), 'قواعد من');

    await app.tab('calc');
    await page.fill('#c-input', 'بِسْمِ اللَّهِ الرَّحْمٰنِ الرَّحِيمِ');
    await page.waitForFunction(() => document.querySelector('#c-rules-total')?.textContent === '۷۸۷');
    assert.equal(await page.textContent('.rules-stamp'), stamp);

    await app.tab('compare');
    await page.fill('#cmp-input', 'مدينة\nمحمد');
    await page.click('#cmp-run');
    await page.waitForSelector('.compare-table');
    const head = await page.$$eval('.compare-table th', (ths) => ths.map((th) => th.textContent));
    assert.equal(head[1], `با قواعد «${stamp}»`);
    const first = await page.$$eval('.compare-table tbody tr:first-child td', (tds) => tds.map((td) => td.textContent));
    assert.deepEqual(first.slice(0, 3), ['مدينة', '504', '109']);

    await app.tab('rules');
    const folder = await mkdtemp(join(tmpdir(), 'velmora-rules-'));
    const damaged = join(folder, 'damaged.json');
    await writeFile(damaged, JSON.stringify({ name: 'خراب', values: { ب: 2 } }));
    await page.setInputFiles('#r-import', damaged);
    await page.waitForSelector('.panel .inline-error');
    assert.match(await page.textContent('.panel .inline-error'), /ارزش حرف «ا» نیامده است/);
    const names = await page.$$eval('#r-chosen option', (os) => os.map((o) => o.textContent));
    assert.ok(!names.includes('خراب'), names.join('،'));
  });

  test('the value search and the squares count under the chosen rules and say which', async () => {
    await app.loadDictionary();
    await app.tab('search');
    await page.selectOption('#s-system', 'rules');
    await page.waitForSelector('#s-rules');
    await page.selectOption('#s-rules', 'maghribi');
    await page.fill('#s-target', '۳۷۱');  // سلام: س = ۳۰۰ in the Maghribi values, ۶۰ in the default ones
    await page.click('#s-run');
    await page.waitForSelector('.status-ok');
    assert.deepEqual(await page.$$eval('.card[data-word]', (cards) => cards.map((c) => c.dataset.word)), ['سلام']);
    assert.match(await page.textContent('.status-ok'), /با قواعد «مغربی»/);

    await page.selectOption('#s-rules', 'urdu');
    await app.tab('wafq');
    await page.fill('#w-input', 'ٹوپی');
    await page.click('#w-run');
    await page.waitForSelector('.wafq-sum');
    assert.equal(await page.textContent('.wafq-sum'), '۴۱۸');
    assert.equal(await page.textContent('.wafq-number-line .rules-stamp'), 'اردو');
  });

  test('a damaged saved file is listed with what is wrong and deleted from the tab', async () => {
    await mkdir(join(backend.dataDir, 'rules'), { recursive: true });
    await writeFile(join(backend.dataDir, 'rules', '0123456789abcdef.json'), '{"name":');
    await app.tab('rules');
    await page.reload();
    await app.tab('rules');
    await page.waitForSelector('.rule-damaged li');
    assert.match(await page.textContent('.rule-damaged li'), /JSON/);
    assert.equal(await page.locator('#c-rules option', { hasText: '0123456789abcdef' }).count(), 0);
    await page.click('.rule-damaged-delete');
    await page.waitForFunction(() => !document.querySelector('.rule-damaged'));
    await assert.rejects(stat(join(backend.dataDir, 'rules', '0123456789abcdef.json')));
  });

  test('two pages editing one saved set: the later save asks, and neither edit is lost unasked', async () => {
    const NAME = 'مشترک';
    const savedSet = async () => JSON.parse(await cliResult(backend.xdg, 'rule_sets', {})).find((set) => set.name === NAME);
    const startEditing = async (on) => {
      await on.tab('rules');
      await on.page.waitForSelector(`#r-from option[value="${NAME}"]`, { state: 'attached' });
      await on.page.selectOption('#r-from', NAME);
    };
    const saveAndWait = async (on) => {
      await on.page.click('#r-save');
      await on.page.waitForSelector('.status-ok, [role="dialog"]');
    };
    await app.tab('rules');
    await page.selectOption('#r-from', 'iranian');
    await page.fill('#r-name', NAME);
    await page.click('#r-save');
    await page.waitForSelector('.status-ok');
    const other = await openApp(page.context(), backend.url);
    try {
      await startEditing(app);
      await startEditing(other);
      await page.selectOption('#ro-daggerAlef', 'alef');
      await other.page.selectOption('#ro-taMarbuta', 'te');
      await saveAndWait(app);
      assert.equal((await savedSet()).options.daggerAlef, 'alef');

      // Kept editing: the dialog closes, the edit stays in the editor, the saved set stays the first page's.
      await saveAndWait(other);
      assert.match(await other.page.textContent('[role="dialog"]'), /«مشترک»/);
      await other.page.click('#rc-keep');
      assert.equal(await other.page.locator('[role="dialog"]').count(), 0);
      assert.equal(await other.page.inputValue('#ro-taMarbuta'), 'te');
      assert.equal((await savedSet()).options.taMarbuta, 'he');
      assert.equal((await savedSet()).options.daggerAlef, 'alef');

      // The newer one loaded: the editor shows what the first page saved, and saving from it asks nothing.
      await saveAndWait(other);
      await other.page.click('#rc-load');
      assert.equal(await other.page.inputValue('#ro-daggerAlef'), 'alef');
      assert.equal(await other.page.inputValue('#ro-taMarbuta'), 'he');
      await other.page.selectOption('#ro-taMarbuta', 'te');
      await saveAndWait(other);
      assert.equal(await other.page.locator('[role="dialog"]').count(), 0);
      assert.deepEqual([(await savedSet()).options.daggerAlef, (await savedSet()).options.taMarbuta], ['alef', 'te']);

      // Changed by a script meanwhile, then saved anyway: the page's version is what stays.
      const scripted = { ...(await savedSet()), options: { ...(await savedSet()).options, loneHamza: 'zero' } };
      await cliResult(backend.xdg, 'rule_set_save', { content: JSON.stringify(scripted) });
      await other.page.selectOption('#ro-daggerAlef', 'ignored');
      await saveAndWait(other);
      await other.page.click('#rc-mine');
      await other.page.waitForSelector('.status-ok');
      const kept = await savedSet();
      assert.deepEqual([kept.options.daggerAlef, kept.options.taMarbuta, kept.options.loneHamza], ['ignored', 'te', 'alef']);
      assert.deepEqual(other.consoleErrors, []);
    } finally {
      await other.page.close();
    }
  });
});
