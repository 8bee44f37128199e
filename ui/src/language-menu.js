// The header's language menu: each language under its own name; a choice shows at once and is kept.

import { escapeHtml } from './helpers.js';
import { LANGUAGES, language } from './language.js';
import { chooseLanguage, t } from './i18n.js';
import { delegate } from './events.js';

export function languageMenu() {
  const current = language().code;
  const opts = LANGUAGES.map(
    (l) => `<option value="${l.code}" lang="${l.code}" dir="${l.dir}"${l.code === current ? ' selected' : ''}>${escapeHtml(l.name)}</option>`,
  ).join('');
  return `<select id="lang-select" class="lang-select" aria-label="${escapeHtml(t('language.menu'))}">${opts}</select>`;
}

// `redraw` builds the page again once the chosen language's catalogue is in.
export function startLanguageMenu(redraw) {
  delegate('change', '#lang-select', async (select) => {
    try {
      if (await chooseLanguage(select.value)) redraw();
    } catch {
      // The catalogue could not be fetched: the page stays in the language it shows.
      select.value = language().code;
    }
  });
}
