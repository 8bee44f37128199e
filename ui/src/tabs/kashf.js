// Exploration tab: six whole-dictionary actions, each one key sent to kashf_dispatcher.

import { slice } from '../state.js';
import { errorText, errorCode } from '../errors.js';
import { runCommand } from '../run.js';
import { outputBox, bindInput, onEnter, notLoadedAction } from '../helpers.js';
import { asciiDigits } from '../digits.js';
import { readNumber, looksLikeNumber } from '../numbers.js';
import { suggestedName } from '../file-names.js';

const ACTIONS = [
  ['k-amar', '📈 آمار کلی', 'amar'],
  ['k-kalame', '🔍 کاوش واژه', 'kalame'],
  ['k-ham', '🔗 همه هم\u200cارزش\u200cهای کبیر', 'ham'],
  ['k-top', '⬆ پرتراکم\u200cترین (به تعداد ورودی)', 'top'],
  ['k-tak', '💎 تک\u200cافتاده\u200cها', 'tak'],
  ['k-khoshe', '🔵 خوشه عددی', 'khoshe'],
];

export function createTab(ctx) {
  const s = slice({ input: '', result: '', running: false, failure: '' });

  function view() {
    const off = s.running ? ' disabled' : '';
    const buttons = ACTIONS.map(
      ([id, label, key]) => `<button type="button" id="${id}" class="btn btn-primary" data-action="${key}"${off}>${label}</button>`,
    ).join('');
    return `<section class="panel">
  <h3>🔎 کاوش در کل دیکشنری</h3>
  ${ctx.dictionary.state === 'ready' ? '' : '<p class="dim">ابتدا از دکمه\u200cی «بارگذاری» در بالای صفحه، دیکشنری را بارگذاری کن.</p>'}
  <div class="form-grid form-grid-1">
    ${ctx.history.field('kashf', 'ورودی (برای کاوش واژه یا عدد مناسب)', 'k-input', s.input, 'واژه، یا عدد برای پرتراکم\u200cترین و خوشه')}
    ${ctx.history.box('kashf')}
  </div>
  <div class="actions actions-wrap">${buttons}</div>
  ${notLoadedAction('kashf', s.failure)}
  ${outputBox(s.result, suggestedName('کاوش', s.input))}
</section>`;
  }

  function explore(action, input) {
    return runCommand(ctx, s, {
      start: () => {
        s.result = '⏳ در حال اجرا…';
      },
      ask: () => ctx.invoke('kashf_dispatcher', { action, input }),
      show: (answer) => {
        const text = typeof answer === 'string' ? answer : JSON.stringify(answer);
        s.result = text === '' ? '(پاسخ خالی)' : text;
        s.failure = '';
      },
      fail: (err) => {
        s.result = '❌ خطا: ' + errorText(err);
        s.failure = errorCode(err);
        console.error('kashf error:', errorCode(err), err?.message);
      },
      history: { tab: 'kashf', input },
      rerun: 'kashf',
    });
  }

  // Said in place of a report the action cannot give for this input.
  function refuse(text) {
    s.result = '❌ ' + text;
    s.failure = '';
    ctx.render();
  }

  function run(action) {
    if (s.running) return;
    // Counts and centres are numbers read as every number field reads them; left empty, the usual one.
    if ((action === 'top' || action === 'khoshe') && s.input.trim() !== '') {
      const number = readNumber(s.input);
      if (number.error) return refuse(`${action === 'top' ? 'تعداد' : 'مرکز خوشه'}: ${number.error}`);
    }
    // Equal values are found for a word; a number's words are what the value search lists.
    if ((action === 'ham' || action === 'kalame') && looksLikeNumber(s.input)) {
      return refuse('این کار یک واژه می\u200cخواهد، نه عدد. واژه\u200cهای یک عدد را در زبانه\u200cی «هم\u200cابجدها» یا «جستجو» پیدا کن.');
    }
    return explore(action, asciiDigits(s.input.trim()));
  }

  function bind() {
    const store = (value) => { s.input = value; };
    bindInput('k-input', store);
    ctx.history.bind('kashf', 'k-input', store);
    for (const [id, , key] of ACTIONS) {
      document.getElementById(id)?.addEventListener('click', () => run(key));
    }
    // Enter explores the typed word, the action that reads the input most directly.
    onEnter('k-input', () => run('kalame'));
  }

  return { view, bind };
}
