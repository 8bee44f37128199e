// Relations tab: two words compared with each other, or one word against the whole dictionary.

import { slice } from '../state.js';
import { runTextCommand, TEXT_FIELDS } from '../run.js';
import {
  outputBox, bindInput, onClick, onEnter, runButton, notLoadedAction, notice,
} from '../helpers.js';
import { suggestedName } from '../file-names.js';
import { t } from '../i18n.js';

// «و» between two names joins them; it is not a word to compare.
const AND = 'و';

// Two words are compared with each other, one with the dictionary. Of more, the first two that are not a
// lone «و» are compared, and `note` says which.
export function relationCall(text) {
  const pieces = text.trim().split(/\s+/).filter(Boolean);
  if (pieces.length < 2) return { command: 'rabete_ba_dictionary', args: { word: text }, note: '' };
  if (pieces.length === 2) return { command: 'rabete_do_kalame', args: { input: text }, note: '' };
  const words = pieces.filter((p) => p !== AND);
  const [a, b] = words.length >= 2 ? words : pieces;
  const note = t(words.length > 2 ? 'rabete.firstTwoOfMany' : 'rabete.firstTwo', { a, b });
  return { command: 'rabete_do_kalame', args: { input: `${a} ${b}` }, note };
}

export function createTab(ctx) {
  // note: which two words were compared, when more were typed.
  const s = slice({ ...TEXT_FIELDS, note: '' });

  function view() {
    return `<section class="panel">
  <div class="form-grid form-grid-1">
    ${ctx.history.field('rabete', t('rabete.input'), 'r-input', s.input, t('rabete.example'))}
    ${ctx.history.box('rabete')}
  </div>
  <div class="actions">${runButton('r-run', t('rabete.run'), s.running)}</div>
  ${s.result ? notice(s.note) : ''}
  ${s.result && !s.failure && relationCall(s.input).command === 'rabete_do_kalame' ? `<p class="dim legend">${t('rabete.legend')}</p>` : ''}
  ${notLoadedAction('rabete', s.failure)}
  ${outputBox(s.result, suggestedName(t('rabete.fileName'), s.input))}
</section>`;
  }

  function run() {
    if (s.running) return undefined;
    const { command, args, note } = relationCall(s.input);
    s.note = note;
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
