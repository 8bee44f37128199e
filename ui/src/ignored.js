// Which characters of an input count for nothing in every system (Latin letters, digits, signs), read from
// letter_breakdown, and the sentence that says so above a report that would otherwise show a bare 0.

function occurrences(breakdown) {
  return Array.isArray(breakdown?.letters) ? breakdown.letters.filter((l) => l && typeof l.letter === 'string') : [];
}

function counts(occurrence) {
  const values = occurrence.values && typeof occurrence.values === 'object' ? Object.values(occurrence.values) : [];
  return values.some((v) => Number(v) !== 0);
}

// Each ignored character once, in the order typed.
export function ignoredCharacters(breakdown) {
  return [...new Set(occurrences(breakdown).filter((l) => !counts(l)).map((l) => l.letter))];
}

export function hasCountedLetter(breakdown) {
  return occurrences(breakdown).some(counts);
}

export function ignoredSentence(breakdown) {
  const ignored = ignoredCharacters(breakdown);
  if (ignored.length === 0) return '';
  const list = ignored.join(' ');
  return hasCountedLetter(breakdown)
    ? `این نویسه\u200cها از حروف ابجد نیستند و شمرده نشدند: ${list}`
    : `هیچ حرفی از حروف ابجد در ورودی نیست؛ این نویسه\u200cها شمرده نمی\u200cشوند: ${list}`;
}
