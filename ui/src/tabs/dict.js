// Dictionary tab: what the word list and the relation files know about one word.

import { slice } from '../state.js';
import { runTextCommand, TEXT_FIELDS } from '../run.js';
import { outputBox, bindInput, onClick, onEnter, runButton, notLoadedAction } from '../helpers.js';
import { suggestedName } from '../file-names.js';
import { t } from '../i18n.js';

export function createTab(ctx) {
  const s = slice(TEXT_FIELDS);

  function view() {
    return `<section class="panel">
  <div class="form-grid form-grid-1">
    ${ctx.history.field('dict', t('dict.input'), 'd-input', s.input, t('example.word'))}
    ${ctx.history.box('dict')}
  </div>
  <div class="actions">${runButton('d-run', t('dict.run'), s.running)}</div>
  ${notLoadedAction('dict', s.failure)}
  ${outputBox(s.result, suggestedName(t('dict.fileName'), s.input))}
</section>`;
  }

  function run() {
    return runTextCommand(ctx, 'dict', s, { command: 'dict_lookup', args: () => ({ word: s.input }) });
  }

  function bind() {
    const store = (value) => { s.input = value; };
    bindInput('d-input', store);
    ctx.history.bind('dict', 'd-input', store);
    onClick('d-run', run);
    onEnter('d-input', run);
  }

  return { view, bind };
}
