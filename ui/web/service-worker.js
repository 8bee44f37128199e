// The web edition's service worker: on install it stores every file of this build in a cache named after
// the build, and serves the site from that cache alone, so it opens with no network. A new build installs
// beside it and takes over only once no page of the old one is open: no page ever mixes two builds' files.
/* global __VELMORA_BUILD__, __VELMORA_FILES__ */
const CACHE = `velmora-${__VELMORA_BUILD__}`;
const FILES = __VELMORA_FILES__;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })));
    // The page's core may be waiting for the word list to unpack (core-worker.js).
    new BroadcastChannel('velmora-cache-filled').postMessage(CACHE);
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('velmora-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  const path = url.pathname === '/' ? '/index.html' : url.pathname;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    return (await cache.match(path)) ?? fetch(event.request);
  })());
});
