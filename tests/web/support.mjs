// What the browser tests share: a static server for build/web on 127.0.0.1, Debian's
// chromium through playwright-core, and reading the page's canvas and storage.

import { after, before } from 'node:test';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { extname, join, normalize, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
export const root = join(here, '..', '..');
export const webDir = process.env.VARSTAPUNTO_WEB_DIR || join(root, 'build', 'web');
export const dataDir = join(root, 'tests', 'data');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Serves `directory` on 127.0.0.1 at a free port; resolves to { url, close }.
export function serve(directory = webDir) {
  const server = createServer(async (request, response) => {
    const path = new URL(request.url, 'http://127.0.0.1').pathname;
    const file = normalize(join(directory, path === '/' ? 'index.html' : path));
    if (!file.startsWith(directory)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, {
        'Content-Type': types[extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({
        url: `http://127.0.0.1:${port}/`,
        close: () =>
          new Promise((done) => {
            server.closeAllConnections();
            server.close(done);
          }),
      });
    });
  });
}

// The system's chromium: never a downloaded one.
export function chromiumPath() {
  if (process.env.CHROMIUM) {
    return process.env.CHROMIUM;
  }
  for (const candidate of ['/usr/lib/chromium/chromium', '/usr/bin/chromium']) {
    if (existsSync(candidate)) {
      return candidate;
    }
  }
  try {
    return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'])
      .toString()
      .trim();
  } catch {
    throw new Error("chromium not found: install Debian's chromium package");
  }
}

export const chromiumArgs = [
  '--headless',
  '--disable-gpu',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--disable-quic',
];

export function launch(extraArgs = []) {
  return chromium.launch({ executablePath: chromiumPath(), args: [...chromiumArgs, ...extraArgs] });
}

// A browser context on a profile kept in `directory` (not an incognito one).
export function launchPersistent(directory) {
  return chromium.launchPersistentContext(directory, {
    executablePath: chromiumPath(),
    args: chromiumArgs,
  });
}

// The standard 16-colour palette as 0xRRGGBB, as the PNG goldens hold it.
// prettier-ignore
export const palette = [
  0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
  0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
];

// An 8-bit indexed-colour PNG as { width, height, pixels } of colour numbers (the goldens).
export async function readIndexedPng(path) {
  const file = await readFile(path);
  let offset = 8;
  let width = 0;
  let height = 0;
  let bitDepth = 0;
  let colourType = 0;
  let plte = null;
  const data = [];
  while (offset < file.length) {
    const length = file.readUInt32BE(offset);
    const type = file.toString('latin1', offset + 4, offset + 8);
    const body = file.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      bitDepth = body[8];
      colourType = body[9];
    } else if (type === 'PLTE') {
      plte = body;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  if (colourType !== 3 || bitDepth !== 8) {
    throw new Error(`${path}: not an 8-bit indexed-colour PNG`);
  }
  for (let i = 0; plte && i < plte.length / 3; ++i) {
    const rgb = (plte[3 * i] << 16) | (plte[3 * i + 1] << 8) | plte[3 * i + 2];
    if (rgb !== palette[i]) {
      throw new Error(`${path}: palette entry ${i} is not the standard colour`);
    }
  }
  const raw = inflateSync(Buffer.concat(data));
  const pixels = new Uint8Array(width * height);
  const stride = width + 1;
  let previous = new Uint8Array(width);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * stride];
    const line = new Uint8Array(raw.subarray(y * stride + 1, (y + 1) * stride));
    for (let x = 0; x < width; ++x) {
      const left = x > 0 ? line[x - 1] : 0;
      const up = previous[x];
      const upLeft = x > 0 ? previous[x - 1] : 0;
      let add = 0;
      if (filter === 1) add = left;
      else if (filter === 2) add = up;
      else if (filter === 3) add = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left);
        const pb = Math.abs(p - up);
        const pc = Math.abs(p - upLeft);
        add = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      line[x] = (line[x] + add) & 0xff;
    }
    pixels.set(line, y * width);
    previous = line;
  }
  return { width, height, pixels };
}

// The canvas as colour numbers of the palette (-1 for a colour that is not in it).
// The golden pictures of tests/data named, as readIndexedPng reads them: { name: picture }.
export async function readGoldens(names) {
  const golden = {};
  for (const name of names) {
    golden[name] = await readIndexedPng(join(dataDir, `${name}.png`));
  }
  return golden;
}

