// The page around the program: canvas, keys, the record's storage, the terminal text area.
// Runs before the program starts (emscripten's --pre-js), after page_words.js.

(function () {
  'use strict';

  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d', { alpha: false });
  var terminal = document.getElementById('terminal');
  var message = document.getElementById('message');
  var again = document.getElementById('again');
  var reset = document.getElementById('reset');
  var keys = document.getElementById('keys');
  var word = pageWords.word;

  // --- Screen ---
  // The picture waiting for the next animation frame: where its RGBA bytes are in the
  // program's memory, and its size (width 0: the starting screen, black). One object and one
  // ImageData for every picture: an idle page makes nothing to collect.
  var picture = { waiting: false, rgba: 0, width: 0, height: 0 };
  var frameRequested = false;
  var image = null;

  function draw() {
    frameRequested = false;
    if (!picture.waiting) {
      return;
    }
    picture.waiting = false;
    if (picture.width === 0) {
      context.fillStyle = '#000';
      context.fillRect(0, 0, canvas.width, canvas.height);
      return;
    }
    if (canvas.width !== picture.width || canvas.height !== picture.height) {
      canvas.width = picture.width;
      canvas.height = picture.height;
    }
    if (!image || image.width !== picture.width || image.height !== picture.height) {
      image = context.createImageData(picture.width, picture.height);
    }
    var length = picture.width * picture.height * 4;
    image.data.set(HEAPU8.subarray(picture.rgba, picture.rgba + length));
    context.putImageData(image, 0, 0);
    canvas.dataset.frames = String(Number(canvas.dataset.frames || 0) + 1);
  }

  // --- Waits ---
  var waking = null; // ends the wait in progress
  var kLongestTimer = 2147483647; // a longer setTimeout would end at once: no timer then

  function sleep(milliseconds, forKey, wakeUp) {
    var timer = 0;
    function end() {
      if (waking === end) {
        waking = null;
        clearTimeout(timer);
        wakeUp();
      }
    }
    end.forKey = forKey;
    waking = end;
    // A key wait without a limit sets no timer: the page sleeps until a key or a wake.
    if (milliseconds < kLongestTimer) {
      timer = setTimeout(end, milliseconds);
    }
  }

  document.addEventListener('visibilitychange', function () {
    Module._web_visibility(document.hidden ? 1 : 0);
    if (!document.hidden && waking) {
      waking();
    }
  });

  // --- Keys ---
  var running = false;

  function modifiers(event) {
    var altGraph = event.getModifierState && event.getModifierState('AltGraph');
    return (
      (event.shiftKey ? 1 : 0) |
      (event.ctrlKey ? 2 : 0) |
      (event.altKey ? 4 : 0) |
      (event.metaKey ? 8 : 0) |
      (altGraph ? 16 : 0)
    );
  }

  // Calls the program with texts on its stack; also while it sleeps (not through ccall, which
  // takes a sleeping program for a call of its own that went asleep).
  function callWithTexts(exported, texts, more) {
    var stack = stackSave();
    try {
      return exported.apply(null, texts.map(allocateUTF8OnStack).concat(more || []));
    } finally {
      stackRestore(stack);
    }
  }

  // A key for the program, its texts on the stack: a key makes nothing to collect.
  function keyDown(key, code, held) {
    if (!running) {
      return 0;
    }
    var stack = stackSave();
    try {
      return Module._web_key_down(allocateUTF8OnStack(key), allocateUTF8OnStack(code), held);
    } finally {
      stackRestore(stack);
    }
  }

  // The hidden input takes typed text only while a name is typed: "v" starts the name entry,
  // Enter ends it. Focused, its caret would wake the page all the time; otherwise keys come
  // from the document.
  function focusKeys() {
    if (running) {
      keys.focus({ preventScroll: true });
    }
  }
  function blurKeys() {
    keys.blur();
    keys.value = '';
  }
  function nameKeys(key) {
    if (key === 'v') {
      focusKeys();
    } else if (key === 'Enter') {
      blurKeys();
    }
  }

  // Keys the page keeps for itself: Tab moves between the page's buttons (but while a name is
  // typed), and Enter or Space press the button that has the focus.
  function pageKey(event, held) {
    var target = event.target;
    var onControl =
      target !== keys &&
      target !== document.body &&
      target.closest &&
      target.closest('button, label, input, a');
    if (event.key === 'Tab' && !(held & 14)) {
      return document.activeElement !== keys;
    }
    return Boolean(onControl) && (event.key === 'Enter' || event.key === ' ');
  }

  document.addEventListener(
    'keydown',
    function (event) {
      if (event.isComposing || event.keyCode === 229) {
        return; // an input method's key: its text comes through the input
      }
      var held = modifiers(event);
      if (event.key === 'F1') {
        // The page's help, never a key of the game's.
        event.preventDefault();
        Module.page.toggleHelp();
        return;
      }
      if (pageKey(event, held)) {
        return;
      }
      if (keyDown(event.key, event.code, held) & 1) {
        event.preventDefault();
      }
      if (!(held & 14)) {
        nameKeys(event.key);
      }
    },
    true
  );

  // Dead keys, input methods and a phone's keyboard type into the hidden input.
  function takeTyped() {
    if (keys.value && running) {
      callWithTexts(Module._web_text, [keys.value]);
    }
    keys.value = '';
  }
  keys.addEventListener('input', function (event) {
    if (!event.isComposing) {
      takeTyped();
    }
  });
  keys.addEventListener('compositionend', takeTyped);

  // A tap or a click on the picture is the space bar: it goes on from the title and after a
  // lift.
  canvas.addEventListener('click', function () {
    keyDown(' ', 'Space', 0);
  });

  // The page's own buttons give the focus back, so that Space and Enter stay the game's.
  Array.prototype.forEach.call(document.querySelectorAll('#bar button'), function (button) {
    button.addEventListener('click', function () {
      if (document.activeElement === button && button.id !== 'again') {
        button.blur();
      }
    });
  });

  // --- The program ---
  // The wasm whose download and compile index.html began (pageStart), instantiated; compiled
  // from its bytes when the server's type for it keeps the browser from compiling as it comes.
  if (pageStart.compiled) {
    Module.instantiateWasm = function (imports, receive) {
      pageStart.compiled
        .catch(function () {
          return fetch(pageStart.wasm, { credentials: 'same-origin' })
            .then(function (response) {
              return response.arrayBuffer();
            })
            .then(function (bytes) {
              return WebAssembly.compile(bytes);
            });
        })
        .then(function (module) {
          return WebAssembly.instantiate(module, imports).then(function (instance) {
            receive(instance, module);
          });
        })
        .catch(function (error) {
          abort(error);
        });
      return {};
    };
  }

  // --- The record's storage ---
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

  function say(text) {
    message.textContent = text;
    message.hidden = !text;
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
      putDefaultRecord();
      if (!noStorage && !(Module.replays && Module.replays.watchingPage())) {
        persist();
      }
    }
    running = true;
    removeRunDependency('record');
  }

  // "Reset the record": the storage is emptied, and the page starts afresh on the default
  // record, as at a first visit.
  reset.addEventListener('click', function () {
    if (!window.confirm(word('resetAsk'))) {
      return;
    }
    running = false;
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

  var terminalScrolls = false; // the terminal's scroll to its end waits for the next frame

  // --- The program's end ---
  function finished(exitStatus) {
    running = false;
    document.body.classList.add('ended');
    blurKeys();
    again.hidden = false;
    document.getElementById('ended').textContent =
      exitStatus === 0 ? word('ended') : word('endedWithStatus', exitStatus);
    again.focus();
  }
  again.addEventListener('click', function () {
    settled().then(function () {
      location.reload();
    });
  });

  // The game goes on in another tab: this one takes no more keys, says so, and offers to
  // play here again.
  function stop(text, button) {
    running = false;
    blurKeys();
    say(text);
    again.textContent = button;
    again.hidden = false;
  }

  Module.page = {
    keyDown: keyDown,
    nameKeys: nameKeys,
    nameEnded: blurKeys,
    running: function () {
      return running;
    },
    say: say,
    sleep: sleep,
    keyCame: function () {
      // Called from the program's code: the wait ends once that has returned.
      var end = waking;
      if (end && end.forKey) {
        queueMicrotask(function () {
          end();
        });
      }
    },
    show: function (rgba, width, height) {
      picture.waiting = true;
      picture.rgba = rgba;
      picture.width = width;
      picture.height = height;
      if (!canvas.dataset.frames) {
        draw(); // the first picture at once, not a frame later
      } else if (!frameRequested) {
        frameRequested = true;
        requestAnimationFrame(draw);
      }
    },
    terminal: function (text) {
      terminal.value += text.replace(/\r/g, '');
      terminal.hidden = false;
      // At its end from the next frame on: its height read now would lay the page out at once.
      if (!terminalScrolls) {
        terminalScrolls = true;
        requestAnimationFrame(function () {
          terminalScrolls = false;
          terminal.scrollTop = terminal.scrollHeight;
        });
      }
    },
    persist: persist,
    recordDamaged: keepStorage,
    recordTampered: function () {
      say(word('tampered'));
      reset.hidden = false;
    },
    settled: settled,
    stop: stop,
    finished: finished,
  };
  // A failure of the page's machinery itself (out of memory, a bug): the game cannot go on.
  Module.onAbort = function (what) {
    running = false;
    say(word('stopped', what));
  };
  Module.print = function (text) {
    console.log(text);
  };
  Module.printErr = function (text) {
    console.warn(text);
  };
})();
