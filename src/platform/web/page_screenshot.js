// The Screenshot button: the picture as the player saw it, 4:3, each screen pixel a block of
// whole pixels (320 x 200 as 1600 x 1200, an 80-column text screen's 640 x 200 as
// 3200 x 2400), in indexed colour, named after the moment it was taken.

(function () {
  'use strict';

  var lastName = '';
  var attempt = 1;

  // varstapunto-YYYYMMDD-HHMMSS.png in local time, with -2, -3 ... for more in one second.
  function fileName() {
    var first = UTF8ToString(Module._web_screenshot_name(1));
    attempt = first === lastName ? attempt + 1 : 1;
    lastName = first;
    return attempt > 1 ? UTF8ToString(Module._web_screenshot_name(attempt)) : first;
  }

  function save(bytes, name) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
    link.download = name;
    link.click();
    setTimeout(function () {
      URL.revokeObjectURL(link.href);
    }, 1000);
  }

  document.getElementById('screenshot').addEventListener('click', function () {
    var width = Module._web_picture_width();
    var height = Module._web_picture_height();
    if (!width || !height) {
      return; // no picture yet
    }
    var pixels = HEAPU8.slice(
      Module._web_picture_pixels(),
      Module._web_picture_pixels() + width * height
    );
    var palette = Array.from(
      HEAPU32.subarray(Module._web_palette() >> 2, (Module._web_palette() >> 2) + 16)
    );
    var name = fileName();
    indexedPng(
      width,
      height,
      pixels,
      palette,
      Module._web_picture_block_width(),
      Module._web_picture_block_height()
    ).then(
      function (bytes) {
        save(bytes, name);
      },
      function (error) {
        Module.page.say(pageWords.word('noScreenshot', error));
      }
    );
  });
})();
