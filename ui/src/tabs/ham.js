// Equal-value tab: every dictionary word with the same kabir value as the given word.

import { slice, isBlank } from '../state.js';
import { errorText, errorCode } from '../errors.js';
import { runCommand } from '../run.js';
import { listToolbar, cardGrid, bindInput, onClick, onEnter, runButton, inlineError } from '../helpers.js';
import { persianDigits, groupedDigits } from '../digits.js';
import { readNumber, looksLikeNumber } from '../numbers.js';
import { suggestedName } from '../file-names.js';

const CARD_LIMIT = 500;
// Longer than any word of the list: a value's words are all wanted, whatever their length.
const ANY_LENGTH = 100;

export function createTab(ctx) {
  // value: the number whose words are shown when a number was typed; null for a word's equals.
  const s = slice({ input: '', words: [], running: false, error: '', failure: '', value: null });

  function view() {
    const words = s.words;
    const of = s.value === null ? '' : ` با ارزش کبیر ${persianDigits(s.value)}`;
    const count = words.length > 0 ? `<div class="dim">${groupedDigits(words.length)} واژه${of} پیدا شد</div>` : '';
    const list = words.length > 0 ? cardGrid(words, CARD_LIMIT, ctx.dictionary.isCommon) : '<div class="empty">هنوز چیزی جستجو نشده است</div>';
    return `<section class="panel">
  <div class="form-grid form-grid-1">
    ${ctx.history.field('ham', 'واژه یا عدد برای یافتن هم\u200cابجد\u200cهای کبیر', 'h-input', s.input, 'مثال: محمد یا ۹۲')}
    ${ctx.history.box('ham')}
  </div>
  <div class="actions">${runButton('h-run', '🔗 یافتن همه هم\u200cابجد\u200cها', s.running)}</div>
  ${inlineError('ham', s.error, s.failure)}
  ${count}
  ${listToolbar(words, suggestedName('هم\u200cابجدهای', s.input), 'همه')}
  ${list}
</section>`;
  }

  // A typed number is searched by its value, as the value search would; a word by its own value.
  function find(word, value) {
    return runCommand(ctx, s, {
      start: () => {
        s.words = [];
        s.error = '';
        s.failure = '';
        s.value = value;
      },
      ask: () => (value === null
        ? ctx.invoke('ham_abjad', { word, order: 'common' })
        : ctx.invoke('search_abjad', { target: value, maxLen: ANY_LENGTH, exclude: '', system: 'kabir', order: 'common' })),
      show: (words) => {
        s.words = Array.isArray(words) ? words.map(String) : [];
      },
      fail: (err) => {
        s.error = 'خطا: ' + errorText(err);
        s.failure = errorCode(err);
      },
      history: { tab: 'ham', input: word },
      rerun: 'ham',
    });
  }

  function run() {
    if (s.running) return;
    if (isBlank(s.input)) {
      s.words = [];
      s.error = '';
      s.failure = '';
      ctx.render();
      return;
    }
    const word = s.input;
    let value = null;
    if (looksLikeNumber(word)) {
      const number = readNumber(word, { min: 1 });
      if (number.error) {
        s.words = [];
        s.error = number.error;
        s.failure = '';
        ctx.render();
        return;
      }
      value = number.value;
    }
    return find(word, value);
  }

  function bind() {
    const store = (value) => { s.input = value; };
    bindInput('h-input', store);
    ctx.history.bind('ham', 'h-input', store);
    onClick('h-run', run);
    onEnter('h-input', run);
  }

  return { view, bind };
}
