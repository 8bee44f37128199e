// Help tab: a section list beside the chosen section's article.

import { state } from '../state.js';
import { render } from '../render.js';
import { HELP_SECTIONS } from '../help.js';

function currentSection() {
  return HELP_SECTIONS.find((s) => s.id === state.helpSection) ?? HELP_SECTIONS[0];
}

export function view() {
  const shown = currentSection();
  const nav = HELP_SECTIONS.map(
    (s) => `<button type="button" class="help-nav${s.id === shown.id ? ' active' : ''}" data-help="${s.id}"><span class="help-nav-icon">${s.icon}</span>${s.title}</button>`,
  ).join('');
  const opts = HELP_SECTIONS.map(
    (s) => `<option value="${s.id}"${s.id === shown.id ? ' selected' : ''}>${s.icon} ${s.title}</option>`,
  ).join('');
  return `<div class="help-layout">
  <aside class="help-sidebar">
    <div class="help-sidebar-title">📖 راهنمای برنامه</div>
    ${nav}
  </aside>
  <select id="help-select" class="help-select" aria-label="بخش راهنما">${opts}</select>
  <article class="help-article">
    <h2 class="help-heading"><span class="help-heading-icon">${shown.icon}</span>${shown.title}</h2>
    ${shown.body}
  </article>
</div>`;
}

export function bind() {
  for (const btn of document.querySelectorAll('.help-nav')) {
    btn.addEventListener('click', () => {
      state.helpSection = btn.dataset.help || 'intro';
      render();
    });
  }
  const select = document.getElementById('help-select');
  select?.addEventListener('change', () => {
    state.helpSection = select.value;
    render();
  });
}
