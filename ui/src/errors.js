// What the page says when a command fails. The backend's rejection carries a code; the page decides by
// the code alone and, for the failures a user can meet, says it in its own words. Only where the backend's
// text is itself written for the user (a bad input, a file or a download gone wrong) is that text shown.

import { t } from './i18n.js';

export class CommandError extends Error {
  constructor(code, message) {
    super(message);
    this.name = 'CommandError';
    this.code = code;
  }
}

// Each code's sentence is the catalogue's `error.CODE`; `unreachable` is the page's own: the backend could
// not be asked at all.
export const PAGE_CODES = ['not_loaded', 'too_large', 'too_deep', 'bad_argument', 'not_found', 'internal', 'unreachable'];
const SHOWN_AS_SENT = new Set(['invalid_input', 'io', 'network', 'conflict']);

export const BACKEND_TEXT_CODES = [...SHOWN_AS_SENT];

export function errorCode(err) {
  return err instanceof CommandError ? err.code : 'internal';
}

// Anything else that was thrown (a fault of the page itself) is an internal error to the user.
export function errorText(err) {
  const code = errorCode(err);
  if (SHOWN_AS_SENT.has(code) && err.message) return err.message;
  return t(`error.${PAGE_CODES.includes(code) ? code : 'internal'}`);
}

export function notLoadedText() {
  return t('error.not_loaded');
}

// How the tabs lead an error shown in their output: plainly, or marked.
export const errorLine = (err) => t('error.prefix') + errorText(err);
export const markedErrorLine = (err) => t('error.marked') + errorText(err);
