// Help tab: a section list beside the chosen section's article.

import { slice } from '../state.js';
import { HELP_SECTIONS } from '../help.js';
import { t } from '../i18n.js';

export function createTab(ctx) {
  const s = slice({ section: 'intro' });
  const currentSection = () => HELP_SECTIONS.find((h) => h.id === s.section) ?? HELP_SECTIONS[0];

  function view() {
    const shown = currentSection();
    const list = { words: ctx.dictionary.words, common: ctx.dictionary.commonWords };
    const body = shown.body(list);
    const nav = HELP_SECTIONS.map(
      (h) => `<button type="button" class="help-nav${h.id === shown.id ? ' active' : ''}" data-help="${h.id}"><span class="help-nav-icon">${h.icon}</span>${h.title}</button>`,
    ).join('');
    const opts = HELP_SECTIONS.map(
      (h) => `<option value="${h.id}"${h.id === shown.id ? ' selected' : ''}>${h.icon} ${h.title}</option>`,
    ).join('');
    return `<div class="help-layout">
  <aside class="help-sidebar">
    <div class="help-sidebar-title">${t('help.sidebar')}</div>
    ${nav}
  </aside>
  <select id="help-select" class="help-select" aria-label="${t('help.section')}">${opts}</select>
  <article class="help-article">
    <h2 class="help-heading"><span class="help-heading-icon">${shown.icon}</span>${shown.title}</h2>
    ${body}
  </article>
</div>`;
  }

  function bind() {
    for (const btn of document.querySelectorAll('.help-nav')) {
      btn.addEventListener('click', () => {
        s.section = btn.dataset.help || 'intro';
        ctx.render();
      });
    }
    const select = document.getElementById('help-select');
    select?.addEventListener('change', () => {
      s.section = select.value;
      ctx.render();
    });
  }

  return { view, bind };
}
