// Rebuilds the whole page from `state` and binds its handlers again.

import { state, outputTexts, DICT_NOT_LOADED, isBlank } from './state.js';
import { escapeHtml, copyText } from './helpers.js';
import { invoke } from './invoke.js';
import { TABS } from './tabs/index.js';
import { SITE_NAME, SITE_URL } from './build-info.js';

function topbar() {
  const loadLabel = state.searchStatus === DICT_NOT_LOADED ? 'بارگذاری' : 'بارخوانی';
  return `<header class="topbar">
  <div class="brand">
    <span class="brand-icon">🔮</span>
    <div class="brand-text">
      <div class="brand-title">ابجد و جفر</div>
      <div class="brand-sub">${escapeHtml(SITE_NAME)}</div>
    </div>
  </div>
  <div class="dict-pill">
    <span class="dot"></span>
    <span class="dict-status">${escapeHtml(state.searchStatus)}</span>
    <button type="button" id="load-dict" class="btn-sm">${loadLabel}</button>
  </div>
</header>`;
}

function tabBar() {
  const buttons = TABS.map(
    (t) => `<button type="button" class="tab${t.id === state.tab ? ' active' : ''}" data-tab="${t.id}">${t.label}</button>`,
  ).join('');
  const opts = TABS.map(
    (t) => `<option value="${t.id}"${t.id === state.tab ? ' selected' : ''}>${t.label}</option>`,
  ).join('');
  return `<nav class="tabs">${buttons}</nav>
<select id="tab-select" class="tab-select" aria-label="بخش">${opts}</select>`;
}

function footer() {
  return `<footer class="footer">ساخته\u200cشده برای پژوهش در علوم حروف و اعداد — <a href="${escapeHtml(SITE_URL)}" target="_blank" rel="noopener">${escapeHtml(SITE_NAME)}</a></footer>`;
}

function currentTab() {
  return TABS.find((t) => t.id === state.tab) ?? TABS[0];
}

// A full rebuild would drop the caret and the scroll position; carry them across.
function captureView() {
  const active = document.activeElement;
  const view = { focusId: active && active.id ? active.id : null, start: null, end: null, scroll: 0 };
  if (view.focusId && typeof active.selectionStart === 'number') {
    try {
      view.start = active.selectionStart;
      view.end = active.selectionEnd;
    } catch { /* some inputs do not expose a selection */ }
  }
  const content = document.querySelector('.content');
  if (content) view.scroll = content.scrollTop;
  return view;
}

function restoreView(view) {
  const content = document.querySelector('.content');
  if (content) content.scrollTop = view.scroll;
  if (!view.focusId) return;
  const el = document.getElementById(view.focusId);
  if (!el || el.disabled) return;
  el.focus({ preventScroll: true });
  if (view.start !== null) {
    try { el.setSelectionRange(view.start, view.end); } catch { /* not a text field */ }
  }
}

export function render() {
  outputTexts.clear();
  const view = captureView();
  const tab = currentTab();
  const html = `<div class="shell">
${topbar()}
${tabBar()}
<main class="content">${tab.view()}</main>
${footer()}
</div>`;
  document.getElementById('app').innerHTML = html;
  restoreView(view);
  bindEvents();
}

async function loadDictionary() {
  state.searchStatus = 'در حال بارگذاری…';
  render();
  try {
    state.searchStatus = String(await invoke('load_dictionary_v2', {}));
  } catch (err) {
    state.searchStatus = 'خطا';
    alert('خطا: ' + err);
  }
  render();
}

async function saveFlow(button) {
  const text = outputTexts.get(button.dataset.target) ?? '';
  if (isBlank(text)) {
    alert('محتوایی برای ذخیره نیست');
    return;
  }
  const fallback = (button.dataset.name ?? '').trim() || 'output';
  const answer = prompt(
    ['📄 نام فایل را وارد کن (بدون .txt):', '', 'پسوند .txt به\u200cطور خودکار اضافه می\u200cشود.'].join('\n'),
    fallback,
  );
  if (answer === null) return;
  const filename = answer.trim() || fallback;
  try {
    const path = await invoke('save_text', { filename, content: text });
    alert(['✅ فایل با موفقیت ذخیره شد', '', '📁 مسیر:', String(path), '', '💡 برای دیدن فایل، این مسیر را در File Explorer باز کن.'].join('\n'));
  } catch (err) {
    alert(['❌ خطا در ذخیره:', '', String(err)].join('\n'));
  }
}

export function bindEvents() {
  for (const btn of document.querySelectorAll('.tab[data-tab]')) {
    btn.addEventListener('click', () => {
      state.tab = btn.dataset.tab;
      render();
    });
  }
  const select = document.getElementById('tab-select');
  if (select) {
    select.addEventListener('change', () => {
      state.tab = select.value;
      render();
    });
  }

  document.getElementById('load-dict')?.addEventListener('click', loadDictionary);

  currentTab().bind();

  for (const btn of document.querySelectorAll('.out-copy')) {
    btn.addEventListener('click', async () => {
      const text = outputTexts.get(btn.dataset.target) ?? '';
      btn.dataset.label ??= btn.textContent;
      const label = btn.dataset.label;
      if (await copyText(text)) {
        btn.textContent = '✅ کپی شد';
        setTimeout(() => { btn.textContent = label; }, 1500);
      } else {
        alert('❌ کپی ناموفق — به صورت دستی انتخاب و کپی کن');
      }
    });
  }
  for (const btn of document.querySelectorAll('.out-save')) {
    btn.addEventListener('click', () => saveFlow(btn));
  }

  currentTab().afterBind?.();
}
