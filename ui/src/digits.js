// The page's digits, in one place: typed numbers are read in ASCII digits whatever script they came in,
// shown ones are written in the chosen language's digits (Persian ۰–۹ for Persian and Urdu, Arabic-Indic
// ٠–٩ for Arabic, ASCII for English and Turkish), and counts (how many words, lines, results) are grouped
// in thousands as that language's prose writes them. Values and years stay ungrouped, as the reports and
// the tradition write them (غ = ۱۰۰۰, سال ۱۴۰۳).

import { language } from './language.js';

const PERSIAN_ZERO = 0x06f0;
const ARABIC_INDIC_ZERO = 0x0660;

// A Persian keyboard types ۰–۹ (and an Arabic one ٠–٩); every number field reads them as 0–9.
export function asciiDigits(text) {
  return String(text ?? '').replace(/[\u06F0-\u06F9\u0660-\u0669]/g, (d) => {
    const code = d.charCodeAt(0);
    return String(code - (code >= PERSIAN_ZERO ? PERSIAN_ZERO : ARABIC_INDIC_ZERO));
  });
}

// One pair of formats per language, made the first time it shows a number.
const formats = new Map();
function formatsOf({ code, digits }) {
  if (!formats.has(code)) {
    const locale = `${code}-u-nu-${digits}`;
    const plain = new Intl.NumberFormat(locale, { useGrouping: false });
    formats.set(code, {
      digits: Array.from({ length: 10 }, (_, d) => plain.format(d)),
      grouped: new Intl.NumberFormat(locale, { useGrouping: true, maximumFractionDigits: 0 }),
    });
  }
  return formats.get(code);
}

export function shownDigits(value) {
  const { digits } = formatsOf(language());
  return String(value).replace(/[0-9]/g, (d) => digits[d]);
}

// A count, or every run of digits in a text (a status line that carries one), grouped in the shown digits.
// Runs too long for a double are grouped through BigInt, which Intl formats exactly.
export function groupedDigits(value) {
  const { grouped } = formatsOf(language());
  return String(value).replace(/[0-9]+/g, (run) => grouped.format(BigInt(run)));
}
