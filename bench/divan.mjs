// The made-up divan of bench_inputs.hpp's divan(lines, chronogramLine) and chronogram_text.cpp, drawn by the same
// generator: lines of two hemistichs of four to six words, Hafez's chronogram hemistich at `chronogramLine`.

// Each line with its line feed, without end.
export function* divanLines(chronogramLine) {
  const WORDS = ['دل', 'جان', 'یار', 'می', 'ساقی', 'باده', 'عشق', 'غم', 'شب', 'روز', 'گل', 'بلبل', 'باغ', 'چمن',
    'سرو', 'ماه', 'مهر', 'زلف', 'چشم', 'لب', 'دوست', 'رند', 'زاهد', 'خرابات', 'صبا', 'نسیم', 'جام', 'کوی',
    'در', 'از', 'به', 'که', 'این', 'آن', 'بر', 'با', 'همه', 'هر', 'نه', 'چو'];
  let state = 791;
  const next = () => {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    return (state >>> 16) & 0x7fff;
  };
  for (let line = 1; ; line += 1) {
    if (line === chronogramLine) {
      yield 'چو در منزل گزید آن یار جانی بجو تاریخش\tخاک مصلی\n';
      continue;
    }
    let text = '';
    for (let half = 0; half < 2; half += 1) {
      for (let w = 0, n = 4 + (next() % 3); w < n; w += 1) text += (w ? ' ' : '') + WORDS[next() % WORDS.length];
      text += half ? '\n' : '\t';
    }
    yield text;
  }
}

// The first `lines` lines.
export function divan(lines, chronogramLine) {
  let text = '';
  for (const line of divanLines(chronogramLine)) {
    if (lines-- === 0) break;
    text += line;
  }
  return text;
}

// Whole lines, as many as stay within `bytes` of UTF-8.
export function divanOfSize(bytes, chronogramLine) {
  const lines = [];
  let size = 0;
  for (const line of divanLines(chronogramLine)) {
    size += Buffer.byteLength(line);
    if (size > bytes) break;
    lines.push(line);
  }
  return lines.join('');
}
