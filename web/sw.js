// The page's service worker, registered only when the page is served over http(s):
// it keeps the page's own files, so the page opens again without the network. Its
// cache is named for the page it was built with (a changed page is a new worker).
'use strict';
const CACHE = 'tarvik-@VERSION@-@PAGE_HASH@';
const FILES = ['./', 'index.html', 'manifest.webmanifest', 'icon.svg', 'LICENSE'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('tarvik-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// Its own files from the cache; anything else it is not asked for (the page asks for nothing else).
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(request)));
});
