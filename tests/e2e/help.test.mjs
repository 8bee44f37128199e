// The help speaks of the word list with the list's own figures: none before it is loaded, and after a
// load the count of words and of common words the backend holds, grouped as Persian writes them.

import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { openRealApp, REAL_BIN } from './helpers.mjs';

// Two-letter words of a small alphabet: more than a thousand, so the count needs its separator.
function wordList() {
  const letters = [...'ابجدهوزحطیکلمنسعفصقرشتثخذضظغ'];
  const words = [];
  for (const a of letters) for (const b of letters) for (const c of ['', 'ا']) words.push(a + b + c);
  return words;
}

describe('the help\'s figures against velmora serve', { skip: !REAL_BIN && 'VELMORA_BIN is not set' }, () => {
  let backend;
  let app;
  let page;
  let close;

  before(async () => {
    ({ backend, app, page, close } = await openRealApp());
    await writeFile(join(backend.dataDir, 'words.txt'), `${wordList().join('\n')}\nمحمد\nعلی\n`);
  });
  after(() => close?.());

  const article = async () => {
    await app.tab('help');
    await page.click('.help-nav[data-help="dict"]');
    return page.textContent('.help-article');
  };
  // What the backend itself says of the same list.
  const listFacts = () => new Promise((resolve, reject) => {
    const lines = ['load_dictionary_v2', 'dictionary_status', 'common_words'].map((cmd) => JSON.stringify({ cmd, args: {} }));
    execFile(REAL_BIN, ['run', '--batch'], { env: { ...process.env, XDG_DATA_HOME: backend.xdg } }, (err, stdout) => {
      if (err) return reject(err);
      const [, status, common] = stdout.trim().split('\n').map((line) => JSON.parse(line).value);
      return resolve({ words: status.words, common: common.length });
    }).stdin.end(`${lines.join('\n')}\n`);
  });

  test('before a load no count is given, and the text says when it comes', async () => {
    const text = await article();
    assert.doesNotMatch(text, /[0-9۰-۹]/, text);
    assert.match(text, /شمارشان پس از بارگذاری دیکشنری همین\u200cجا می\u200cآید/);
  });

  test('after a load the counts are the loaded list\'s', async () => {
    await app.loadDictionary();
    const { words, common } = await listFacts();
    assert.ok(words > 1000, String(words));
    const grouped = (n) => n.toLocaleString('fa-IR');
    await page.waitForFunction((want) => document.querySelector('.help-article')?.textContent.includes(want), `${grouped(words)} واژه فارسی`)
      .catch(() => {});
    const text = await article();
    assert.match(text, new RegExp(`واژگان: ${grouped(words)} واژه فارسی\\.`), text);
    assert.match(text, new RegExp(`؛ ${grouped(common)} واژه از فهرست برنامه چنین\u200cاند\\.`), text);
    assert.doesNotMatch(text, /۴۰۰|K واژه/);
  });
});