export async function canvasColours(page) {
  const { width, height, rgba } = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    return { width: canvas.width, height: canvas.height, rgba: Array.from(data) };
  });
  const pixels = new Int8Array(width * height);
  for (let i = 0; i < width * height; ++i) {
    const rgb = (rgba[4 * i] << 16) | (rgba[4 * i + 1] << 8) | rgba[4 * i + 2];
    pixels[i] = palette.indexOf(rgb);
  }
  return { width, height, pixels };
}

// Where the canvas and a golden differ: nothing, or a message with the first difference.
export function pictureDifference(actual, golden) {
  if (actual.width !== golden.width || actual.height !== golden.height) {
    return `size ${actual.width}x${actual.height}, golden ${golden.width}x${golden.height}`;
  }
  let count = 0;
  let first = -1;
  for (let i = 0; i < golden.pixels.length; ++i) {
    if (actual.pixels[i] !== golden.pixels[i]) {
      if (first < 0) first = i;
      ++count;
    }
  }
  if (count === 0) {
    return null;
  }
  const x = first % golden.width;
  const y = Math.floor(first / golden.width);
  return (
    `${count} pixels differ; first at (${x}, ${y}): colour ${actual.pixels[first]}, ` +
    `golden ${golden.pixels[first]}`
  );
}

// The part of `picture` in the box { x, y, width, height }.
export function cutOut(picture, box) {
  const pixels = new Int8Array(box.width * box.height);
  for (let y = 0; y < box.height; ++y) {
    for (let x = 0; x < box.width; ++x) {
      pixels[y * box.width + x] = picture.pixels[(box.y + y) * picture.width + box.x + x];
    }
  }
  return { width: box.width, height: box.height, pixels };
}

// Waits until the canvas shows `golden` (colour numbers) exactly; fails with the difference.
// With `box`, only that part of the canvas and of the golden counts.
export async function expectPicture(page, golden, timeout = 5000, box = null) {
  const whole = { x: 0, y: 0, width: golden.width, height: golden.height };
  const part = box || whole;
  const wanted = box ? cutOut(golden, box) : golden;
  try {
    await page.waitForFunction(
      ({ width, height, part, pixels, rgbs }) => {
        const canvas = document.getElementById('screen');
        if (canvas.width !== width || canvas.height !== height) {
          return false;
        }
        const data = canvas
          .getContext('2d')
          .getImageData(part.x, part.y, part.width, part.height).data;
        for (let i = 0; i < pixels.length; ++i) {
          const rgb = (data[4 * i] << 16) | (data[4 * i + 1] << 8) | data[4 * i + 2];
          if (rgb !== rgbs[pixels[i]]) {
            return false;
          }
        }
        return true;
      },
      {
        width: golden.width,
        height: golden.height,
        part,
        pixels: Array.from(wanted.pixels),
        rgbs: palette,
      },
      { timeout, polling: 50 }
    );
  } catch (error) {
    const shown = await canvasColours(page);
    const difference =
      shown.width === golden.width && shown.height === golden.height
        ? pictureDifference(cutOut(shown, part), wanted)
        : pictureDifference(shown, golden);
    throw new Error(`the canvas does not show the expected picture: ${difference}`);
  }
}

// A new page on the game, with the page's errors collected; resolves when its first picture
// is on the canvas.
export async function openGame(context, url) {
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.goto(url);
  await page.waitForFunction(() => Number(document.getElementById('screen').dataset.frames) > 0);
  return page;
}

// The files in the record's IndexedDB store, by path, as arrays of bytes.
export function storedFiles(page) {
  return page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const request = indexedDB.open('/record');
        request.onerror = () => reject(request.error);
        request.onsuccess = () => {
          const database = request.result;
          const files = {};
          const transaction = database.transaction('FILE_DATA', 'readonly');
          const store = transaction.objectStore('FILE_DATA');
          store.openCursor().onsuccess = (event) => {
            const cursor = event.target.result;
            if (cursor) {
              if (cursor.value.contents) {
                files[cursor.key] = Array.from(cursor.value.contents);
              }
              cursor.continue();
            }
          };
          transaction.oncomplete = () => {
            database.close();
            resolve(files);
          };
          transaction.onerror = () => reject(transaction.error);
        };
      })
  );
}

