// Calculation tab: the full abjad report, its export to a file and the exports folder.

import { state, isBlank } from '../state.js';
import { invoke } from '../invoke.js';
import { runTextCommand } from '../run.js';
import { saveReport, showExportsFolder, showMessage } from '../save-dialog.js';
import { outputBox, bindInput, onClick, onEnter, field, textInput, runButton } from '../helpers.js';

export function view() {
  return `<section class="panel">
  <div class="form-grid form-grid-1">
    ${field('متن یا واژه', textInput('c-input', state.calcInput, 'مثال: محمد'))}
  </div>
  <div class="actions">
    ${runButton('c-run', '🧮 محاسبه', state.calcRunning)}
    <button type="button" id="c-export" class="btn btn-success">📄 گزارش کامل (فایل)</button>
    <button type="button" id="show-exports-dir" class="btn-sm" title="نمایش پوشه ذخیره">📁 پوشه ذخیره</button>
  </div>
  ${outputBox(state.calcResult, 'calc')}
</section>`;
}

function run() {
  return runTextCommand({
    busy: 'calcRunning',
    input: 'calcInput',
    result: 'calcResult',
    command: 'calc_abjad',
    args: () => ({ input: state.calcInput }),
  });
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
  onClick('c-run', run);
  onEnter('c-input', run);
  onClick('c-export', exportReport);
  onClick('show-exports-dir', showExportsFolder);
}
