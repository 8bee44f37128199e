// State slices, and the registry of texts behind the copy/save toolbars.

// A slice is one owner's record of fields, fixed when it is made: writing or reading a field it was not
// made with throws, so a misspelt name fails where it is written instead of quietly making a new field.
// Promises and JSON.stringify look for these on any object; their absence is an answer, not a typo.
const PROBED = new Set(['then', 'toJSON']);

export function slice(fields) {
  const record = Object.seal({ ...fields });
  return new Proxy(record, {
    get(target, key, receiver) {
      if (typeof key === 'string' && !(key in target) && !PROBED.has(key)) throw new TypeError(`no state field "${key}"`);
      return Reflect.get(target, key, receiver);
    },
  });
}

// Output id -> full text; buttons carry only the id so a long report never lands in an attribute.
export const outputTexts = new Map();
// Text -> id of the render before: a text shown again keeps its id, so an unchanged box is unchanged markup.
let previousIds = new Map();

function randomId() {
  const alphabet = '0123456789abcdefghijklmnopqrstuvwxyz';
  const bytes = new Uint8Array(8);
  crypto.getRandomValues(bytes);
  let id = 'out-';
  for (const b of bytes) id += alphabet[b % 36];
  return id;
}

// Called at the start of every render: the registry then holds only what that render shows.
export function startOutputs() {
  previousIds = new Map();
  for (const [id, text] of outputTexts) previousIds.set(text, id);
  outputTexts.clear();
}

export function registerOutput(text) {
  let id = previousIds.get(text);
  previousIds.delete(text);
  while (id === undefined || outputTexts.has(id)) id = randomId();
  outputTexts.set(id, text);
  return id;
}

export function isBlank(text) {
  return String(text ?? '').trim() === '';
}
