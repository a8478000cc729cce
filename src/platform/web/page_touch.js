// The touch screen's controls: the J and K pads under the thumbs, + and - that repeat while
// held, V that brings up the device's keyboard, Enter that puts it away. Runs after page.js.

(function () {
  'use strict';

  var touch = window.matchMedia('(pointer: coarse)').matches || 'ontouchstart' in window;
  if (touch) {
    document.body.classList.add('touch');
  }

  // A held + or - repeats like a held key of the PC: after this long, then this often.
  var kRepeatDelay = 400;
  var kRepeatInterval = 100;
  // A pad press is felt, where the device can.
  var kVibration = 12;
  // How long a pad shows that it was pressed, at least.
  var kPressedShown = 90;

  function press(button) {
    var key = button.dataset.key;
    Module.page.keyDown(key, '', 0);
    if (button.classList.contains('pad') && navigator.vibrate && Module.page.running()) {
      navigator.vibrate(kVibration);
    }
  }

  Array.prototype.forEach.call(document.querySelectorAll('#touch button'), function (button) {
    var repeater = 0;
    var shownSince = 0;
    var unpressTimer = 0;
    function release() {
      clearTimeout(repeater);
      clearInterval(repeater);
      repeater = 0;
      var left = kPressedShown - (performance.now() - shownSince);
      clearTimeout(unpressTimer);
      unpressTimer = setTimeout(
        function () {
          button.classList.remove('pressed');
        },
        Math.max(0, left)
      );
    }
    button.addEventListener('pointerdown', function (event) {
      event.preventDefault(); // no focus, no text selection, no mouse events after the touch
      clearTimeout(unpressTimer);
      button.classList.add('pressed');
      shownSince = performance.now();
      press(button);
      if (button.hasAttribute('data-repeats')) {
        clearTimeout(repeater);
        repeater = setTimeout(function () {
          repeater = setInterval(function () {
            press(button);
          }, kRepeatInterval);
        }, kRepeatDelay);
      }
    });
    button.addEventListener('pointerup', release);
    button.addEventListener('pointercancel', release);
    button.addEventListener('pointerleave', release);
    // Focusing an input brings up a phone's keyboard only within the tap itself.
    button.addEventListener('click', function () {
      Module.page.nameKeys(button.dataset.key);
    });
    button.addEventListener('contextmenu', function (event) {
      event.preventDefault();
    });
  });
})();
