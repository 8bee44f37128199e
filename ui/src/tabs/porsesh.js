// Question tab: the six traditional methods and the meaningful words they yield.

import { slice } from '../state.js';
import { runTextCommand, TEXT_FIELDS } from '../run.js';
import { outputBox, bindInput, onClick, onEnter, runButton, notLoadedAction } from '../helpers.js';
import { suggestedName } from '../file-names.js';
import { t } from '../i18n.js';

export function createTab(ctx) {
  const s = slice(TEXT_FIELDS);

  function view() {
    return `<section class="panel">
  <h3>${t('porsesh.title')}</h3>
  <p class="dim">${t('porsesh.about')}</p>
  <div class="form-grid form-grid-1">
    ${ctx.history.field('porsesh', t('porsesh.input'), 'p-input', s.input, t('porsesh.example'))}
    ${ctx.history.box('porsesh')}
  </div>
  <div class="actions">${runButton('p-run', t('porsesh.run'), s.running)}</div>
  ${notLoadedAction('porsesh', s.failure)}
  ${outputBox(s.result, suggestedName(t('porsesh.fileName'), s.input))}
</section>`;
  }

  function run() {
    return runTextCommand(ctx, 'porsesh', s, {
      command: 'porsesh_auto_cmd',
      args: () => ({ input: s.input }),
      marked: true,
      interim: t('busy.calculating'),
    });
  }

  function bind() {
    const store = (value) => { s.input = value; };
    bindInput('p-input', store);
    ctx.history.bind('porsesh', 'p-input', store);
    onClick('p-run', run);
    onEnter('p-input', run);
  }

  return { view, bind };
}
