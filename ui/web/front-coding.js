// Front coding of a list of lines, for the shipped word lists: each line is written as the number of bytes it
// shares with the line before it (one byte, at most 255) and the rest of it. A sorted list of words mostly
// repeats the line before, so this shrinks it about fourfold before gzip and the compressed copy about
// sixfold. Bytes, not letters: the decoded list is the original byte for byte, whatever it holds.
// The build encodes (build-web.mjs); the web edition's worker decodes.

const NEWLINE = 0x0a;
const MOST_SHARED = 255;

export function frontEncode(bytes) {
  // At worst one byte more for each line: a list of empty lines doubles.
  const out = new Uint8Array(2 * bytes.length + 1);
  let written = 0;
  let previous = 0;
  let previousLength = 0;
  for (let start = 0; start <= bytes.length;) {
    let end = bytes.indexOf(NEWLINE, start);
    if (end < 0) end = bytes.length;
    const length = end - start;
    let shared = 0;
    const most = Math.min(length, previousLength, MOST_SHARED);
    while (shared < most && bytes[start + shared] === bytes[previous + shared]) shared += 1;
    out[written++] = shared;
    out.set(bytes.subarray(start + shared, end), written);
    written += length - shared;
    if (end < bytes.length) out[written++] = NEWLINE;
    previous = start;
    previousLength = length;
    start = end + 1;
  }
  return out.slice(0, written);
}

// Throws on bytes no encoding made (a shared length beyond the line before), rather than guessing. Plain
// loops over bytes: a third of a million short lines make anything per line (a subarray, a copy call) cost.
export function frontDecode(coded) {
  // First the decoded length, so the list is written once into a buffer of its size.
  let size = 0;
  let lineLength = 0;
  let previousLength = 0;
  let atLineStart = true;
  for (let at = 0; at < coded.length; at += 1) {
    const byte = coded[at];
    if (atLineStart) {
      if (byte > previousLength) throw new Error('front-coded list is damaged');
      lineLength = byte;
      atLineStart = false;
    } else if (byte === NEWLINE) {
      size += lineLength + 1;
      previousLength = lineLength;
      lineLength = 0;
      atLineStart = true;
    } else {
      lineLength += 1;
    }
  }
  // Every line but the last ends with a newline; the last (perhaps empty) is counted here.
  size += lineLength;
  const out = new Uint8Array(size);
  let written = 0;
  let previous = 0;
  for (let at = 0; at < coded.length;) {
    const start = written;
    for (let i = 0, shared = coded[at++]; i < shared; i += 1) out[written++] = out[previous + i];
    while (at < coded.length && coded[at] !== NEWLINE) out[written++] = coded[at++];
    if (at < coded.length) {
      out[written++] = NEWLINE;
      at += 1;
    }
    previous = start;
  }
  return out;
}
