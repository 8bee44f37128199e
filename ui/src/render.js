// Rebuilds the whole page from `state` and binds its handlers again.

import { state, outputTexts, DICT_NOT_LOADED, isBlank } from './state.js';
import { escapeHtml, copyText } from './helpers.js';
import { invoke } from './invoke.js';
import { TABS } from './tabs/index.js';
import { openInCalc } from './tabs/calc.js';
import { repeatRequest } from './run.js';
import { SITE_NAME, SITE_URL } from './build-info.js';

// The dot tells the word list's state by colour; its tooltip says it in words.
const DOT_TITLES = { none: 'بارگذاری نشده', loading: 'در حال بارگذاری', ready: 'آماده', failed: 'ناموفق' };

function topbar() {
  const loadLabel = state.searchStatus === DICT_NOT_LOADED ? 'بارگذاری' : 'بارخوانی';
  const dotTitle = DOT_TITLES[state.dictState] ?? '';
  return `<header class="topbar">
  <div class="brand">
    <span class="brand-icon">🔮</span>
    <div class="brand-text">
      <div class="brand-title">ابجد و جفر</div>
      <div class="brand-sub">${escapeHtml(SITE_NAME)}</div>
    </div>
  </div>
  <div class="dict-pill">
    <span class="dot dot-${escapeHtml(state.dictState)}" title="${dotTitle}" aria-label="${dotTitle}"></span>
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

// Resolves true once a word list is in place, so a caller can go on with what the user asked.
async function loadDictionary() {
  state.searchStatus = 'در حال بارگذاری…';
  state.dictState = 'loading';
  render();
  let loaded = false;
  try {
    state.searchStatus = String(await invoke('load_dictionary_v2', {}));
    state.dictState = 'ready';
    loaded = true;
  } catch (err) {
    state.searchStatus = 'خطا';
    state.dictState = 'failed';
    alert('خطا: ' + err);
  }
  render();
  return loaded;
}

async function loadThenRepeat(field) {
  if (await loadDictionary()) await repeatRequest(field);
}

function readyStatus(words) {
  return `آماده (${words} واژه)`;
}

// A page opened (or reloaded in the browser) after a load shows the word list the backend already holds.
export async function syncDictionaryStatus() {
  try {
    const status = await invoke('dictionary_status', {});
    if (!status?.loaded || state.dictState !== 'none') return;
    state.searchStatus = readyStatus(status.words);
    state.dictState = 'ready';
    render();
  } catch {
    // An older backend without the status command: the header keeps saying nothing is loaded.
  }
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
  for (const btn of document.querySelectorAll('.load-rerun')) {
    btn.addEventListener('click', () => loadThenRepeat(btn.dataset.rerun));
  }
  for (const card of document.querySelectorAll('.card[data-word]')) {
    card.addEventListener('click', () => openInCalc(card.dataset.word));
    card.addEventListener('keydown', (ev) => {
      if (ev.key === 'Enter' || ev.key === ' ') {
        ev.preventDefault();
        openInCalc(card.dataset.word);
      }
    });
  }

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
