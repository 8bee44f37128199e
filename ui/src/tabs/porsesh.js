// Question tab: the six traditional methods and the meaningful words they yield.

import { slice } from '../state.js';
import { runTextCommand, TEXT_FIELDS } from '../run.js';
import { outputBox, bindInput, onClick, onEnter, runButton, notLoadedAction } from '../helpers.js';
import { suggestedName } from '../file-names.js';

export function createTab(ctx) {
  const s = slice(TEXT_FIELDS);

  function view() {
    return `<section class="panel">
  <h3>🔮 پرسش و پاسخ خودکار</h3>
  <p class="dim">سؤال خود را بنویس. برنامه ۶ روش سنتی جفر را اجرا می\u200cکند و کلمات معنادار را از دیکشنری استخراج می\u200cکند.</p>
  <div class="form-grid form-grid-1">
    ${ctx.history.field('porsesh', 'سؤال', 'p-input', s.input, 'مثال: آیا سفر به صلاح است')}
    ${ctx.history.box('porsesh')}
  </div>
  <div class="actions">${runButton('p-run', '🔮 پاسخ', s.running)}</div>
  ${notLoadedAction('porsesh', s.failure)}
  ${outputBox(s.result, suggestedName('پرسش', s.input))}
</section>`;
  }

  function run() {
    return runTextCommand(ctx, 'porsesh', s, {
      command: 'porsesh_auto_cmd',
      args: () => ({ input: s.input }),
      errorPrefix: '❌ خطا: ',
      interim: '⏳ در حال محاسبه…',
    });
  }

  function bind() {
    const store = (value) => { s.input = value; };
    bindInput('p-input', store);
    ctx.history.bind('porsesh', 'p-input', store);
    onClick('p-run', run);
    onEnter('p-input', run);
  }

  return { view, bind };
}
