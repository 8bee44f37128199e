// A number typed where letters are calculated: one line pointing to the jafr jame' tab, which places numbers.

import { escapeHtml, isOnlyDigits, asciiDigits } from './helpers.js';
import { openInJafr } from './tabs/jafr.js';
import { delegate } from './events.js';

export function digitsHint(input) {
  if (!isOnlyDigits(input)) return '';
  const number = asciiDigits(input).trim();
  return `<div class="digits-hint">این ورودی فقط عدد است و حرفی برای محاسبه ندارد؛ جای عدد را
  <button type="button" class="link-btn goto-jafr" data-number="${escapeHtml(number)}">📖 جفر جامع</button> نشان می\u200cدهد.</div>`;
}

delegate('click', '.goto-jafr', (btn) => openInJafr(btn.dataset.number));
