// The web edition's core, run in a worker so the page never waits on it: the WebAssembly command table,
// the user's folder kept in the browser's storage, the shipped word list and samples loaded on first use,
// and saved files handed to the page to offer as downloads.
/* global createVelmoraCore */
import { callCore, callCoreWithText } from './core-calls.js';

importScripts('velmora-core.js');

const DATA = '/data';
const EXPORTS = '/data/exports';
const SEED = '/resources/data';
const CACHE_FILLED = 'velmora-cache-filled';
// Relative to this worker, which sits in the site's folder wherever that is served from.
const siteFile = (name) => `data/${name}.gz`;
// The shipped files a command reads from the installation's folder (gzip-compressed on the site).
const SEEDS_FOR = {
  load_dictionary_v2: ['words.txt', 'common-words.txt', 'synonyms.json', 'antonyms.json'],
  dl_status: ['synonyms.json', 'antonyms.json'],
};

let started = null;
const seeded = new Set();
// The unpacked bytes of each shipped file, which its copies in the user's folder share (see placeCopies).
const shipped = new Map();

// The user's folder in IndexedDB, one record per file by its path. A copy of a shipped file (the seeded
// word list and samples) is kept as a mark rather than its bytes and made again when needed, so opening
// the app never waits on megabytes it already ships.
const STORE = 'files';
const SHIPPED = ['words.txt', 'synonyms.json', 'antonyms.json'];
let storage = null;
const seedMarks = new Set();

function done(request) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

async function openStorage() {
  if (typeof indexedDB === 'undefined') return null;
  try {
    const opening = indexedDB.open('velmora-data', 1);
    opening.onupgradeneeded = () => opening.result.createObjectStore(STORE);
    return await done(opening);
  } catch {
    return null;  // some private windows: the folder lives as long as the page
  }
}

async function restore(core) {
  const files = storage.transaction(STORE, 'readonly').objectStore(STORE);
  const [paths, records] = await Promise.all([done(files.getAllKeys()), done(files.getAll())]);
  paths.forEach((path, i) => {
    if (records[i].seed) {
      seedMarks.add(records[i].seed);
      return;
    }
    core.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
    core.FS.writeFile(path, records[i].bytes, { canOwn: true });
  });
}

function start() {
  started ??= (async () => {
    const core = await createVelmoraCore({ print: () => {}, printErr: () => {} });
    core.FS.mkdirTree(SEED);
    core.FS.mkdirTree(DATA);
    storage = await openStorage();
    if (storage) await restore(core);
    unpackCached(SEEDS_FOR.load_dictionary_v2);
    warmUp(core);
    return core;
  })();
  return started;
}

// The engine optimises the word list's builder only after it has run for a while, so a load would run it
// unoptimised from end to end. From the core's start, it builds throwaway lists of made-up words (about
// 30,000 in all) in small steps between the page's commands, so a command waits ten milliseconds at most
// (the first step, compiled as it runs), under one after that; by the time the user loads the word list,
// the builder is optimised. Never after a load has done it for real.
const WARM_UP_STEPS = 20;
function warmUp(core) {
  const step = (i) => {
    if (i === WARM_UP_STEPS || seeded.has('words.txt')) return;
    queue = queue.then(() => core._velmora_warm_up(i)).catch(() => {});
    // The next step only after a turn of the event loop, so a command sent meanwhile goes first.
    queue.then(() => setTimeout(() => step(i + 1), 0));
  };
  step(0);
}

