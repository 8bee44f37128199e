// Download tab: status of the data files and fetching the missing ones.

import { state } from '../state.js';
import { invoke } from '../invoke.js';
import { render } from '../render.js';
import { escapeHtml, onClick } from '../helpers.js';
import { delegate } from '../events.js';

function parseJson(value) {
  return typeof value === 'string' ? JSON.parse(value) : value;
}

// The installation carries the word list and the first load copies it into the data folder, so before
// that it is no download the user has to make.
const BUNDLED_KEY = 'words';

function missingBadge(f) {
  if (f.key === BUNDLED_KEY) {
    return '<span class="badge badge-bundled" title="در اولین بارگذاری دیکشنری در پوشه داده کپی می\u200cشود">📦 همراه برنامه — با اولین بارگذاری کپی می\u200cشود</span>';
  }
  return '<span class="badge badge-missing">⬇ نیاز به دانلود</span>';
}

function fileRow(f) {
  const key = escapeHtml(f.key ?? '');
  const star = f.required ? ' <b class="required">*</b>' : '';
  if (f.exists) {
    return `<tr>
  <td><span class="badge badge-ok">✅ موجود</span></td>
  <td>${escapeHtml(f.title ?? '')}${star}</td>
  <td><span dir="ltr">${escapeHtml(f.size_human ?? '')}</span></td>
  <td><button type="button" class="btn-sm" data-dl-re="${key}">بازخوانی</button></td>
</tr>`;
  }
  return `<tr>
  <td>${missingBadge(f)}</td>
  <td>${escapeHtml(f.title ?? '')}${star}</td>
  <td><span class="faint" dir="ltr">~${escapeHtml(f.approx_human ?? '')}</span></td>
  <td><button type="button" class="btn-sm btn-sm-primary" data-dl="${key}">دانلود</button></td>
</tr>`;
}

export function view() {
  const off = state.dlRunning ? ' disabled' : '';
  const dir = state.dlDataDir
    ? `<div class="info-box">📂 پوشه داده: <code>${escapeHtml(state.dlDataDir)}</code></div>`
    : '';
  const rows = state.dlFiles.length > 0
    ? state.dlFiles.map(fileRow).join('')
    : '<tr><td colspan="4" class="faint center">برای دیدن وضعیت، دکمه «تازه\u200cسازی» را بزن.</td></tr>';
  const log = state.dlLog ? `<pre class="output dl-log">\n${escapeHtml(state.dlLog)}</pre>` : '';
  return `<section class="panel">
  <h3>📥 مدیر دانلود داده\u200cها</h3>
  <p class="dim">فایل\u200cهای داده از میرور\u200cهای زیر به ترتیب اولویت دانلود می\u200cشوند. اول میرور خود سازنده امتحان می\u200cشود و منابع عمومی در آخر.</p>
  ${dir}
  <div class="actions">
    <button type="button" id="dl-refresh" class="btn btn-primary"${off}>🔄 تازه\u200cسازی وضعیت</button>
    <button type="button" id="dl-ensure" class="btn btn-primary"${off}>📥 دانلود فایل\u200cهای اجباری</button>
  </div>
  <div class="table-wrap">
  <table class="dl-table">
    <thead><tr><th>وضعیت</th><th>فایل</th><th>حجم</th><th>عملیات</th></tr></thead>
    <tbody>${rows}</tbody>
  </table>
  </div>
  ${log}
</section>`;
}

async function fetchStatus() {
  const files = parseJson(await invoke('dl_status', {}));
  state.dlFiles = Array.isArray(files) ? files : [];
  const first = state.dlFiles[0];
  if (first && typeof first.data_dir === 'string') state.dlDataDir = first.data_dir;
}

export async function refreshStatus(withLog) {
  if (state.dlRunning) return;
  state.dlRunning = true;
  if (withLog) state.dlLog = '⏳ دریافت وضعیت…';
  render();
  try {
    await fetchStatus();
    if (withLog) state.dlLog = '';
  } catch (err) {
    state.dlLog = '❌ ' + err;
  } finally {
    state.dlRunning = false;
    render();
  }
}

async function download(log, command, args) {
  state.dlRunning = true;
  state.dlLog = log;
  render();
  try {
    state.dlLog = String(await invoke(command, args));
    await fetchStatus();
  } catch (err) {
    state.dlLog = '❌ ' + err;
  } finally {
    state.dlRunning = false;
    render();
  }
}

function downloadOne(key) {
  if (state.dlRunning || !key) return;
  return download(`⏳ دانلود ${key}…`, 'dl_fetch', { key });
}

function ensureRequired() {
  if (state.dlRunning) return;
  return download('⏳ دانلود فایل\u200cهای اجباری…', 'dl_ensure_required', {});
}

export function bind() {
  onClick('dl-refresh', () => refreshStatus(true));
  onClick('dl-ensure', ensureRequired);
}

// The rows come with each status answer, after the tab was built.
delegate('click', '[data-dl]', (btn) => downloadOne(btn.dataset.dl));

// The table fills on the first visit, and keeps asking while the answer is still empty.
export function afterBind() {
  if (state.dlFiles.length === 0 && !state.dlRunning) {
    setTimeout(() => {
      if (state.tab === 'download') refreshStatus(false);
    }, 50);
  }
}
