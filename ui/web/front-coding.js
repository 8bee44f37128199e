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

// Throws on bytes no encoding made (a shared length beyond the line before), rather than guessing.
export function frontDecode(coded) {
  // First the decoded length, so the list is written once into a buffer of its size.
  let size = 0;
  let previousLength = 0;
  for (let at = 0; at < coded.length;) {
    const shared = coded[at];
    if (shared > previousLength) throw new Error('front-coded list is damaged');
    let end = coded.indexOf(NEWLINE, at + 1);
    if (end < 0) end = coded.length;
    previousLength = shared + end - at - 1;
    size += previousLength + (end < coded.length ? 1 : 0);
    at = end + 1;
  }
  const out = new Uint8Array(size);
  let written = 0;
  let previous = 0;
  for (let at = 0; at < coded.length;) {
    const shared = coded[at];
    let end = coded.indexOf(NEWLINE, at + 1);
    if (end < 0) end = coded.length;
    const start = written;
    out.copyWithin(written, previous, previous + shared);
    written += shared;
    out.set(coded.subarray(at + 1, end), written);
    written += end - at - 1;
    if (end < coded.length) out[written++] = NEWLINE;
    previous = start;
    at = end + 1;
  }
  return out;
}
