// Analysis tab: arithmetic properties of a word's value.

import { state } from '../state.js';
import { runTextCommand } from '../run.js';
import { historyBox, bindHistory } from '../history.js';
import { outputBox, bindInput, onClick, onEnter, field, textInput, runButton } from '../helpers.js';
import { digitsHint } from '../digits-hint.js';

export function view() {
  return `<section class="panel">
  <div class="form-grid form-grid-1">
    ${field('واژه برای تحلیل ریاضی', textInput('t-input', state.tahlilInput, 'مثال: محمد', 'hist-tahlil'))}
  </div>
  <div class="actions">${runButton('t-run', '🔬 تحلیل', state.tahlilRunning)}</div>
  ${historyBox('tahlil')}
  ${state.tahlilResult ? digitsHint(state.tahlilInput) : ''}
  ${outputBox(state.tahlilResult, 'tahlil')}
</section>`;
}

function run() {
  return runTextCommand({
    busy: 'tahlilRunning',
    input: 'tahlilInput',
    result: 'tahlilResult',
    command: 'tahlil_riyazi',
    args: () => ({ input: state.tahlilInput }),
    history: 'tahlil',
  });
}

export function bind() {
  bindInput('t-input', 'tahlilInput');
  bindHistory('tahlil', 't-input', 'tahlilInput');
  onClick('t-run', run);
  onEnter('t-input', run);
}
