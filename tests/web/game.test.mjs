// The browser build played in Debian's chromium: the screens against the headless goldens,
// real key events, the record in IndexedDB.

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { stat } from 'node:fs/promises';
import {
  bytesOf,
  canvasColours,
  countWakeUps,
  expectPicture,
  expectStored,
  openGame,
  pictureDifference,
  readIndexedPng,
  servedBrowser,
  storeFile,
  storedWhen,
  whenNoWakeUpIsLeft,
} from './support.mjs';

const recordPath = '/record/paino.enk';
const keptReplayPath = '/record/record-lift.keys'; // beside a new record
const defaultRecord = bytesOf('100,"Matti",15707\r\n');
const tamperMessage = 'Olet muuttanut ennätyksiä!!! TSOT TSOT!!!';

const suite = servedBrowser(['title', 'play_120', 'attempt_50_lost']);

// A fresh browser profile: storage of its own, as on a first visit.
async function firstVisit(t) {
  const context = await suite.browser.newContext();
  t.after(() => context.close());
  await countWakeUps(context);
  const page = await openGame(context, suite.server.url);
  t.after(() => assert.deepEqual(page.errors, [], 'errors on the page'));
  return page;
}

const terminal = (page) => page.$eval('#terminal', (area) => area.value);

// A picture of blocks of `width` x `height` as one pixel a block; a block of more than one
// colour becomes colour -1.
function shrunk(picture, width, height) {
  const small = { width: picture.width / width, height: picture.height / height };
  small.pixels = new Int8Array(small.width * small.height);
  for (let y = 0; y < small.height; ++y) {
    for (let x = 0; x < small.width; ++x) {
      const colour = picture.pixels[y * height * picture.width + x * width];
      for (let dy = 0; dy < height; ++dy) {
        for (let dx = 0; dx < width; ++dx) {
          if (picture.pixels[(y * height + dy) * picture.width + x * width + dx] !== colour) {
            small.pixels[y * small.width + x] = -1;
          }
        }
      }
      if (small.pixels[y * small.width + x] !== -1) {
        small.pixels[y * small.width + x] = colour;
      }
    }
  }
  return small;
}

// From the title to the play screen at 120 kg.
async function toPlayScreenAt120(page) {
  await page.keyboard.press('x');
  await page.keyboard.press('+');
  await page.keyboard.press('+');
  await expectPicture(page, suite.golden.play_120);
}

// Starts a lift and pushes with real key presses, one about every 25 ms, until the canvas has
// changed to a result; the presses come faster than the two steps per tick take them.
async function liftWithPushes(page, pushes) {
  await page.keyboard.press('k');
  for (let i = 0; i < pushes; ++i) {
    await page.keyboard.press(i % 2 === 0 ? 'j' : 'k');
    await page.waitForTimeout(25);
  }
}

