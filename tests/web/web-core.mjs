// The web edition's WebAssembly core loaded in Node, as its worker loads it in a browser: the shipped data
// files placed in its installation folder, calls made with request lines. Shared by the comparison test
// and the benchmarks.

import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { callCore, callCoreWithText } from '../../ui/web/core-calls.js';

export async function loadWebCore(coreDir, { seedDir = null } = {}) {
  const require = createRequire(import.meta.url);
  const createVelmoraCore = require(join(coreDir, 'velmora-core.js'));
  const core = await createVelmoraCore({
    wasmBinary: await readFile(join(coreDir, 'velmora-core.wasm')),
    print: () => {},
    printErr: () => {},
  });
  core.FS.mkdirTree('/resources/data');
  if (seedDir) {
    for (const name of ['words.txt', 'common-words.txt', 'synonyms.json', 'antonyms.json']) {
      const bytes = await readFile(join(seedDir, name)).catch(() => null);
      if (bytes) core.FS.writeFile(`/resources/data/${name}`, bytes);
    }
  }
  return {
    core,
    // The envelope's text for one request line, as `velmora run --batch` prints it.
    answer: (line) => callCore(core, line),
    // The same for a command whose text argument `key` is a file's bytes, as the worker sends it.
    answerWithText: (cmd, args, key, bytes) => callCoreWithText(core, cmd, args, key, bytes),
  };
}
