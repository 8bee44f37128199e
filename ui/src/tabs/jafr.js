// Jafr jame' tab: places a number, or the value of a text, on the jafr jame' table.

import { slice } from '../state.js';
import { suggestedName } from '../file-names.js';
import { runTextCommand, TEXT_FIELDS } from '../run.js';
import { errorCode, errorText } from '../errors.js';
import { outputBox, bindInput, onClick, onEnter, runButton, escapeHtml, notice } from '../helpers.js';
import { asciiDigits, shownDigits } from '../digits.js';
import { t } from '../i18n.js';

export function createTab(ctx) {
  // letters: the number written in abjad letters, shown beside the report; warning: why the table below
  // stands for 0 or for another number than the one typed.
  const s = slice({ ...TEXT_FIELDS, letters: null, warning: '' });

  function lettersLine() {
    const shown = s.letters;
    if (!shown) return '';
    return `<div class="number-letters">${t('jafr.inLetters', { number: escapeHtml(shownDigits(shown.number)), letters: `<span class="number-letters-value">${escapeHtml(shown.letters)}</span>` })}</div>`;
  }

  function view() {
    return `<section class="panel">
  <div class="form-grid form-grid-1">
    ${ctx.history.field('jafr', t('jafr.input'), 'j-input', s.input, t('jafr.example'))}
  </div>
  ${ctx.history.box('jafr')}
  <div class="actions">${runButton('j-run', t('jafr.run'), s.running)}</div>
  ${notice(s.warning)}
  ${lettersLine()}
  ${outputBox(s.result, suggestedName(t('jafr.fileName'), s.input))}
</section>`;
  }

  // The number in letters sits beside the report. The table reads a number it cannot place, or a text
  // without abjad letters, as 0; the refusal of the same input by number_to_letters says so above it.
  async function lettersOf(input) {
    try {
      s.letters = await ctx.invoke('number_to_letters', { input });
    } catch (err) {
      s.letters = null;
      if (errorCode(err) === 'invalid_input') s.warning = errorText(err);
    }
  }

  async function run() {
    if (s.running) return;
    const input = asciiDigits(s.input);
    s.warning = '';
    s.letters = null;
    const succeeded = await runTextCommand(ctx, 'jafr', s, { command: 'calc_jafr', args: () => ({ input }) });
    if (succeeded) {
      await lettersOf(input);
      ctx.render();
    }
  }

  // A number in another tab's digits hint lands here.
  function open(number) {
    s.input = number;
    ctx.nav.tab = 'jafr';
    if (s.running) {
      ctx.render();
      return;
    }
    run();
  }

  function bind() {
    const store = (value) => { s.input = value; };
    bindInput('j-input', store);
    ctx.history.bind('jafr', 'j-input', store);
    onClick('j-run', run);
    onEnter('j-input', run);
  }

  return { view, bind, open };
}
