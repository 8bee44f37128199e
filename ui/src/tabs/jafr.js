// Jafr jame' tab: places a number, or the value of a text, on the jafr jame' table.

import { slice } from '../state.js';
import { runTextCommand, TEXT_FIELDS } from '../run.js';
import { outputBox, bindInput, onClick, onEnter, field, textInput, runButton, escapeHtml, asciiDigits } from '../helpers.js';

export function createTab(ctx) {
  // letters: the number written in abjad letters, shown beside the report.
  const s = slice({ ...TEXT_FIELDS, letters: null });

  function lettersLine() {
    const shown = s.letters;
    if (!shown) return '';
    return `<div class="number-letters">عدد ${escapeHtml(shown.number)} به حروف ابجد: <span class="number-letters-value">${escapeHtml(shown.letters)}</span></div>`;
  }

  function view() {
    return `<section class="panel">
  <div class="form-grid form-grid-1">
    ${field('عدد یا متن', textInput('j-input', s.input, 'مثال: 135', 'hist-jafr'))}
  </div>
  ${ctx.history.box('jafr')}
  <div class="actions">${runButton('j-run', '🧮 محاسبه جفر', s.running)}</div>
  ${lettersLine()}
  ${outputBox(s.result, 'jafr')}
</section>`;
  }

  // The number in letters sits beside the report; without it the report still shows.
  async function lettersOf(input) {
    try {
      return await ctx.invoke('number_to_letters', { input });
    } catch {
      return null;
    }
  }

  async function run() {
    const input = asciiDigits(s.input);
    const succeeded = await runTextCommand(ctx, 'jafr', s, { command: 'calc_jafr', args: () => ({ input }) });
    if (succeeded === undefined) return;
    s.letters = succeeded ? await lettersOf(input) : null;
    ctx.render();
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
