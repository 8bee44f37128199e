// The page's catalogues: every language has every sentence, with the same placeholders and its own plural
// forms, each small enough to fetch at once; and no sentence the page shows is left in its code.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdir, readFile } from 'node:fs/promises';
import { join, relative } from 'node:path';
import { brotliCompressSync } from 'node:zlib';
import { LANGUAGES, DEFAULT_LANGUAGE } from '../../ui/src/language.js';
import { t, useCatalogue, preferredLanguage } from '../../ui/src/i18n.js';
import { shownDigits } from '../../ui/src/digits.js';

const ui = new URL('../../ui/', import.meta.url).pathname;

const catalogues = Object.fromEntries(await Promise.all(LANGUAGES.map(async ({ code }) => {
  const text = await readFile(join(ui, 'locales', `${code}.json`), 'utf8');
  return [code, { text, entries: JSON.parse(text) }];
})));
const base = catalogues[DEFAULT_LANGUAGE].entries;

const placeholdersOf = (text) => new Set([...text.matchAll(/\{(\w+)\}/g)].map((m) => m[1]));
const formsOf = (entry) => (typeof entry === 'string' ? [entry] : Object.values(entry));

test('every catalogue has exactly the default catalogue\'s keys', () => {
  for (const { code } of LANGUAGES) {
    const keys = Object.keys(catalogues[code].entries);
    assert.deepEqual(Object.keys(base).filter((k) => !keys.includes(k)), [], `${code} lacks`);
    assert.deepEqual(keys.filter((k) => !(k in base)), [], `${code} has keys the default has not`);
  }
});

// A plural form may say its number in words («كلمتان»), so {count} may be left out of some forms, never all.
test('every sentence carries the default\'s placeholders, and plural forms are the language\'s own', () => {
  for (const { code } of LANGUAGES) {
    const categories = new Intl.PluralRules(code).resolvedOptions().pluralCategories;
    for (const [key, entry] of Object.entries(catalogues[code].entries)) {
      const want = new Set(formsOf(base[key]).flatMap((f) => [...placeholdersOf(f)]));
      const forms = formsOf(entry);
      assert.ok(forms.every((f) => typeof f === 'string'), `${code} ${key}: a form that is not a text`);
      if (typeof entry === 'object') {
        assert.ok('other' in entry, `${code} ${key}: no "other" form`);
        for (const form of Object.keys(entry)) assert.ok(categories.includes(form), `${code} ${key}: ${form} is no plural form of ${code}`);
      }
      const union = new Set(forms.flatMap((f) => [...placeholdersOf(f)]));
      assert.deepEqual([...union].sort(), [...want].sort(), `${code} ${key}`);
      for (const form of forms) {
        const missing = [...want].filter((p) => p !== 'count' && !placeholdersOf(form).has(p));
        assert.deepEqual(missing, [], `${code} ${key}: «${form}»`);
      }
    }
  }
});

test('each catalogue stays within 60 KB compressed', () => {
  for (const { code } of LANGUAGES) {
    const size = brotliCompressSync(Buffer.from(catalogues[code].text)).length;
    assert.ok(size <= 60 * 1024, `${code}.json is ${size} bytes compressed`);
  }
});

test('t fills placeholders and picks each language\'s plural form, counts in its digits', () => {
  const cases = [
    ['fa', 'dict.status.ready', { count: 312392 }, 'آماده (۳۱۲٬۳۹۲ واژه)'],
    ['en', 'dict.status.ready', { count: 1 }, 'Ready (1 word)'],
    ['en', 'dict.status.ready', { count: 1500 }, 'Ready (1,500 words)'],
    ['ar', 'dict.status.ready', { count: 2 }, 'جاهز (كلمتان)'],
    ['ar', 'dict.status.ready', { count: 5 }, 'جاهز (٥ كلمات)'],
    ['ar', 'dict.status.ready', { count: 12 }, 'جاهز (١٢ كلمة)'],
    ['tr', 'dict.status.ready', { count: 1000 }, 'Hazır (1.000 sözcük)'],
    ['ur', 'dict.status.ready', { count: 7 }, 'تیار (۷ الفاظ)'],
    ['en', 'list.copy', { label: 'all', count: 3 }, '📋 Copy all (3)'],
  ];
  for (const [code, key, params, want] of cases) {
    useCatalogue(code, catalogues[code].entries);
    assert.equal(t(key, params), want, `${code} ${key}`);
  }
  useCatalogue(DEFAULT_LANGUAGE, base);
});

test('numbers show in each language\'s own digits', () => {
  const want = { fa: '۱۲۳۴۵۶۷۸۹۰', ar: '١٢٣٤٥٦٧٨٩٠', ur: '۱۲۳۴۵۶۷۸۹۰', en: '1234567890', tr: '1234567890' };
  for (const { code } of LANGUAGES) {
    useCatalogue(code, catalogues[code].entries);
    assert.equal(shownDigits('1234567890'), want[code], code);
  }
  useCatalogue(DEFAULT_LANGUAGE, base);
});

