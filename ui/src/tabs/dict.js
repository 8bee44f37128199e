// Dictionary tab: what the word list and the relation files know about one word.

import { state } from '../state.js';
import { runTextCommand } from '../run.js';
import { historyBox, bindHistory } from '../history.js';
import { outputBox, bindInput, onClick, onEnter, field, textInput, runButton, notLoadedAction } from '../helpers.js';

export function view() {
  return `<section class="panel">
  <div class="form-grid form-grid-1">
    ${field('واژه', textInput('d-input', state.dictQuery, 'مثال: محمد', 'hist-dict'))}
    ${historyBox('dict')}
  </div>
  <div class="actions">${runButton('d-run', '📚 جستجو', state.dictRunning)}</div>
  ${notLoadedAction('dictResult')}
  ${outputBox(state.dictResult, 'dictionary')}
</section>`;
}

function run() {
  return runTextCommand({
    busy: 'dictRunning',
    history: 'dict',
    input: 'dictQuery',
    result: 'dictResult',
    command: 'dict_lookup',
    args: () => ({ word: state.dictQuery }),
  });
}

export function bind() {
  bindInput('d-input', 'dictQuery');
  bindHistory('dict', 'd-input', 'dictQuery');
  onClick('d-run', run);
  onEnter('d-input', run);
}
