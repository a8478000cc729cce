// The page's help, shown and hidden by F1 (never a key of the game's) or its Close button:
// what the screen shows and its keys (the subtitle's words), and the page's own keys.

(function () {
  'use strict';

  var help = document.getElementById('help');
  var screen = document.getElementById('help-screen');
  var subtitle = document.getElementById('subtitle');

  function show(on) {
    if (on) {
      screen.textContent = subtitle.textContent;
    }
    help.hidden = !on;
  }

  document.getElementById('help-close').addEventListener('click', function () {
    show(false);
  });

  Module.page.toggleHelp = function () {
    show(help.hidden);
  };
})();