test('the language is the address\'s, else the one chosen before, else the browser\'s first known one', () => {
  const cases = [
    [{}, 'fa'],
    [{ browser: ['de-DE', 'en-US', 'fa'] }, 'en'],
    [{ browser: ['TR-tr'] }, 'tr'],
    [{ browser: ['de'] }, 'fa'],
    [{ stored: 'ur', browser: ['en-US'] }, 'ur'],
    [{ search: '?lang=ar', stored: 'ur', browser: ['en'] }, 'ar'],
    [{ search: '?lang=xx', stored: 'tr' }, 'tr'],
    [{ search: '?x=1&lang=en' }, 'en'],
    [{ stored: 'garbage', browser: [] }, 'fa'],
  ];
  for (const [where, want] of cases) assert.equal(preferredLanguage(where), want, JSON.stringify(where));
});

// Texts the page shows in Arabic script must come from the catalogues. What stays in the code is what is
// not a sentence of any language: the letters of the alphabet one by one (the rules' letter table, «و»
// between two names) or in a row (the letter pad's rows), and each language's own name in the language menu.
const ALLOWED = new Set([
  'فارسی', 'العربية', 'اردو',
  'ابجدهوزحطیکلمنسعفصقرشتثخذضظغ', 'ابتثجحخدذرزسشصضطظعغفقکلمنوهی', 'پچژگ', 'ٹڈڑںےۓۃہۂھ',
]);
const isOneLetter = (text) => /^\p{Script=Arabic}\p{M}*$/u.test(text);
const ARABIC_SCRIPT = /[\u0600-\u06FF\u0750-\u077F\u08A0-\u08FF\uFB50-\uFDFF\uFE70-\uFEFF]/;

async function modules(dir) {
  const found = [];
  for (const entry of await readdir(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) found.push(...(await modules(path)));
    else if (entry.name.endsWith('.js')) found.push(path);
  }
  return found;
}

// The source read as code, comments, strings, template pieces (across ${…}, nested to any depth) and
// regular expressions; the texts of the strings and pieces are returned.
function literals(code) {
  const found = [];
  const resumeAt = []; // for each open ${…}: the brace depth at which its template goes on
  let depth = 0;
  let before = '';
  let i = 0;
  const readUntil = (end, j) => {
    let text = '';
    while (j < code.length && !end(j)) {
      if (code[j] === '\\') text += code[j++];
      text += code[j++];
    }
    return [text, j];
  };
  while (i < code.length) {
    const c = code[i];
    if (c === '"' || c === "'") {
      const [text, j] = readUntil((k) => code[k] === c, i + 1);
      found.push(text);
      i = j + 1;
      before = '"';
    } else if (c === '`' || (c === '}' && resumeAt.at(-1) === depth)) {
      if (c === '}') resumeAt.pop();
      const [text, j] = readUntil((k) => code[k] === '`' || (code[k] === '$' && code[k + 1] === '{'), i + 1);
      found.push(text);
      if (code[j] === '`') i = j + 1;
      else {
        resumeAt.push(depth);
        i = j + 2;
      }
      before = '"';
    } else if (c === '/' && code[i + 1] === '/') {
      i = code.indexOf('\n', i);
      if (i < 0) break;
    } else if (c === '/' && code[i + 1] === '*') {
      i = code.indexOf('*/', i + 2) + 2;
    } else if (c === '/' && (before === '' || '(,=:[!&|?{};+-*%<>~^'.includes(before))) {
      let inClass = false;
      let j = i + 1;
      for (; j < code.length && (inClass || code[j] !== '/'); j += 1) {
        if (code[j] === '\\') j += 1;
        else if (code[j] === '[') inClass = true;
        else if (code[j] === ']') inClass = false;
      }
      i = j + 1;
      before = ')';
    } else {
      if (c === '{') depth += 1;
      if (c === '}') depth -= 1;
      if (!/\s/.test(c)) before = c;
      i += 1;
    }
  }
  return found;
}

test('no Arabic-script text is left in the page\'s code outside the catalogues', async () => {
  const left = [];
  for (const file of await modules(join(ui, 'src'))) {
    for (const text of literals(await readFile(file, 'utf8'))) {
      if (ARABIC_SCRIPT.test(text) && !ALLOWED.has(text) && !isOneLetter(text)) left.push(`${relative(ui, file)}: ${text.slice(0, 60)}`);
    }
  }
  assert.deepEqual(left, []);
});

// The backend names calendars, rule options' choices and preset sets in Persian; the page names them from
// its catalogues by key, so every key the table declares has its sentence, and the Persian ones say what the
// backend says. (What an option decides the page says in words of its own, `ruleOption.KEY`.)
test('every calendar, rule option and preset of the command table is named, in Persian as the backend names it', async () => {
  const contract = JSON.parse(await readFile(process.env.VELMORA_CONTRACT ?? join(ui, '..', 'build', 'contract.json'), 'utf8'));
  const want = [
    ...contract.calendars.flatMap((c) => [[`calendar.${c.key}`, c.name], [`calendar.short.${c.key}`, c.shortName]]),
    ...contract.ruleOptions.flatMap((o) => o.choices.map((c) => [`ruleOption.${o.key}.${c.key}`, c.label])),
    ...contract.presets.flatMap((p) => [[`preset.${p.key}.title`, p.title], [`preset.${p.key}.about`, p.about]]),
  ];
  for (const [key, persian] of want) assert.equal(base[key], persian, key);
  for (const o of contract.ruleOptions) assert.ok(`ruleOption.${o.key}` in base, o.key);
});
