// What a screen reader hears of changes: one polite live region outside #app, which renders replace.

import { t } from './i18n.js';

let lastSeen = null;

export function announce(text) {
  const region = document.getElementById('announcer');
  if (!region) return;
  // Emptied first so the same words said twice are heard twice.
  region.textContent = '';
  setTimeout(() => { region.textContent = text; }, 50);
}

// The dictionary status and the shown tab's result, read from the page just rendered; only a change
// of either is spoken, never the whole report.
export function announceChanges(tab) {
  const status = document.querySelector('.dict-status')?.textContent ?? '';
  // A box's text is known by its id: reading a long report's text out of the page would lay it out.
  const box = document.querySelector('.content pre.output:not(.output-empty)');
  const output = box ? box.dataset.report ?? box.textContent : '';
  const cards = document.querySelectorAll('.content .card').length;
  const count = document.querySelector('.content .status-ok')?.textContent ?? (cards ? t('announce.results', { count: cards }) : '');
  // A run button disabled means the tab is still working: its interim text is not the result.
  const busy = document.querySelector('.content .actions button:disabled') !== null;
  const seen = { tab, status, output, count };
  const before = lastSeen;
  lastSeen = seen;
  if (!before) return;
  if (status !== before.status) {
    announce(status);
  } else if (!busy && tab === before.tab && (output !== before.output || count !== before.count) && (output || count)) {
    announce(count || t('announce.ready'));
  }
}
