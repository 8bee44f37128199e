// A text file read as it was saved: UTF-8 with or without its mark, UTF-16 with its mark, or else
// Windows-1256, in which older Persian texts were saved. Every byte is a Windows-1256 character, so control
// characters other than the tab, the line ends and the form feed are what tells bytes that are no text.

import { t } from './i18n.js';

export const notATextSentence = () => t('file.notAText');

const CONTROL = /[\u0000-\u0008\u000B\u000E-\u001F]/;

function startsWith(bytes, mark) {
  return mark.every((b, i) => bytes[i] === b);
}

function decoded(label, bytes) {
  try {
    return new TextDecoder(label, { fatal: true, ignoreBOM: true }).decode(bytes);
  } catch {
    return null;
  }
}

// `bytes`: a Uint8Array. Answers {text, encoding, utf8From} (the name shown; where the UTF-8 text starts
// in the bytes, past its mark, or null when they are not UTF-8), or null for bytes that are no text in any
// of the three.
export function decodeTextFile(bytes) {
  let read = null;
  if (startsWith(bytes, [0xFF, 0xFE])) read = { text: decoded('utf-16le', bytes.subarray(2)), encoding: 'UTF-16', utf8From: null };
  else if (startsWith(bytes, [0xFE, 0xFF])) read = { text: decoded('utf-16be', bytes.subarray(2)), encoding: 'UTF-16', utf8From: null };
  else if (startsWith(bytes, [0xEF, 0xBB, 0xBF])) read = { text: decoded('utf-8', bytes.subarray(3)), encoding: 'UTF-8', utf8From: 3 };
  else {
    const text = decoded('utf-8', bytes);
    read = text === null
      ? { text: decoded('windows-1256', bytes), encoding: 'Windows-1256', utf8From: null }
      : { text, encoding: 'UTF-8', utf8From: 0 };
  }
  return read.text === null || CONTROL.test(read.text) ? null : read;
}

export function utf8Blob(text) {
  return new Blob([new TextEncoder().encode(text)], { type: 'text/plain;charset=utf-8' });
}

// A file the page holds, read: its text, the encoding it was in, and the UTF-8 bytes of that text to send
// (the file itself, past its mark, when it was UTF-8 already). null for a file that is no text.
export async function readTextFile(file) {
  const read = decodeTextFile(new Uint8Array(await file.arrayBuffer()));
  if (read === null) return null;
  const body = read.utf8From === null ? utf8Blob(read.text) : file.slice(read.utf8From);
  return { text: read.text, encoding: read.encoding, body };
}
