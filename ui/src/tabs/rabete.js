// Relations tab: two words compared with each other, or one word against the whole dictionary.

import { state } from '../state.js';
import { runTextCommand } from '../run.js';
import { historyBox, bindHistory } from '../history.js';
import { outputBox, bindInput, onClick, onEnter, field, textInput, runButton, notLoadedAction } from '../helpers.js';

export function view() {
  return `<section class="panel">
  <div class="form-grid form-grid-1">
    ${field('دو واژه (با فاصله از هم جدا کن؛ تک\u200cواژه = مقایسه با دیکشنری)', textInput('r-input', state.rabeteInput, 'مثال: محمد   علی', 'hist-rabete'))}
    ${historyBox('rabete')}
  </div>
  <div class="actions">${runButton('r-run', '🧬 محاسبه روابط', state.rabeteRunning)}</div>
  ${notLoadedAction('rabeteResult')}
  ${outputBox(state.rabeteResult, 'rabete')}
</section>`;
}

export function relationCall(text) {
  const pieces = text.trim().split(/\s+/).filter(Boolean);
  return pieces.length >= 2
    ? { command: 'rabete_do_kalame', args: { input: text } }
    : { command: 'rabete_ba_dictionary', args: { word: text } };
}

function run() {
  const { command, args } = relationCall(state.rabeteInput);
  return runTextCommand({
    busy: 'rabeteRunning',
    history: 'rabete',
    input: 'rabeteInput',
    result: 'rabeteResult',
    command,
    args: () => args,
  });
}

export function bind() {
  bindInput('r-input', 'rabeteInput');
  bindHistory('rabete', 'r-input', 'rabeteInput');
  onClick('r-run', run);
  onEnter('r-input', run);
}
