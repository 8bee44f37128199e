// Analysis tab: arithmetic properties of a word's value.

import { slice } from '../state.js';
import { runTextCommand, TEXT_FIELDS } from '../run.js';
import { outputBox, bindInput, onClick, onEnter, field, textInput, runButton } from '../helpers.js';
import { digitsHint } from '../digits-hint.js';

export function createTab(ctx) {
  const s = slice(TEXT_FIELDS);

  function view() {
    return `<section class="panel">
  <div class="form-grid form-grid-1">
    ${field('واژه برای تحلیل ریاضی', textInput('t-input', s.input, 'مثال: محمد', 'hist-tahlil'))}
  </div>
  <div class="actions">${runButton('t-run', '🔬 تحلیل', s.running)}</div>
  ${ctx.history.box('tahlil')}
  ${s.result ? digitsHint(s.input) : ''}
  ${outputBox(s.result, 'tahlil')}
</section>`;
  }

  function run() {
    return runTextCommand(ctx, 'tahlil', s, { command: 'tahlil_riyazi', args: () => ({ input: s.input }) });
  }

  function bind() {
    const store = (value) => { s.input = value; };
    bindInput('t-input', store);
    ctx.history.bind('tahlil', 't-input', store);
    onClick('t-run', run);
    onEnter('t-input', run);
  }

  return { view, bind };
}
