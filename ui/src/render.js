// Draws the page from `state`: the frame once, then only the parts whose markup changed.

import { state, outputTexts, startOutputs, DICT_NOT_LOADED, isBlank } from './state.js';
import { escapeHtml, copyText } from './helpers.js';
import { invoke } from './invoke.js';
import { TABS } from './tabs/index.js';
import { openInCalc } from './tabs/calc.js';
import { repeatRequest } from './run.js';
import { SITE_NAME, SITE_URL } from './build-info.js';
import { saveText, showMessage } from './save-dialog.js';
import { announce, announceChanges } from './announce.js';
import { tabButtonAttrs, markTab, TAB_PANEL_ID, bindTabKeys, bindSkipLink } from './tablist.js';
import { captureFocus, restoreFocus } from './focus.js';
import { patchHtml } from './patch.js';
import { delegate } from './events.js';
import { waitForRelease } from './press.js';

// The dot tells the word list's state by colour; its tooltip says it in words.
const DOT_TITLES = { none: 'بارگذاری نشده', loading: 'در حال بارگذاری', ready: 'آماده', failed: 'ناموفق' };

function topbarInner() {
  const loadLabel = state.searchStatus === DICT_NOT_LOADED ? 'بارگذاری' : 'بارخوانی';
  const dotTitle = DOT_TITLES[state.dictState] ?? '';
  return `<div class="brand">
    <span class="brand-icon">🔮</span>
    <div class="brand-text">
      <h1 class="brand-title">ابجد و جفر</h1>
      <div class="brand-sub">${escapeHtml(SITE_NAME)}</div>
    </div>
  </div>
  <div class="dict-pill">
    <span class="dot dot-${escapeHtml(state.dictState)}" title="${dotTitle}" aria-hidden="true"></span>
    <span class="dict-status">${escapeHtml(state.searchStatus)}</span>
    <button type="button" id="load-dict" class="btn-sm">${loadLabel}</button>
  </div>`;
}

function tabBar() {
  const buttons = TABS.map(
    (t) => `<button type="button" class="tab${t.id === state.tab ? ' active' : ''}" data-tab="${t.id}"${tabButtonAttrs(t.id, state.tab)}>${t.label}</button>`,
  ).join('');
  const opts = TABS.map(
    (t) => `<option value="${t.id}"${t.id === state.tab ? ' selected' : ''}>${t.label}</option>`,
  ).join('');
  return `<nav aria-label="بخش\u200cهای برنامه"><div class="tabs" role="tablist">${buttons}</div>
<select id="tab-select" class="tab-select" aria-label="بخش برنامه">${opts}</select></nav>`;
}

function footer() {
  return `<footer class="footer">ساخته\u200cشده برای پژوهش در علوم حروف و اعداد — <a href="${escapeHtml(SITE_URL)}" target="_blank" rel="noopener">${escapeHtml(SITE_NAME)}</a></footer>`;
}

function currentTab() {
  return TABS.find((t) => t.id === state.tab) ?? TABS[0];
}

// The markup last put in the page, part by part; null until the frame is built.
let drawn = null;

function buildFrame(tab, bar, panel) {
  document.getElementById('app').innerHTML = `<div class="shell">
<a class="skip-link" href="#${TAB_PANEL_ID}">پرش به محتوای بخش</a>
<header class="topbar">${bar}</header>
${tabBar()}
<main class="content"><div id="${TAB_PANEL_ID}" role="tabpanel" aria-labelledby="tab-${tab.id}" tabindex="-1">${panel}</div></main>
${footer()}
</div>`;
  bindFrame();
}

// Redraws only what changed: the header when its markup differs, the tab bar's marks and the panel
// when another tab shows, and otherwise the panel patched in place, so typing is never interrupted
// and a field or a button under the pointer stays the same element.
export function render() {
  if (waitForRelease(render)) return;
  startOutputs();
  const view = captureFocus();
  const tab = currentTab();
  const bar = topbarInner();
  const panel = tab.view();
  let panelChanged = true;
  if (!drawn) {
    buildFrame(tab, bar, panel);
    tab.bind();
  } else {
    if (bar !== drawn.bar) patchHtml(document.querySelector('.topbar'), bar);
    if (tab.id !== drawn.tab) {
      markTab(tab.id);
      document.getElementById(TAB_PANEL_ID).innerHTML = panel;
      tab.bind();
    } else if (panel !== drawn.panel) {
      patchHtml(document.getElementById(TAB_PANEL_ID), panel);
    } else {
      panelChanged = false;
    }
  }
  drawn = { tab: tab.id, bar, panel };
  restoreFocus(view);
  if (panelChanged) tab.afterBind?.();
  announceChanges(tab.id);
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

function saveFlow(button) {
  const text = outputTexts.get(button.dataset.target) ?? '';
  if (isBlank(text)) return showMessage(['محتوایی برای ذخیره نیست']);
  return saveText(text, (button.dataset.name ?? '').trim() || 'output');
}

// Only this box's result goes to paper; the print style sheet hides everything else. The mark stays
// until the page is printed, which in WebKit may come after print() returns.
function printOutput(button) {
  const wrap = button.closest('.output-wrap');
  if (!wrap) return;
  wrap.classList.add('print-target');
  window.addEventListener('afterprint', () => wrap.classList.remove('print-target'), { once: true });
  window.print();
}

function showTab(id) {
  state.tab = id;
  render();
}

// The frame's own handlers, bound once; the panel's elements that come and go are answered by delegation.
function bindFrame() {
  for (const btn of document.querySelectorAll('.tab[data-tab]')) {
    btn.addEventListener('click', () => showTab(btn.dataset.tab));
  }
  bindTabKeys();
  bindSkipLink();
  const select = document.getElementById('tab-select');
  select.addEventListener('change', () => showTab(select.value));
}

delegate('click', '#load-dict', () => loadDictionary());
delegate('click', '.load-rerun', (btn) => loadThenRepeat(btn.dataset.rerun));
delegate('click', '.card[data-word]', (card) => openInCalc(card.dataset.word));
delegate('keydown', '.card[data-word]', (card, ev) => {
  if (ev.key === 'Enter' || ev.key === ' ') {
    ev.preventDefault();
    openInCalc(card.dataset.word);
  }
});
delegate('click', '.out-copy', async (btn) => {
  const text = outputTexts.get(btn.dataset.target) ?? '';
  btn.dataset.label ??= btn.textContent;
  const label = btn.dataset.label;
  if (await copyText(text)) {
    btn.textContent = '✅ کپی شد';
    announce('✅ کپی شد');
    setTimeout(() => { btn.textContent = label; }, 1500);
  } else {
    alert('❌ کپی ناموفق — به صورت دستی انتخاب و کپی کن');
  }
});
delegate('click', '.out-save', (btn) => saveFlow(btn));
delegate('click', '.out-print', (btn) => printOutput(btn));
