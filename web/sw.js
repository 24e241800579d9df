// The page's service worker: keeps every file of the page, so that it opens
// and converts without a network. Each request goes to the server first,
// so a new build is taken at once; the kept copy answers when there is none.
'use strict';
importScripts('facts.js');

const cacheName = 'o2t-' + o2tFacts.version;
const pageFiles = [
  './', 'index.html', 'style.css', 'app.js', 'facts.js', 'worker.js', 'zip.js', 'o2t-web.js', 'o2t-web.wasm',
  'manifest.webmanifest', 'icon.svg', 'icon.png', ...o2tFacts.sideFiles, ...o2tFacts.fonts.map((f) => 'fonts/' + f),
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(pageFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('o2t-') && n !== cacheName).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(cacheName).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() => caches.match(request, { ignoreSearch: true }).then((kept) => kept || Response.error())));
});
