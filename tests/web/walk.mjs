// The web edition's walk, written once for every engine: each step drives a `drivenPage` (engines/page.mjs)
// as a person would and checks what shows against what `velmora run` prints over a data folder seeded from
// the same shipped files as the site.

import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { cliResult } from '../e2e/helpers.mjs';

const POEM = join(dirname(fileURLToPath(import.meta.url)), '..', 'fixtures', 'chronogram', 'poem.txt');
const SHOWN = '.chrono-pane:not([hidden])';
const NOT_LOADED = 'دیکشنری بارگذاری نشده';
const OWN_RULES = 'قواعد من';

// On a narrow screen the tabs are a select instead of a row.
async function tab(page, id) {
  const row = await page.evaluate(() => getComputedStyle(document.querySelector('.tabs')).display !== 'none');
  if (row) await page.click(`.tab[data-tab="${id}"]`);
  else await page.select('#tab-select', id);
  await page.waitForSelector(`.tab.active[data-tab="${id}"]`);
}

const textIs = (page, selector, text) => page.waitFor(([s, t]) => document.querySelector(s)?.textContent === t,
  [selector, text], `${selector} to read «${text}»`);

export async function firstVisit(page, url) {
  await page.goto(url);
  await page.waitForSelector('#app .shell');
  assert.equal(await page.textOf('.dict-status'), NOT_LOADED);
}

export async function wordList(page, xdg) {
  const loaded = await cliResult(xdg, 'load_dictionary_v2', {});
  const count = Number(loaded.match(/\d+/)[0]);
  await page.click('#load-dict');
  await textIs(page, '.dict-status', `آماده (${count.toLocaleString('fa-IR')} واژه)`);
}

export async function search(page, xdg) {
  await tab(page, 'search');
  await page.fill('#s-target', '92');
  await page.fill('#s-max', '4');
  await page.click('#s-run');
  const words = (await cliResult(xdg, 'search_abjad', { target: 92, maxLen: 4, exclude: '', system: 'kabir', order: 'common' }))
    .split('\n').filter(Boolean);
  assert.ok(words.length > 0);
  await page.waitFor((n) => document.querySelectorAll('.card').length === n, words.length, `${words.length} cards`);
  assert.deepEqual(await page.textsOf('.card'), words);
}

// Texts that try how each engine takes in what a person types or pastes, and what the page calculates: vowel
// marks and a dagger alif, a ligature and letters in presentation forms (which the page turns into their
// letters first, and says so), a zero-width non-joiner, another script's letters and digits. محمد comes last,
// for the summary.
const CALCULATED = [
  ['بِسْمِ اللَّهِ الرَّحْمٰنِ الرَّحِيمِ', 'بِسْمِ اللَّهِ الرَّحْمٰنِ الرَّحِيمِ'],
  ['ﷲ أكبر', 'الله أكبر'],
  ['ﻣﺤﻤﺪ', 'محمد'],
  ['می\u200cخواهم', 'می\u200cخواهم'],
  ['ٹوپی Ab 12', 'ٹوپی Ab 12'],
  ['محمد', 'محمد'],
];

export async function calculation(page, xdg) {
  await tab(page, 'calc');
  for (const [typed, calculated] of CALCULATED) {
    await page.fill('#c-input', typed);
    await page.click('#c-run');
    const report = await cliResult(xdg, 'calc_abjad', { input: calculated });
    await page.waitFor((r) => document.querySelector('pre.output')?.textContent === r, report, `the calculation report of «${typed}»`);
    assert.equal(await page.evaluate(() => document.querySelector('#c-input').value), calculated);
  }
  await page.waitForSelector('.summary .summary-totals');
  assert.match(await page.textOf('.summary-totals'), /۹۲/);
}

// A preset chosen in the summary, then a set of one's own saved from the rules tab and counted with.
export async function rules(page) {
  await tab(page, 'calc');
  await page.fill('#c-input', 'ٹوپی');
  await textIs(page, '#c-rules-total', '۱۸');
  await page.select('#c-rules', 'urdu');
  await textIs(page, '#c-rules-total', '۴۱۸');
  assert.equal(await page.textOf('.rules-stamp'), 'اردو');

  await tab(page, 'rules');
  await page.select('#r-from', 'iranian');
  await page.fill('#r-name', OWN_RULES);
  await page.select('#ro-taMarbuta', 'te');
  await page.click('#r-save');
  await page.waitForSelector('.status-ok');
  const stamp = (await page.textOf('.status-ok')).match(new RegExp(`${OWN_RULES}·[0-9a-f]{8}`))?.[0];
  assert.ok(stamp, await page.textOf('.status-ok'));

  await tab(page, 'calc');
  await page.fill('#c-input', 'مدينة');
  await textIs(page, '#c-rules-total', '۵۰۴');
  assert.equal(await page.textOf('.rules-stamp'), stamp);
  await page.select('#c-rules', 'iranian');
  await textIs(page, '#c-rules-total', '۱۰۹');
}

async function chronoTool(page, id) {
  await page.click(`.chrono-tool[data-tool="${id}"]`);
  await page.waitForSelector(`.chrono-tool.active[data-tool="${id}"]`);
}

export async function chronogramTools(page, xdg) {
  await tab(page, 'chrono');
  await chronoTool(page, 'value');
  await page.fill('#ch-input', 'خاک مصلی');
  await page.click('#ch-run');
  await textIs(page, `${SHOWN} .chrono-year`, '۷۹۱');

  await chronoTool(page, 'find');
  const poem = await readFile(POEM, 'utf8');
  await page.fill('#ch-text', poem);
  await page.fill('#ch-year', '791');
  await page.click('#ch-find');
  const found = JSON.parse(await cliResult(xdg, 'chronogram_find', { text: poem, year: '791' }));
  assert.ok(found.hits.length > 0);
  await page.waitForSelector(`${SHOWN} .chrono-table`);
  assert.deepEqual(await page.textsOf(`${SHOWN} .chrono-table .chrono-text`), found.hits.map((h) => h.text));

  // Composing reads the word list the earlier step loaded: the first page of two-word phrases of common words.
  await chronoTool(page, 'compose');
  await page.fill('#ch-cyear', '791');
  await page.click('#ch-compose');
  const composed = JSON.parse(await cliResult(xdg, 'chronogram_compose',
    { year: '791', words: 2, mustInclude: '', offset: 0, list: 'common', letters: 'all', calendar: 'hijri' }));
  assert.ok(composed.phrases.length > 0);
  await page.waitForSelector(`${SHOWN} .chrono-phrase`);
  assert.deepEqual(await page.textsOf(`${SHOWN} .chrono-phrase .chrono-text`), composed.phrases.map((p) => p.text));
}

// The site, cached by its service worker, opens again once `cutNetwork` has stopped the server; the user's
// folder kept the history and the set of rules saved online.
export async function offlineReload(page, xdg, cutNetwork) {
  await page.waitFor(() => navigator.serviceWorker.controller !== null, null, 'the service worker to control the page');
  await cutNetwork();
  await page.reload();
  await page.waitForSelector('#app .shell');
  assert.equal(await page.textOf('.dict-status'), NOT_LOADED);
  await tab(page, 'calc');
  await page.waitFor(() => document.querySelector('#hist-calc [role="option"]') !== null, null, 'the calculation history');
  assert.ok((await page.textsOf('#hist-calc [role="option"]')).includes('محمد'));
  assert.ok((await page.textsOf('#c-rules option')).some((o) => o.includes(OWN_RULES)));
  await wordList(page, xdg);
  await search(page, xdg);
  await calculation(page, xdg);
}
