// Comparison tab: many words side by side in all seven numeral systems, sortable, as CSV.

import { slice } from '../state.js';
import { errorLine } from '../errors.js';
import { runCommand } from '../run.js';
import { escapeHtml, onClick, field, textArea } from '../helpers.js';
import { suggestedName } from '../file-names.js';
import { delegate } from '../events.js';
import { saveCsv, showMessage } from '../save-dialog.js';
import { csvTable } from '../csv.js';
import { copyFromButton, copyFailedText } from '../output-actions.js';
import { t } from '../i18n.js';

function compareValues(a, b) {
  if (typeof a === 'number' && typeof b === 'number') return a - b;
  return String(a).localeCompare(String(b), 'fa');
}

export function sortedRows(rows, { column, descending }) {
  if (column < 0) return rows;
  const sorted = rows.slice().sort((x, y) => compareValues(x[column], y[column]));
  return descending ? sorted.reverse() : sorted;
}

function tableHtml(result, order) {
  const { column, descending } = order;
  const head = result.columns
    .map((name, i) => {
      const mark = i === column ? (descending ? ' ▼' : ' ▲') : '';
      return `<th><button type="button" class="sort-head" data-sort="${i}">${escapeHtml(name)}${mark}</button></th>`;
    })
    .join('');
  const body = sortedRows(result.rows, order)
    .map((row) => `<tr>${row.map((cell, i) => `<td data-label="${escapeHtml(result.columns[i])}">${escapeHtml(cell)}</td>`).join('')}</tr>`)
    .join('');
  return `<div class="output-toolbar">
    <button type="button" class="btn-sm" id="cmp-copy" title="${t('compare.copyTitle')}">${t('summary.copyCsv')}</button>
    <button type="button" class="btn-sm" id="cmp-save" title="${t('compare.saveTitle')}">${t('compare.save')}</button>
    <span class="dim">${t('compare.rows', { count: result.rows.length })}</span>
  </div>
  <div class="compare-wrap"><table class="compare-table table-cards"><thead><tr>${head}</tr></thead><tbody>${body}</tbody></table></div>`;
}

const UNSORTED = { column: -1, descending: false };

export function createTab(ctx) {
  // shownFor: the words the table was made of, which name its file.
  const s = slice({ input: '', result: null, error: '', running: false, sort: UNSORTED, shownFor: '' });

  function view() {
    let result = `<div class="empty">${t('output.placeholder')}</div>`;
    if (s.error) result = `<pre class="output">${escapeHtml(s.error)}</pre>`;
    else if (s.result) result = tableHtml(s.result, s.sort);
    return `<section class="panel">
  <h3>${t('compare.title')}</h3>
  <p class="dim">${t('compare.about')}</p>
  ${ctx.rules.chooser('cmp-rules')}
  ${field(t('compare.input'), textArea('cmp-input', s.input, ` rows="6" spellcheck="false" placeholder="${escapeHtml(t('compare.example'))}"`))}
  <div class="actions"><button type="button" id="cmp-run" class="btn btn-primary"${s.running ? ' disabled' : ''}>${t('compare.run')}</button></div>
  ${result}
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
      start: () => {
        s.shownFor = input;
      },
      ask: () => ctx.invoke('compare_words', { input, rules: ctx.rules.chosen }),
      show: (table) => {
        s.result = table;
        s.error = '';
        s.sort = UNSORTED;
      },
      fail: (err) => {
        s.result = null;
        s.error = errorLine(err);
      },
    });
  }

  // The table as shown (sorted as shown), in the same CSV form `velmora run compare_words` prints.
  function currentCsv() {
    return csvTable([s.result.columns, ...sortedRows(s.result.rows, s.sort)]);
  }

  async function copyCsv(button) {
    if (!(await copyFromButton(button, currentCsv()))) showMessage([copyFailedText()]);
  }

  function bind() {
    const input = document.getElementById('cmp-input');
    input?.addEventListener('input', () => { s.input = input.value; });
    onClick('cmp-run', run);
  }

  // The table's buttons come with its first result, without the tab being built again.
  function start() {
    ctx.rules.onChange(() => { if (s.result) run(); });
    delegate('click', '#cmp-copy', (button) => copyCsv(button));
    delegate('click', '#cmp-save', () => saveCsv(currentCsv(), suggestedName(t('compare.fileName'), s.shownFor)));
    delegate('click', '.sort-head[data-sort]', (head) => {
      const column = Number(head.dataset.sort);
      const { column: current, descending } = s.sort;
      s.sort = { column, descending: column === current ? !descending : false };
      ctx.render();
    });
  }

  return { view, bind, start };
}
