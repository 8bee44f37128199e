// The web edition's core, run in a worker so the page never waits on it: the WebAssembly command table,
// the user's folder kept in the browser's storage, the shipped word list and samples loaded on first use,
// and saved files handed to the page to offer as downloads.
/* global createVelmoraCore, __VELMORA_BUILD__, __VELMORA_LOADS__, __VELMORA_CORE_BYTES__ */
import { callCore, callCoreWithText } from './core-calls.js';
import { openUserFolder, StorageRefused } from './user-folder.js';
import { frontDecode } from './front-coding.js';
import { siteFile, FRONT_CODED } from './site-files.js';

// A page loads its own files from the network until the service worker keeps the site, so during a deploy
// it may be of one build and the server of the next. This worker runs only for a page of its own build (the
// page names it in the worker's query string) and only with files of its build, each checked against its
// hash; anything else tells the page to load again whole, never to run a mix.
class OtherBuild extends Error {}
const LOADS = __VELMORA_LOADS__;
const named = (file) => `${file}?build=${__VELMORA_BUILD__}`;

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return [...digest].map((b) => b.toString(16).padStart(2, '0')).join('');
}
const notOurs = (file) => new OtherBuild(`${file} is not of build ${__VELMORA_BUILD__}`);
async function checked(file, bytes) {
  if (await sha256(bytes) !== LOADS[file]) throw notOurs(file);
  return bytes;
}
const bytesOf = async (response) => new Uint8Array(await response.arrayBuffer());
// Asked for under the build's name: what the browser's cache holds is taken first (what the service
// worker's install is fetching meanwhile, or fetched, is not downloaded twice), and a copy of another build
// (a server in the middle of a deploy) is asked for again from the server before giving up.
async function fetchChecked(file, open = bytesOf) {
  for (const cache of ['force-cache', 'no-cache']) {
    const response = await fetch(named(file), { cache });
    if (!response.ok) continue;
    const bytes = await open(response);
    if (await sha256(bytes) === LOADS[file]) return bytes;
  }
  throw notOurs(file);
}

// The core's files read as they arrive, the page told how much of them has come (every tenth of a second at
// most), so that a first visit on a slow connection shows how far the wait has got, not only that it waits.
const CORE_BYTES = __VELMORA_CORE_BYTES__;
const arrived = new Map();
let toldAt = 0;
async function countedBytes(file, response) {
  if (!response.body) return bytesOf(response);
  const reader = response.body.getReader();
  const parts = [];
  arrived.set(file, 0);
  for (let read = await reader.read(); !read.done; read = await reader.read()) {
    parts.push(read.value);
    arrived.set(file, arrived.get(file) + read.value.length);
    if (Date.now() - toldAt >= 100) {
      toldAt = Date.now();
      const all = [...arrived.values()].reduce((sum, bytes) => sum + bytes, 0);
      tellPage({ coreArrived: Math.min(all / CORE_BYTES, 1) });
    }
  }
  return new Uint8Array(await new Blob(parts).arrayBuffer());
}

async function loadCore() {
  if (new URL(self.location.href).searchParams.get('build') !== __VELMORA_BUILD__) throw new OtherBuild('page of another build');
  const [script, wasmBinary] = await Promise.all(['velmora-core.js', 'velmora-core.wasm']
    .map((file) => fetchChecked(file, (response) => countedBytes(file, response))));
  const url = URL.createObjectURL(new Blob([script], { type: 'text/javascript' }));
  try {
    importScripts(url);
  } finally {
    URL.revokeObjectURL(url);
  }
  return createVelmoraCore({ wasmBinary, print: () => {}, printErr: () => {} });
}

const DATA = '/data';
const EXPORTS = '/data/exports';
const SEED = '/resources/data';
const CACHE_FILLED = 'velmora-cache-filled';
// The shipped files a command reads from the installation's folder (gzip-compressed on the site).
const SEEDS_FOR = {
  load_dictionary_v2: ['words.txt', 'common-words.txt', 'synonyms.json', 'antonyms.json'],
  dl_status: ['synonyms.json', 'antonyms.json'],
};

let started = null;
const seeded = new Set();
// The unpacked bytes of each shipped file, which its copies in the user's folder share (see placeCopies).
const shipped = new Map();

// The user's folder in the browser's storage (user-folder.js). A copy of a shipped file (the seeded word
// list and samples) is kept as a mark rather than its bytes and made again when needed, so opening the app
// never waits on megabytes it already ships.
const SHIPPED = ['words.txt', 'synonyms.json', 'antonyms.json'];
let storage = null;
const seedMarks = new Set();

