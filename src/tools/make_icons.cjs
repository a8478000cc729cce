// Writes the page's icons as PNG files: node make_icons.cjs ICON_MODULE DIRECTORY SIZE...
// ICON_MODULE is web_icons.cpp built for node; the files are DIRECTORY/icon-SIZE.png.

'use strict';

const { writeFileSync } = require('node:fs');
const { join } = require('node:path');
const indexedPng = require('../platform/web/indexed_png.js');

const [modulePath, directory, ...sizes] = process.argv.slice(2);

require(modulePath)()
  .then(async (icons) => {
    const palettePlace = icons._web_icon_palette() >> 2;
    const palette = Array.from(icons.HEAPU32.subarray(palettePlace, palettePlace + 16));
    for (const size of sizes.map(Number)) {
      const place = icons._web_icon(size);
      if (!place) {
        throw new Error('the figure drew nothing');
      }
      const pixels = icons.HEAPU8.slice(place, place + size * size);
      writeFileSync(
        join(directory, `icon-${size}.png`),
        await indexedPng(size, size, pixels, palette)
      );
    }
  })
  .catch((error) => {
    console.error(`make_icons: ${error.message}`);
    process.exit(1);
  });
