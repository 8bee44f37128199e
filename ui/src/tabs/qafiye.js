// Rhyme tab: rhyming words ranked by sound, with a preview of the rhyme key.

import { slice } from '../state.js';
import { runTextCommand, TEXT_FIELDS } from '../run.js';
import { escapeHtml, outputBox, bindInput, onClick, onEnter, runButton, options, notLoadedAction } from '../helpers.js';
import { suggestedName } from '../file-names.js';

const LENGTHS = [
  [2, '۲ حرف آخر'],
  [3, '۳ حرف آخر'],
  [4, '۴ حرف آخر'],
  [5, '۵ حرف آخر'],
  [0, 'کل کلمه'],
];
const FILTERS = [
  ['none', 'بدون فیلتر'],
  ['abjad_eq', 'ابجد برابر'],
  ['abjad_diff_small', 'تفاضل ≤ ۱۰'],
  ['abjad_ratio_golden', 'نسبت طلایی'],
  ['abjad_ratio_int', 'یکی مضرب دیگری'],
  ['abjad_prime', 'هر دو عدد اول'],
  ['abjad_remainder_28', 'باقیمانده یکسان بر ۲۸'],
];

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
  <h3>🎶 قافیه\u200cیاب هوشمند</h3>
  <p class="dim">واژه\u200cای بنویس و طول قافیه را انتخاب کن. بقیه را موتور بر اساس شباهت آوایی رتبه\u200cبندی می\u200cکند.</p>
  <div class="form-grid form-grid-1">
    ${ctx.history.field('qafiye', 'واژه', 'q-input', s.input, 'مثال: زینب')}
    ${ctx.history.box('qafiye')}
  </div>
  <div id="q-preview">${keyPreview(s.input, s.rhymeLen)}</div>
  <div class="options-row">
    <label class="inline">طول قافیه: <select id="q-len">${options(LENGTHS, s.rhymeLen)}</select></label>
    <label class="inline check"><input type="checkbox" id="q-weight"${s.checkWeight ? ' checked' : ''}> هم\u200cوزنی (الگوی واکه\u200cای یکسان)</label>
    <label class="inline">فیلتر ابجد: <select id="q-filter">${options(FILTERS, s.abjadFilter)}</select></label>
  </div>
  <div class="actions">${runButton('q-run', '🔍 یافتن قافیه', s.running)}</div>
  ${notLoadedAction('qafiye', s.failure)}
  ${s.result && !s.failure ? '<p class="dim legend">در «الگوی واکه\u200cای» گزارش، A یعنی «ا»، E «ه»، U «و»، I «ی» و C هر حرف دیگر.</p>' : ''}
  ${outputBox(s.result, suggestedName('قافیه', s.input))}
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
      errorPrefix: '❌ خطا: ',
      interim: '⏳ در حال جستجو…',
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
