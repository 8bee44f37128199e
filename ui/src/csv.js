// CSV in the common RFC 4180 form, as `velmora run` writes a table: UTF-8 with a byte-order mark first,
// so spreadsheet programs read the Persian as UTF-8, and CRLF line ends. A text that a spreadsheet would
// run as a formula (it begins with = + - @, a tab or a carriage return) gets a leading apostrophe inside
// its quotes, so it shows as the text it is; numbers stay numbers.

const FORMULA_START = /^[=+\-@\t\r]/;
const BOM = '\uFEFF';

export function csvField(value) {
  if (typeof value !== 'string') return String(value);
  const formula = FORMULA_START.test(value);
  if (!formula && !/[",\r\n]/.test(value)) return value;
  return `"${formula ? "'" : ''}${value.replaceAll('"', '""')}"`;
}

export function csvRecord(fields) {
  return fields.map(csvField).join(',');
}

// Records (the header first) as the text of a .csv file.
export function csvTable(records) {
  return BOM + records.map((record) => `${csvRecord(record)}\r\n`).join('');
}
