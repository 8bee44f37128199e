// The page and the build's command table agree: the check every call passes through catches a command,
// a key or a kind the table does not declare; every command the page names is in the table; every
// error code the backend may send has a way to be shown; and the page holds none of the backend's error
// texts, since it decides by code.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtemp, readFile, readdir, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { contractProblem } from '../../ui/src/contract.js';
import { PAGE_CODES, BACKEND_TEXT_CODES } from '../../ui/src/errors.js';

const SRC = fileURLToPath(new URL('../../ui/src/', import.meta.url));
const CONTRACT_FILE = process.env.VELMORA_CONTRACT || fileURLToPath(new URL('../../build/contract.json', import.meta.url));

const TABLE = {
  commands: {
    search: {
      args: [
        { key: 'target', kind: 'u32' }, { key: 'maxLen', kind: 'u64' }, { key: 'exclude', kind: 'text' },
        { key: 'system', kind: 'choice', choices: ['kabir', 'vazi'], fallback: 'kabir' },
      ],
    },
    chart: { args: [{ key: 'action', kind: 'choice', choices: ['letters'] }, { key: 'bin', kind: 'optional_u32' }] },
    rhyme: { args: [{ key: 'checkWeight', kind: 'boolean' }] },
    status: { args: [] },
    find: { args: [{ key: 'text', kind: 'text', or: 'collection' }, { key: 'collection', kind: 'text', or: 'text' }] },
  },
  errorCodes: [],
};
const SEARCH = { target: 135, maxLen: 20, exclude: '', system: 'kabir' };

// [call, args, what the problem must mention (null: none)]
const CALLS = [
  ['search', SEARCH, null],
  ['search', { ...SEARCH, maxLen: 2 ** 40 }, null],
  ['search', { ...SEARCH, system: 'unheard-of' }, null],
  ['chart', { action: 'letters', bin: null }, null],
  ['chart', { action: 'letters' }, null],
  ['chart', { action: 'letters', bin: 0 }, null],
  ['status', {}, null],
  ['serch', SEARCH, 'serch'],
  ['toString', {}, 'toString'],
  ['search', { ...SEARCH, maxlen: 20 }, 'maxlen'],
  ['search', { target: 135, maxLen: 20, system: 'kabir' }, 'exclude'],
  ['search', { ...SEARCH, target: '135' }, 'target'],
  ['search', { ...SEARCH, target: -1 }, 'target'],
  ['search', { ...SEARCH, target: 1.5 }, 'target'],
  ['search', { ...SEARCH, target: 2 ** 32 }, 'target'],
  ['search', { ...SEARCH, exclude: null }, 'exclude'],
  ['chart', { action: 'pie', bin: null }, 'action'],
  ['chart', { action: 'letters', bin: -3 }, 'bin'],
  ['rhyme', { checkWeight: 'true' }, 'checkWeight'],
  ['status', { extra: 1 }, 'extra'],
  ['status', null, 'object'],
  ['find', { text: 'خاک مصلی' }, null],
  ['find', { collection: 'حافظ' }, null],
  ['find', {}, 'text'],
  ['find', { text: '', collection: 'حافظ' }, 'together'],
];

test('the call check accepts what the table declares and names what it does not', () => {
  for (const [cmd, args, mentions] of CALLS) {
    const problem = contractProblem(TABLE, cmd, args);
    const label = `${cmd} ${JSON.stringify(args)}`;
    if (mentions === null) assert.equal(problem, null, label);
    else assert.ok(problem?.includes(mentions), `${label}: ${problem}`);
  }
});

async function sources(dir) {
  const found = [];
  for (const entry of await readdir(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) found.push(...(await sources(path)));
    else if (entry.name.endsWith('.js')) found.push(path);
  }
  return found;
}

test('every command the page names is in the build\'s command table, and every error code has a way to be shown', async () => {
  const contract = JSON.parse(await readFile(CONTRACT_FILE, 'utf8'));
  const named = new Set();
  for (const file of await sources(SRC)) {
    const text = await readFile(file, 'utf8');
    for (const m of text.matchAll(/\b(?:invoke\(\s*|command:\s*|saveAs\(\s*)'([a-z_0-9]+)'/g)) named.add(m[1]);
  }
  assert.ok(named.size >= 20, `found only ${[...named]}`);
  assert.deepEqual([...named].filter((cmd) => !Object.hasOwn(contract.commands, cmd)), []);

  const shown = new Set([...PAGE_CODES, ...BACKEND_TEXT_CODES]);
  assert.deepEqual(contract.errorCodes.filter((code) => !shown.has(code)), [], 'codes the page has no words for');
  assert.deepEqual([...shown].filter((code) => code !== 'unreachable' && !contract.errorCodes.includes(code)), [],
    'codes the backend never sends');
});

// Rejections the program gives on a fresh data folder, one line each through `velmora run --batch`.
const REJECTED = [
  { cmd: 'search_abjad', args: { target: 135, maxLen: 20, exclude: '', system: 'kabir' } },
  { cmd: 'ham_abjad', args: { word: 'محمد' } },
  { cmd: 'chart_data', args: { action: 'letters', bin: null } },
  { cmd: 'calc_abjad1', args: {} },
  { cmd: 'qafiye_cmd', args: { input: 'زینب' } },
  { cmd: 'search_abjad', args: { target: -1, maxLen: 20, exclude: '', system: 'kabir' } },
];

function runBatch(lines, xdg) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.env.VELMORA_BIN, ['run', '--batch'], { env: { ...process.env, XDG_DATA_HOME: xdg } });
    let out = '';
    child.stdout.on('data', (chunk) => { out += chunk; });
    child.on('error', reject);
    child.on('close', () => resolve(out.split('\n').filter(Boolean).map((line) => JSON.parse(line))));
    child.stdin.end(lines.map((line) => JSON.stringify(line)).join('\n') + '\n');
  });
}

