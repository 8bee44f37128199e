// The one reader of typed numbers: every number field of the page goes through it, so «۱۳۵», «١٣٥» and
// «135» are the same number everywhere, and what the backend would read as another number is refused here.

import { asciiDigits, shownDigits } from './digits.js';
import { t } from './i18n.js';

export const LARGEST = 4294967295;

// Said in the same words as the backend's own refusals (in Persian), from the catalogue's `number.KIND`.
const refusal = (kind) => ({ error: t(`number.${kind}`, { largest: LARGEST }) });

// Answers {value} for a whole number from `min` to LARGEST, or {error} with the sentence that says why not.
// Arabic and Persian decimal separators (٫) and slashes count as decimal points.
export function readNumber(text, { min = 0 } = {}) {
  const typed = asciiDigits(text).trim().replace(/[\u066B]/g, '.');
  if (typed === '') return refusal('empty');
  if (/^[-\u2212]\s*[0-9]/.test(typed)) return refusal('negative');
  if (/^\+?[0-9]*[./][0-9]+$/.test(typed) || /^\+?[0-9]+[./]$/.test(typed)) return refusal('decimal');
  if (!/^\+?[0-9]+$/.test(typed)) return refusal('notNumber');
  const digits = typed.replace(/^\+/, '').replace(/^0+(?=[0-9])/, '');
  if (digits.length > 10 || Number(digits) > LARGEST) return refusal('tooLarge');
  const value = Number(digits);
  if (value < min) return { error: t('number.belowMin', { min: shownDigits(min) }) };
  return { value };
}

// Digits of any script, with an optional sign or decimal point: typed as a number, whatever its fault.
export function looksLikeNumber(text) {
  return /^[+\-\u2212]?\s*[0-9]+([./\u066B][0-9]*)?$/.test(asciiDigits(text).trim());
}
