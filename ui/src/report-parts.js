// A report cut into parts the page can show one at a time: a part starts at each phase or section title
// line and is cut again where it grows past PART_CHARS, so a text of millions of characters is laid out
// a screenful at a time. Pure functions over the text; the page's side is report-view.js.

// Where a part grown too long is cut: at a line end within the last quarter, else at a space, else anywhere
// (one line of a long text's spelled-out letters runs to hundreds of thousands of characters).
export const PART_CHARS = 16000;

// A phase title is «━━━ … ━━━», a section title «─── … ───»; sub-sections («── … ──») stay inside their section.
const TITLE_LINE = /^(━━━|───) (.+) \1$/gm;
const LEVELS = { '━━━': 'phase', '───': 'section' };

// Only the last quarter is searched: a search back from the cut would read a long line whole at each of its cuts.
function cutAt(text, start, end) {
  const floor = start + Math.floor((end - start) * 0.75);
  const quarter = text.slice(floor, end);
  const newline = quarter.lastIndexOf('\n');
  if (newline >= 0) return floor + newline + 1;
  const space = quarter.lastIndexOf(' ');
  if (space >= 0) return floor + space + 1;
  // Never between the halves of a surrogate pair.
  const code = text.charCodeAt(end - 1);
  return code >= 0xd800 && code <= 0xdbff ? end - 1 : end;
}

// [{start, end, title}]: consecutive ranges covering the whole text; `title` ({level, text, length}) on a
// part that begins with a title line, null on the others.
export function reportParts(text) {
  const starts = [{ at: 0, title: null }];
  for (const match of text.matchAll(TITLE_LINE)) {
    const title = { level: LEVELS[match[1]], text: match[2], length: match[0].length };
    if (match.index === 0) starts[0].title = title;
    else starts.push({ at: match.index, title });
  }
  const parts = [];
  for (const [i, { at, title }] of starts.entries()) {
    const end = i + 1 < starts.length ? starts[i + 1].at : text.length;
    let start = at;
    let first = title;
    do {
      const stop = end - start > PART_CHARS ? cutAt(text, start, start + PART_CHARS) : end;
      parts.push({ start, end: stop, title: first });
      first = null;
      start = stop;
    } while (start < end);
  }
  return parts;
}

// Text -> its parts, for the texts shown lately: every render asks again for the text it shows. Kept to two,
// as each key holds a whole report (tens of megabytes for a long text's).
const recent = new Map();
const RECENT_TEXTS = 2;

export function partsOf(text) {
  let parts = recent.get(text);
  if (!parts) {
    parts = reportParts(text);
    recent.set(text, parts);
    if (recent.size > RECENT_TEXTS) recent.delete(recent.keys().next().value);
  }
  return parts;
}

// The parts that carry a title, as the index lists them.
export function reportIndex(parts) {
  return parts.flatMap((part, index) => (part.title ? [{ index, level: part.title.level, text: part.title.text }] : []));
}

// The id of the title line of part `index` in the box showing output `outputId`.
export const titleId = (outputId, index) => `${outputId}-h${index}`;
