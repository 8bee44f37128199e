// A few hundred generated requests over every command of the table, answered by the WebAssembly core in
// Node and by `velmora run --batch`: every answer must be identical, byte for byte, once each side's data
// folder is written the same way.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { loadWebCore } from './web-core.mjs';

const BIN = process.env.VELMORA_BIN;
const CORE_DIR = process.env.VELMORA_CORE_DIR;
const SEED_DIR = process.env.VELMORA_SEED_DIR;
const CONTRACT = process.env.VELMORA_CONTRACT;
const APP_ID = process.env.VELMORA_APP_ID || 'ir.velmora.jafr';
const TEXT_FIXTURES = join(dirname(fileURLToPath(import.meta.url)), '..', 'fixtures', 'texts');

// Inputs chosen to reach the cases that differ: Persian with and without marks and joiners, Arabic
// letter forms, digits of three scripts, Latin, mixed, emoji, blank, long, invalid numbers, and the characters
// an answer's JSON escapes.
const TEXTS = [
  'محمد', 'نام "یار"\tو\\جان\r\u0001\u001f\u007f\b\f', 'علی', 'بسم الله الرحمن الرحیم', 'عشق و عقل', 'كتاب', 'مُحَمَّد', 'نام‌ها', 'إسلام', 'ۀ ة', 'لا',
  '92', '۷۸۶', '٣١٣', '0', '4294967295', '99999999999', 'abc', 'Ali علی 12', '🔮 ابجد', '', '   ', 'سلام\nخداحافظ\nدوست',
  'الف ب ج د', 'ی', 'اللّه', 'جفر'.repeat(40), '\u200c', 'ک گ چ پ ژ',
];
const NUMBERS = [0, 1, 5, 92, 110, 313, 786, 1000, 65535, 4294967295, 4294967296, -1, 2.5, '92', null];
const FILENAMES = ['گزارش', 'report', 'a/b', '..', '', 'نام‌ها ۱۲', 'x'.repeat(300)];

// A small deterministic generator, so a failure repeats.
function generator(seed) {
  let s = seed >>> 0;
  const next = () => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
  return { pick: (list) => list[Math.floor(next() * list.length)], chance: (p) => next() < p };
}

function value(arg, g) {
  switch (arg.kind) {
    case 'text': return arg.key === 'filename' ? g.pick(FILENAMES) : g.pick(TEXTS);
    case 'u32': case 'u64': case 'optional_u32': return g.pick(NUMBERS);
    case 'boolean': return g.pick([true, false, 'yes']);
    case 'choice': return g.chance(0.85) ? g.pick(arg.choices) : 'xyz';
    // Numbers and digit texts alike, in range and out of it.
    case 'whole': return g.pick([arg.min, arg.max, arg.max + 1, String(arg.min), '۷۹۱', -1, 2.5, 'x', '', null]);
    case 'rules': return g.pick(['', 'iranian', 'urdu', ' مغربی ', 'بی‌نام', 'ایرانی']);
    default: throw new Error(`argument kind ${arg.kind}`);
  }
}

// The library of texts walked through with real texts: a divan and a Quran added, listed, searched by a
// value and a range a page at a time, a verse's value, the chronograms of one, a delete.
function textRequests({ divan, quran }) {
  const lines = [
    { cmd: 'text_add', args: { name: 'دیوان', content: divan } },
    { cmd: 'text_add', args: { name: ' قرآن ', content: quran } },
    { cmd: 'text_add', args: { name: 'دیوان', content: divan } },
    { cmd: 'texts_list', args: {} },
    { cmd: 'text_search', args: { collection: 'دیوان', value: 791 } },
    { cmd: 'text_search', args: { collection: 'دیوان', value: '۷۹۱', unit: 'word', rules: 'urdu' } },
    { cmd: 'text_search', args: { collection: 'دیوان', from: 1, to: 10000, maxWords: 12, offset: 50, limit: 20 } },
    { cmd: 'text_search', args: { collection: 'قرآن', value: 786, unit: 'verse' } },
    { cmd: 'text_search', args: { collection: 'قرآن', from: 900, to: 100 } },
    { cmd: 'text_value', args: { collection: 'قرآن', ref: '112:1' } },
    { cmd: 'text_value', args: { collection: 'دیوان', ref: '۲:۲', letters: 'dotted' } },
    { cmd: 'text_value', args: { collection: 'دیوان', ref: '9:9' } },
    { cmd: 'chronogram_find', args: { collection: 'دیوان', year: '791' } },
    { cmd: 'chronogram_find', args: { collection: 'قرآن', calendar: 'solar' } },
    { cmd: 'text_delete', args: { name: 'دیوان' } },
    { cmd: 'text_search', args: { collection: 'دیوان', value: 791 } },
  ];
  return [...lines, { cmd: 'texts_list', args: {} }];
}

