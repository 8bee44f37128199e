// The web edition's service worker: on install it stores every file of this build in a cache named after
// the build, and serves the site from that cache alone, so it opens with no network. A new build installs
// beside it and takes over only once no page of the old one is open: no page ever mixes two builds' files.
// Its files are named relative to its scope, the site's folder, so the site may live under any path.
/* global __VELMORA_BUILD__, __VELMORA_FILES__, __VELMORA_NAMED__ */
// Every file of this build with the SHA-256 of its content.
const FILES = __VELMORA_FILES__;
const inScope = (file) => new URL(file, self.registration.scope).href;
// The files the page and its worker ask for under the build's name (core-worker.js), as they asked.
const NAMED = new Set(__VELMORA_NAMED__);
const asFetched = (file) => (NAMED.has(file) ? `${inScope(file)}?build=${__VELMORA_BUILD__}` : inScope(file));
// One origin may hold copies of the site in several folders: each keeps to caches named after its own,
// and clears those of its older builds (and the older builds' caches named without a folder).
const CACHE = `velmora-${__VELMORA_BUILD__} ${self.registration.scope}`;
const ours = (name) => name.startsWith('velmora-') && (name.endsWith(` ${self.registration.scope}`) || !name.includes(' '));

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return [...digest].map((b) => b.toString(16).padStart(2, '0')).join('');
}

// The file as this build has it. The first try takes what the page already fetched (the browser's HTTP
// cache, however old), so a first visit downloads nothing twice; a copy of another build, or none, is
// fetched again from the server. A server with a mix of builds (a deploy under way) fails the install,
// which the browser tries again on a later visit.
// The page is mostly opened as the folder itself, which the server answers with its index.html.
const ENTRY = 'index.html';
async function fetchChecked(file) {
  const tries = [['force-cache', asFetched(file)], ['no-cache', inScope(file)]];
  if (file === ENTRY) tries.unshift(['force-cache', self.registration.scope]);
  for (const [cache, url] of tries) {
    const response = await fetch(url, { cache });
    if (!response.ok) continue;
    const bytes = await response.arrayBuffer();
    if (await sha256(bytes) !== FILES[file]) continue;
    return new Response(bytes, { headers: { 'Content-Type': response.headers.get('Content-Type') ?? 'application/octet-stream' } });
  }
  throw new Error(`${file} is not this build's`);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    // All checked before any is kept, so the cache never holds part of a build.
    const files = Object.keys(FILES);
    const responses = await Promise.all(files.map(fetchChecked));
    const cache = await caches.open(CACHE);
    await Promise.all(files.map((file, i) => cache.put(inScope(file), responses[i])));
    // The page's core may be waiting for the word list to unpack (core-worker.js).
    new BroadcastChannel('velmora-cache-filled').postMessage(CACHE);
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (ours(name) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  const scope = new URL(self.registration.scope);
  if (event.request.method !== 'GET' || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const file = url.pathname.slice(scope.pathname.length) || ENTRY;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    return (await cache.match(inScope(file))) ?? fetch(event.request);
  })());
});
