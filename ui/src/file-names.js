// The file name a save offers: the tab's name and what was typed in it, as a person would name the file
// («محاسبه حسین»), in the characters a file name keeps.

const LONGEST_INPUT = 40;

// Runs of letters, digits, the zero-width non-joiner of Persian words, - and _, one space between runs;
// everything else would be dropped by the save anyway. The text is read a run at a time and only until the
// name is full, so a pasted megabyte is not scanned on every render. A run is cut at a name's length, and
// what follows a cut run never reaches the name.
const KEPT_RUN = new RegExp(`[\\p{L}\\p{N}\u200c_-]{1,${LONGEST_INPUT}}`, 'gu');

function fileNamePart(text) {
  let kept = '';
  for (const [run] of String(text ?? '').matchAll(KEPT_RUN)) {
    kept += kept ? ` ${run}` : run;
    // Two code units a letter at most: this holds a name's worth of letters.
    if (kept.length >= LONGEST_INPUT * 2) break;
  }
  return Array.from(kept).slice(0, LONGEST_INPUT).join('').trim();
}

export function suggestedName(tabName, input = '') {
  const part = fileNamePart(input);
  return part ? `${tabName} ${part}` : tabName;
}

// Longer names are refused by the file system (in bytes, and a Persian letter takes two).
export const LONGEST_FILE_NAME = 100;
