// A number typed where letters are calculated: one line pointing to the jafr jame' tab, which places
// numbers (main.js answers the button).

import { escapeHtml, isOnlyDigits } from './helpers.js';
import { asciiDigits } from './digits.js';

export function digitsHint(input) {
  if (!isOnlyDigits(input)) return '';
  const number = asciiDigits(input).trim();
  return `<div class="digits-hint">این ورودی فقط عدد است و حرفی برای محاسبه ندارد؛ جای عدد را
  <button type="button" class="link-btn goto-jafr" data-number="${escapeHtml(number)}">📖 جفر جامع</button> نشان می\u200cدهد.</div>`;
}
