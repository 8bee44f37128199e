// The name a save offers, against its plain definition (the input's kept characters, every other run one
// space, the first 40 letters), over generated inputs: long runs of one kind, letters outside the basic
// plane, the zero-width non-joiner, tabs and marks that are dropped.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { suggestedName } from '../../ui/src/file-names.js';

const plainName = (tab, input) => {
  const kept = input.replace(/[^\p{L}\p{N}\u200c _-]+/gu, ' ').replace(/\s+/g, ' ').trim();
  const part = Array.from(kept).slice(0, 40).join('').trim();
  return part ? `${tab} ${part}` : tab;
};

function* inputs(count) {
  let seed = 4099;
  const below = (n) => {
    seed = (seed * 1103515245 + 12345) % 2 ** 31;
    return Math.floor((seed / 2 ** 31) * n);
  };
  const pieces = ['م', 'ح', '𐎀', '۱', '7', 'a', '\u200c', '-', '_', ' ', '\t', '\n', '!', '؟', '\u0651', '\uFEFF', '\u00a0'];
  for (let i = 0; i < count; i += 1) {
    let text = '';
    for (let n = below(30); n > 0; n -= 1) text += pieces[below(pieces.length)].repeat(below(4) === 0 ? 1 + below(90) : 1);
    yield text;
  }
}

test('the offered name is the plain definition\'s, however the input runs', () => {
  for (const input of inputs(3000)) assert.equal(suggestedName('محاسبه', input), plainName('محاسبه', input), JSON.stringify(input));
  for (const input of ['', '   ', '!!!', 'محمد', `${'!'.repeat(5000)}خاک مصلی`, 'ب'.repeat(100000)]) {
    assert.equal(suggestedName('محاسبه', input), plainName('محاسبه', input), JSON.stringify(input.slice(0, 50)));
  }
});
