// A number typed where letters are calculated: one line pointing to the jafr jame' tab, which places
// numbers (main.js answers the button).

import { escapeHtml, isOnlyDigits } from './helpers.js';
import { asciiDigits } from './digits.js';
import { t } from './i18n.js';

export function digitsHint(input) {
  if (!isOnlyDigits(input)) return '';
  const number = asciiDigits(input).trim();
  const link = `<button type="button" class="link-btn goto-jafr" data-number="${escapeHtml(number)}">${t('tab.jafr')}</button>`;
  return `<div class="digits-hint">${t('digitsHint', { link })}</div>`;
}
