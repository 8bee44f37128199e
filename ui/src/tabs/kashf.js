// Exploration tab: six whole-dictionary actions, each one key sent to kashf_dispatcher.

import { slice } from '../state.js';
import { errorCode, markedErrorLine } from '../errors.js';
import { runCommand } from '../run.js';
import { outputBox, bindInput, onEnter, notLoadedAction } from '../helpers.js';
import { asciiDigits } from '../digits.js';
import { readNumber, looksLikeNumber } from '../numbers.js';
import { suggestedName } from '../file-names.js';
import { t } from '../i18n.js';

// Each labelled by the catalogue's `kashf.action.KEY`.
const ACTIONS = [
  ['k-amar', 'amar'],
  ['k-kalame', 'kalame'],
  ['k-ham', 'ham'],
  ['k-top', 'top'],
  ['k-tak', 'tak'],
  ['k-khoshe', 'khoshe'],
];

export function createTab(ctx) {
  const s = slice({ input: '', result: '', running: false, failure: '' });

  function view() {
    const off = s.running ? ' disabled' : '';
    const buttons = ACTIONS.map(
      ([id, key]) => `<button type="button" id="${id}" class="btn btn-primary" data-action="${key}"${off}>${t(`kashf.action.${key}`)}</button>`,
    ).join('');
    return `<section class="panel">
  <h3>${t('kashf.title')}</h3>
  ${ctx.dictionary.state === 'ready' ? '' : `<p class="dim">${t('kashf.loadFirst')}</p>`}
  <div class="form-grid form-grid-1">
    ${ctx.history.field('kashf', t('kashf.input'), 'k-input', s.input, t('kashf.example'))}
    ${ctx.history.box('kashf')}
  </div>
  <div class="actions actions-wrap">${buttons}</div>
  ${notLoadedAction('kashf', s.failure)}
  ${outputBox(s.result, suggestedName(t('kashf.fileName'), s.input))}
</section>`;
  }

  function explore(action, input) {
    return runCommand(ctx, s, {
      start: () => {
        s.result = t('busy.running');
      },
      ask: () => ctx.invoke('kashf_dispatcher', { action, input }),
      show: (answer) => {
        const text = typeof answer === 'string' ? answer : JSON.stringify(answer);
        s.result = text === '' ? t('kashf.emptyAnswer') : text;
        s.failure = '';
      },
      fail: (err) => {
        s.result = markedErrorLine(err);
        s.failure = errorCode(err);
        console.error('kashf error:', errorCode(err), err?.message);
      },
      history: { tab: 'kashf', input },
      rerun: 'kashf',
    });
  }

  // Said in place of a report the action cannot give for this input.
  function refuse(text) {
    s.result = '❌ ' + text;
    s.failure = '';
    ctx.render();
  }

  function run(action) {
    if (s.running) return;
    // Counts and centres are numbers read as every number field reads them; left empty, the usual one.
    if ((action === 'top' || action === 'khoshe') && s.input.trim() !== '') {
      const number = readNumber(s.input);
      if (number.error) return refuse(t('field.refused', { field: t(action === 'top' ? 'kashf.count' : 'kashf.centre'), error: number.error }));
    }
    // Equal values are found for a word; a number's words are what the value search lists.
    if ((action === 'ham' || action === 'kalame') && looksLikeNumber(s.input)) {
      return refuse(t('kashf.needsWord'));
    }
    return explore(action, asciiDigits(s.input.trim()));
  }

  function bind() {
    const store = (value) => { s.input = value; };
    bindInput('k-input', store);
    ctx.history.bind('kashf', 'k-input', store);
    for (const [id, key] of ACTIONS) {
      document.getElementById(id)?.addEventListener('click', () => run(key));
    }
    // Enter explores the typed word, the action that reads the input most directly.
    onEnter('k-input', () => run('kalame'));
  }

  return { view, bind };
}