function requests(contract, perCommand) {
  const g = generator(20260522);
  const lines = [];
  const names = Object.keys(contract.commands);
  // Before the load: what every command answers with nothing loaded.
  for (const cmd of names) {
    if (cmd === 'load_dictionary_v2' || cmd.startsWith('dl_')) continue;
    lines.push({ cmd, args: Object.fromEntries(contract.commands[cmd].args.map((a) => [a.key, value(a, g)])) });
  }
  lines.push({ cmd: 'load_dictionary_v2', args: {} });
  for (const cmd of names) {
    const { args } = contract.commands[cmd];
    const count = args.length === 0 ? 2 : perCommand;
    for (let i = 0; i < count; i += 1) {
      const request = Object.fromEntries(args.filter(() => !g.chance(0.05)).map((a) => [a.key, value(a, g)]));
      lines.push({ cmd, args: request });
    }
  }
  // Downloads are compared only where no network is needed: an unknown key, files already present.
  lines.push({ cmd: 'dl_fetch', args: { key: 'nonesuch' } }, { cmd: 'dl_fetch', args: { key: 'words' } });
  lines.push({ cmd: 'nonesuch', args: {} }, { cmd: 'calc_abjad', args: [] });
  // A text over its bound (2 MiB for 1 MiB): refused by the core as by every other edition.
  lines.push({ cmd: 'calc_jafr', args: { input: 'ب'.repeat(1 << 20) } });
  return lines.filter((r) => !(r.cmd === 'dl_fetch' && !['nonesuch', 'words', 'synonyms', 'antonyms'].includes(r.args.key)));
}

function nativeAnswers(lines, xdg) {
  return new Promise((resolve, reject) => {
    const child = spawn(BIN, ['run', '--batch'], { env: { ...process.env, XDG_DATA_HOME: xdg, HOME: xdg }, stdio: ['pipe', 'pipe', 'ignore'] });
    let out = '';
    child.stdout.setEncoding('utf8').on('data', (chunk) => { out += chunk; });
    child.on('error', reject);
    child.on('close', (code) => (code === 0 ? resolve(out.split('\n').slice(0, -1)) : reject(new Error(`velmora run --batch exited ${code}`))));
    child.stdin.end(lines.map((l) => JSON.stringify(l)).join('\n') + '\n');
  });
}

const skip = !(BIN && CORE_DIR && SEED_DIR && CONTRACT) && 'VELMORA_BIN, VELMORA_CORE_DIR, VELMORA_SEED_DIR and VELMORA_CONTRACT are needed';

