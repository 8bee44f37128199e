// The web edition's service worker: on install it stores every file of this build in a cache named after
// the build, and serves the site from that cache alone, so it opens with no network. A new build installs
// beside it and takes over only once no page of the old one is open: no page ever mixes two builds' files.
// Its files are named relative to its scope, the site's folder, so the site may live under any path.
/* global __VELMORA_BUILD__, __VELMORA_FILES__ */
const FILES = __VELMORA_FILES__;
const inScope = (file) => new URL(file, self.registration.scope).href;
// One origin may hold copies of the site in several folders: each keeps to caches named after its own,
// and clears those of its older builds (and the older builds' caches named without a folder).
const CACHE = `velmora-${__VELMORA_BUILD__} ${self.registration.scope}`;
const ours = (name) => name.startsWith('velmora-') && (name.endsWith(` ${self.registration.scope}`) || !name.includes(' '));

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(FILES.map((file) => new Request(inScope(file), { cache: 'reload' })));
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
  const file = url.pathname.slice(scope.pathname.length) || 'index.html';
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    return (await cache.match(inScope(file))) ?? fetch(event.request);
  })());
});
