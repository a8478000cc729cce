// What takes the page longest to start, begun from index.html's head (the build puts this file
// there) before index.js has come: the wasm's download and compile (page.js instantiates it),
// the lock of the tab that plays (page_tabs.js), and the storage's database opened and its
// entries read (page.js puts them into the files).

var pageStart = (function () {
  'use strict';

  // The page marks the steps of its start for its timeline (bench/web.sh prints them).
  performance.mark('varstapunto: page start');

  // The build names the wasm by its content here (make_delivery.cjs).
  var start = { wasm: 'index.wasm', compiled: null };
  if (WebAssembly.compileStreaming) {
    start.compiled = WebAssembly.compileStreaming(
      fetch(start.wasm, { credentials: 'same-origin' })
    );
    start.compiled.catch(function () {}); // page.js compiles the wasm's bytes then
  }

  // The database, as IDBFS makes it, or null where there is none to open (IDBFS then opens it
  // again, and says why).
  start.database = new Promise(function (resolve) {
    try {
      var opening = indexedDB.open('/record', 21);
      opening.onupgradeneeded = function () {
        var database = opening.result;
        var store = database.objectStoreNames.contains('FILE_DATA')
          ? opening.transaction.objectStore('FILE_DATA')
          : database.createObjectStore('FILE_DATA');
        if (!store.indexNames.contains('timestamp')) {
          store.createIndex('timestamp', 'timestamp', { unique: false });
        }
      };
      opening.onsuccess = function () {
        resolve(opening.result);
      };
      opening.onerror = function (event) {
        event.preventDefault();
        resolve(null);
      };
    } catch (error) {
      resolve(null);
    }
  });

  // The stored entries by path as IDBFS reads them (those in its timestamp index), or null
  // when they can't be read so. The index's keys and values come in the same order.
  function readEntries(database) {
    return new Promise(function (resolve) {
      try {
        var transaction = database.transaction(['FILE_DATA'], 'readonly');
        var index = transaction.objectStore('FILE_DATA').index('timestamp');
        var paths = index.getAllKeys();
        var values = index.getAll();
        transaction.oncomplete = function () {
          var entries = {};
          paths.result.forEach(function (path, at) {
            entries[path] = values.result[at];
          });
          resolve(entries);
        };
        transaction.onerror = function (event) {
          event.preventDefault();
          resolve(null);
        };
        transaction.onabort = function () {
          resolve(null);
        };
      } catch (error) {
        resolve(null);
      }
    });
  }

  // The entries, read once: only by the tab that plays, when it does.
  var reading = null;
  start.entries = function () {
    reading =
      reading ||
      start.database.then(function (database) {
        return database && readEntries(database);
      });
    return reading;
  };

  // The lock: { held, release } (release lets it go), or null where this tab needs none (it
  // watches a replay) or the browser has no locks. A tab reloaded by "Play here" (page_tabs.js
  // marks it) waits for the other tab to let the game go.
  start.lock = new Promise(function (resolve) {
    if (location.hash.indexOf('#watch=') === 0 || !navigator.locks) {
      resolve(null);
      return;
    }
    // The mark is on the tab's history entry, which a reload keeps: no storage of the browser's
    // is opened for it (the first look at one waits on the browser).
    var tookOver = Boolean(history.state && history.state.takeOver);
    if (tookOver) {
      history.replaceState(null, '');
    }
    if (tookOver && typeof BroadcastChannel === 'function') {
      new BroadcastChannel('varstapunto-game').postMessage('play-here');
    }
    var options = tookOver ? {} : { ifAvailable: true };
    navigator.locks.request('varstapunto-game', options, function (lock) {
      if (!lock) {
        resolve({ held: false });
        return null;
      }
      return new Promise(function (release) {
        resolve({ held: true, release: release });
      });
    });
  });
  start.lock.then(function (lock) {
    if (!lock || lock.held) {
      start.entries();
    }
  });

  return start;
})();
