// Calculation tab: the full abjad report, its export to a file and the exports folder.

import { state, isBlank } from '../state.js';
import { invoke } from '../invoke.js';
import { render } from '../render.js';
import { saveReport, showExportsFolder, showMessage } from '../save-dialog.js';
import { outputBox, bindInput, onClick, onEnter, field, textInput, runButton } from '../helpers.js';
import { summaryView } from '../summary.js';
import { historyBox, bindHistory, remember } from '../history.js';
import { digitsHint } from '../digits-hint.js';

// The history's clear button follows the actions, so Tab goes from the field straight to the run button.
export function view() {
  return `<section class="panel">
  <div class="form-grid form-grid-1">
    ${field('متن یا واژه', textInput('c-input', state.calcInput, 'مثال: محمد', 'hist-calc'))}
  </div>
  <div class="actions">
    ${runButton('c-run', '🧮 محاسبه', state.calcRunning)}
    <button type="button" id="c-export" class="btn btn-success">📄 گزارش کامل (فایل)</button>
    <button type="button" id="show-exports-dir" class="btn-sm" title="نمایش پوشه ذخیره">📁 پوشه ذخیره</button>
  </div>
  ${historyBox('calc')}
  ${state.calcResult ? digitsHint(state.calcInput) : ''}
  ${summaryView()}
  ${outputBox(state.calcResult, 'calc')}
</section>`;
}

// The report and the summary's letters come in one run; a failed summary leaves the report alone.
async function run() {
  if (state.calcRunning || isBlank(state.calcInput)) return;
  const input = state.calcInput;
  state.calcRunning = true;
  render();
  const [report, breakdown] = await Promise.allSettled([
    invoke('calc_abjad', { input }),
    invoke('letter_breakdown', { input }),
  ]);
  state.calcResult = report.status === 'fulfilled' ? String(report.value) : 'خطا: ' + report.reason;
  state.calcBreakdown = breakdown.status === 'fulfilled' && breakdown.value && typeof breakdown.value === 'object'
    ? breakdown.value
    : null;
  if (report.status === 'fulfilled') await remember('calc', input);
  state.calcRunning = false;
  render();
}

// A word card of any list lands here: the word is calculated at once.
export function openInCalc(word) {
  state.calcInput = word;
  state.tab = 'calc';
  if (state.calcRunning) {
    render();
    return;
  }
  run();
}

export function suggestedReportName(input) {
  const joined = input.trim().replace(/\s+/g, '_');
  return 'report_' + Array.from(joined).slice(0, 30).join('');
}

function exportReport() {
  if (isBlank(state.calcInput)) return showMessage(['اول یک واژه وارد کن']);
  const input = state.calcInput;
  return saveReport(suggestedReportName(input), () => invoke('calc_abjad', { input }));
}

export function bind() {
  bindInput('c-input', 'calcInput');
  bindHistory('calc', 'c-input', 'calcInput');
  onClick('c-run', run);
  onEnter('c-input', run);
  onClick('c-export', exportReport);
  onClick('show-exports-dir', showExportsFolder);
}
