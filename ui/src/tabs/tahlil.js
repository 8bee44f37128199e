// Analysis tab: arithmetic properties of a word's value.

import { slice } from '../state.js';
import { runTextCommand, TEXT_FIELDS } from '../run.js';
import { outputBox, bindInput, onClick, onEnter, runButton, notice, isOnlyDigits } from '../helpers.js';
import { ignoredSentence } from '../ignored.js';
import { suggestedName } from '../file-names.js';
import { digitsHint } from '../digits-hint.js';
import { t } from '../i18n.js';

export function createTab(ctx) {
  // ignored: the characters the analysis counted as nothing, said above it.
  const s = slice({ ...TEXT_FIELDS, ignored: '' });

  function view() {
    return `<section class="panel">
  <div class="form-grid form-grid-1">
    ${ctx.history.field('tahlil', t('tahlil.input'), 't-input', s.input, t('example.word'))}
  </div>
  <div class="actions">${runButton('t-run', t('tahlil.run'), s.running)}</div>
  ${ctx.history.box('tahlil')}
  ${s.result ? digitsHint(s.input) : ''}
  ${s.result ? notice(s.ignored) : ''}
  ${outputBox(s.result, suggestedName(t('tahlil.fileName'), s.input))}
</section>`;
  }

  // Which characters count for nothing comes from letter_breakdown; without its answer the report stands alone.
  async function ignoredIn(input) {
    if (isOnlyDigits(input)) return '';
    try {
      return ignoredSentence(await ctx.invoke('letter_breakdown', { input }));
    } catch {
      return '';
    }
  }

  async function run() {
    if (s.running) return;
    const input = s.input;
    s.ignored = '';
    const succeeded = await runTextCommand(ctx, 'tahlil', s, { command: 'tahlil_riyazi', args: () => ({ input }) });
    if (succeeded) {
      s.ignored = await ignoredIn(input);
      ctx.render();
    }
  }

  function bind() {
    const store = (value) => { s.input = value; };
    bindInput('t-input', store);
    ctx.history.bind('tahlil', 't-input', store);
    onClick('t-run', run);
    onEnter('t-input', run);
  }

  return { view, bind };
}
