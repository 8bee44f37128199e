// Equal-value tab: every dictionary word with the same kabir value as the given word.

import { slice, isBlank } from '../state.js';
import { errorText, errorCode } from '../errors.js';
import {
  escapeHtml, listToolbar, cardGrid, bindInput, onClick, onEnter, field, textInput, runButton, inlineError,
} from '../helpers.js';

const CARD_LIMIT = 500;

export function createTab(ctx) {
  const s = slice({ input: '', words: [], running: false, error: '', failure: '' });

  function view() {
    const words = s.words;
    const count = words.length > 0 ? `<div class="dim">${escapeHtml(words.length)} واژه پیدا شد</div>` : '';
    const list = words.length > 0 ? cardGrid(words, CARD_LIMIT) : '<div class="empty">هنوز چیزی جستجو نشده است</div>';
    return `<section class="panel">
  <div class="form-grid form-grid-1">
    ${field('واژه برای یافتن هم\u200cابجد\u200cهای کبیر', textInput('h-input', s.input, 'مثال: محمد', 'hist-ham'))}
    ${ctx.history.box('ham')}
  </div>
  <div class="actions">${runButton('h-run', '🔗 یافتن همه هم\u200cابجد\u200cها', s.running)}</div>
  ${inlineError('ham', s.error, s.failure)}
  ${count}
  ${listToolbar(words, 'ham-abjad', 'همه')}
  ${list}
</section>`;
  }

  async function find(word) {
    if (s.running) return;
    s.running = true;
    s.words = [];
    s.error = '';
    s.failure = '';
    ctx.render();
    try {
      const words = await ctx.invoke('ham_abjad', { word });
      s.words = Array.isArray(words) ? words.map(String) : [];
      await ctx.history.remember('ham', word);
    } catch (err) {
      s.error = 'خطا: ' + errorText(err);
      s.failure = errorCode(err);
    } finally {
      s.running = false;
      ctx.render();
    }
  }

  function run() {
    if (s.running || isBlank(s.input)) return;
    const word = s.input;
    ctx.requests.remember('ham', () => find(word));
    return find(word);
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
