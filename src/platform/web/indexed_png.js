// PNG files of colour numbers: 8-bit indexed colour with the 16-colour palette, compressed by
// the platform's own deflate (CompressionStream). Used by the page's screenshots and, under
// node, by the build's icons.

var indexedPng = (function () {
  'use strict';

  var crcTable = null;

  function crc32(bytes) {
    if (!crcTable) {
      crcTable = new Uint32Array(256);
      for (var n = 0; n < 256; ++n) {
        var c = n;
        for (var k = 0; k < 8; ++k) {
          c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        }
        crcTable[n] = c >>> 0;
      }
    }
    var crc = 0xffffffff;
    for (var i = 0; i < bytes.length; ++i) {
      crc = crcTable[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
    }
    return (crc ^ 0xffffffff) >>> 0;
  }

  function chunk(type, body) {
    var bytes = new Uint8Array(12 + body.length);
    var view = new DataView(bytes.buffer);
    view.setUint32(0, body.length);
    for (var i = 0; i < 4; ++i) {
      bytes[4 + i] = type.charCodeAt(i);
    }
    bytes.set(body, 8);
    view.setUint32(8 + body.length, crc32(bytes.subarray(4, 8 + body.length)));
    return bytes;
  }

  // The zlib stream of `bytes` (a promise).
  function deflate(bytes) {
    var compression = new CompressionStream('deflate');
    var writer = compression.writable.getWriter();
    writer.write(bytes);
    writer.close();
    var reader = compression.readable.getReader();
    var parts = [];
    var length = 0;
    function read() {
      return reader.read().then(function (next) {
        if (!next.done) {
          parts.push(next.value);
          length += next.value.length;
          return read();
        }
        var all = new Uint8Array(length);
        var offset = 0;
        parts.forEach(function (part) {
          all.set(part, offset);
          offset += part.length;
        });
        return all;
      });
    }
    return read();
  }

  // The PNG of `pixels` (colour numbers, row by row), each pixel a block of `blockWidth` x
  // `blockHeight`; `palette` holds the colours as 0xRRGGBB. A promise of the file's bytes.
  return function (width, height, pixels, palette, blockWidth, blockHeight) {
    blockWidth = blockWidth || 1;
    blockHeight = blockHeight || 1;
    var outWidth = width * blockWidth;
    var outHeight = height * blockHeight;
    var stride = outWidth + 1;
    // Rows: filter 0 with the pixels; a row that repeats the one above, filter 2 ("up") with
    // zeros, which deflate takes to almost nothing.
    var raw = new Uint8Array(stride * outHeight);
    for (var y = 0; y < height; ++y) {
      var first = y * blockHeight * stride;
      for (var x = 0; x < width; ++x) {
        raw.fill(
          pixels[y * width + x],
          first + 1 + x * blockWidth,
          first + 1 + (x + 1) * blockWidth
        );
      }
      for (var repeat = 1; repeat < blockHeight; ++repeat) {
        raw[first + repeat * stride] = 2;
      }
    }
    var header = new Uint8Array(13);
    var view = new DataView(header.buffer);
    view.setUint32(0, outWidth);
    view.setUint32(4, outHeight);
    header[8] = 8; // bits per pixel
    header[9] = 3; // indexed colour
    var plte = new Uint8Array(3 * palette.length);
    for (var i = 0; i < palette.length; ++i) {
      plte[3 * i] = (palette[i] >>> 16) & 0xff;
      plte[3 * i + 1] = (palette[i] >>> 8) & 0xff;
      plte[3 * i + 2] = palette[i] & 0xff;
    }
    return deflate(raw).then(function (idat) {
      var parts = [
        new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        chunk('IHDR', header),
        chunk('PLTE', plte),
        chunk('IDAT', idat),
        chunk('IEND', new Uint8Array(0)),
      ];
      var length = parts.reduce(function (sum, part) {
        return sum + part.length;
      }, 0);
      var file = new Uint8Array(length);
      var offset = 0;
      parts.forEach(function (part) {
        file.set(part, offset);
        offset += part.length;
      });
      return file;
    });
  };
})();

if (typeof module === 'object' && module.exports) {
  module.exports = indexedPng;
}
