// Keeps the whole game on the device once it has been loaded, so it starts
// with no network: every file of the build is stored at install, under a
// name that changes with each build, and served from there first.
'use strict';

// Both lines are written when the build is put together (scripts/web-assets):
// the build's id, and the files it is made of.
const BUILD = 'unbuilt';
const FILES = ['./'];

const PREFIX = 'baizen-';
const CACHE = PREFIX + BUILD;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Past the browser's own cache, so a new build never stores an old file.
    await cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page's address carries the game's options (?a=...): one stored page serves them all.
    const stored = request.mode === 'navigate'
      ? await cache.match('./')
      : await cache.match(request, { ignoreSearch: false });
    // A stored answer keeps the headers it came with, cross-origin isolation
    // among them when the host sends it, so the game starts offline as it
    // started online.
    return stored || fetch(request);
  })());
});
