// The page's CSV: cells quoted where RFC 4180 needs it and never a formula a spreadsheet would run, and
// a table written byte for byte as `velmora run` writes the same table.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { csvField, csvRecord, csvTable } from '../../ui/src/csv.js';

const BIN = process.env.VELMORA_BIN;

test('texts that would run as formulas keep a leading apostrophe inside quotes; numbers stay numbers', () => {
  const cases = [
    ['محمد', 'محمد'],
    ['=1+1', `"'=1+1"`],
    ['=HYPERLINK("http://x","محمد")', `"'=HYPERLINK(""http://x"",""محمد"")"`],
    ['+92', `"'+92"`],
    ['-7', `"'-7"`],
    ['@SUM(A1)', `"'@SUM(A1)"`],
    ['\tتب', `"'\tتب"`],
    ['\rخط', `"'\rخط"`],
    ['a,b', '"a,b"'],
    ['گفت "نه"', '"گفت ""نه"""'],
    ['', ''],
    [92, '92'],
    [-7, '-7'],
  ];
  for (const [value, want] of cases) assert.equal(csvField(value), want, JSON.stringify(value));
  assert.equal(csvRecord(['=1', 4, 'ب']), `"'=1",4,ب`);
});

// Lines of letters, spaces and every character the cell rule treats apart, from a fixed seed.
function* comparisonInputs(count) {
  const pieces = ['م', 'ح', 'د', 'ع', 'ل', 'ی', 'آ', 'ة', ' ', ',', '"', '=', '+', '-', '@', '\t', '\r', 'x', '7', '۹', '«'];
  let seed = 7;
  const below = (n) => {
    seed = (seed * 1103515245 + 12345) % 2 ** 31;
    return Math.floor((seed / 2 ** 31) * n);
  };
  for (let i = 0; i < count; i += 1) {
    const lines = Array.from({ length: 1 + below(5) }, () => Array.from({ length: 1 + below(8) }, () => pieces[below(pieces.length)]).join(''));
    yield lines.join('\n');
  }
}

const FIXED = ['=1+1', 'a,b', 'گفت "نه"', '-علی', '+۹۲', '@x', 'یک\rدو', 'تب\tمیان', 'محمد'].join('\n');

function printed(xdg, args) {
  return new Promise((resolve, reject) => {
    execFile(BIN, ['run', 'compare_words', JSON.stringify(args)], { env: { ...process.env, XDG_DATA_HOME: xdg } },
      (err, stdout, stderr) => (err ? reject(new Error(stderr || err.message)) : resolve(stdout)));
  });
}

// Every request through one batch, which answers each line with the command's JSON envelope.
function answered(xdg, requests) {
  return new Promise((resolve, reject) => {
    const child = spawn(BIN, ['run', '--batch'], { env: { ...process.env, XDG_DATA_HOME: xdg } });
    let out = '';
    child.stdout.setEncoding('utf8').on('data', (chunk) => { out += chunk; });
    child.on('error', reject);
    child.on('close', () => resolve(out.trim().split('\n').map((line) => JSON.parse(line))));
    child.stdin.end(requests.map((args) => `${JSON.stringify({ cmd: 'compare_words', args })}\n`).join(''));
  });
}

test('a comparison table the page writes is the CSV velmora run prints for it', { skip: !BIN && 'VELMORA_BIN is not set' }, async () => {
  const xdg = await mkdtemp(join(tmpdir(), 'velmora-csv-'));
  try {
    const requests = [{ input: FIXED }, { input: FIXED, rules: 'iranian' }];
    let i = 0;
    for (const input of comparisonInputs(40)) requests.push(i++ % 4 === 0 ? { input, rules: 'iranian' } : { input });
    const envelopes = await answered(xdg, requests);
    assert.equal(envelopes.length, requests.length);
    let tables = 0;
    for (const [n, args] of requests.entries()) {
      const envelope = envelopes[n];
      // An input of blank lines alone is refused, by both alike.
      if (!envelope.ok) continue;
      tables += 1;
      const { columns, rows } = envelope.value;
      assert.equal(csvTable([columns, ...rows]), await printed(xdg, args), JSON.stringify(args));
    }
    assert.ok(tables > requests.length / 2, `${tables} of ${requests.length} inputs made a table`);
  } finally {
    await rm(xdg, { recursive: true, force: true });
  }
});