// What the page is told besides answers: records set aside, the folder changed by another tab.
const tellPage = (message) => self.postMessage({ id: 0, ...message });

function start() {
  started ??= (async () => {
    const core = await loadCore();
    core.FS.mkdirTree(SEED);
    core.FS.mkdirTree(DATA);
    storage = await openUserFolder({
      folder: DATA,
      exports: EXPORTS,
      shipped: { names: SHIPPED, mark: (name) => seedMarks.add(name), unmark: (name) => seedMarks.delete(name) },
      onNotice: (count) => tellPage({ setAside: count }),
    });
    // Storage that cannot be read now leaves the folder empty until a later command reads it; what this page
    // writes is still tried, and a refused write still answers as one.
    if (storage) await storage.exclusive(() => storage.refresh(core, true)).catch(() => {});
    storage?.onOtherTab(() => tellPage({ changedElsewhere: true }));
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

// A shipped file's bytes as the installation holds them, from its checked gunzipped copy.
const asInstalled = (name, bytes) => (FRONT_CODED.includes(name) ? frontDecode(bytes) : bytes);

// Unpacked while the page is idle, from the site's cache only (never a second download on a first
// visit), so a load need not wait for it. A file the cache did not hold yet is looked for again when
// asked, keeping what was already unpacked.
const unpacked = new Map();
function unpackCached(names) {
  if (typeof caches === 'undefined') return;
  const fromCache = (name) => caches.match(siteFile(name))
    .then(async (hit) => (hit ? asInstalled(name, await checked(siteFile(name), await gunzip(hit))) : null)).catch(() => null);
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
      // A file this build does not ship is absent.
      if (!(siteFile(name) in LOADS)) return;
      bytes = asInstalled(name, await fetchChecked(siteFile(name), gunzip));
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

// True when something of the user's was written.
async function store(cmd, core, before, after) {
  const changed = [...after.keys()].filter((path) => before.get(path) !== after.get(path));
  const removed = [...before.keys()].filter((path) => !after.has(path));
  // Most commands write nothing: they open no transaction.
  if (changed.length === 0 && removed.length === 0) return false;
  await storage.persist(changed, removed, (path) => (isShippedCopy(cmd, path, before)
    ? { seed: path.slice(DATA.length + 1) }
    : { bytes: core.FS.readFile(path) }));
  return true;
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
  const bytes = text ? new Uint8Array(await text.file.arrayBuffer()) : null;
  await seed(core, SEEDS_FOR[cmd] ?? []);
  if (!storage) return answer(id, await runOn(core, cmd, args, text, bytes));
  // Read again what another tab wrote, run, and keep what changed, with no other tab in between.
  const outcome = await storage.exclusive(async () => {
    // Storage that cannot be read this time leaves the folder as this tab last saw it.
    await storage.refresh(core).catch(() => {});
    const ran = await runOn(core, cmd, args, text, bytes);
    try {
      return { ...ran, wrote: await store(cmd, core, ran.before, snapshot(core)) };
    } catch (err) {
      if (!(err instanceof StorageRefused)) throw err;
      return { answer: { ok: false, code: 'io', error: err.message }, downloads: ran.downloads };
    }
  });
  answer(id, outcome);
}

function answer(id, { answer: envelope, downloads, wrote = false }) {
  self.postMessage({ id, answer: envelope, downloads, wrote }, downloads.map((d) => d.bytes.buffer));
}

async function runOn(core, cmd, args, text, bytes) {
  if (cmd.startsWith('dl_') || cmd === 'load_dictionary_v2') await remakeShippedCopies(core);
  const before = snapshot(core);
  // Made here rather than by the core, which would read and write the megabytes again; made after the
  // snapshot, they are stored as marks (isShippedCopy).
  if (cmd === 'load_dictionary_v2') placeCopies(core, SHIPPED);
  const envelope = JSON.parse(text
    ? callCoreWithText(core, cmd, args, text.key, bytes)
    : callCore(core, JSON.stringify({ cmd, args })));
  return { answer: envelope, downloads: takeSaved(core), before };
}

// One command at a time, in the order the page sent them, as the window's event thread runs them.
let queue = Promise.resolve();
self.onmessage = ({ data: { id, cmd, args, text } }) => {
  queue = queue.then(() => run(id, cmd, args, text)).catch((err) => {
    if (err instanceof OtherBuild) return tellPage({ otherBuild: true });
    return self.postMessage({ id, answer: { ok: false, code: 'internal', error: String(err?.message ?? err) }, downloads: [] });
  });
};
