// The web edition's WebAssembly core loaded in Node, as its worker loads it in a browser: the shipped data
// files placed in its installation folder, calls made with request lines. Shared by the comparison test
// and the benchmarks.

import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { join } from 'node:path';

// The core answers in UTF-16 code units, as the worker reads them.
const utf16 = new TextDecoder('utf-16le');
function answerText(core, pointer) {
  const start = pointer / 2;
  return utf16.decode(core.HEAPU16.subarray(start, start + core._velmora_answer_length()));
}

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
    answer(line) {
      const size = core.lengthBytesUTF8(line) + 1;
      const pointer = core._malloc(size);
      try {
        core.stringToUTF8(line, pointer, size);
        return answerText(core, core._velmora_invoke(pointer));
      } finally {
        core._free(pointer);
      }
    },
    // The envelope's text for a command whose text argument `key` is a file's bytes, as the worker sends it.
    answerWithText(cmd, args, key, bytes) {
      const encoder = new TextEncoder();
      const parts = [encoder.encode(`${cmd}\0`), encoder.encode(`${key}\0`), encoder.encode(`${JSON.stringify(args)}\n`), bytes];
      const starts = [];
      let at = core._malloc(parts.reduce((size, part) => size + part.length, 0));
      const pointer = at;
      try {
        for (const part of parts) {
          starts.push(at);
          core.HEAPU8.set(part, at);
          at += part.length;
        }
        return answerText(core, core._velmora_invoke_with_text(starts[0], starts[1], starts[2], at - starts[2]));
      } finally {
        core._free(pointer);
      }
    },
  };
}