test('no backend error text is written in the page', { skip: !process.env.VELMORA_BIN && 'VELMORA_BIN is not set' }, async () => {
  const xdg = await mkdtemp(join(tmpdir(), 'velmora-texts-'));
  try {
    const answers = await runBatch(REJECTED, xdg);
    assert.equal(answers.length, REJECTED.length);
    assert.ok(answers.every((a) => a.ok === false && typeof a.code === 'string' && a.error), JSON.stringify(answers));
    assert.equal(answers[0].code, 'not_loaded');
    const page = await Promise.all((await sources(SRC)).map((file) => readFile(file, 'utf8')));
    for (const { code, error } of answers) {
      assert.ok(!page.some((text) => text.includes(error)), `${code}: the page holds the backend's text "${error}"`);
    }
  } finally {
    await rm(xdg, { recursive: true, force: true });
  }
});

// The page offers a number's choices from the table; they must be the ones the backend applies.
test('a number\'s default and bounds in the table are what the backend applies', { skip: !process.env.VELMORA_BIN && 'VELMORA_BIN is not set' }, async () => {
  const contract = JSON.parse(await readFile(CONTRACT_FILE, 'utf8'));
  const { default: fallback, max: largest } = contract.commands.chronogram_find.args.find((a) => a.key === 'maxWords');
  assert.ok(Number.isInteger(fallback) && Number.isInteger(largest) && fallback >= 2 && fallback <= largest, `${fallback} ${largest}`);
  // Each «ا» is 1, so a run of n words is worth n; the whole line, worth more than `largest`, never matches.
  const text = Array(largest + 2).fill('ا').join(' ');
  const find = (year, maxWords) => ({ cmd: 'chronogram_find', args: { text, year: String(year), ...(maxWords === undefined ? {} : { maxWords }) } });
  const xdg = await mkdtemp(join(tmpdir(), 'velmora-bounds-'));
  try {
    const [absentFits, absentTooShort, atLargest, aboveLargest] = await runBatch([
      find(fallback), find(fallback + 1), find(largest, largest), find(largest, largest + 1),
    ], xdg);
    // Left out, runs of up to `fallback` words are searched, and no longer ones.
    assert.ok(absentFits.ok && absentFits.value.total > 0, JSON.stringify(absentFits));
    assert.ok(absentTooShort.ok && absentTooShort.value.total === 0, JSON.stringify(absentTooShort));
    assert.ok(atLargest.ok && atLargest.value.total > 0, JSON.stringify(atLargest));
    assert.equal(aboveLargest.ok, false, JSON.stringify(aboveLargest));
  } finally {
    await rm(xdg, { recursive: true, force: true });
  }
});

// The page leaves out what the table gives a default and bounds the texts by the table's maxBytes; the
// backend must agree on both, for the commands whose arguments are all of our own kinds.
test('what the table lets a call leave out, and how long its texts may be, is what the backend applies', { skip: !process.env.VELMORA_BIN && 'VELMORA_BIN is not set' }, async () => {
  const contract = JSON.parse(await readFile(CONTRACT_FILE, 'utf8'));
  const sample = { text: 'غ', rules: '', whole: null, choice: null };
  const lines = [];
  const expected = [];
  for (const cmd of ['chronogram_value', 'chronogram_find']) {
    const { args } = contract.commands[cmd];
    // Of two keys given one instead of the other, the first declared.
    const needed = args.filter((a) => a.default === undefined && !(a.or && args.findIndex((b) => b.key === a.or) < args.indexOf(a)));
    const base = Object.fromEntries(needed.map((a) => [a.key, a.kind === 'whole' ? a.min : a.kind === 'choice' ? a.choices[0] : sample[a.kind]]));
    lines.push({ cmd, args: base });
    expected.push([`${cmd} with only what it needs`, (a) => a.ok]);
    for (const { key } of needed) {
      const { [key]: _, ...without } = base;
      lines.push({ cmd, args: without });
      expected.push([`${cmd} without ${key}`, (a) => !a.ok && a.code === 'bad_argument']);
    }
    for (const arg of args.filter((a) => a.or && Object.hasOwn(base, a.or))) {
      lines.push({ cmd, args: { ...base, [arg.key]: sample[arg.kind] } });
      expected.push([`${cmd} with ${arg.key} and ${arg.or} together`, (a) => !a.ok && a.code === 'bad_argument']);
    }
    for (const arg of args.filter((a) => a.kind === 'text' || a.kind === 'rules')) {
      assert.ok(Number.isInteger(arg.maxBytes) && arg.maxBytes > 0, `${cmd}.${arg.key}: ${arg.maxBytes}`);
      if (arg.maxBytes > 1 << 20) continue;  // a whole book: not sent here
      // A key given instead of another is sent without it.
      const { [arg.or]: _, ...others } = base;
      for (const bytes of [arg.maxBytes, arg.maxBytes + 1]) {
        lines.push({ cmd, args: { ...(arg.or ? others : base), [arg.key]: 'a'.repeat(bytes) } });
        expected.push([`${cmd}.${arg.key} of ${bytes} bytes`, (a) => (a.code === 'too_large') === (bytes > arg.maxBytes)]);
      }
    }
  }
  const xdg = await mkdtemp(join(tmpdir(), 'velmora-optional-'));
  try {
    const answers = await runBatch(lines, xdg);
    assert.equal(answers.length, lines.length);
    answers.forEach((answer, i) => assert.ok(expected[i][1](answer), `${expected[i][0]}: ${JSON.stringify(answer).slice(0, 200)}`));
  } finally {
    await rm(xdg, { recursive: true, force: true });
  }
});
