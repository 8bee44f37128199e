// The page's CSV cells: quoted where RFC 4180 needs it, and never a formula a spreadsheet would run.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { csvField, csvRecord } from '../../ui/src/csv.js';

test('texts that would run as formulas keep a leading apostrophe inside quotes; numbers stay numbers', () => {
  const cases = [
    ['محمد', 'محمد'],
    ['=1+1', `"'=1+1"`],
    ['=HYPERLINK("http://x","محمد")', `"'=HYPERLINK(""http://x"",""محمد"")"`],
    ['+92', `"'+92"`],
    ['-7', `"'-7"`],
    ['@SUM(A1)', `"'@SUM(A1)"`],
    ['\tتب', `"'\tتب"`],
    ['\rخط', `"'\rخط"`],
    ['a,b', '"a,b"'],
    ['گفت "نه"', '"گفت ""نه"""'],
    ['', ''],
    [92, '92'],
    [-7, '-7'],
  ];
  for (const [value, want] of cases) assert.equal(csvField(value), want, JSON.stringify(value));
  assert.equal(csvRecord(['=1', 4, 'ب']), `"'=1",4,ب`);
});
