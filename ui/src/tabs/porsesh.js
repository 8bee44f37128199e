// Question tab: the six traditional methods and the meaningful words they yield.

import { state } from '../state.js';
import { runTextCommand } from '../run.js';
import { historyBox, bindHistory } from '../history.js';
import { outputBox, bindInput, onClick, onEnter, field, textInput, runButton, notLoadedAction } from '../helpers.js';

export function view() {
  return `<section class="panel">
  <h3>🔮 پرسش و پاسخ خودکار</h3>
  <p class="dim">سؤال خود را بنویس. برنامه ۶ روش سنتی جفر را اجرا می\u200cکند و کلمات معنادار را از دیکشنری استخراج می\u200cکند.</p>
  <div class="form-grid form-grid-1">
    ${field('سؤال', textInput('p-input', state.porseshInput, 'مثال: آیا سفر به صلاح است', 'hist-porsesh'))}
    ${historyBox('porsesh')}
  </div>
  <div class="actions">${runButton('p-run', '🔮 پاسخ', state.porseshRunning)}</div>
  ${notLoadedAction('porseshResult')}
  ${outputBox(state.porseshResult, 'porsesh')}
</section>`;
}

function run() {
  return runTextCommand({
    busy: 'porseshRunning',
    history: 'porsesh',
    input: 'porseshInput',
    result: 'porseshResult',
    command: 'porsesh_auto_cmd',
    args: () => ({ input: state.porseshInput }),
    errorPrefix: '❌ خطا: ',
    interim: '⏳ در حال محاسبه…',
  });
}

export function bind() {
  bindInput('p-input', 'porseshInput');
  bindHistory('porsesh', 'p-input', 'porseshInput');
  onClick('p-run', run);
  onEnter('p-input', run);
}