// Replaces the bytes of a file in the record's IndexedDB store.
export function storeFile(page, path, bytes) {
  return page.evaluate(
    ({ path, bytes }) =>
      new Promise((resolve, reject) => {
        const request = indexedDB.open('/record');
        request.onerror = () => reject(request.error);
        request.onsuccess = () => {
          const database = request.result;
          const transaction = database.transaction('FILE_DATA', 'readwrite');
          const store = transaction.objectStore('FILE_DATA');
          store.get(path).onsuccess = (event) => {
            const entry = event.target.result;
            entry.contents = new Uint8Array(bytes);
            entry.timestamp = new Date();
            store.put(entry, path);
          };
          transaction.oncomplete = () => {
            database.close();
            resolve();
          };
          transaction.onerror = () => reject(transaction.error);
        };
      }),
    { path, bytes }
  );
}

// The stored files once `accept` takes them (or, after `timeout`, the last seen).
export async function storedWhen(page, accept, timeout = 5000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const files = await storedFiles(page);
    if (accept(files) || Date.now() > deadline) {
      return files;
    }
    await page.waitForTimeout(50);
  }
}

// The stored files once they are `expected` (path -> bytes), or the last seen.
export function expectStored(page, expected, timeout = 5000) {
  const wanted = JSON.stringify(expected);
  return storedWhen(page, (files) => JSON.stringify(files) === wanted, timeout);
}

export function bytesOf(text) {
  return Array.from(Buffer.from(text, 'latin1'));
}

// The served page and one browser for a test file: started before its tests, closed after them,
// with the goldens `names` read. Its fields are there once the file's `before` has run.
export function servedBrowser(names) {
  const suite = {};
  before(async () => {
    suite.server = await serve();
    suite.browser = await launch();
    suite.golden = await readGoldens(names);
  });
  after(async () => {
    await suite.browser?.close();
    await suite.server?.close();
  });
  return suite;
}

// Keeps count, in the context's pages, of the timers and animation frames the page asks for
// (window.wakeUps.asked) and of those still to come (window.wakeUps.waiting()): an interval
// until it is cleared, a timeout or a frame until it has run or is cancelled.
export function countWakeUps(context) {
  return context.addInitScript(() => {
    const waiting = { timers: new Set(), frames: new Set() };
    window.wakeUps = { asked: 0, waiting: () => waiting.timers.size + waiting.frames.size };
    const {
      setTimeout,
      setInterval,
      clearTimeout,
      clearInterval,
      requestAnimationFrame,
      cancelAnimationFrame,
    } = window;
    const ask = (set, original, once) =>
      function (callback, ...rest) {
        ++window.wakeUps.asked;
        let id = 0;
        const run =
          typeof callback === 'function'
            ? function (...args) {
                if (once) {
                  set.delete(id);
                }
                return callback.apply(this, args);
              }
            : callback;
        id = original.call(window, run, ...rest);
        set.add(id);
        return id;
      };
    const cancel = (set, original) =>
      function (id) {
        set.delete(id);
        return original.call(window, id);
      };
    window.setTimeout = ask(waiting.timers, setTimeout, true);
    window.setInterval = ask(waiting.timers, setInterval, false);
    window.clearTimeout = cancel(waiting.timers, clearTimeout);
    window.clearInterval = cancel(waiting.timers, clearInterval);
    window.requestAnimationFrame = ask(waiting.frames, requestAnimationFrame, true);
    window.cancelAnimationFrame = cancel(waiting.frames, cancelAnimationFrame);
  });
}

// Resolves to the page's count of wake-ups asked for once none is left to come: then only an
// event from outside (a key, a message, storage) can wake the page. Fails, after `timeout`,
// with the number that keeps coming. Asks the page from here: a wait in the page would set
// timers of its own.
export async function whenNoWakeUpIsLeft(page, timeout = 5000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const { asked, waiting } = await page.evaluate(() => ({
      asked: window.wakeUps.asked,
      waiting: window.wakeUps.waiting(),
    }));
    if (waiting === 0) {
      return asked;
    }
    if (Date.now() > deadline) {
      throw new Error(`the page keeps ${waiting} timers or animation frames to come`);
    }
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}
