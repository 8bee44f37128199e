// Magic squares tab: the 3×3 and 4×4 squares of a number or of a text's kabir value, as grids.

import { slice, registerOutput } from '../state.js';
import { errorLine } from '../errors.js';
import { runCommand } from '../run.js';
import { escapeHtml, bindInput, onClick, onEnter, runButton } from '../helpers.js';
import { shownDigits } from '../digits.js';
import { delegate } from '../events.js';
import { suggestedName } from '../file-names.js';
import { t } from '../i18n.js';

const titleOf = (size) => t('wafq.squareTitle', { size: shownDigits(size) });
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
    ? `<div class="status-ok wafq-check">${t('wafq.holds', { lines: shownDigits(lines), number: escapeHtml(shownDigits(number)) })}</div>`
    : `<div class="wafq-check wafq-broken">${t('wafq.broken', { sums: escapeHtml(shownDigits(square.lineSums.join(t('list.separator')))) })}</div>`;
}

function squareHtml(square, number) {
  const title = `<h4 class="wafq-title">${titleOf(square.size)}</h4>`;
  // The backend writes the number in ASCII digits; the page's own sentence carries the language's.
  if (square.error) return `<div class="wafq-square">${title}<div class="dim wafq-missing">${escapeHtml(shownDigits(square.error))}</div></div>`;
  return `<div class="wafq-square">${title}${gridHtml(square)}${checkLine(square, number)}</div>`;
}

// The copy and save text: each row as drawn, then its letters, then the checked sums.
export function wafqText(result) {
  const out = [t('wafq.textTitle', { number: String(result.number), letters: result.letters })];
  if (result.stamp) out.push(t('summary.withRules', { stamp: result.stamp }));
  for (const square of result.squares) {
    out.push('', `── ${titleOf(square.size)} ──`);
    if (square.error) {
      out.push(square.error);
      continue;
    }
    for (const row of square.cells) out.push(LTR_ISOLATE(row.join('  ')));
    out.push(t('wafq.letters'));
    for (const row of square.letters) out.push(LTR_ISOLATE(row.join('  ')));
    out.push(`${t('wafq.sums')} ${square.lineSums.join(' ')}${square.holds ? ' ✓' : ' ✗'}`);
  }
  return out.join('\n') + '\n';
}

function resultHtml(error, result, input) {
  if (error) return `<pre class="output">${escapeHtml(error)}</pre>`;
  if (!result) return `<div class="empty">${t('output.placeholder')}</div>`;
  const id = registerOutput(wafqText(result));
  return `<div class="output-toolbar no-print">
    <button type="button" class="btn-sm out-copy" data-target="${id}" title="${t('output.copyTitle')}">${t('output.copy')}</button>
    <button type="button" class="btn-sm out-save" data-target="${id}" data-name="${escapeHtml(suggestedName(t('wafq.fileName'), input))}" title="${t('output.saveTitle')}">${t('output.save')}</button>
    <button type="button" class="btn-sm wafq-print" title="${t('wafq.printTitle')}">${t('output.print')}</button>
  </div>
  <div class="wafq-result">
    <div class="wafq-number-line">${t('wafq.number')} <span class="wafq-sum">${escapeHtml(shownDigits(result.number))}</span> — ${escapeHtml(result.letters)}${result.stamp ? ` — ${t('summary.withStamp', { stamp: `<bdi class="rules-stamp">${escapeHtml(result.stamp)}</bdi>` })}` : ''}</div>
    <div class="wafq-squares">${result.squares.map((sq) => squareHtml(sq, result.number)).join('')}</div>
  </div>`;
}

export function createTab(ctx) {
  // shownFor: the input the shown squares belong to, which names their file.
  const s = slice({ input: '', result: null, error: '', running: false, shownFor: '' });

  function view() {
    return `<section class="panel">
  <h3>${t('wafq.title')}</h3>
  <p class="dim no-print">${t('wafq.about')}</p>
  <div class="form-grid form-grid-1 no-print">
    ${ctx.history.field('wafq', t('wafq.input'), 'w-input', s.input, t('example.word'))}
  </div>
  <div class="no-print">${ctx.history.box('wafq')}</div>
  <div class="actions no-print">${runButton('w-run', t('wafq.run'), s.running)}</div>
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
        s.error = errorLine(err);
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
