// The file name a save offers: the tab's name and what was typed in it, as a person would name the file
// («محاسبه حسین»), in the characters a file name keeps.

const LONGEST_INPUT = 40;

// Letters, digits, spaces, the zero-width non-joiner of Persian words, - and _; everything else would be
// dropped by the save anyway.
function fileNamePart(text) {
  const kept = String(text ?? '').replace(/[^\p{L}\p{N}\u200c _-]+/gu, ' ').replace(/\s+/g, ' ').trim();
  return Array.from(kept).slice(0, LONGEST_INPUT).join('').trim();
}

export function suggestedName(tabName, input = '') {
  const part = fileNamePart(input);
  return part ? `${tabName} ${part}` : tabName;
}

// Longer names are refused by the file system (in bytes, and a Persian letter takes two).
export const LONGEST_FILE_NAME = 100;
