// The Screenshot button: the picture as the player saw it, 4:3, each screen pixel a block of
// whole pixels (320 x 200 as 1600 x 1200, an 80-column text screen's 640 x 200 as
// 3200 x 2400), in indexed colour, named after the moment it was taken.

(function () {
  'use strict';

  // The width of a pixel's block; its height makes the picture 4:3.
  var kBlockWidth = 5;

  var lastName = '';
  var sameSecond = 0;

  function twoDigits(number) {
    return (number < 10 ? '0' : '') + number;
  }

  // varstapunto-YYYYMMDD-HHMMSS.png in local time, with -2, -3 ... for more in one second.
  function fileName(now) {
    var name = 'varstapunto-' + now.getFullYear() + twoDigits(now.getMonth() + 1) +
               twoDigits(now.getDate()) + '-' + twoDigits(now.getHours()) +
               twoDigits(now.getMinutes()) + twoDigits(now.getSeconds());
    sameSecond = name === lastName ? sameSecond + 1 : 1;
    lastName = name;
    return name + (sameSecond > 1 ? '-' + sameSecond : '') + '.png';
  }

  function save(bytes, name) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
    link.download = name;
    link.click();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
  }

  document.getElementById('screenshot').addEventListener('click', function () {
    var width = Module._web_picture_width();
    var height = Module._web_picture_height();
    if (!width || !height) {
      return; // no picture yet
    }
    var pixels = HEAPU8.slice(Module._web_picture_pixels(),
                              Module._web_picture_pixels() + width * height);
    var palette = Array.from(HEAPU32.subarray(Module._web_palette() >> 2,
                                              (Module._web_palette() >> 2) + 16));
    var blockHeight = Math.round((kBlockWidth * width * 3) / (4 * height));
    var name = fileName(new Date());
    indexedPng(width, height, pixels, palette, kBlockWidth, blockHeight).then(function (bytes) {
      save(bytes, name);
    }, function (error) {
      Module.page.say(pageWords.word('noScreenshot', error));
    });
  });
})();
