// The page's digits, in one place: typed numbers are read in ASCII digits whatever script they came in,
// shown ones are written in Persian digits, and counts (how many words, lines, results) are grouped in
// thousands with the Persian separator, as Persian prose writes them. Values and years stay ungrouped,
// as the reports and the tradition write them (غ = ۱۰۰۰, سال ۱۴۰۳).

const PERSIAN_ZERO = 0x06f0;
const ARABIC_INDIC_ZERO = 0x0660;
const PERSIAN_DIGITS = '۰۱۲۳۴۵۶۷۸۹';
const THOUSANDS_SEPARATOR = '\u066C';

// A Persian keyboard types ۰–۹ (and an Arabic one ٠–٩); every number field reads them as 0–9.
export function asciiDigits(text) {
  return String(text ?? '').replace(/[\u06F0-\u06F9\u0660-\u0669]/g, (d) => {
    const code = d.charCodeAt(0);
    return String(code - (code >= PERSIAN_ZERO ? PERSIAN_ZERO : ARABIC_INDIC_ZERO));
  });
}

export function persianDigits(value) {
  return String(value).replace(/[0-9]/g, (d) => PERSIAN_DIGITS[d]);
}

// A count, or every run of digits in a text (a status line that carries one), grouped and in Persian digits.
export function groupedDigits(value) {
  const grouped = String(value).replace(/[0-9]+/g, (run) => run.replace(/\B(?=([0-9]{3})+$)/g, THOUSANDS_SEPARATOR));
  return persianDigits(grouped);
}
