// The subtitle under the picture: one or two English lines on what the screen shows and which
// keys act there, from the program (which reads them off the screen). Shown by default unless
// the browser prefers Finnish; the Subtitles button turns it on and off, remembered.

(function () {
  'use strict';

  var subtitle = document.getElementById('subtitle');
  var button = document.getElementById('subtitles');
  var kStored = 'varstapunto.subtitles';

  function stored() {
    try {
      return localStorage.getItem(kStored);
    } catch (error) {
      return null; // no storage: the default
    }
  }

  function show(on) {
    subtitle.hidden = !on;
    button.setAttribute('aria-pressed', on ? 'true' : 'false');
  }

  // Hidden until the choice is read, once the first picture is shown (the first look at the
  // browser's storage waits on the browser); the subtitle's room is there meanwhile.
  var chosen = false; // here, before the stored choice was read
  show(false);
  Module.page.afterFirstPicture(function () {
    if (!chosen) {
      var choice = stored();
      show(choice === null ? !pageWords.finnish : choice === 'on');
    }
  });

  button.addEventListener('click', function () {
    chosen = true;
    show(subtitle.hidden);
    try {
      localStorage.setItem(kStored, subtitle.hidden ? 'off' : 'on');
    } catch (error) {
      // Not remembered; the choice holds for this page.
    }
  });

  var previousNameEntry = false;
  Module.page.subtitle = function (text, nameEntry) {
    subtitle.textContent = text;
    if (previousNameEntry && !nameEntry) {
      Module.page.nameEnded();
    }
    previousNameEntry = nameEntry;
  };
})();