async function gunzip(response) {
  const raw = new Uint8Array(await response.arrayBuffer());
  // A server may have decoded it already (Content-Encoding: gzip).
  if (raw[0] !== 0x1f || raw[1] !== 0x8b) return raw;
  const stream = new Blob([raw]).stream().pipeThrough(new DecompressionStream('gzip'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// Unpacked while the page is idle, from the site's cache only (never a second download on a first
// visit), so a load need not wait for it. A file the cache did not hold yet is looked for again when
// asked, keeping what was already unpacked.
const unpacked = new Map();
function unpackCached(names) {
  if (typeof caches === 'undefined') return;
  const fromCache = (name) => caches.match(siteFile(name)).then((hit) => (hit ? gunzip(hit) : null)).catch(() => null);
  for (const name of names) {
    unpacked.set(name, (unpacked.get(name) ?? Promise.resolve(null)).then((bytes) => bytes ?? fromCache(name)));
  }
}

// On a first visit the core starts before the service worker has filled the cache; it says when it
// has (service-worker.js), and what is still waiting to be seeded is unpacked then.
if (typeof BroadcastChannel !== 'undefined') {
  new BroadcastChannel(CACHE_FILLED).onmessage = () => {
    if (started) unpackCached([...unpacked.keys()]);
  };
}

// A file the site does not ship is absent, as in an installation without it.
async function seed(core, names) {
  await Promise.all(names.filter((name) => !seeded.has(name)).map(async (name) => {
    let bytes = await unpacked.get(name);
    unpacked.delete(name);
    if (!bytes) {
      const response = await fetch(siteFile(name));
      if (!response.ok) return;
      bytes = await gunzip(response);
    }
    // The file system keeps the unpacked bytes as they are rather than copying them.
    core.FS.writeFile(`${SEED}/${name}`, bytes, { canOwn: true });
    shipped.set(name, bytes);
    seeded.add(name);
  }));
}

// Files of the user's folder with their sizes and times; the exports are handed out at once.
function snapshot(core) {
  const files = new Map();
  const walk = (path) => {
    for (const name of core.FS.readdir(path)) {
      if (name === '.' || name === '..' || name.startsWith('.velmora-')) continue;
      const full = `${path}/${name}`;
      const stat = core.FS.stat(full);
      if (core.FS.isDir(stat.mode)) {
        if (full !== EXPORTS) walk(full);
      } else {
        files.set(full, `${stat.size}:${stat.mtime.getTime()}`);
      }
    }
  };
  walk(DATA);
  return files;
}

// The load copies a shipped file into the folder only where the folder has none of that name.
function isShippedCopy(cmd, path, before) {
  return cmd === 'load_dictionary_v2' && !before.has(path) && SHIPPED.includes(path.slice(DATA.length + 1));
}

async function store(cmd, core, before, after) {
  const changed = [...after.keys()].filter((path) => before.get(path) !== after.get(path));
  const removed = [...before.keys()].filter((path) => !after.has(path));
  // Most commands write nothing: they open no transaction, and the next command waits on none.
  if (changed.length === 0 && removed.length === 0) return;
  const tx = storage.transaction(STORE, 'readwrite');
  const files = tx.objectStore(STORE);
  for (const path of changed) {
    if (isShippedCopy(cmd, path, before)) files.put({ seed: path.slice(DATA.length + 1) }, path);
    else files.put({ bytes: core.FS.readFile(path) }, path);
  }
  for (const path of removed) files.delete(path);
  await new Promise((resolve, reject) => {
    tx.oncomplete = resolve;
    tx.onerror = () => reject(tx.error);
  });
}

// Copies of seeded shipped files into the user's folder where it has none of that name, as the load
// makes them. A copy shares the shipped file's bytes rather than duplicating megabytes: the core never
// writes into a file, it replaces it (a new file renamed over the old), so neither name can change the other.
function placeCopies(core, names) {
  for (const name of names) {
    if (!shipped.has(name) || core.FS.analyzePath(`${DATA}/${name}`, true).exists) continue;
    core.FS.writeFile(`${DATA}/${name}`, shipped.get(name), { canOwn: true });
  }
}

// Puts back the shipped copies the folder held, before a command that looks at the folder's files.
async function remakeShippedCopies(core) {
  if (seedMarks.size === 0) return;
  await seed(core, [...seedMarks]);
  placeCopies(core, seedMarks);
  seedMarks.clear();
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

async function run(id, cmd, args, text) {
  const core = await start();
  await seed(core, SEEDS_FOR[cmd] ?? []);
  if (cmd.startsWith('dl_') || cmd === 'load_dictionary_v2') await remakeShippedCopies(core);
  const before = snapshot(core);
  // Made here rather than by the core, which would read and write the megabytes again; made after the
  // snapshot, they are stored as marks (isShippedCopy).
  if (cmd === 'load_dictionary_v2') placeCopies(core, SHIPPED);
  const answer = JSON.parse(text
    ? callCoreWithText(core, cmd, args, text.key, new Uint8Array(await text.file.arrayBuffer()))
    : callCore(core, JSON.stringify({ cmd, args })));
  const downloads = takeSaved(core);
  self.postMessage({ id, answer, downloads }, downloads.map((d) => d.bytes.buffer));
  // Stored after the answer is out; the next command waits for it, so the storage never lags behind.
  if (storage) await store(cmd, core, before, snapshot(core));
}

// One command at a time, in the order the page sent them, as the window's event thread runs them.
let queue = Promise.resolve();
self.onmessage = ({ data: { id, cmd, args, text } }) => {
  queue = queue.then(() => run(id, cmd, args, text)).catch((err) => {
    self.postMessage({ id, answer: { ok: false, code: 'internal', error: String(err?.message ?? err) }, downloads: [] });
  });
};
