// Calculation tab: the full abjad report, its export to a file and the exports folder.

import { slice, isBlank } from '../state.js';
import { errorText } from '../errors.js';
import { saveReport, showExportsFolder, showMessage } from '../save-dialog.js';
import { outputBox, bindInput, onClick, onEnter, runButton, notice, isOnlyDigits } from '../helpers.js';
import { ignoredSentence } from '../ignored.js';
import { suggestedName } from '../file-names.js';
import { summaryView } from '../summary.js';
import { digitsHint } from '../digits-hint.js';
import { delegate } from '../events.js';


export function createTab(ctx) {
  // breakdown: letter_breakdown of the input the report belongs to; system: the summary's letter-by-letter sum.
  // ignored: what the report counted as nothing, said above it.
  const s = slice({ input: '', result: '', running: false, breakdown: null, system: 'kabir', ignored: '' });

  // The history's clear button follows the actions, so Tab goes from the field straight to the run button.
  function view() {
    return `<section class="panel">
  <div class="form-grid form-grid-1">
    ${ctx.history.field('calc', 'متن یا واژه', 'c-input', s.input, 'مثال: محمد')}
  </div>
  <div class="actions">
    ${runButton('c-run', '🧮 محاسبه', s.running)}
    <button type="button" id="c-export" class="btn btn-success">📄 گزارش کامل (فایل)</button>
    <button type="button" id="show-exports-dir" class="btn-sm" title="نمایش پوشه ذخیره">📁 پوشه ذخیره</button>
  </div>
  ${ctx.history.box('calc')}
  ${s.result ? digitsHint(s.input) : ''}
  ${s.result ? notice(s.ignored) : ''}
  ${s.result ? summaryView(s.breakdown, s.system) : ''}
  ${outputBox(s.result, suggestedName('محاسبه', s.input))}
</section>`;
  }

  // The report and the summary's letters come in one run; a failed summary leaves the report alone.
  async function run() {
    if (s.running) return;
    if (isBlank(s.input)) {
      s.result = '';
      s.breakdown = null;
      s.ignored = '';
      ctx.render();
      return;
    }
    const input = s.input;
    s.running = true;
    ctx.render();
    const [report, breakdown] = await Promise.allSettled([
      ctx.invoke('calc_abjad', { input }),
      ctx.invoke('letter_breakdown', { input }),
    ]);
    s.result = report.status === 'fulfilled' ? String(report.value) : 'خطا: ' + errorText(report.reason);
    s.breakdown = breakdown.status === 'fulfilled' && breakdown.value && typeof breakdown.value === 'object'
      ? breakdown.value
      : null;
    // A number alone has its own hint (the jafr jame' tab places numbers).
    s.ignored = isOnlyDigits(input) ? '' : ignoredSentence(s.breakdown);
    if (report.status === 'fulfilled') await ctx.history.remember('calc', input);
    s.running = false;
    ctx.render();
  }

  // A word card of any list lands here: the word is calculated at once.
  function open(word) {
    s.input = word;
    ctx.nav.tab = 'calc';
    if (s.running) {
      ctx.render();
      return;
    }
    run();
  }

  function exportReport() {
    if (isBlank(s.input)) return showMessage(['اول یک واژه وارد کن']);
    const input = s.input;
    return saveReport(suggestedName('گزارش کامل محاسبه', input), () => ctx.invoke('calc_abjad', { input }));
  }

  function bind() {
    const store = (value) => { s.input = value; };
    bindInput('c-input', store);
    ctx.history.bind('calc', 'c-input', store);
    onClick('c-run', run);
    onEnter('c-input', run);
    onClick('c-export', exportReport);
    onClick('show-exports-dir', showExportsFolder);
  }

  // The values of every system are already in the summary: switching only draws again.
  function start() {
    delegate('change', '#c-system', (select) => {
      s.system = select.value;
      ctx.render();
    });
  }

  return { view, bind, start, open };
}
