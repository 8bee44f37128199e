// Which characters of an input count for nothing in every system (Latin letters, digits, signs), read from
// letter_breakdown, and the sentence that says so above a report that would otherwise show a bare 0.

import { t } from './i18n.js';

function occurrences(breakdown) {
  return Array.isArray(breakdown?.letters) ? breakdown.letters.filter((l) => l && typeof l.letter === 'string') : [];
}

// One entry per distinct letter when the backend sends it: a long text's list of occurrences is cut short.
function distinctLetters(breakdown) {
  return Array.isArray(breakdown?.distinct) ? breakdown.distinct.filter((l) => l && typeof l.letter === 'string') : null;
}

export function counts(occurrence) {
  const values = occurrence.values && typeof occurrence.values === 'object' ? Object.values(occurrence.values) : [];
  return values.some((v) => Number(v) !== 0);
}

// The letters the chosen rules counted, when the backend sent their account: a letter no system values
// (ٹ) may still count under them (ٹ = ت in the Urdu rules).
function countedByRules(breakdown) {
  const counted = breakdown?.rules?.counted;
  return new Set(Array.isArray(counted) ? counted.map((l) => l?.written) : []);
}

// Each ignored character once, in the order typed.
export function ignoredCharacters(breakdown) {
  const all = distinctLetters(breakdown) ?? occurrences(breakdown);
  const byRules = countedByRules(breakdown);
  return [...new Set(all.filter((l) => !counts(l) && !byRules.has(l.letter)).map((l) => l.letter))];
}

export function hasCountedLetter(breakdown) {
  return (distinctLetters(breakdown) ?? occurrences(breakdown)).some(counts) || countedByRules(breakdown).size > 0;
}

// How many letters of the whole input count, including those past the end of a cut-short list.
export function countedLetters(breakdown) {
  const distinct = distinctLetters(breakdown);
  if (!distinct) return occurrences(breakdown).filter(counts).length;
  return distinct.filter(counts).reduce((sum, l) => sum + (Number(l.count) || 0), 0);
}

export function ignoredSentence(breakdown) {
  const ignored = ignoredCharacters(breakdown);
  if (ignored.length === 0) return '';
  const list = ignored.join(' ');
  return hasCountedLetter(breakdown)
    ? t('ignored.some', { list })
    : t('ignored.all', { list });
}
