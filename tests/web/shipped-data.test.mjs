// The data files the site ships, unpacked as its worker unpacks them, are the installation's own byte for
// byte, so the web edition's word list answers exactly as the desktop's.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { gunzipSync } from 'node:zlib';
import { frontDecode } from '../../ui/web/front-coding.js';
import { FRONT_CODED, siteFile } from '../../ui/web/site-files.js';

const WEB_DIR = process.env.VELMORA_WEB_DIR;
const SEED_DIR = process.env.VELMORA_SEED_DIR;

test('every shipped data file unpacks to the installation\'s file', { skip: !(WEB_DIR && SEED_DIR) && 'VELMORA_WEB_DIR and VELMORA_SEED_DIR are needed' }, async () => {
  for (const name of ['words.txt', 'common-words.txt', 'synonyms.json', 'antonyms.json']) {
    const installed = await readFile(join(SEED_DIR, name));
    const unzipped = gunzipSync(await readFile(join(WEB_DIR, siteFile(name))));
    const unpacked = FRONT_CODED.includes(name) ? Buffer.from(frontDecode(unzipped)) : unzipped;
    assert.ok(unpacked.equals(installed), name);
  }
  assert.ok(FRONT_CODED.includes('words.txt'));
});
