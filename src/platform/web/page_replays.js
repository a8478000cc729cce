// Replays on the page: the session so far saved as a key script or shared as a link
// (#watch=DATA: the script's UTF-8, deflate-raw, base64url without padding), and a replay
// watched from such a link, a chosen or dropped .keys file, or the record's own lift. A
// replay plays on its own record in memory; the page's stored record never changes.

(function () {
  'use strict';

  var word = pageWords.word;
  // In the row of the page's buttons: a row of their own would take height from the picture.
  var place = document.getElementById('bar');
  var watchPrefix = '#watch=';
  var watchText = null; // the replay this page watches (its bytes), once decoded
  var watching = location.hash.indexOf(watchPrefix) === 0;

  // Where the record's own lift is kept, as the game names it.
  function keptReplay() {
    return UTF8ToString(Module._web_kept_lift_path());
  }

  function element(tag, properties) {
    var made = document.createElement(tag);
    made.className = 'replay';
    Object.keys(properties).forEach(function (name) {
      made[name] = properties[name];
    });
    return made;
  }
  function button(id, name) {
    var made = element('button', { id: id, textContent: word(name) });
    place.appendChild(made);
    return made;
  }

  // --- The link's form of a script ---
  function base64url(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; ++i) {
      text += String.fromCharCode(bytes[i]);
    }
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  function fromBase64url(text) {
    var plain = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    var bytes = new Uint8Array(plain.length);
    for (var i = 0; i < plain.length; ++i) {
      bytes[i] = plain.charCodeAt(i);
    }
    return bytes;
  }
  function through(bytes, stream) {
    return new Response(new Blob([bytes]).stream().pipeThrough(stream))
      .arrayBuffer()
      .then(function (buffer) {
        return new Uint8Array(buffer);
      });
  }
  function linkData(script) {
    var bytes = typeof script === 'string' ? new TextEncoder().encode(script) : script;
    return through(bytes, new CompressionStream('deflate-raw')).then(base64url);
  }
  // The most bytes of a replay the page reads or decodes (one more than a replay may have),
  // as the program says.
  function bytesRead() {
    return Module._web_replay_bytes_read();
  }
  // The first bytesRead() bytes of what `stream` gives: the rest is never made.
  function firstBytesOf(stream) {
    var limit = bytesRead();
    var reader = stream.getReader();
    var parts = [];
    var length = 0;
    function next() {
      return reader.read().then(function (part) {
        if (part.done) {
          return;
        }
        parts.push(part.value);
        length += part.value.length;
        if (length >= limit) {
          return reader.cancel();
        }
        return next();
      });
    }
    return next().then(function () {
      var bytes = new Uint8Array(Math.min(length, limit));
      var at = 0;
      parts.forEach(function (part) {
        var taken = part.subarray(0, bytes.length - at);
        bytes.set(taken, at);
        at += taken.length;
      });
      return bytes;
    });
  }
  // The script of a link's data, as bytes (at most bytesRead() of them).
  function scriptOf(data) {
    return Promise.resolve().then(function () {
      var stream = new Blob([fromBase64url(data)])
        .stream()
        .pipeThrough(new DecompressionStream('deflate-raw'));
      return firstBytesOf(stream);
    });
  }
  // What keeps the page from watching the script `bytes`, in the program's words; "" when
  // nothing does.
  function scriptError(bytes) {
    var pointer = _malloc(Math.max(1, bytes.length));
    HEAPU8.set(bytes, pointer);
    var error = UTF8ToString(Module._web_script_error(pointer, bytes.length));
    _free(pointer);
    return error;
  }
  function tooLong() {
    return word('badReplay', word('tooLong', (bytesRead() - 1) / (1024 * 1024)));
  }
  function pageAddress() {
    return location.origin + location.pathname + location.search;
  }

  // --- Watching ---
  // Watches the script (its bytes, or text) in a page of its own: a malformed replay is
  // said, and the game in progress goes on.
  function watch(script) {
    var bytes = typeof script === 'string' ? new TextEncoder().encode(script) : script;
    var error = scriptError(bytes);
    if (error) {
      Module.page.say(word('badReplay', error));
      return;
    }
    linkData(bytes).then(function (data) {
      return Module.page.settled().then(function () {
        history.replaceState(null, '', pageAddress() + watchPrefix + data);
        location.reload();
      });
    });
  }

  function watchFile(file) {
    if (!file) {
      return;
    }
    if (file.size >= bytesRead()) {
      Module.page.say(tooLong()); // refused before it is read
      return;
    }
    file.arrayBuffer().then(
      function (buffer) {
        watch(new Uint8Array(buffer));
      },
      function (error) {
        Module.page.say(word('badReplay', error));
      }
    );
  }

  // A link to a replay opened in this tab (or a replay's link left) starts the page afresh.
  window.addEventListener('hashchange', function () {
    if (watching || location.hash.indexOf(watchPrefix) === 0) {
      Module.page.settled().then(function () {
        location.reload();
      });
    }
  });

  // --- Steering a replay: the page's buttons are the watcher's keys ---
  var state = { paused: false, speed: 1, lift: 0, lifts: 0, ended: false, watched: 0 };
  var controls = {};
  var banner = null;
  var speeds = [1, 2, 4, 0.5];
  var speedKeys = {
    1: ['1', 'Digit1'],
    2: ['2', 'Digit2'],
    4: ['4', 'Digit4'],
    0.5: ['0', 'Digit0'],
  };

  function sendKey(key, code) {
    Module.page.keyDown(key, code, 0);
  }
  function speedText(speed) {
    return 'x' + (speed === 0.5 ? '\u00bd' : speed);
  }

  // What the banner and the buttons say of the replay as it stands.
  function showState() {
    var parts = [word('replay')];
    if (state.speed !== 1) {
      parts.push(speedText(state.speed));
    }
    if (state.lift > 0) {
      parts.push(word('liftOf', state.lift).replace('%2', state.lifts));
    }
    if (state.ended) {
      parts.push(word('replayOver'));
    } else if (state.paused) {
      parts.push(word('paused'));
    }
    banner.firstChild.textContent = parts.join(' \u00b7 ');
    banner.dataset.paused = String(state.paused);
    banner.dataset.speed = String(state.speed);
    banner.dataset.lift = String(state.lift);
    banner.dataset.lifts = String(state.lifts);
    banner.dataset.ended = String(state.ended);
    banner.dataset.watched = String(state.watched);
    controls.pause.textContent = word(state.paused ? 'goOn' : 'pause');
    controls.speed.textContent = word('speed', speedText(state.speed));
    controls.prev.hidden = controls.next.hidden = state.lifts === 0;
    ['pause', 'speed', 'prev', 'next'].forEach(function (name) {
      controls[name].disabled = state.ended;
    });
  }

  // The replay is over: its last picture stays, with a choice of watching it again or
  // playing, and no hint of keys that no longer do anything.
  function replayOver() {
    state.ended = true;
    state.paused = false;
    showState();
    document.getElementById('replay-note').textContent = word('replayDone');
    document.getElementById('again').hidden = true;
    document.getElementById('ended').textContent = '';
  }

  function setUpWatching() {
    document.body.classList.add('watching');
    banner = element('div', { id: 'replay-banner', role: 'status' });
    banner.appendChild(element('strong', { textContent: word('replay') }));
    banner.appendChild(element('span', { id: 'replay-note', textContent: word('watching') }));
    place.appendChild(banner);
    controls.prev = button('watch-prev', 'prevLift');
    controls.pause = button('watch-pause', 'pause');
    controls.speed = button('watch-speed', 'speed');
    controls.next = button('watch-next', 'nextLift');
    controls.again = button('watch-again', 'watchAgain');
    controls.prev.addEventListener('click', function () {
      sendKey('ArrowLeft', 'ArrowLeft');
    });
    controls.next.addEventListener('click', function () {
      sendKey('ArrowRight', 'ArrowRight');
    });
    controls.pause.addEventListener('click', function () {
      sendKey(' ', 'Space');
    });
    controls.speed.addEventListener('click', function () {
      var next = speeds[(speeds.indexOf(state.speed) + 1) % speeds.length];
      sendKey(speedKeys[next][0], speedKeys[next][1]);
    });
    controls.again.addEventListener('click', function () {
      if (Module.page.running()) {
        sendKey('Home', 'Home');
      } else {
        Module.page.settled().then(function () {
          location.reload();
        });
      }
    });
    showState();
    // The page's help says the replay's keys too.
    var help = document.getElementById('help');
    if (help) {
      help.insertBefore(
        element('p', { id: 'help-replay', textContent: word('helpReplay') }),
        help.querySelector('[data-word="helpPage"]')
      );
    }
    button('play', 'play').addEventListener('click', function () {
      location.replace(pageAddress());
    });
    var finished = Module.page.finished;
    Module.page.finished = function (exitStatus) {
      finished(exitStatus);
      replayOver();
    };
    Module.preRun = Module.preRun || [];
    Module.preRun.push(function () {
      addRunDependency('replay');
      scriptOf(location.hash.substring(watchPrefix.length))
        .then(
          function (bytes) {
            watchText = bytes;
          },
          function () {
            // Bad base64, or deflate data that is damaged or ends too soon: the same to a viewer.
            backToPlaying(word('badLink'));
          }
        )
        .then(function () {
          removeRunDependency('replay');
        });
    });
  }

  var showWatchRecord = function () {};

  function setUpPlaying() {
    // On a touch screen the replay buttons wait behind one of their own, away from the pads.
    var more = document.createElement('button');
    more.id = 'more';
    more.className = 'replay-menu';
    more.textContent = word('more');
    more.setAttribute('aria-expanded', 'false');
    more.addEventListener('click', function () {
      var open = document.body.classList.toggle('more-open');
      more.setAttribute('aria-expanded', String(open));
    });
    place.appendChild(more);
    var saveReplay = button('save-replay', 'saveReplay');
    var share = button('share', 'share');
    var watchRecord = button('watch-record', 'watchRecord');
    watchRecord.hidden = true;
    var input = element('input', {
      id: 'watch-file',
      type: 'file',
      accept: '.keys,text/plain',
      tabIndex: -1,
    });
    place.appendChild(input);
    // The label stands for the hidden file input: reached by Tab, and pressed by Enter or Space.
    var chooser = element('label', {
      htmlFor: 'watch-file',
      textContent: word('watchFile'),
      tabIndex: 0,
    });
    chooser.setAttribute('role', 'button');
    chooser.addEventListener('keydown', function (event) {
      if (event.key === 'Enter' || event.key === ' ') {
        event.preventDefault();
        input.click();
      }
    });
    place.appendChild(chooser);
    var link = element('input', { id: 'share-link', readOnly: true, hidden: true });
    place.appendChild(link);

    var session = function () {
      return UTF8ToString(Module._web_session_script());
    };
    var twoDigits = function (number) {
      return (number < 10 ? '0' : '') + number;
    };

    saveReplay.addEventListener('click', function () {
      var now = new Date();
      var download = element('a', {
        href: URL.createObjectURL(new Blob([session()], { type: 'text/plain' })),
        download:
          'varstapunto-' +
          now.getFullYear() +
          twoDigits(now.getMonth() + 1) +
          twoDigits(now.getDate()) +
          '-' +
          twoDigits(now.getHours()) +
          twoDigits(now.getMinutes()) +
          twoDigits(now.getSeconds()) +
          '.keys',
      });
      download.click();
      setTimeout(function () {
        URL.revokeObjectURL(download.href);
      }, 1000);
    });
    // One lift of a script (text or bytes) as the bytes of a script of its own: the last
    // lift (0), or the last that set a record (-1); the whole script when it has none.
    var liftOf = function (script, which) {
      var bytes = typeof script === 'string' ? new TextEncoder().encode(script) : script;
      var pointer = _malloc(Math.max(1, bytes.length));
      try {
        HEAPU8.set(bytes, pointer);
        var lifted = UTF8ToString(Module._web_lift_script(pointer, bytes.length, which));
        return lifted ? new TextEncoder().encode(lifted) : bytes;
      } finally {
        _free(pointer);
      }
    };
    share.addEventListener('click', function () {
      linkData(liftOf(session(), 0)).then(function (data) {
        link.value = pageAddress() + watchPrefix + data;
        link.hidden = false;
        link.title = word('shared');
        if (navigator.clipboard) {
          navigator.clipboard.writeText(link.value).catch(function () {});
        }
      });
    });
    watchRecord.addEventListener('click', function () {
      if (FS.stat(keptReplay()).size >= bytesRead()) {
        Module.page.say(tooLong());
        return;
      }
      watch(liftOf(FS.readFile(keptReplay()), -1));
    });
    input.addEventListener('change', function () {
      watchFile(input.files[0]);
      input.value = '';
    });
    document.addEventListener('dragover', function (event) {
      event.preventDefault();
    });
    document.addEventListener('drop', function (event) {
      event.preventDefault();
      var file = event.dataTransfer.files[0];
      if (file && /\.keys$/i.test(file.name)) {
        watchFile(file);
      }
    });

    // The record's replay, once there is one that ends in the record that stands (a save cut
    // short between the two files leaves them apart): at start, and after every save, once
    // the save has returned and knows whether both files are in place.
    showWatchRecord = function () {
      setTimeout(function () {
        try {
          watchRecord.hidden =
            !FS.analyzePath(keptReplay()).exists || !Module._web_kept_lift_stands();
        } catch (error) {
          watchRecord.hidden = true;
        }
      });
    };
    var persist = Module.page.persist;
    Module.page.persist = function () {
      persist();
      showWatchRecord();
    };
  }

  // The page was opened to watch a replay it cannot play: it is the player's game after all.
  function backToPlaying(words) {
    watching = false;
    watchText = null;
    Array.prototype.forEach.call(place.querySelectorAll('.replay'), function (made) {
      made.remove();
    });
    document.body.classList.remove('watching');
    var menu = document.getElementById('more');
    if (menu) {
      menu.remove();
    }
    history.replaceState(null, '', pageAddress());
    setUpPlaying();
    showWatchRecord();
    Module.page.say(words);
  }

  if (watching) {
    setUpWatching();
  } else {
    setUpPlaying();
  }
  var initialized = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    showWatchRecord();
    if (initialized) {
      initialized();
    }
  };

  Module.replays = {
    // How the replay watched stands (web_watch_state).
    watchState: function (now) {
      state = now;
      if (banner && state.ended) {
        replayOver();
      } else if (banner) {
        showState();
      }
    },
    // Whether the page watches a replay (it then writes nothing to storage).
    watchingPage: function () {
      return watching;
    },
    watchText: function () {
      return watchText;
    },
    // Watches the key script `text` (the world table's Watch buttons).
    watch: watch,
    refused: function (error) {
      backToPlaying(word('badReplay', error));
    },
  };
})();
