// Search tab: dictionary words whose value in a chosen numeral system equals a target.

import { state } from '../state.js';
import { invoke } from '../invoke.js';
import { render } from '../render.js';
import { rememberRequest } from '../run.js';
import {
  escapeHtml, listToolbar, cardGrid, bindInput, onClick, onEnter, field, textInput, runButton, options, asciiDigits,
  inlineError,
} from '../helpers.js';

const SYSTEMS = [
  ['kabir', 'ابجد کبیر'],
  ['vazi', 'ابجد وضعی'],
  ['abtath', 'ابتث'],
  ['ahtam', 'اهطم'],
  ['ayqagh', 'ایقغ'],
  ['avilmana', 'اویلمنع'],
  ['maghribi', 'ابجد مغربی'],
];
const CARD_LIMIT = 1000;

export function view() {
  const results = state.searchResults;
  let status = '';
  if (state.searchRunning) {
    status = `<div class="progress"><div class="progress-fill" style="width:${Number(state.searchProgress) || 0}%"></div></div>
<div class="dim">در حال جستجو…</div>`;
  } else if (results.length > 0) {
    status = `<div class="status-ok">✓ یافت شد — ${escapeHtml(results.length)} نتیجه</div>`;
  }
  let list = '';
  if (results.length > 0) list = cardGrid(results, CARD_LIMIT);
  else if (state.searchDone) list = '<div class="empty">نتیجه\u200cای یافت نشد</div>';
  return `<section class="panel">
  <div class="form-grid">
    ${field('عدد هدف', textInput('s-target', state.searchTarget))}
    ${field('حداکثر طول', textInput('s-max', state.searchMaxLen))}
    ${field('حروف ممنوع', textInput('s-exclude', state.searchExclude, 'مثال: ا ب'))}
    ${field('سیستم ابجد', `<select id="s-system">${options(SYSTEMS, state.searchSystem)}</select>`)}
  </div>
  <div class="actions">${runButton('s-run', '🔍 جستجوی ابجد', state.searchRunning)}</div>
  ${inlineError('searchError')}
  ${status}
  ${listToolbar(results, 'search', 'نتایج')}
  ${list}
</section>`;
}

// Like a base-10 integer parse that stops at the first non-digit: "135abc" gives 135, and so does "۱۳۵abc".
function leadingInteger(text) {
  const n = Number.parseInt(asciiDigits(text), 10);
  return Number.isNaN(n) ? null : n;
}

export async function runSearch() {
  if (state.searchRunning) return;
  const target = leadingInteger(state.searchTarget);
  const parsedMax = leadingInteger(state.searchMaxLen);
  // A negative length would only be refused by the backend; treat it like a missing one.
  const maxLen = parsedMax === null || parsedMax <= 0 ? 20 : parsedMax;
  if (target === null || target <= 0) {
    state.searchError = 'عدد هدف نامعتبر است';
    render();
    return;
  }
  const args = { target, maxLen, exclude: state.searchExclude, system: state.searchSystem };
  rememberRequest('searchError', () => search(args));
  return search(args);
}

async function search(args) {
  if (state.searchRunning) return;
  state.searchRunning = true;
  state.searchResults = [];
  state.searchError = '';
  state.searchDone = false;
  state.searchProgress = 10;
  render();
  try {
    const words = await invoke('search_abjad', args);
    state.searchResults = Array.isArray(words) ? words.map(String) : [];
    state.searchProgress = 100;
    state.searchDone = true;
  } catch (err) {
    state.searchError = 'خطا: ' + err;
  } finally {
    state.searchRunning = false;
    render();
  }
}

export function bind() {
  bindInput('s-target', 'searchTarget');
  bindInput('s-max', 'searchMaxLen');
  bindInput('s-exclude', 'searchExclude');
  const system = document.getElementById('s-system');
  system?.addEventListener('change', () => {
    state.searchSystem = system.value;
  });
  onClick('s-run', runSearch);
  for (const id of ['s-target', 's-max', 's-exclude']) onEnter(id, runSearch);
}
