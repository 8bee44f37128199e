// The web edition's core, run in a worker so the page never waits on it: the WebAssembly command table,
// the user's folder kept in the browser's storage, the shipped word list and samples loaded on first use,
// and saved files handed to the page to offer as downloads.
/* global createVelmoraCore */
importScripts('velmora-core.js');

const DATA = '/data';
const EXPORTS = '/data/exports';
const SEED = '/resources/data';
// The shipped files a command reads from the installation's folder (gzip-compressed on the site).
const SEEDS_FOR = {
  load_dictionary_v2: ['words.txt', 'common-words.txt', 'synonyms.json', 'antonyms.json'],
  dl_status: ['synonyms.json', 'antonyms.json'],
};

let started = null;
const seeded = new Set();

function syncStorage(core, fromStorage) {
  return new Promise((resolve) => core.FS.syncfs(fromStorage, () => resolve()));
}

function start() {
  started ??= (async () => {
    const core = await createVelmoraCore({ print: () => {}, printErr: () => {} });
    core.FS.mkdirTree(SEED);
    core.FS.mkdir(DATA);
    // Without IndexedDB (some private windows) the folder lives as long as the page.
    if (typeof indexedDB !== 'undefined') {
      try {
        core.FS.mount(core.FS.filesystems.IDBFS, {}, DATA);
        await syncStorage(core, true);
      } catch { /* kept in memory */ }
    }
    return core;
  })();
  return started;
}

async function gunzip(response) {
  const raw = new Uint8Array(await response.arrayBuffer());
  // A server may have decoded it already (Content-Encoding: gzip).
  if (raw[0] !== 0x1f || raw[1] !== 0x8b) return raw;
  const stream = new Blob([raw]).stream().pipeThrough(new DecompressionStream('gzip'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// A file the site does not ship is absent, as in an installation without it.
async function seed(core, names) {
  await Promise.all(names.filter((name) => !seeded.has(name)).map(async (name) => {
    const response = await fetch(`data/${name}.gz`);
    if (!response.ok) return;
    core.FS.writeFile(`${SEED}/${name}`, await gunzip(response));
    seeded.add(name);
  }));
}

function call(core, request) {
  const size = core.lengthBytesUTF8(request) + 1;
  const pointer = core._malloc(size);
  try {
    core.stringToUTF8(request, pointer, size);
    return core.UTF8ToString(core._velmora_invoke(pointer));
  } finally {
    core._free(pointer);
  }
}

// What the user's folder holds, to tell whether a command changed it.
function fingerprint(core, dir) {
  const parts = [];
  const walk = (path) => {
    for (const name of core.FS.readdir(path)) {
      if (name === '.' || name === '..') continue;
      const stat = core.FS.stat(`${path}/${name}`);
      if (core.FS.isDir(stat.mode)) walk(`${path}/${name}`);
      else parts.push(`${path}/${name}:${stat.size}:${stat.mtime.getTime()}`);
    }
  };
  try { walk(dir); } catch { /* not there yet */ }
  return parts.sort().join('\n');
}

// Files saved into the exports folder leave it as downloads with the same names and bytes.
function takeSaved(core) {
  const saved = [];
  let names = [];
  try { names = core.FS.readdir(EXPORTS); } catch { return saved; }
  for (const name of names) {
    if (name === '.' || name === '..' || name.startsWith('.velmora-')) continue;
    const path = `${EXPORTS}/${name}`;
    if (!core.FS.isFile(core.FS.stat(path).mode)) continue;
    saved.push({ name, bytes: core.FS.readFile(path) });
    core.FS.unlink(path);
  }
  return saved;
}

async function run(id, cmd, args) {
  const core = await start();
  await seed(core, SEEDS_FOR[cmd] ?? []);
  const before = fingerprint(core, DATA);
  const answer = JSON.parse(call(core, JSON.stringify({ cmd, args })));
  const downloads = takeSaved(core);
  self.postMessage({ id, answer, downloads }, downloads.map((d) => d.bytes.buffer));
  // Stored after the answer is out; the next command waits for it, so the storage never lags behind.
  if (fingerprint(core, DATA) !== before) await syncStorage(core, false);
}

// One command at a time, in the order the page sent them, as the window's event thread runs them.
let queue = Promise.resolve();
self.onmessage = ({ data: { id, cmd, args } }) => {
  queue = queue.then(() => run(id, cmd, args)).catch((err) => {
    self.postMessage({ id, answer: { ok: false, code: 'internal', error: String(err?.message ?? err) }, downloads: [] });
  });
};
