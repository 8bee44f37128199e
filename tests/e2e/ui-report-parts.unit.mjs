// A long report cut into parts the page shows one at a time: the parts put together are the report, each
// title line begins a part of its own, and no part outgrows the bound, over generated reports.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { reportParts, reportIndex, PART_CHARS } from '../../ui/src/report-parts.js';

function generator(seed) {
  return (n) => {
    seed = (seed * 1103515245 + 12345) % 2 ** 31;
    return Math.floor((seed / 2 ** 31) * n);
  };
}

// Lines as the reports write them: phase and section titles, sub-sections, values, empty lines, and now
// and then one line of a long text's letters running far past the bound, spaced or not, with letters
// outside the basic plane.
function* reports(count) {
  const below = generator(20270103);
  const letters = ['ا', 'ب', '𐎀', '\u0651', 'ج', 'د', ' '];
  const line = () => {
    const kind = below(10);
    if (kind === 0) return `━━━ فاز ${below(7)}: بسط‌ها ━━━`;
    if (kind === 1) return `─── مقادیر ${below(50)} ───`;
    if (kind === 2) return `── زیربخش ${below(9)} ──`;
    if (kind === 3) return '';
    const length = kind === 4 ? PART_CHARS * (1 + below(3)) + below(100) : below(120);
    let text = '';
    const spaced = below(2) === 0;
    while (text.length < length) text += letters[below(spaced ? letters.length : letters.length - 1)];
    return text;
  };
  for (let i = 0; i < count; i += 1) {
    const lines = [];
    for (let n = below(400); lines.length < n;) lines.push(line());
    yield lines.join('\n') + (below(2) ? '\n' : '');
  }
}

const isTitle = (text) => /^(━━━|───) .+ \1$/.test(text);

// Besides: a long section of short lines, and one spaced line, each cut many times.
const UNTITLED = [
  Array.from({ length: 3000 }, (_, i) => 'ب'.repeat(i % 97)).join('\n'),
  Array.from({ length: 30000 }, (_, i) => 'ج'.repeat(1 + (i % 13))).join(' '),
];

test('the parts cover the report exactly, title lines open parts, and none outgrows the bound', () => {
  for (const text of [...reports(30), ...UNTITLED]) {
    const parts = reportParts(text);
    assert.equal(parts.map((p) => text.slice(p.start, p.end)).join(''), text);
    for (const [i, part] of parts.entries()) {
      assert.ok(part.end - part.start <= PART_CHARS, `part ${i} has ${part.end - part.start} characters`);
      assert.ok(part.end > part.start || text.length === 0, `part ${i} is empty`);
      const code = text.charCodeAt(part.end - 1);
      assert.ok(part.end === text.length || !(code >= 0xd800 && code <= 0xdbff), `part ${i} ends inside a pair`);
      const firstLine = text.slice(part.start, text.indexOf('\n', part.start) + 1 || undefined).replace(/\n$/, '');
      if (part.title) {
        assert.equal(text.slice(part.start, part.start + part.title.length), firstLine);
        assert.ok(isTitle(firstLine));
      }
      // A part cut for its length ends at the last line end of its last quarter, else at its last space.
      if (parts[i + 1] && !parts[i + 1].title) {
        const quarter = text.slice(part.start + PART_CHARS * 0.75, part.start + PART_CHARS);
        const wanted = quarter.includes('\n') ? '\n' : quarter.includes(' ') ? ' ' : null;
        if (wanted) {
          assert.equal(text[part.end - 1], wanted, `part ${i} is cut inside a line or a word`);
          assert.ok(!text.slice(part.end, part.start + PART_CHARS).includes(wanted), `part ${i} is cut early`);
        }
      }
    }
    // Every title line of the report starts a titled part.
    const titled = new Set(parts.filter((p) => p.title).map((p) => p.start));
    let at = 0;
    for (const lineText of text.split('\n')) {
      if (isTitle(lineText)) assert.ok(titled.has(at), `the title «${lineText}» at ${at} opens no part`);
      at += lineText.length + 1;
    }
  }
});

test('the index lists phase and section titles in order, and leaves sub-sections inside their section', () => {
  const text = 'ورودی: محمد\n\n─── مقادیر ابجد ───\nابجد کبیر: 92\n\n── تملیک ──\nx\n━━━ فاز ۱: بسط‌های تکمیلی ━━━\n\n─── لفظ ───\nمیم\n';
  const parts = reportParts(text);
  assert.deepEqual(reportIndex(parts).map((e) => [e.level, e.text]), [
    ['section', 'مقادیر ابجد'], ['phase', 'فاز ۱: بسط‌های تکمیلی'], ['section', 'لفظ'],
  ]);
  assert.equal(text.slice(parts[0].start, parts[0].end), 'ورودی: محمد\n\n', 'what comes before the first title is a part of its own');
  assert.deepEqual(reportParts('').map((p) => [p.start, p.end]), [[0, 0]]);
});
