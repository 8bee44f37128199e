// Texts as they come into the page: presentation forms put back into letters, and text files read in the
// encodings Persian texts are saved in.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withLetters } from '../../ui/src/form-letters.js';
import { decodeTextFile, notATextSentence } from '../../ui/src/text-file.js';

const FORM_BLOCKS = [[0xFB50, 0xFDFF], [0xFE70, 0xFEFF]];
const isForm = (cp) => FORM_BLOCKS.some(([from, to]) => cp >= from && cp <= to);

// Texts mixing letters, spaces and code points of the two blocks, from a fixed seed.
function* texts(count) {
  let seed = 35;
  const below = (n) => {
    seed = (seed * 1103515245 + 12345) % 2 ** 31;
    return Math.floor((seed / 2 ** 31) * n);
  };
  const plain = 'خاک مصلی ۱۲ ab';
  for (let i = 0; i < count; i += 1) {
    let text = '';
    for (let n = below(12); n > 0; n -= 1) {
      const [from, to] = FORM_BLOCKS[below(2)];
      text += below(2) ? plain[below(plain.length)] : String.fromCodePoint(from + below(to - from + 1));
    }
    yield text;
  }
}

test('presentation forms become their letters and are counted; everything else is left as it is', () => {
  assert.deepEqual(withLetters('ﺧﺎﮎ ﻣﺼﻠﯽ'), { text: 'خاک مصلی', count: 7 });
  assert.deepEqual(withLetters('بسم ﷲ'), { text: 'بسم الله', count: 1 });
  assert.deepEqual(withLetters('محمد\uFEFF'), { text: 'محمد\uFEFF', count: 0 });
  for (const text of texts(2000)) {
    const { text: out, count } = withLetters(text);
    // Each character is its own compatibility decomposition when it is a form, itself otherwise.
    const expected = [...text].map((ch) => (isForm(ch.codePointAt(0)) ? ch.normalize('NFKD') : ch)).join('');
    assert.equal(out, expected, JSON.stringify(text));
    assert.equal(count, [...text].filter((ch) => isForm(ch.codePointAt(0)) && ch.normalize('NFKD') !== ch).length);
    assert.deepEqual(withLetters(out), { text: out, count: 0 }, 'converting twice changes nothing');
  }
});

test('a text file is read as UTF-8 with or without its mark, UTF-16 with its mark, or else Windows-1256', () => {
  const text = 'خاک مصلی\tسال\r\n';
  const utf16le = Buffer.from(text, 'utf16le');
  const utf16be = Buffer.from(utf16le.map((_, i) => utf16le[i ^ 1]));
  const cases = [
    ['UTF-8', Buffer.from(text), text, 0],
    ['UTF-8 with its mark', Buffer.from(`\uFEFF${text}`), text, 3],
    ['UTF-16 little-endian', Buffer.concat([Buffer.from([0xFF, 0xFE]), utf16le]), text, null],
    ['UTF-16 big-endian', Buffer.concat([Buffer.from([0xFE, 0xFF]), utf16be]), text, null],
    // خاک and ے in Windows-1256, which is no UTF-8.
    ['Windows-1256', Buffer.from([0xCE, 0xC7, 0x98, 0x20, 0xFF]), 'خاک ے', null],
  ];
  for (const [name, bytes, want, utf8From] of cases) {
    const read = decodeTextFile(new Uint8Array(bytes));
    assert.equal(read?.text, want, name);
    assert.equal(read.utf8From, utf8From, name);
  }
  assert.equal(decodeTextFile(new Uint8Array(Buffer.from(text))).encoding, 'UTF-8');
  assert.equal(decodeTextFile(new Uint8Array([0xCE, 0xC7])).encoding, 'Windows-1256');
});

test('bytes that are no text in any of the three are refused, and the refusal names what was tried', () => {
  const cases = [
    ['an image', [0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00]],
    ['a NUL in UTF-8', [...Buffer.from('خاک'), 0x00]],
    ['broken UTF-8 after its mark', [0xEF, 0xBB, 0xBF, 0xCE, 0xC7]],
    ['UTF-16 of an odd length', [0xFF, 0xFE, 0x2E, 0x06, 0x27]],
    ['UTF-16 with a lone surrogate', [0xFF, 0xFE, 0x00, 0xD8, 0x41, 0x00]],
    ['a vertical tab', [...Buffer.from('سال'), 0x0B]],
  ];
  for (const [name, bytes] of cases) assert.equal(decodeTextFile(new Uint8Array(bytes)), null, name);
  for (const tried of ['UTF-8', 'UTF-16', 'Windows-1256']) assert.ok(notATextSentence().includes(tried));
});
