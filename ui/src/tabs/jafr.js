// Jafr jame' tab: places a number, or the value of a text, on the jafr jame' table.

import { state } from '../state.js';
import { invoke } from '../invoke.js';
import { render } from '../render.js';
import { runTextCommand } from '../run.js';
import { historyBox, bindHistory } from '../history.js';
import { outputBox, bindInput, onClick, onEnter, field, textInput, runButton, escapeHtml, asciiDigits } from '../helpers.js';

function lettersLine() {
  const shown = state.jafrLetters;
  if (!shown) return '';
  return `<div class="number-letters">عدد ${escapeHtml(shown.number)} به حروف ابجد: <span class="number-letters-value">${escapeHtml(shown.letters)}</span></div>`;
}

export function view() {
  return `<section class="panel">
  <div class="form-grid form-grid-1">
    ${field('عدد یا متن', textInput('j-input', state.jafrInput, 'مثال: 135', 'hist-jafr'))}
  </div>
  ${historyBox('jafr')}
  <div class="actions">${runButton('j-run', '🧮 محاسبه جفر', state.jafrRunning)}</div>
  ${lettersLine()}
  ${outputBox(state.jafrResult, 'jafr')}
</section>`;
}

// The number in letters sits beside the report; without it the report still shows.
async function lettersOf(input) {
  try {
    return await invoke('number_to_letters', { input });
  } catch {
    return null;
  }
}

async function run() {
  const input = asciiDigits(state.jafrInput);
  const succeeded = await runTextCommand({
    busy: 'jafrRunning',
    input: 'jafrInput',
    result: 'jafrResult',
    command: 'calc_jafr',
    args: () => ({ input }),
    history: 'jafr',
  });
  if (succeeded === undefined) return;
  state.jafrLetters = succeeded ? await lettersOf(input) : null;
  render();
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
  bindHistory('jafr', 'j-input', 'jafrInput');
  onClick('j-run', run);
  onEnter('j-input', run);
}
