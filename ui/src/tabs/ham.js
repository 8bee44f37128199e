// Equal-value tab: every dictionary word with the same kabir value as the given word.

import { slice, isBlank } from '../state.js';
import { errorCode, errorLine } from '../errors.js';
import { runCommand } from '../run.js';
import { escapeHtml, listToolbar, cardGrid, bindInput, onClick, onEnter, runButton, inlineError } from '../helpers.js';
import { shownDigits } from '../digits.js';
import { readNumber, looksLikeNumber } from '../numbers.js';
import { suggestedName } from '../file-names.js';
import { t } from '../i18n.js';

const CARD_LIMIT = 500;
// Longer than any word of the list: a value's words are all wanted, whatever their length.
const ANY_LENGTH = 100;

export function createTab(ctx) {
  // value: the number whose words are shown when a number was typed; null for a word's equals.
  const s = slice({ input: '', words: [], running: false, error: '', failure: '', value: null });

  function view() {
    const words = s.words;
    const found = s.value === null ? t('ham.found', { count: words.length })
      : t('ham.foundOfValue', { count: words.length, value: shownDigits(s.value) });
    const count = words.length > 0 ? `<div class="dim">${escapeHtml(found)}</div>` : '';
    const list = words.length > 0 ? cardGrid(words, CARD_LIMIT, ctx.dictionary.isCommon) : `<div class="empty">${t('ham.nothingYet')}</div>`;
    return `<section class="panel">
  <div class="form-grid form-grid-1">
    ${ctx.history.field('ham', t('ham.input'), 'h-input', s.input, t('ham.example'))}
    ${ctx.history.box('ham')}
  </div>
  <div class="actions">${runButton('h-run', t('ham.run'), s.running)}</div>
  ${inlineError('ham', s.error, s.failure)}
  ${count}
  ${listToolbar(words, suggestedName(t('ham.fileName'), s.input), t('list.all'))}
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
        s.error = errorLine(err);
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
