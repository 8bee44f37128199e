// Jafr jame' tab: places a number, or the value of a text, on the jafr jame' table.

import { state } from '../state.js';
import { runTextCommand } from '../run.js';
import { render } from '../render.js';
import { outputBox, bindInput, onClick, onEnter, field, textInput, runButton, asciiDigits } from '../helpers.js';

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
    args: () => ({ input: asciiDigits(state.jafrInput) }),
  });
}

export function openInJafr(number) {
  state.jafrInput = number;
  state.tab = 'jafr';
  if (state.jafrRunning) {
    render();
    return;
  }
  run();
}

export function bind() {
  bindInput('j-input', 'jafrInput');
  onClick('j-run', run);
  onEnter('j-input', run);
}
