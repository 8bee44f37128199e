// Rhyme tab: rhyming words ranked by sound, with a preview of the rhyme key.

import { slice } from '../state.js';
import { runTextCommand, TEXT_FIELDS } from '../run.js';
import { escapeHtml, outputBox, bindInput, onClick, onEnter, runButton, options, notLoadedAction } from '../helpers.js';
import { suggestedName } from '../file-names.js';
import { t } from '../i18n.js';
import { shownDigits } from '../digits.js';

// 0 is the whole word.
const lengthLabel = (n) => (n === 0 ? t('qafiye.wholeWord') : t('qafiye.lastLetters', { count: shownDigits(n) }));
const lengths = () => [2, 3, 4, 5, 0].map((n) => [n, lengthLabel(n)]);
// Each named by the catalogue's `qafiye.filter.KEY`.
const FILTERS = ['none', 'abjad_eq', 'abjad_diff_small', 'abjad_ratio_golden', 'abjad_ratio_int', 'abjad_prime', 'abjad_remainder_28'];
const filters = () => FILTERS.map((key) => [key, t(`qafiye.filter.${key}`)]);

export function keyPreview(input, rhymeLen) {
  const letters = Array.from(String(input).trim());
  if (letters.length < 2) return '';
  const from = letters.length - rhymeLen;
  const tiles = letters.map((ch, i) => {
    const inKey = rhymeLen === 0 || i >= from;
    return `<span class="key-tile${inKey ? ' in-key' : ''}">${escapeHtml(ch)}</span>`;
  });
  return `<div class="key-preview">${tiles.join('')}</div>`;
}

export function createTab(ctx) {
  const s = slice({ ...TEXT_FIELDS, checkWeight: true, rhymeLen: 2, abjadFilter: 'none' });

  function view() {
    return `<section class="panel">
  <h3>${t('qafiye.title')}</h3>
  <p class="dim">${t('qafiye.about')}</p>
  <div class="form-grid form-grid-1">
    ${ctx.history.field('qafiye', t('dict.input'), 'q-input', s.input, t('qafiye.example'))}
    ${ctx.history.box('qafiye')}
  </div>
  <div id="q-preview">${keyPreview(s.input, s.rhymeLen)}</div>
  <div class="options-row">
    <label class="inline">${t('qafiye.length')} <select id="q-len">${options(lengths(), s.rhymeLen)}</select></label>
    <label class="inline check"><input type="checkbox" id="q-weight"${s.checkWeight ? ' checked' : ''}> ${t('qafiye.weight')}</label>
    <label class="inline">${t('qafiye.filter')} <select id="q-filter">${options(filters(), s.abjadFilter)}</select></label>
  </div>
  <div class="actions">${runButton('q-run', t('qafiye.run'), s.running)}</div>
  ${notLoadedAction('qafiye', s.failure)}
  ${s.result && !s.failure ? `<p class="dim legend">${t('qafiye.legend')}</p>` : ''}
  ${outputBox(s.result, suggestedName(t('qafiye.fileName'), s.input))}
</section>`;
  }

  function run() {
    return runTextCommand(ctx, 'qafiye', s, {
      command: 'qafiye_cmd',
      args: () => ({
        input: s.input,
        rhymeLen: s.rhymeLen,
        checkWeight: s.checkWeight,
        abjadFilter: s.abjadFilter,
      }),
      marked: true,
      interim: t('busy.searching'),
    });
  }

  function bind() {
    const store = (value) => { s.input = value; };
    bindInput('q-input', store);
    // The key follows each keystroke; only the preview is redrawn, so the caret stays where it is.
    const input = document.getElementById('q-input');
    const preview = document.getElementById('q-preview');
    input?.addEventListener('input', () => {
      if (preview) preview.innerHTML = keyPreview(input.value, s.rhymeLen);
    });
    ctx.history.bind('qafiye', 'q-input', store);
    const len = document.getElementById('q-len');
    len?.addEventListener('change', () => {
      const n = Number.parseInt(len.value, 10);
      s.rhymeLen = Number.isNaN(n) ? 0 : n;
      ctx.render();
    });
    const weight = document.getElementById('q-weight');
    weight?.addEventListener('change', () => {
      s.checkWeight = weight.checked;
    });
    const filter = document.getElementById('q-filter');
    filter?.addEventListener('change', () => {
      s.abjadFilter = filter.value;
    });
    onClick('q-run', run);
    onEnter('q-input', run);
  }

  return { view, bind };
}