test('the WebAssembly core answers every request exactly as velmora run --batch', { skip, timeout: 600_000 }, async () => {
  const contract = JSON.parse(await readFile(CONTRACT, 'utf8'));
  const texts = Object.fromEntries(await Promise.all(['divan', 'quran'].map(async (kind) => [kind, await readFile(join(TEXT_FIXTURES, `${kind}_sample.txt`), 'utf8')])));
  const lines = [...requests(contract, 12), ...textRequests(texts)];
  const covered = new Set(lines.map((l) => l.cmd));
  assert.deepEqual(Object.keys(contract.commands).filter((c) => !covered.has(c)), [], 'commands left out');
  assert.ok(lines.length >= 300, `${lines.length} requests`);

  const xdg = await mkdtemp(join(tmpdir(), 'velmora-compare-'));
  try {
    // Exports are named after the second they are written in (and numbered when two share one); the two
    // runs are seconds apart.
    const timeless = (a) => a.replace(/_\d{10}(?:_\d+)?\.txt/g, '_<time>.txt');
    const native = (await nativeAnswers(lines, xdg)).map((a) => timeless(a.replaceAll(join(xdg, APP_ID), '<data>')));
    const { answer } = await loadWebCore(CORE_DIR, { seedDir: SEED_DIR });
    const web = lines.map((l) => timeless(answer(JSON.stringify(l)).replace(/\/data(?=[/"\\]|$)/g, '<data>')));
    assert.equal(web.length, native.length);
    const differing = lines.map((l, i) => ({ request: l, native: native[i], web: web[i] })).filter((d) => d.native !== d.web);
    assert.deepEqual(differing.slice(0, 3), [], `${differing.length} of ${lines.length} answers differ: ${[...new Set(differing.map((d) => d.request.cmd))]}`);
    // The comparison means something only if both sides did real work.
    const ok = native.filter((a) => a.startsWith('{"ok":true')).length;
    assert.ok(ok > lines.length / 2, `${ok} successful answers`);
    assert.match(native[lines.findIndex((l) => l.cmd === 'load_dictionary_v2')], /"ok":true/);
    assert.match(native[lines.findIndex((l) => l.cmd === 'calc_jafr' && l.args.input?.length > 1e6)], /^{"ok":false,"code":"too_large"/);
    // The texts' walk found what the texts hold, on both sides alike.
    const answerTo = (cmd, match) => native[lines.findLastIndex((l) => l.cmd === cmd && match(l.args))];
    assert.match(answerTo('text_search', (a) => a.value === 786), /"ref":"1:1"/);
    assert.match(answerTo('text_value', (a) => a.ref === '112:1'), /"value":220/);
    assert.match(answerTo('chronogram_find', (a) => a.year === '791'), /"ref":"2:2"/);
    assert.match(answerTo('texts_list', () => true), /^{"ok":true,"value":\[.*"name":"قرآن"/);
  } finally {
    await rm(xdg, { recursive: true, force: true });
  }
});

// The worker warms the word list's builder up over made-up words before any load; that must leave
// nothing behind: no word list in place, no file in the user's folder, the same answers after.
test('warming the builder up changes no answer and no file', { skip: !(CORE_DIR && SEED_DIR) && 'VELMORA_CORE_DIR and VELMORA_SEED_DIR are needed' }, async () => {
  const requests = [
    { cmd: 'dictionary_status', args: {} }, { cmd: 'ham_abjad', args: { word: 'محمد' } },
    { cmd: 'load_dictionary_v2', args: {} }, { cmd: 'dictionary_status', args: {} }, { cmd: 'ham_abjad', args: { word: 'محمد' } },
  ];
  const walk = async (warm) => {
    const web = await loadWebCore(CORE_DIR, { seedDir: SEED_DIR });
    if (warm) {
      for (let step = 0; step < 20; step += 1) web.core._velmora_warm_up(step);
    }
    const folder = () => (web.core.FS.analyzePath('/data').exists ? web.core.FS.readdir('/data') : []);
    const before = folder();
    return { before, answers: requests.map((r) => web.answer(JSON.stringify(r))), after: folder() };
  };
  const [cold, warmed] = [await walk(false), await walk(true)];
  assert.deepEqual(warmed, cold);
  assert.match(cold.answers[0], /"loaded":false/);
  assert.match(cold.answers[4], /"ok":true/);
});

// A file the page opened reaches the core as its bytes after a line of the other arguments: the same
// answer as its text inside them, a file saved in Windows-1256 read as its text, and bytes that are no text
// refused in the user's words.
test('a text sent as a file\'s bytes answers as the same text inside the arguments', { skip: !CORE_DIR && 'VELMORA_CORE_DIR is needed' }, async () => {
  const web = await loadWebCore(CORE_DIR);
  const poem = 'چو در منزل گزید آن "یار" جانی\tبجو تاریخش از خاک مصلی\r\nدل\\جان\n';
  const args = { year: '791', maxWords: 3 };
  const sent = web.answerWithText('chronogram_find', args, 'text', new TextEncoder().encode(poem));
  assert.match(sent, /"text":"خاک مصلی"/);
  assert.equal(sent, web.answer(JSON.stringify({ cmd: 'chronogram_find', args: { ...args, text: poem } })));
  const older = JSON.parse(web.answerWithText('chronogram_find', { year: '791' }, 'text', Uint8Array.from([0xCE, 0xC7, 0xDF, 0x20, 0xE3, 0xD5, 0xE1, 0xED])));
  assert.deepEqual([older.ok, older.value.lines], [true, 1]);
  const binary = JSON.parse(web.answerWithText('chronogram_find', args, 'text', Uint8Array.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0, 0])));
  assert.deepEqual([binary.ok, binary.code], [false, 'invalid_input']);
  assert.match(binary.error, /Windows-1256/);
});
