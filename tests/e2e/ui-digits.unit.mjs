// The page's one digits helper: Persian digits both ways, and counts grouped as Persian prose groups them.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { asciiDigits, shownDigits, groupedDigits } from '../../ui/src/digits.js';

// Whole numbers of 1 to 16 digits, from a fixed seed (the high bits of a linear congruential generator).
function* numbers(count) {
  let seed = 20270103;
  const below = (n) => {
    seed = (seed * 1103515245 + 12345) % 2 ** 31;
    return Math.floor((seed / 2 ** 31) * n);
  };
  for (let i = 0; i < count; i += 1) {
    let text = String(1 + below(9));
    for (let length = 1 + below(16); text.length < length;) text += String(below(10));
    yield Number(text);
  }
}

test('a count is grouped in thousands as Intl writes it in Persian', () => {
  const persian = new Intl.NumberFormat('fa-IR', { useGrouping: true, maximumFractionDigits: 0 });
  for (const n of [0, 7, 999, 1000, 1500, 312392, 4294967295, ...numbers(500)]) {
    if (!Number.isSafeInteger(n)) continue;
    assert.equal(groupedDigits(n), persian.format(n), String(n));
  }
});

test('every run of digits in a text is grouped, and nothing else in it changes', () => {
  const cases = [
    ['آماده (312392 واژه)', 'آماده (۳۱۲٬۳۹۲ واژه)'],
    ['12 از 1000 و 100', '۱۲ از ۱٬۰۰۰ و ۱۰۰'],
    ['بی عدد', 'بی عدد'],
    ['', ''],
  ];
  for (const [text, want] of cases) assert.equal(groupedDigits(text), want, text);
});

test('Persian, Arabic-Indic and ASCII digits read alike, and what is written reads back', () => {
  assert.equal(asciiDigits('۱۳۵ ١٣٥ 135'), '135 135 135');
  for (const n of numbers(200)) {
    assert.equal(asciiDigits(shownDigits(n)), String(n));
    assert.equal(asciiDigits(groupedDigits(n)).replaceAll('\u066C', ''), String(n));
  }
});
