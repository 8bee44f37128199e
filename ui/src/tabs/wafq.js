// Magic squares tab: the 3×3 and 4×4 squares of a number or of a text's kabir value, as grids.

import { slice, registerOutput } from '../state.js';
import { errorText } from '../errors.js';
import { runCommand } from '../run.js';
import { escapeHtml, bindInput, onClick, onEnter, runButton } from '../helpers.js';
import { persianDigits } from '../digits.js';
import { delegate } from '../events.js';
import { suggestedName } from '../file-names.js';

const TITLES = { 3: 'وفق ۳×۳', 4: 'وفق ۴×۴' };
// Keeps a row of numbers in drawn order (left to right) inside right-to-left text.
const LTR_ISOLATE = (text) => `\u2066${text}\u2069`;

function gridHtml(square) {
  const rows = square.cells.map((row, r) => `<tr>${row
    .map((cell, c) => `<td><span class="wafq-number">${escapeHtml(cell)}</span><span class="wafq-letters">${escapeHtml(square.letters[r][c])}</span></td>`)
    .join('')}</tr>`);
  return `<table class="wafq-grid" dir="ltr">${rows.join('')}</table>`;
}

function checkLine(square, number) {
  const lines = square.lineSums.length;
  return square.holds
    ? `<div class="status-ok wafq-check">✓ جمع هر ${persianDigits(lines)} خط (سطرها، ستون\u200cها و دو قطر) ${escapeHtml(persianDigits(number))} است.</div>`
    : `<div class="wafq-check wafq-broken">✗ جمع خطوط: ${escapeHtml(persianDigits(square.lineSums.join('، ')))}</div>`;
}

function squareHtml(square, number) {
  const title = `<h4 class="wafq-title">${TITLES[square.size] ?? ''}</h4>`;
  // The backend writes the number in ASCII digits; the page's own sentence carries Persian ones.
  if (square.error) return `<div class="wafq-square">${title}<div class="dim wafq-missing">${escapeHtml(persianDigits(square.error))}</div></div>`;
  return `<div class="wafq-square">${title}${gridHtml(square)}${checkLine(square, number)}</div>`;
}

// The copy and save text: each row as drawn, then its letters, then the checked sums.
export function wafqText(result) {
  const out = [`وفق عدد ${result.number} (${result.letters})`];
  if (result.stamp) out.push(`با قواعد «${result.stamp}»`);
  for (const square of result.squares) {
    out.push('', `── ${TITLES[square.size]} ──`);
    if (square.error) {
      out.push(square.error);
      continue;
    }
    for (const row of square.cells) out.push(LTR_ISOLATE(row.join('  ')));
    out.push('حروف:');
    for (const row of square.letters) out.push(LTR_ISOLATE(row.join('  ')));
    out.push(`جمع خطوط: ${square.lineSums.join(' ')}${square.holds ? ' ✓' : ' ✗'}`);
  }
  return out.join('\n') + '\n';
}

function resultHtml(error, result, input) {
  if (error) return `<pre class="output">${escapeHtml(error)}</pre>`;
  if (!result) return '<div class="empty">منتظر اجرای دستور…</div>';
  const id = registerOutput(wafqText(result));
  return `<div class="output-toolbar no-print">
    <button type="button" class="btn-sm out-copy" data-target="${id}" title="کپی کل متن">📋 کپی کل</button>
    <button type="button" class="btn-sm out-save" data-target="${id}" data-name="${escapeHtml(suggestedName('وفق', input))}" title="ذخیره در فایل">📄 ذخیره فایل</button>
    <button type="button" class="btn-sm wafq-print" title="چاپ جدول\u200cها">🖨 چاپ</button>
  </div>
  <div class="wafq-result">
    <div class="wafq-number-line">عدد: <span class="wafq-sum">${escapeHtml(persianDigits(result.number))}</span> — ${escapeHtml(result.letters)}${result.stamp ? ` — با قواعد <bdi class="rules-stamp">${escapeHtml(result.stamp)}</bdi>` : ''}</div>
    <div class="wafq-squares">${result.squares.map((sq) => squareHtml(sq, result.number)).join('')}</div>
  </div>`;
}

export function createTab(ctx) {
  // shownFor: the input the shown squares belong to, which names their file.
  const s = slice({ input: '', result: null, error: '', running: false, shownFor: '' });

  function view() {
    return `<section class="panel">
  <h3>🔲 وفق (مربع جادویی)</h3>
  <p class="dim no-print">واژه یا عدد بنویس؛ مربع\u200cهایی ساخته می\u200cشود که جمع هر سطر، ستون و قطرشان برابر ارزش کبیر آن است.</p>
  <div class="form-grid form-grid-1 no-print">
    ${ctx.history.field('wafq', 'عدد یا واژه', 'w-input', s.input, 'مثال: محمد')}
  </div>
  <div class="no-print">${ctx.history.box('wafq')}</div>
  <div class="actions no-print">${runButton('w-run', '🔲 ساخت وفق', s.running)}</div>
  <div class="form-grid form-grid-1 no-print">${ctx.rules.chooser('w-rules')}</div>
  ${resultHtml(s.error, s.result, s.shownFor)}
</section>`;
  }

  function run() {
    const input = s.input;
    return runCommand(ctx, s, {
      input,
      clear: () => {
        s.result = null;
        s.error = '';
      },
      ask: () => ctx.invoke('wafq', { input, rules: ctx.rules.chosen }),
      show: (squares) => {
        s.result = squares;
        s.error = '';
        s.shownFor = input;
      },
      fail: (err) => {
        s.result = null;
        s.error = 'خطا: ' + errorText(err);
      },
      history: { tab: 'wafq', input },
    });
  }

  function bind() {
    const store = (value) => { s.input = value; };
    bindInput('w-input', store);
    ctx.history.bind('wafq', 'w-input', store);
    onClick('w-run', run);
    onEnter('w-input', run);
  }

  // The print button comes with the first squares, after the tab was built.
  function start() {
    ctx.rules.onChange(() => { if (s.result) run(); });
    delegate('click', '.wafq-print', () => window.print());
  }

  return { view, bind, start };
}