describe('the game in the browser', () => {
  test('the title is the headless title colour for colour; q ends, play again restarts', async (t) => {
    const page = await firstVisit(t);
    await expectPicture(page, suite.golden.title);
    assert.equal(await terminal(page), ' 15707 \n');
    assert.equal(await page.isVisible('#touch'), false, 'no touch buttons without a touch screen');
    assert.deepEqual(
      await expectStored(page, { [recordPath]: defaultRecord }),
      { [recordPath]: defaultRecord },
      'the default record seeded on first visit'
    );

    // The screenshot as the player saw it: 4:3, each pixel of the title a block of 5 x 6.
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.click('#screenshot'),
    ]);
    assert.match(download.suggestedFilename(), /^varstapunto-\d{8}-\d{6}\.png$/);
    const shot = await readIndexedPng(await download.path());
    assert.deepEqual([shot.width, shot.height], [1600, 1200]);
    assert.equal(pictureDifference(shrunk(shot, 5, 6), suite.golden.title), null);
    assert.ok((await stat(await download.path())).size < 16384, 'a few KB');

    await page.keyboard.press('q');
    await page.waitForSelector('#again:not([hidden])');
    assert.match(await page.$eval('#ended', (e) => e.textContent), /ended/);
    await page.click('#again');
    await page.waitForLoadState('load');
    await expectPicture(page, suite.golden.title);
  });

  test("keys typed reach the play screen; the game's keys never scroll or move the focus", async (t) => {
    const page = await firstVisit(t);
    await toPlayScreenAt120(page);
    // (Tab is the page's, moving along its buttons: keyboard.test.mjs.)
    // What the page did with each press, seen after its own listener.
    await page.evaluate(() => {
      window.pressed = [];
      window.addEventListener('keydown', (event) => {
        window.pressed.push([event.key, event.defaultPrevented]);
      });
    });
    const keys = [
      'Space',
      'ArrowDown',
      'ArrowUp',
      'ArrowLeft',
      'ArrowRight',
      'PageDown',
      'PageUp',
      'Home',
      'End',
      'Backspace',
      '-',
      '+',
    ];
    for (const key of keys) {
      await page.keyboard.press(key);
    }
    const pressed = await page.evaluate(() => window.pressed.filter(([key]) => key !== 'Shift'));
    assert.equal(pressed.length, keys.length, JSON.stringify(pressed));
    assert.deepEqual(
      pressed.filter(([, prevented]) => !prevented),
      [],
      'left to the page'
    );
    assert.equal(
      await page.evaluate(() => document.activeElement === document.body),
      true,
      'the focus stays on the page'
    );
    await expectPicture(page, suite.golden.play_120);
  });

  test('a lift won with real key events saves the record, and a reload shows it', async (t) => {
    const page = await firstVisit(t);
    await toPlayScreenAt120(page);
    await expectStored(page, { [recordPath]: defaultRecord });
    // Every file the page writes to IndexedDB from here on.
    await page.evaluate(() => {
      const put = IDBObjectStore.prototype.put;
      window.filesPut = [];
      IDBObjectStore.prototype.put = function (entry, key) {
        if (entry && entry.contents) {
          window.filesPut.push([key, Array.from(entry.contents)]);
        }
        return put.call(this, entry, key);
      };
    });
    await liftWithPushes(page, 60);
    const saved = bytesOf('120,"Matti",18849\r\n');
    const stored = await storedWhen(
      page,
      (files) =>
        JSON.stringify(files[recordPath]) === JSON.stringify(saved) && files[keptReplayPath]
    );
    assert.deepEqual(stored[recordPath], saved);
    assert.deepEqual(
      Object.keys(stored).sort(),
      [recordPath, keptReplayPath],
      'the new record and its replay in storage, no temporary file'
    );
    assert.equal(
      await page.$eval('#message', (message) => (message.hidden ? '' : message.textContent)),
      '',
      'saved, and nothing on the page says otherwise'
    );
    const put = await page.evaluate(() => window.filesPut);
    assert.deepEqual(
      put.map(([path]) => path),
      [keptReplayPath, recordPath],
      "each written once, after it took the old one's place, the record's replay first"
    );
    assert.deepEqual(put[1][1], saved);

    await page.keyboard.press(' ');
    await whenNoWakeUpIsLeft(page); // drawn, and waiting for a key
    const withRecord = await canvasColours(page);
    assert.notDeepEqual(withRecord.pixels, suite.golden.play_120.pixels, 'the new record shows');

    await page.reload();
    await page.waitForFunction(() => Number(document.getElementById('screen').dataset.frames) > 0);
    await expectPicture(page, suite.golden.title);
    assert.equal(await terminal(page), ' 18849 \n');
    await page.keyboard.press('x'); // the play screen starts at the record's weight
    await expectPicture(page, withRecord);
  });

  test('a name typed with ä (and ö from an input method) is saved in code page 437', async (t) => {
    const page = await firstVisit(t);
    const devtools = await page.context().newCDPSession(page);
    const typeThroughDevtools = async (character, code) => {
      for (const type of ['keyDown', 'keyUp']) {
        await devtools.send('Input.dispatchKeyEvent', {
          type,
          key: character,
          code,
          text: type === 'keyDown' ? character : undefined,
          unmodifiedText: type === 'keyDown' ? character : undefined,
        });
      }
    };
    await page.keyboard.press('x');
    await page.keyboard.press('v');
    await page.keyboard.press('M');
    await typeThroughDevtools('ä', 'Quote');
    await page.keyboard.press('k');
    // An input method's text: into the page's hidden input, not through a key.
    await devtools.send('Input.insertText', { text: 'ö' });
    await page.keyboard.press('Enter');
    await page.keyboard.press('+');
    await page.keyboard.press('+');
    await liftWithPushes(page, 60);
    const files = await storedWhen(
      page,
      (stored) => stored[recordPath] && stored[recordPath].length !== defaultRecord.length
    );
    const text = Buffer.from(files[recordPath] || []).toString('latin1');
    assert.match(text, /^120,"M\x84k\x94",\d+\r\n$/, 'ä as 0x84, ö as 0x94');
    assert.deepEqual(
      Object.keys(files).filter((path) => path !== keptReplayPath),
      [recordPath]
    );
  });

  test('on a touch screen the buttons under the canvas play', async (t) => {
    const context = await suite.browser.newContext({
      hasTouch: true,
      isMobile: true,
      viewport: { width: 400, height: 700 },
    });
    t.after(() => context.close());
    const page = await openGame(context, suite.server.url);
    await expectPicture(page, suite.golden.title);
    for (const key of ['+', '+', '+']) {
      // the first only leaves the title
      await page.tap(`#touch button[data-key="${key}"]`);
    }
    await expectPicture(page, suite.golden.play_120);
    assert.deepEqual(page.errors, []);
  });

  test("without the browser's storage the game plays and the page says the record is not kept", async (t) => {
    const context = await suite.browser.newContext();
    t.after(() => context.close());
    await context.addInitScript(() => {
      IDBFactory.prototype.open = () => {
        throw new DOMException('refused', 'SecurityError');
      };
    });
    const page = await openGame(context, suite.server.url);
    await expectPicture(page, suite.golden.title);
    const message = () => page.$eval('#message', (element) => element.textContent);
    assert.match(await message(), /could not be read/);
    await toPlayScreenAt120(page);
    await liftWithPushes(page, 60);
    await page.waitForFunction(() =>
      /could not be saved/.test(document.getElementById('message').textContent)
    );
    assert.deepEqual(page.errors, []);
  });

  test('a record edited in storage ends in the tamper stop with its message on the page', async (t) => {
    const page = await firstVisit(t);
    await expectStored(page, { [recordPath]: defaultRecord });
    await storeFile(page, recordPath, bytesOf('2000,"Matti",15707\r\n'));
    await page.reload();
    await page.waitForFunction(
      (message) => document.getElementById('terminal').value.includes(message),
      tamperMessage
    );
    await page.keyboard.press('x');
    await page.waitForSelector('#again:not([hidden])');
    assert.match(await page.$eval('#ended', (e) => e.textContent), /status 1/);
    assert.equal(await terminal(page), tamperMessage + '\n');
    assert.equal(await page.isVisible('#reset'), true, 'a way out of the stop');
  });
});
