// The one reader of typed numbers: every number field of the page goes through it, so «۱۳۵», «١٣٥» and
// «135» are the same number everywhere, and what the backend would read as another number is refused here.

import { asciiDigits, persianDigits, groupedDigits } from './digits.js';

export const LARGEST = 4294967295;

// Said in the same words as the backend's own refusals.
export const NUMBER_SENTENCES = {
  empty: 'عددی وارد نشده است.',
  negative: 'عدد منفی پذیرفته نمی\u200cشود؛ یک عدد درست و مثبت وارد کن.',
  decimal: 'عدد اعشاری پذیرفته نمی\u200cشود؛ یک عدد درست و بدون ممیز وارد کن.',
  tooLarge: `این عدد بزرگ\u200cتر از ${groupedDigits(LARGEST)} است؛ عددی کوچک\u200cتر وارد کن.`,
  notNumber: 'این ورودی عدد نیست؛ فقط رقم بنویس (فارسی یا لاتین).',
};

// Answers {value} for a whole number from `min` to LARGEST, or {error} with the sentence that says why not.
// Arabic and Persian decimal separators (٫) and slashes count as decimal points.
export function readNumber(text, { min = 0 } = {}) {
  const typed = asciiDigits(text).trim().replace(/[\u066B]/g, '.');
  if (typed === '') return { error: NUMBER_SENTENCES.empty };
  if (/^[-\u2212]\s*[0-9]/.test(typed)) return { error: NUMBER_SENTENCES.negative };
  if (/^\+?[0-9]*[./][0-9]+$/.test(typed) || /^\+?[0-9]+[./]$/.test(typed)) return { error: NUMBER_SENTENCES.decimal };
  if (!/^\+?[0-9]+$/.test(typed)) return { error: NUMBER_SENTENCES.notNumber };
  const digits = typed.replace(/^\+/, '').replace(/^0+(?=[0-9])/, '');
  if (digits.length > 10 || Number(digits) > LARGEST) return { error: NUMBER_SENTENCES.tooLarge };
  const value = Number(digits);
  if (value < min) return { error: `عدد باید دست\u200cکم ${persianDigits(min)} باشد.` };
  return { value };
}

// Digits of any script, with an optional sign or decimal point: typed as a number, whatever its fault.
export function looksLikeNumber(text) {
  return /^[+\-\u2212]?\s*[0-9]+([./\u066B][0-9]*)?$/.test(asciiDigits(text).trim());
}
