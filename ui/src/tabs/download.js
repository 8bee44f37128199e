// Download tab: status of the data files and fetching the missing ones.

import { slice } from '../state.js';
import { errorText } from '../errors.js';
import { runCommand } from '../run.js';
import { escapeHtml, onClick } from '../helpers.js';
import { shownDigits } from '../digits.js';
import { delegate } from '../events.js';
import { t } from '../i18n.js';

// The installation carries the word list and the first load copies it into the data folder, so before
// that it is no download the user has to make.
const BUNDLED_KEY = 'words';

function missingBadge(f) {
  if (f.key === BUNDLED_KEY) {
    return `<span class="badge badge-bundled" title="${t('dl.bundledTitle')}">${t('dl.bundled')}</span>`;
  }
  return `<span class="badge badge-missing">${t('dl.missing')}</span>`;
}

// «4.4 مگابایت» in the page's own digits, so that no left-to-right run turns the size around.
function sizeText(text) {
  return shownDigits(String(text ?? '').replace(/(\d)\.(\d)/g, '$1\u066B$2'));
}

function fileRow(f) {
  const key = escapeHtml(f.key ?? '');
  const star = f.required ? ' <b class="required">*</b>' : '';
  // The installation seeds a few sample entries: present, but far from the whole file, which replaces them.
  if (f.exists && f.sample) {
    return `<tr>
  <td><span class="badge badge-sample">${t('dl.sample')}</span></td>
  <td>${escapeHtml(f.title ?? '')}${star}</td>
  <td><span class="size">${escapeHtml(sizeText(f.size_human))}</span></td>
  <td><button type="button" class="btn-sm btn-sm-primary" data-dl="${key}">${t('dl.fetchFull')}</button></td>
</tr>`;
  }
  if (f.exists) {
    return `<tr>
  <td><span class="badge badge-ok">${t('dl.present')}</span></td>
  <td>${escapeHtml(f.title ?? '')}${star}</td>
  <td><span class="size">${escapeHtml(sizeText(f.size_human))}</span></td>
  <td><button type="button" class="btn-sm" data-dl-re="${key}">${t('dl.again')}</button></td>
</tr>`;
  }
  return `<tr>
  <td>${missingBadge(f)}</td>
  <td>${escapeHtml(f.title ?? '')}${star}</td>
  <td><span class="faint size">${t('dl.about', { size: escapeHtml(sizeText(f.approx_human)) })}</span></td>
  <td><button type="button" class="btn-sm btn-sm-primary" data-dl="${key}">${t('dl.fetch')}</button></td>
</tr>`;
}

export function createTab(ctx) {
  const s = slice({ files: [], running: false, log: '', dataDir: '' });

  function view() {
    const off = s.running ? ' disabled' : '';
    const dir = s.dataDir
      ? `<div class="info-box">${t('dl.dataFolder')} <code><bdi dir="ltr" class="path">${escapeHtml(s.dataDir)}</bdi></code></div>`
      : '';
    const rows = s.files.length > 0
      ? s.files.map(fileRow).join('')
      : `<tr><td colspan="4" class="faint center">${t('dl.pressRefresh')}</td></tr>`;
    const log = s.log ? `<pre class="output dl-log">\n${escapeHtml(s.log)}</pre>` : '';
    return `<section class="panel">
  <h3>${t('dl.title')}</h3>
  <p class="dim">${t('dl.about.mirrors')}</p>
  ${dir}
  <div class="actions">
    <button type="button" id="dl-refresh" class="btn btn-primary"${off}>${t('dl.refresh')}</button>
    <button type="button" id="dl-ensure" class="btn btn-primary"${off}>${t('dl.ensure')}</button>
  </div>
  <div class="table-wrap">
  <table class="dl-table">
    <thead><tr><th>${t('dl.col.state')}</th><th>${t('dl.col.file')}</th><th>${t('dl.col.size')}</th><th>${t('dl.col.action')}</th></tr></thead>
    <tbody>${rows}</tbody>
  </table>
  </div>
  ${log}
</section>`;
  }

  async function fetchStatus() {
    const files = await ctx.invoke('dl_status', {});
    s.files = Array.isArray(files) ? files : [];
    const first = s.files[0];
    if (first && typeof first.data_dir === 'string') s.dataDir = first.data_dir;
  }

  const noteFailure = (err) => {
    s.log = '❌ ' + errorText(err);
  };

  function refreshStatus(withLog) {
    return runCommand(ctx, s, {
      start: () => {
        if (withLog) s.log = t('dl.fetchingState');
      },
      ask: fetchStatus,
      show: () => {
        if (withLog) s.log = '';
      },
      fail: noteFailure,
    });
  }

  // The log is the download's own report, kept once the table has been read again.
  function download(log, command, args) {
    return runCommand(ctx, s, {
      start: () => {
        s.log = log;
      },
      ask: async () => {
        const report = String(await ctx.invoke(command, args));
        await fetchStatus();
        return report;
      },
      show: (report) => {
        s.log = report;
      },
      fail: noteFailure,
    });
  }

  function downloadOne(key) {
    if (!key) return;
    // The row's title, not its key, which is the backend's word for it.
    const title = s.files.find((f) => f.key === key)?.title ?? '';
    return download(title ? t('dl.fetchingNamed', { title }) : t('dl.fetchingFile'), 'dl_fetch', { key });
  }

  function ensureRequired() {
    return download(t('dl.fetchingRequired'), 'dl_ensure_required', {});
  }

  function bind() {
    onClick('dl-refresh', () => refreshStatus(true));
    onClick('dl-ensure', ensureRequired);
  }

  // The rows come with each status answer, after the tab was built.
  function start() {
    delegate('click', '[data-dl]', (btn) => downloadOne(btn.dataset.dl));
  }

  // The table fills on the first visit, and keeps asking while the answer is still empty.
  function afterBind() {
    if (s.files.length === 0 && !s.running) {
      setTimeout(() => {
        if (ctx.nav.tab === 'download') refreshStatus(false);
      }, 50);
    }
  }

  return { view, bind, start, afterBind };
}
