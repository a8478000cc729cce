// The page around the program: canvas, waits, the program's start and end, the messages and
// the terminal text area; Module.page, through which the program and the page's other parts
// reach it, the keys (pageKeys) and the record's storage (pageStorage). Runs before the
// program starts (emscripten's --pre-js), after page_words.js, page_keys.js and
// page_storage.js.

(function () {
  'use strict';

  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d', { alpha: false });
  var terminal = document.getElementById('terminal');
  var message = document.getElementById('message');
  var again = document.getElementById('again');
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
    var first = !canvas.dataset.frames;
    canvas.dataset.frames = String(Number(canvas.dataset.frames || 0) + 1);
    if (first) {
      performance.mark('varstapunto: first picture');
      startWhatWaited();
    }
  }

  // Work that the first picture does not need (the offline copy, the world table's look, the
  // first visit's storage) waits for it, in a task after it; or for the program's end or
  // failure, should no picture come.
  var waitingForThePicture = [];
  function afterFirstPicture(work) {
    if (waitingForThePicture) {
      waitingForThePicture.push(work);
    } else {
      work();
    }
  }
  function startWhatWaited() {
    var waiting = waitingForThePicture;
    waitingForThePicture = null;
    if (waiting) {
      setTimeout(function () {
        waiting.forEach(function (work) {
          work();
        });
      }, 0);
    }
  }

  // --- Waits ---
  var waking = null; // ends the wait in progress
  var kLongestTimer = 2147483647; // a longer setTimeout would end at once: no timer then

  var programStarted = false;

  function sleep(milliseconds, forKey, wakeUp) {
    if (!programStarted) {
      programStarted = true; // its first wait comes first in main()
      performance.mark('varstapunto: main');
    }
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
            performance.mark('varstapunto: wasm instantiated');
            receive(instance, module);
          });
        })
        .catch(function (error) {
          abort(error);
        });
      return {};
    };
  }

  function say(text) {
    message.textContent = text;
    message.hidden = !text;
  }

  var terminalScrolls = false; // the terminal's scroll to its end waits for the next frame

  // --- The program's end ---
  function finished(exitStatus) {
    startWhatWaited();
    pageKeys.setRunning(false);
    document.body.classList.add('ended');
    pageKeys.blurKeys();
    again.hidden = false;
    document.getElementById('ended').textContent =
      exitStatus === 0 ? word('ended') : word('endedWithStatus', exitStatus);
    again.focus();
  }
  again.addEventListener('click', function () {
    pageStorage.settled().then(function () {
      location.reload();
    });
  });

  // The game goes on in another tab: this one takes no more keys, says so, and offers to
  // play here again.
  function stop(text, button) {
    pageKeys.setRunning(false);
    pageKeys.blurKeys();
    say(text);
    again.textContent = button;
    again.hidden = false;
  }

  Module.page = {
    keyDown: pageKeys.keyDown,
    nameKeys: pageKeys.nameKeys,
    nameEnded: pageKeys.blurKeys,
    running: pageKeys.running,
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
    persist: pageStorage.persist,
    recordDamaged: pageStorage.recordDamaged,
    recordTampered: pageStorage.recordTampered,
    settled: pageStorage.settled,
    stop: stop,
    finished: finished,
    afterFirstPicture: afterFirstPicture,
    noFirstPicture: startWhatWaited,
  };
  // A failure of the page's machinery itself (out of memory, a bug): the game cannot go on.
  Module.onAbort = function (what) {
    startWhatWaited();
    pageKeys.setRunning(false);
    say(word('stopped', what));
  };
  Module.print = function (text) {
    console.log(text);
  };
  Module.printErr = function (text) {
    console.warn(text);
  };
})();
