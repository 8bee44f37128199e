// The import-cycle check of scripts/test finds a circle, names it, and stays quiet without one.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, mkdir, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { importCycles } from '../../ui/check-imports.mjs';

const CHECKER = new URL('../../ui/check-imports.mjs', import.meta.url).pathname;

async function folder(files) {
  const dir = await mkdtemp(join(tmpdir(), 'velmora-imports-'));
  for (const [name, text] of Object.entries(files)) {
    await mkdir(join(dir, name, '..'), { recursive: true });
    await writeFile(join(dir, name), text);
  }
  return dir;
}

const CASES = [
  {
    name: 'a circle through a subfolder, written over several lines',
    files: {
      'main.js': "import { a } from './a.js';\n",
      'a.js': "import {\n  b,\n} from './tabs/b.js';\nexport const a = 1;\n",
      'tabs/b.js': "export { a } from '../a.js';\nexport const b = 2;\n",
    },
    cycles: [['a.js', 'tabs/b.js']],
  },
  {
    name: 'a module importing itself',
    files: { 'self.js': "import './self.js';\n" },
    cycles: [['self.js']],
  },
  {
    name: 'a shared leaf, a package and an import in a comment are no circle',
    files: {
      'main.js': "import { x } from './leaf.js';\nimport { Chart } from 'chart.js';\n",
      'other.js': "import { x } from './leaf.js';\n",
      'leaf.js': "// import { y } from './main.js';\n/* import './other.js'; */\nexport const x = 1;\n",
    },
    cycles: [],
  },
  {
    name: 'a data file outside the folder is a leaf',
    files: { 'i18n.js': "import fa from '../locales/fa.json' with { type: 'json' };\nexport const t = fa;\n" },
    cycles: [],
  },
];

for (const c of CASES) {
  test(c.name, async () => {
    const dir = await folder(c.files);
    try {
      assert.deepEqual((await importCycles(dir)).map((found) => found.modules), c.cycles);
    } finally {
      await rm(dir, { recursive: true, force: true });
    }
  });
}

test('run as a script it fails and prints the circle', async () => {
  const dir = await folder(CASES[0].files);
  try {
    const outcome = await new Promise((resolve) => {
      execFile(process.execPath, [CHECKER, dir], (err, stdout, stderr) => resolve({ code: err?.code ?? 0, stderr }));
    });
    assert.equal(outcome.code, 1);
    assert.match(outcome.stderr, /import cycle of 2 modules: a\.js, tabs\/b\.js/);
    assert.match(outcome.stderr, /(a\.js → tabs\/b\.js → a\.js|tabs\/b\.js → a\.js → tabs\/b\.js)/);
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
});
