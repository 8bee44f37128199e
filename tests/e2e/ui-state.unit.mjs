// A state slice keeps the fields it was made with: a misspelt name throws where it is written or read.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { slice } from '../../ui/src/state.js';

test('a slice reads and writes its own fields and refuses any other', async () => {
  const s = slice({ input: '', running: false });
  s.input = 'محمد';
  s.running = true;
  assert.deepEqual({ input: s.input, running: s.running }, { input: 'محمد', running: true });
  assert.throws(() => { s.runing = false; }, TypeError);
  assert.throws(() => s.inptu, /no state field "inptu"/);
  assert.throws(() => { delete s.input; }, TypeError);
  assert.deepEqual(Object.keys(s), ['input', 'running']);
  // Handed through a promise or to JSON it is a plain record, not a thenable or a throw.
  assert.equal(await Promise.resolve(s), s);
  assert.equal(JSON.stringify(s), '{"input":"محمد","running":true}');
});
