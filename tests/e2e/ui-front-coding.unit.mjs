// The shipped word lists' front coding: any bytes come back exactly as they were, a sorted list of words
// shrinks, and bytes no encoding made are refused rather than read as some other list.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { gzipSync } from 'node:zlib';
import { frontDecode, frontEncode } from '../../ui/web/front-coding.js';

const bytes = (text) => new TextEncoder().encode(text);

// A small deterministic generator, so a failure repeats.
function generator(seed) {
  let s = seed >>> 0;
  return () => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}

test('what was encoded decodes to the same bytes', () => {
  const cases = [
    '', '\n', '\n\n\n', 'a', 'a\n', 'ab\nab', 'ab\nab\n', 'ab\na', 'a\nab\nabc\nab\n\nab',
    // A shared length of 10 is the newline's byte; more than 255 bytes shared are written in part.
    `${'x'.repeat(10)}\n${'x'.repeat(12)}`, `${'و'.repeat(200)}\n${'و'.repeat(200)}ا\n${'و'.repeat(199)}`,
    'آب\nآباد\nآبادان\nآبادانی\r\nآب‌ها\n',
  ];
  for (const text of cases) assert.deepEqual(frontDecode(frontEncode(bytes(text))), bytes(text), JSON.stringify(text));

  const next = generator(7);
  // Few distinct bytes, newlines among them and lines of every length, so lines share long prefixes.
  const alphabet = [0x0a, 0x0a, 0x00, 0xff, 0xd8, 0xa7, 0x61, 0x62];
  for (let round = 0; round < 300; round += 1) {
    const length = Math.floor(next() * (round < 250 ? 60 : 3000));
    const list = Uint8Array.from({ length }, () => (next() < 0.02 ? 0x61 : alphabet[Math.floor(next() * alphabet.length)]));
    assert.deepEqual(frontDecode(frontEncode(list)), list, `round ${round}`);
  }
});

test('a sorted list of words costs a fraction of its gzip copy', () => {
  const next = generator(11);
  const letters = [...'ابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهی'];
  // Stems with their inflections, as a spelling list holds them.
  const suffixes = ['', 'ان', 'ش', 'م', 'ها', 'های', 'هایش', 'ی', 'یم'];
  const words = new Set();
  while (words.size < 5000) {
    const stem = Array.from({ length: 3 + Math.floor(next() * 5) }, () => letters[Math.floor(next() * letters.length)]).join('');
    for (const suffix of suffixes) words.add(stem + suffix);
  }
  const list = bytes(`${[...words].sort().join('\n')}\n`);
  assert.ok(gzipSync(frontEncode(list)).length * 2 < gzipSync(list).length);
});

test('bytes that name more shared bytes than the line before has are refused', () => {
  for (const damaged of [[1, 0x61], [0, 0x61, 0x0a, 2, 0x62], [3]]) {
    assert.throws(() => frontDecode(Uint8Array.from(damaged)), /damaged/, JSON.stringify(damaged));
  }
});
