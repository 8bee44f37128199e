// Draws the page: the frame once, then only the parts whose markup changed.

import { startOutputs } from './state.js';
import { escapeHtml } from './helpers.js';
import { SITE_NAME, SITE_URL } from './build-info.js';
import { announceChanges } from './announce.js';
import { tabButtonAttrs, markTab, TAB_PANEL_ID, bindTabKeys, bindSkipLink } from './tablist.js';
import { captureFocus, restoreFocus } from './focus.js';
import { patchHtml } from './patch.js';
import { waitForRelease } from './press.js';
import { mountReports } from './report-view.js';
import { setLiveValues } from './field-values.js';
import { t } from './i18n.js';
import { languageMenu } from './language-menu.js';

// The dot tells the word list's state by colour; its tooltip (`dict.dot.STATE`) says it in words.
function topbarInner(dictionary) {
  const loadLabel = t(dictionary.state === 'none' ? 'dict.load' : 'dict.reload');
  const dotTitle = t(`dict.dot.${dictionary.state}`);
  return `<div class="brand">
    <span class="brand-icon">🔮</span>
    <div class="brand-text">
      <h1 class="brand-title">${t('app.name')}</h1>
      <div class="brand-sub">${escapeHtml(SITE_NAME)}</div>
    </div>
  </div>
  <div class="dict-pill">
    <span class="dot dot-${escapeHtml(dictionary.state)}" title="${dotTitle}" aria-hidden="true"></span>
    <span class="dict-status">${escapeHtml(dictionary.status)}</span>
    <button type="button" id="load-dict" class="btn-sm">${loadLabel}</button>
  </div>
  ${languageMenu()}`;
}

function tabBar(tabs, current) {
  const buttons = tabs.map(
    (t) => `<button type="button" class="tab${t.id === current ? ' active' : ''}" data-tab="${t.id}"${tabButtonAttrs(t.id, current)}>${t.label}</button>`,
  ).join('');
  const opts = tabs.map(
    (t) => `<option value="${t.id}"${t.id === current ? ' selected' : ''}>${t.label}</option>`,
  ).join('');
  return `<nav aria-label="${t('nav.sections')}"><div class="tabs" role="tablist">${buttons}</div>
<select id="tab-select" class="tab-select" aria-label="${t('nav.section')}">${opts}</select></nav>`;
}

function footer() {
  return `<footer class="footer">${t('footer.credit')} — <a href="${escapeHtml(SITE_URL)}" target="_blank" rel="noopener">${escapeHtml(SITE_NAME)}</a></footer>`;
}

// `nav.tab`: the id of the tab shown; `tabs`: each with id, label, view(), bind(), afterBind();
// `formLetters`: the line about presentation forms put back into letters, above the panel it concerns.
export function createRenderer({ nav, tabs, dictionary, formLetters }) {
  // The markup last put in the page, part by part; null until the frame is built.
  let drawn = null;

  const currentTab = () => tabs.find((t) => t.id === nav.tab) ?? tabs[0];

  function showTab(id) {
    nav.tab = id;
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

  function buildFrame(tab, bar, panel) {
    document.getElementById('app').innerHTML = `<div class="shell">
<a class="skip-link" href="#${TAB_PANEL_ID}">${t('nav.skip')}</a>
<header class="topbar">${bar}</header>
${tabBar(tabs, tab.id)}
<main class="content"><div id="${TAB_PANEL_ID}" role="tabpanel" aria-labelledby="tab-${tab.id}" tabindex="-1">${panel}</div></main>
${footer()}
</div>`;
    bindFrame();
  }

  // Redraws only what changed: the header when its markup differs, the tab bar's marks and the panel
  // when another tab shows, and otherwise the panel patched in place, so typing is never interrupted
  // and a field or a button under the pointer stays the same element.
  function render() {
    if (waitForRelease(render)) return;
    startOutputs();
    const view = captureFocus();
    const tab = currentTab();
    const bar = topbarInner(dictionary);
    const panel = formLetters.notice(tab.id) + tab.view();
    let panelChanged = true;
    const panelEl = () => document.getElementById(TAB_PANEL_ID);
    if (!drawn) {
      buildFrame(tab, bar, panel);
      setLiveValues(panelEl());
      tab.bind();
    } else {
      if (bar !== drawn.bar) patchHtml(document.querySelector('.topbar'), bar);
      if (tab.id !== drawn.tab) {
        markTab(tab.id);
        panelEl().innerHTML = panel;
        setLiveValues(panelEl());
        tab.bind();
      } else {
        if (panel !== drawn.panel) patchHtml(panelEl(), panel);
        else panelChanged = false;
        setLiveValues(panelEl());
      }
    }
    drawn = { tab: tab.id, bar, panel };
    mountReports(panelEl());
    restoreFocus(view);
    if (panelChanged) tab.afterBind?.();
    announceChanges(tab.id);
  }

  // Another language: the whole frame again, in the new words and direction, in this same task.
  function redraw() {
    drawn = null;
    render();
  }

  return { render, redraw };
}
