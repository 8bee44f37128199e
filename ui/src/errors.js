// What the page says when a command fails. The backend's rejection carries a code; the page decides by
// the code alone and, for the failures a user can meet, says it in its own words. Only where the backend's
// text is itself written for the user (a bad input, a file or a download gone wrong) is that text shown.

export class CommandError extends Error {
  constructor(code, message) {
    super(message);
    this.name = 'CommandError';
    this.code = code;
  }
}

// `unreachable` is the page's own: the backend could not be asked at all.
const SENTENCES = {
  not_loaded: 'برای این کار اول باید دیکشنری بارگذاری شود.',
  too_large: 'ورودی بزرگ\u200cتر از اندازه\u200cای است که برنامه می\u200cپذیرد.',
  too_deep: 'ورودی بیش از اندازه تودرتو است.',
  bad_argument: 'برنامه این درخواست را به این شکل نمی\u200cپذیرد.',
  not_found: 'آنچه خواسته شد پیدا نشد.',
  internal: 'در برنامه خطایی پیش آمد.',
  unreachable: 'ارتباط با برنامه برقرار نشد.',
};
const SHOWN_AS_SENT = new Set(['invalid_input', 'io', 'network']);

export const PAGE_CODES = Object.keys(SENTENCES);
export const BACKEND_TEXT_CODES = [...SHOWN_AS_SENT];

export function errorCode(err) {
  return err instanceof CommandError ? err.code : 'internal';
}

// Anything else that was thrown (a fault of the page itself) is an internal error to the user.
export function errorText(err) {
  const code = errorCode(err);
  if (SHOWN_AS_SENT.has(code) && err.message) return err.message;
  return SENTENCES[code] ?? SENTENCES.internal;
}

export function notLoadedText() {
  return SENTENCES.not_loaded;
}
