// Search tab: dictionary words whose value in a chosen numeral system equals a target.

import { slice, isBlank } from '../state.js';
import { errorCode, errorLine } from '../errors.js';
import { runCommand } from '../run.js';
import {
  escapeHtml, listToolbar, cardGrid, bindInput, onClick, onEnter, field, textInput, runButton, options, inlineError, NUMERIC,
} from '../helpers.js';
import { readNumber } from '../numbers.js';
import { suggestedName } from '../file-names.js';
import { t } from '../i18n.js';

// Each named by the catalogue's `system.KEY`.
const SYSTEMS = ['kabir', 'vazi', 'abtath', 'ahtam', 'ayqagh', 'avilmana', 'maghribi', 'rules'];
const CARD_LIMIT = 1000;

export function createTab(ctx) {
  const s = slice({
    target: '135', maxLen: '20', exclude: '', system: 'kabir',
    words: [], running: false, progress: 0, done: false, error: '', failure: '', stamp: '',
  });

  function view() {
    const results = s.words;
    let status = '';
    if (s.running) {
      status = `<div class="progress"><div class="progress-fill" style="width:${Number(s.progress) || 0}%"></div></div>
<div class="dim">${t('search.searching')}</div>`;
    } else if (results.length > 0) {
      const found = s.stamp ? t('search.foundWithRules', { count: results.length, stamp: s.stamp }) : t('search.found', { count: results.length });
      status = `<div class="status-ok">${escapeHtml(found)}</div>`;
    }
    let list = '';
    if (results.length > 0) list = cardGrid(results, CARD_LIMIT, ctx.dictionary.isCommon);
    else if (s.done) list = `<div class="empty">${t('search.none')}</div>`;
    return `<section class="panel">
  <div class="form-grid">
    ${field(t('search.target'), textInput('s-target', s.target, '', NUMERIC))}
    ${field(t('search.maxLength'), textInput('s-max', s.maxLen, '', NUMERIC))}
    ${field(t('search.exclude'), textInput('s-exclude', s.exclude, t('search.excludeExample')))}
    ${field(t('search.system'), `<select id="s-system">${options(SYSTEMS.map((key) => [key, t(`system.${key}`)]), s.system)}</select>`)}
    ${s.system === 'rules' ? ctx.rules.chooser('s-rules') : ''}
  </div>
  <div class="actions">${runButton('s-run', t('search.run'), s.running)}</div>
  ${inlineError('search', s.error, s.failure)}
  ${status}
  ${listToolbar(results, suggestedName(t('search.fileName'), s.target), t('search.results'))}
  ${list}
</section>`;
  }

  function search(args) {
    return runCommand(ctx, s, {
      start: () => {
        s.words = [];
        s.error = '';
        s.failure = '';
        s.done = false;
        s.progress = 10;
      },
      ask: () => ctx.invoke('search_abjad', args),
      show: (words) => {
        s.words = Array.isArray(words) ? words.map(String) : [];
        s.progress = 100;
        s.done = true;
      },
      fail: (err) => {
        s.error = errorLine(err);
        s.failure = errorCode(err);
      },
      rerun: 'search',
    });
  }

  function run() {
    if (s.running) return;
    const target = readNumber(s.target, { min: 1 });
    // A length left empty means the usual 20.
    const maxLen = isBlank(s.maxLen) ? { value: 20 } : readNumber(s.maxLen, { min: 1 });
    const refused = target.error ? t('field.refused', { field: t('search.target'), error: target.error })
      : maxLen.error && t('field.refused', { field: t('search.maxLength'), error: maxLen.error });
    if (refused) {
      // Results of an earlier search would read as the answer to this one.
      s.words = [];
      s.done = false;
      s.error = refused;
      s.failure = '';
      ctx.render();
      return;
    }
    const byRules = s.system === 'rules';
    const args = {
      target: target.value, maxLen: maxLen.value, exclude: s.exclude, system: byRules ? 'kabir' : s.system, order: 'common',
    };
    if (byRules) args.rules = ctx.rules.chosen;
    s.stamp = byRules ? ctx.rules.chosenSet()?.stamp ?? '' : '';
    return search(args);
  }

  function bind() {
    bindInput('s-target', (value) => { s.target = value; });
    bindInput('s-max', (value) => { s.maxLen = value; });
    bindInput('s-exclude', (value) => { s.exclude = value; });
    const system = document.getElementById('s-system');
    system?.addEventListener('change', () => {
      s.system = system.value;
      ctx.render();
    });
    onClick('s-run', run);
    for (const id of ['s-target', 's-max', 's-exclude']) onEnter(id, run);
  }

  return { view, bind };
}
