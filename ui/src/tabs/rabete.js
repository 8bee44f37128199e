// Relations tab: two words compared with each other, or one word against the whole dictionary.

import { slice } from '../state.js';
import { runTextCommand, TEXT_FIELDS } from '../run.js';
import { outputBox, bindInput, onClick, onEnter, field, textInput, runButton, notLoadedAction } from '../helpers.js';

export function relationCall(text) {
  const pieces = text.trim().split(/\s+/).filter(Boolean);
  return pieces.length >= 2
    ? { command: 'rabete_do_kalame', args: { input: text } }
    : { command: 'rabete_ba_dictionary', args: { word: text } };
}

export function createTab(ctx) {
  const s = slice(TEXT_FIELDS);

  function view() {
    return `<section class="panel">
  <div class="form-grid form-grid-1">
    ${field('دو واژه (با فاصله از هم جدا کن؛ تک\u200cواژه = مقایسه با دیکشنری)', textInput('r-input', s.input, 'مثال: محمد   علی', 'hist-rabete'))}
    ${ctx.history.box('rabete')}
  </div>
  <div class="actions">${runButton('r-run', '🧬 محاسبه روابط', s.running)}</div>
  ${notLoadedAction('rabete', s.failure)}
  ${outputBox(s.result, 'rabete')}
</section>`;
  }

  function run() {
    const { command, args } = relationCall(s.input);
    return runTextCommand(ctx, 'rabete', s, { command, args: () => args });
  }

  function bind() {
    const store = (value) => { s.input = value; };
    bindInput('r-input', store);
    ctx.history.bind('rabete', 'r-input', store);
    onClick('r-run', run);
    onEnter('r-input', run);
  }

  return { view, bind };
}
