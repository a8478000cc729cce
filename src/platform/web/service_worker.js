// The page's service worker: the page's files kept at the first visit, so that the game
// starts and plays with no network. The version comes from the files' content: a new build
// fills a cache of its own in full before it takes over, and then the old one goes.

'use strict';

var version = '@VERSION@';
// The list of the page's files, put in by make_service_worker.cjs.
var files = ['@FILES@'];
var cacheName = 'varstapunto-' + version;

self.addEventListener('install', function (event) {
  event.waitUntil(
    caches
      .open(cacheName)
      .then(function (cache) {
        // Past the browser's HTTP cache, which may still hold an older build's file.
        return cache.addAll(
          files.map(function (file) {
            return new Request(file, { cache: 'reload' });
          })
        );
      })
      .then(function () {
        return self.skipWaiting();
      })
  );
});

self.addEventListener('activate', function (event) {
  event.waitUntil(
    caches
      .keys()
      .then(function (names) {
        return Promise.all(
          names
            .filter(function (name) {
              return name.indexOf('varstapunto-') === 0 && name !== cacheName;
            })
            .map(function (name) {
              return caches.delete(name);
            })
        );
      })
      .then(function () {
        return self.clients.claim();
      })
  );
});

self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') {
    return;
  }
  event.respondWith(
    caches.open(cacheName).then(function (cache) {
      return cache.match(event.request, { ignoreSearch: true }).then(function (kept) {
        return kept || fetch(event.request);
      });
    })
  );
});
