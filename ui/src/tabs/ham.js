// Equal-value tab: every dictionary word with the same kabir value as the given word.

import { state, isBlank } from '../state.js';
import { invoke } from '../invoke.js';
import { render } from '../render.js';
import { historyBox, bindHistory, remember } from '../history.js';
import { rememberRequest } from '../run.js';
import {
  escapeHtml, listToolbar, cardGrid, bindInput, onClick, onEnter, field, textInput, runButton, inlineError,
} from '../helpers.js';

const CARD_LIMIT = 500;

export function view() {
  const words = state.hamResult;
  const count = words.length > 0 ? `<div class="dim">${escapeHtml(words.length)} واژه پیدا شد</div>` : '';
  const list = words.length > 0 ? cardGrid(words, CARD_LIMIT) : '<div class="empty">هنوز چیزی جستجو نشده است</div>';
  return `<section class="panel">
  <div class="form-grid form-grid-1">
    ${field('واژه برای یافتن هم\u200cابجد\u200cهای کبیر', textInput('h-input', state.hamInput, 'مثال: محمد', 'hist-ham'))}
    ${historyBox('ham')}
  </div>
  <div class="actions">${runButton('h-run', '🔗 یافتن همه هم\u200cابجد\u200cها', state.hamRunning)}</div>
  ${inlineError('hamError')}
  ${count}
  ${listToolbar(words, 'ham-abjad', 'همه')}
  ${list}
</section>`;
}

function run() {
  if (state.hamRunning || isBlank(state.hamInput)) return;
  const word = state.hamInput;
  rememberRequest('hamError', () => find(word));
  return find(word);
}

async function find(word) {
  if (state.hamRunning) return;
  state.hamRunning = true;
  state.hamResult = [];
  state.hamError = '';
  render();
  try {
    const words = await invoke('ham_abjad', { word });
    state.hamResult = Array.isArray(words) ? words.map(String) : [];
    await remember('ham', word);
  } catch (err) {
    state.hamError = 'خطا: ' + err;
  } finally {
    state.hamRunning = false;
    render();
  }
}

export function bind() {
  bindInput('h-input', 'hamInput');
  bindHistory('ham', 'h-input', 'hamInput');
  onClick('h-run', run);
  onEnter('h-input', run);
}
