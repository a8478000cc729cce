// The keys for the program: the document's keys, the hidden input's typed text and a tap on
// the picture, while the program runs. Runs after page_words.js, before page_storage.js.

var pageKeys = (function () {
  'use strict';

  var canvas = document.getElementById('screen');
  var keys = document.getElementById('keys');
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

  return {
    keyDown: keyDown,
    nameKeys: nameKeys,
    blurKeys: blurKeys,
    running: function () {
      return running;
    },
    // The keys go to the program from the record's seeding on, until it ends or stops.
    setRunning: function (now) {
      running = now;
    },
  };
})();
