// Exploration tab: six whole-dictionary actions, each one key sent to kashf_dispatcher.

import { state } from '../state.js';
import { invoke } from '../invoke.js';
import { render } from '../render.js';
import { historyBox, bindHistory, remember } from '../history.js';
import { rememberRequest } from '../run.js';
import { outputBox, bindInput, onEnter, field, textInput, notLoadedAction, asciiDigits } from '../helpers.js';

const ACTIONS = [
  ['k-amar', '📈 آمار کلی', 'amar'],
  ['k-kalame', '🔍 کاوش واژه', 'kalame'],
  ['k-ham', '🔗 همه هم\u200cارزش\u200cهای کبیر', 'ham'],
  ['k-top', '⬆ پرتراکم\u200cترین (به تعداد ورودی)', 'top'],
  ['k-tak', '💎 تک\u200cافتاده\u200cها', 'tak'],
  ['k-khoshe', '🔵 خوشه عددی', 'khoshe'],
];

export function view() {
  const off = state.kashfRunning ? ' disabled' : '';
  const buttons = ACTIONS.map(
    ([id, label, key]) => `<button type="button" id="${id}" class="btn btn-primary" data-action="${key}"${off}>${label}</button>`,
  ).join('');
  return `<section class="panel">
  <h3>🔎 کاوش در کل دیکشنری</h3>
  <p class="dim">ابتدا از دکمه\u200cی «بارگذاری» در بالای صفحه، دیکشنری را بارگذاری کن.</p>
  <div class="form-grid form-grid-1">
    ${field('ورودی (برای کاوش واژه یا عدد مناسب)', textInput('k-input', state.kashfInput, 'مثال: محمد   135', 'hist-kashf'))}
    ${historyBox('kashf')}
  </div>
  <div class="actions actions-wrap">${buttons}</div>
  ${notLoadedAction('kashfResult')}
  ${outputBox(state.kashfResult, 'kashf')}
</section>`;
}

function run(action) {
  if (state.kashfRunning) return;
  // Counts and centres typed with a Persian keyboard are numbers too.
  const input = asciiDigits(state.kashfInput.trim());
  rememberRequest('kashfResult', () => explore(action, input));
  return explore(action, input);
}

async function explore(action, input) {
  if (state.kashfRunning) return;
  state.kashfRunning = true;
  state.kashfResult = '⏳ در حال اجرا…';
  render();
  try {
    const answer = await invoke('kashf_dispatcher', { action, input });
    const text = typeof answer === 'string' ? answer : JSON.stringify(answer);
    state.kashfResult = text === '' ? '(پاسخ خالی)' : text;
    await remember('kashf', input);
  } catch (err) {
    state.kashfResult = '❌ خطا: ' + err;
    console.error('kashf error:', err);
  } finally {
    state.kashfRunning = false;
    render();
  }
}

export function bind() {
  bindInput('k-input', 'kashfInput');
  bindHistory('kashf', 'k-input', 'kashfInput');
  for (const [id, , key] of ACTIONS) {
    document.getElementById(id)?.addEventListener('click', () => run(key));
  }
  // Enter explores the typed word, the action that reads the input most directly.
  onEnter('k-input', () => run('kalame'));
}
