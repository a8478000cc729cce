// The record's storage: the IndexedDB entries put into the mounted /record before the program
// starts, the flushes after it writes, a damaged record kept as it is, "Reset the record".
// Runs after page_keys.js, before page.js; its messages go through Module.page.say, which
// page.js sets up before any of them can come.

var pageStorage = (function () {
  'use strict';

  var reset = document.getElementById('reset');
  var word = pageWords.word;
  function say(text) {
    Module.page.say(text);
  }

  var recordDirectory = '/record';
  var syncing = null; // the storage's flush in progress
  var syncAgain = false; // another flush is wanted after it

  // The stored entries, read as the page loads (pageStart) once this tab is the one that
  // plays: the game's start waits on no round trip of the storage's.
  var storedEntries = new Promise(function (resolve) {
    // After the page's parts before page_tabs.js have run (it says which tab plays).
    queueMicrotask(function () {
      Module.page.whenThisTabPlays(function () {
        resolve(pageStart.entries());
      });
    });
  });

  // Puts the entries read into the mounted storage as IDBFS would (a folder before what is in
  // it); the first entry's failure, or null.
  function storeEntries(entries) {
    var failure = null;
    Object.keys(entries)
      .sort()
      .forEach(function (path) {
        IDBFS.storeLocalEntry(path, entries[path], function (error) {
          failure = failure || error || null;
        });
      });
    return failure;
  }

  var endFlush = null; // ends the flush in progress, with its error

  // IDBFS calls back neither when its transaction aborts (a full quota) nor with a request's
  // error: the page watches the storage's transactions and ends the flush itself then.
  function watchTransactions() {
    var database = IDBFS.dbs[recordDirectory];
    if (!database || database.watched) {
      return;
    }
    database.watched = true;
    var open = database.transaction;
    database.transaction = function () {
      var transaction = open.apply(database, arguments);
      transaction.addEventListener('error', function (event) {
        if (endFlush) {
          endFlush(event.target.error || transaction.error);
        }
      });
      transaction.addEventListener('abort', function () {
        if (endFlush) {
          endFlush(transaction.error || new DOMException('aborted', 'AbortError'));
        }
      });
      return transaction;
    };
  }

  function flush() {
    syncing = new Promise(function (resolve) {
      var ended = false;
      endFlush = function (error) {
        if (ended) {
          return;
        }
        ended = true;
        endFlush = null;
        // With another flush due, that one says how the saving went: a file the program
        // replaced after this flush listed the files (its temporary, gone) fails this one,
        // and the next copies them as they are then.
        if (error && !syncAgain) {
          say(word('notSaved', error));
        }
        resolve();
      };
      watchTransactions();
      FS.syncfs(false, endFlush);
    }).then(function () {
      syncing = null;
      if (syncAgain) {
        syncAgain = false;
        flush();
      }
    });
  }

  // Set when the stored record could not be read or no game starts from it: nothing is
  // written to the storage then, until the player resets it.
  var storageKept = false;

  function persist() {
    if (storageKept) {
      return;
    }
    if (syncing) {
      syncAgain = true;
    } else {
      flush();
    }
  }

  function settled() {
    return syncing ? syncing.then(settled) : Promise.resolve();
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(recordDirectory);
    FS.mount(IDBFS, {}, recordDirectory);
    addRunDependency('record');
    storedEntries.then(function (entries) {
      return pageStart.database.then(function (database) {
        // IDBFS uses the database opened for the entries.
        if (database && !IDBFS.dbs[recordDirectory]) {
          IDBFS.dbs[recordDirectory] = database;
        }
        if (entries) {
          seed(storeEntries(entries));
          return;
        }
        FS.syncfs(true, function (error) {
          // Never before the other preparations: the default record is unpacked after this
          // one, and a storage that fails at once calls back at once.
          queueMicrotask(function () {
            if (error) {
              afterTheRead(function () {
                seed(error);
              });
            } else {
              seed(error);
            }
          });
        });
      });
    });
  });

  // Calls `then` once the read of the storage has ended whole: after a failed entry IDBFS
  // calls back at once, while the other entries still come into the files. A transaction
  // begun now on the same store waits for the read's own.
  function afterTheRead(then) {
    var database = IDBFS.dbs[recordDirectory];
    if (!database) {
      then();
      return;
    }
    try {
      var transaction = database.transaction([IDBFS.DB_STORE_NAME], 'readonly');
      transaction.oncomplete = then;
      transaction.onabort = then;
    } catch (thrown) {
      then();
    }
  }

  // The stored record's names as the storage has them (any case).
  function storedRecords() {
    return FS.readdir(recordDirectory)
      .filter(function (entry) {
        return entry.toLowerCase() === 'paino.enk';
      })
      .map(function (entry) {
        return recordDirectory + '/' + entry;
      });
  }

  // What is wrong with the stored record that no game can start from, or null.
  function damageOf(path) {
    var stat = FS.stat(path);
    if (FS.isDir(stat.mode)) {
      return word('aFolder');
    }
    if (!FS.isFile(stat.mode)) {
      return word('notAFile');
    }
    return stat.size === 0 ? word('empty') : null;
  }

  function removeAll(path) {
    if (FS.isDir(FS.stat(path).mode)) {
      FS.readdir(path).forEach(function (entry) {
        if (entry !== '.' && entry !== '..') {
          removeAll(path + '/' + entry);
        }
      });
      FS.rmdir(path);
    } else {
      FS.unlink(path);
    }
  }

  function putDefaultRecord() {
    storedRecords().forEach(removeAll);
    FS.writeFile(recordDirectory + '/paino.enk', FS.readFile('/default/paino.enk'));
  }

  // The stored record stays as it is: this page's games play from the default one, in memory
  // only, and "Reset the record" is offered.
  function keepStorage(damage) {
    storageKept = true;
    putDefaultRecord();
    say(word('damaged', damage));
    reset.hidden = false;
  }

  function seed(error) {
    performance.mark('varstapunto: record read');
    var paths = storedRecords();
    // No storage at all (refused, or none in this browser): nothing to keep or reset.
    var noStorage = Boolean(error) && !IDBFS.dbs[recordDirectory];
    if (noStorage) {
      say(word('notRead', error.message || error));
      error = null;
    }
    var damage = error
      ? word('unreadable', error.message || error)
      : paths.length && damageOf(paths[0]);
    if (damage) {
      keepStorage(damage);
    } else if (!paths.length) {
      // The first visit: the default record. A page that watches a replay leaves the storage
      // as it found it.
      // The storage gets it after the first picture, which does not wait on its writes.
      putDefaultRecord();
      if (!noStorage && !(Module.replays && Module.replays.watchingPage())) {
        Module.page.afterFirstPicture(persist);
      }
    }
    pageKeys.setRunning(true);
    removeRunDependency('record');
  }

  // "Reset the record": the storage is emptied, and the page starts afresh on the default
  // record, as at a first visit.
  reset.addEventListener('click', function () {
    if (!window.confirm(word('resetAsk'))) {
      return;
    }
    pageKeys.setRunning(false);
    var failed = function (error) {
      say(word('notReset', error));
    };
    IDBFS.getDB(recordDirectory, function (error, database) {
      if (error) {
        failed(error);
        return;
      }
      try {
        var transaction = database.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        transaction.objectStore(IDBFS.DB_STORE_NAME).clear();
        transaction.oncomplete = function () {
          location.reload();
        };
        transaction.onabort = function () {
          failed(transaction.error);
        };
      } catch (thrown) {
        failed(thrown);
      }
    });
  });

  return {
    persist: persist,
    settled: settled,
    recordDamaged: keepStorage,
    recordTampered: function () {
      say(word('tampered'));
      reset.hidden = false;
    },
  };
})();
