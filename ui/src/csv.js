// CSV fields in the common RFC 4180 form, as `velmora run` writes them: a text that a spreadsheet would run
// as a formula (it begins with = + - @, a tab or a carriage return) gets a leading apostrophe inside its
// quotes, so it shows as the text it is; numbers stay numbers.

const FORMULA_START = /^[=+\-@\t\r]/;

export function csvField(value) {
  if (typeof value !== 'string') return String(value);
  const formula = FORMULA_START.test(value);
  if (!formula && !/[",\r\n]/.test(value)) return value;
  return `"${formula ? "'" : ''}${value.replaceAll('"', '""')}"`;
}

export function csvRecord(fields) {
  return fields.map(csvField).join(',');
}
