// The page's service worker: the page's files kept at the first visit, so that the game
// starts and plays with no network. The version comes from the files' content: a new build
// fills a cache of its own in full before it takes over, and then the old one goes.

'use strict';

var version = '@VERSION@';
// The list of the page's files, put in by make_service_worker.cjs.
var files = ['@FILES@'];
var cacheName = 'varstapunto-' + version;

// The page's own files straight from this version's cache, where the browser routes them
// (static routing): the browser answers them without a turn of this worker. The same answers
// as the fetch handler's below, which serves them elsewhere, and every other request.
function routeFromCache(event) {
  if (!event.addRoutes) {
    return Promise.resolve();
  }
  var routes = files.map(function (file) {
    var pathname = new URL(file, self.location.href).pathname;
    return {
      condition: { requestMethod: 'GET', urlPattern: { pathname: pathname, search: '' } },
      source: { cacheName: cacheName },
    };
  });
  return event.addRoutes(routes).catch(function (error) {
    console.warn('The page files go through the worker: ' + error);
  });
}

self.addEventListener('install', function (event) {
  event.waitUntil(
    routeFromCache(event)
      .then(function () {
        return caches.open(cacheName);
      })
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
