// Jafr jame' tab: places a number, or the value of a text, on the jafr jame' table.

import { state } from '../state.js';
import { runTextCommand } from '../run.js';
import { outputBox, bindInput, onClick, onEnter, field, textInput, runButton } from '../helpers.js';

export function view() {
  return `<section class="panel">
  <div class="form-grid form-grid-1">
    ${field('عدد یا متن', textInput('j-input', state.jafrInput, 'مثال: 135'))}
  </div>
  <div class="actions">${runButton('j-run', '🧮 محاسبه جفر', state.jafrRunning)}</div>
  ${outputBox(state.jafrResult, 'jafr')}
</section>`;
}

function run() {
  return runTextCommand({
    busy: 'jafrRunning',
    input: 'jafrInput',
    result: 'jafrResult',
    command: 'calc_jafr',
    args: () => ({ input: state.jafrInput }),
  });
}

export function bind() {
  bindInput('j-input', 'jafrInput');
  onClick('j-run', run);
  onEnter('j-input', run);
}
