// Game controllers (the Gamepad API, the standard layout): looked at once a frame while one is
// connected and the page is shown, never otherwise. Their buttons go to the program as they
// move; it makes them keys (the same table as the window's). Runs after page.js.

(function () {
  'use strict';

  if (!navigator.getGamepads) {
    return;
  }
  var pads = {}; // the last positions of each connected pad's buttons, by its index
  var looking = false;

  function connected() {
    return Object.keys(pads).length > 0;
  }

  function look(now) {
    looking = false;
    if (!connected() || document.hidden) {
      return;
    }
    // Until the game runs (and after it has ended) the buttons are only watched.
    var running = Module.page.running();
    var count = running ? Module._web_pad_buttons() : 0;
    Array.prototype.forEach.call(navigator.getGamepads(), function (pad) {
      var last = pad && pads[pad.index];
      if (!last) {
        return;
      }
      for (var button = 0; button < Math.min(count, pad.buttons.length); ++button) {
        var position = pad.buttons[button].value;
        if (position !== last[button]) {
          last[button] = position;
          Module._web_pad_button(pad.index, button, position, now);
        }
      }
    });
    if (running) {
      Module._web_pad_look(now);
    }
    lookAgain();
  }

  function lookAgain() {
    if (!looking && connected() && !document.hidden) {
      looking = true;
      requestAnimationFrame(look);
    }
  }

  window.addEventListener('gamepadconnected', function (event) {
    // Another layout numbers its buttons its own way: such a pad is not read.
    if (event.gamepad.mapping === 'standard') {
      pads[event.gamepad.index] = [];
      lookAgain();
    }
  });
  window.addEventListener('gamepaddisconnected', function (event) {
    if (pads[event.gamepad.index]) {
      delete pads[event.gamepad.index];
      if (Module.page.running()) {
        Module._web_pad_gone(event.gamepad.index);
      }
    }
  });
  document.addEventListener('visibilitychange', lookAgain);
})();
