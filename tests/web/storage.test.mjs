// The record's storage when it misbehaves: a full quota, a stored record that is damaged, and
// two tabs of the game at once.

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  bytesOf,
  countWakeUps,
  expectPicture,
  expectStored,
  openGame,
  servedBrowser,
  whenNoWakeUpIsLeft,
} from './support.mjs';

const recordPath = '/record/paino.enk';
const defaultRecord = bytesOf('100,"Matti",15707\r\n');

const suite = servedBrowser(['title', 'play_120']);

async function newContext(t) {
  const context = await suite.browser.newContext();
  t.after(() => context.close());
  await countWakeUps(context);
  return context;
}

// From the title to the play screen at 120 kg, and a lift won there with pushes about every
// 25 ms.
async function winAt120(page) {
  await page.keyboard.press('x');
  await page.keyboard.press('+');
  await page.keyboard.press('+');
  await expectPicture(page, suite.golden.play_120);
  await page.keyboard.press('k');
  for (let i = 0; i < 60; ++i) {
    await page.keyboard.press(i % 2 === 0 ? 'j' : 'k');
    await page.waitForTimeout(25);
  }
}

// Every entry of the record's store as its mode, timestamp and a digest of its contents.
const storedDigests = (page) =>
  page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const request = indexedDB.open('/record');
        request.onerror = () => reject(request.error);
        request.onsuccess = () => {
          const database = request.result;
          const entries = [];
          const transaction = database.transaction('FILE_DATA', 'readonly');
          transaction.objectStore('FILE_DATA').openCursor().onsuccess = (event) => {
            const cursor = event.target.result;
            if (cursor) {
              entries.push({ key: cursor.key, value: cursor.value });
              cursor.continue();
            }
          };
          transaction.oncomplete = async () => {
            database.close();
            const digests = {};
            for (const { key, value } of entries) {
              const contents = value.contents
                ? Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', value.contents)))
                    .map((byte) => byte.toString(16).padStart(2, '0'))
                    .join('')
                : 'none';
              digests[key] = `${String(value.mode)} ${Number(value.timestamp)} ${contents}`;
            }
            resolve(digests);
          };
          transaction.onerror = () => reject(transaction.error);
        };
      })
  );
const terminal = (page) => page.$eval('#terminal', (area) => area.value);
const message = (page) =>
  page.$eval('#message', (element) => (element.hidden ? '' : element.textContent));

describe("the record's storage in trouble", () => {
  test("two tabs: one plays at a time, and the second starts from the first one's record", async (t) => {
    const context = await newContext(t);
    const first = await openGame(context, suite.server.url);
    await expectPicture(first, suite.golden.title);
    const second = await context.newPage();
    second.errors = [];
    second.on('pageerror', (error) => second.errors.push(error.message));
    await second.goto(suite.server.url);
    await second.waitForFunction(() =>
      /open in another tab/.test(document.getElementById('message').textContent)
    );
    assert.equal(await second.isVisible('#again'), true, 'an offer to play here');
    assert.equal(await terminal(second), '', 'the second tab has not started the game');

    await first.bringToFront();
    await winAt120(first);
    const saved = bytesOf('120,"Matti",18849\r\n');
    await expectStored(first, { [recordPath]: saved });

    await second.bringToFront();
    await second.click('#again');
    await expectPicture(second, suite.golden.title);
    assert.equal(await terminal(second), ' 18849 \n', 'the record the first tab saved');
    await first.waitForFunction(() =>
      /went on in another tab/.test(document.getElementById('message').textContent)
    );
    const before = await first.$eval('#screen', (canvas) => canvas.dataset.frames);
    await first.bringToFront();
    await first.keyboard.press(' ');
    await first.keyboard.press('q');
    await whenNoWakeUpIsLeft(first); // no picture to come
    assert.equal(
      await first.$eval('#screen', (canvas) => canvas.dataset.frames),
      before,
      'the first tab takes no more keys'
    );

    // Back to the first tab: it takes the game over again at once.
    await first.click('#again');
    await first.waitForFunction(
      () =>
        Number(document.getElementById('screen').dataset.frames) > 0 &&
        document.getElementById('terminal').value !== ''
    );
    assert.equal(await terminal(first), ' 18849 \n');
    await second.waitForFunction(() =>
      /went on in another tab/.test(document.getElementById('message').textContent)
    );
    assert.deepEqual([first.errors, second.errors], [[], []]);
  });

  // Each damage is made in the page by a function of the stored record's entry and the store.
  test(
    'a stored record that cannot be read or played from: the page plays from the default, ' +
      'keeps the storage byte for byte, and resets it only when asked',
    async (t) => {
      const damages = [
        {
          kind: 'its contents missing',
          says: /contents could not be read/,
          change: (entry) => {
            delete entry.contents;
          },
        },
        {
          kind: 'a folder in its place',
          says: /a folder stands in its place/,
          change: (entry) => {
            delete entry.contents;
            entry.mode = 0o40755;
          },
        },
        {
          kind: 'an empty file',
          says: /it is empty/,
          change: (entry) => {
            entry.contents = new Uint8Array(0);
          },
        },
        {
          kind: 'an unreadable entry beside it',
          says: /contents could not be read/,
          change: (entry, store) => {
            entry.contents = new TextEncoder().encode('160,"Matti",25127\r\n');
            store.put(
              { timestamp: new Date(), mode: 0, contents: new Uint8Array(3) },
              '/record/other'
            );
          },
        },
        {
          kind: 'mode 0',
          says: /contents could not be read/,
          change: (entry) => {
            entry.mode = 0;
          },
        },
        {
          kind: 'a link',
          says: /contents could not be read/,
          change: (entry) => {
            entry.mode = 0o120777;
          },
        },
        {
          kind: 'a mode that is no number',
          says: /contents could not be read/,
          change: (entry) => {
            entry.mode = NaN;
          },
        },
        {
          kind: 'a word',
          says: /the game stops at start: Error 62/,
          change: (entry) => {
            entry.contents = new TextEncoder().encode('hello');
          },
        },
        {
          kind: 'bytes that are no text',
          says: /the game stops at start/,
          change: (entry) => {
            entry.contents = new Uint8Array([0, 1, 2, 200, 255, 7]);
          },
        },
        {
          kind: '20 MB of contents',
          says: /the game stops at start: Error 62/,
          change: (entry) => {
            entry.contents = new Uint8Array(20 << 20).fill(0x31);
          },
        },
      ];
      for (const { kind, says, change } of damages) {
        const context = await newContext(t);
        const page = await openGame(context, suite.server.url);
        await expectStored(page, { [recordPath]: defaultRecord });
        await page.evaluate(
          ({ path, change }) =>
            new Promise((resolve, reject) => {
              const request = indexedDB.open('/record');
              request.onsuccess = () => {
                const database = request.result;
                const transaction = database.transaction('FILE_DATA', 'readwrite');
                const store = transaction.objectStore('FILE_DATA');
                store.get(path).onsuccess = (event) => {
                  const entry = event.target.result;
                  new Function('entry', 'store', `(${change})(entry, store)`)(entry, store);
                  store.put(entry, path);
                };
                transaction.oncomplete = () => {
                  database.close();
                  resolve();
                };
                transaction.onerror = () => reject(transaction.error);
              };
            }),
          { path: recordPath, change: change.toString() }
        );
        const damaged = await storedDigests(page);
        await page.reload();
        await page.waitForSelector('#reset:not([hidden])');
        assert.match(await message(page), says, kind);
        assert.match(await message(page), /Reset the record/);
        await expectPicture(page, suite.golden.title);
        assert.equal(await terminal(page), ' 15707 \n', `${kind}: played from the default`);
        if (kind === 'an unreadable entry beside it') {
          // A new record in this page's game stays in the page.
          await winAt120(page);
          await page.waitForFunction(() =>
            FS.readFile('/record/paino.enk', { encoding: 'utf8' }).startsWith('120,')
          );
          await page.waitForTimeout(300); // time for a flush, if one were made
        }
        assert.deepEqual(await storedDigests(page), damaged, `${kind}: the storage as it was`);

        page.once('dialog', (dialog) => dialog.dismiss());
        await page.click('#reset');
        assert.equal(await page.isVisible('#reset'), true, `${kind}: kept when not confirmed`);
        assert.deepEqual(await storedDigests(page), damaged, `${kind}: not reset unasked`);

        page.once('dialog', (dialog) => dialog.accept());
        await page.click('#reset');
        await page.waitForLoadState('load');
        await page.waitForFunction(
          () => Number(document.getElementById('screen').dataset.frames) > 0
        );
        await expectPicture(page, suite.golden.title);
        assert.equal(await terminal(page), ' 15707 \n', `${kind}: the default record`);
        assert.equal(await message(page), '');
        assert.deepEqual(
          await expectStored(page, { [recordPath]: defaultRecord }),
          { [recordPath]: defaultRecord },
          `${kind}: stored again`
        );
        assert.deepEqual(page.errors, [], kind);
      }
    }
  );

  test(
    'a full storage quota: the page says the record is not kept, the game and Play again ' +
      'go on',
    async (t) => {
      for (const quotaSize of [1, 5000]) {
        const context = await newContext(t);
        const page = await context.newPage();
        page.errors = [];
        page.on('pageerror', (error) => page.errors.push(error.message));
        const devtools = await context.newCDPSession(page);
        await devtools.send('Storage.overrideQuotaForOrigin', {
          origin: new URL(suite.server.url).origin,
          quotaSize,
        });
        await page.goto(suite.server.url);
        await expectPicture(page, suite.golden.title);
        await page.waitForFunction(() =>
          /could not be saved.*QuotaExceededError/.test(
            document.getElementById('message').textContent
          )
        );
        await winAt120(page);
        await page.keyboard.press(' ');
        await page.keyboard.press('q');
        await page.keyboard.press('q');
        await page.waitForSelector('#again:not([hidden])');
        await page.click('#again');
        await page.waitForFunction(
          () =>
            !document.body.classList.contains('ended') &&
            Number(document.getElementById('screen').dataset.frames) > 0
        );
        await expectPicture(page, suite.golden.title);
        assert.deepEqual(page.errors, [], `errors at a quota of ${quotaSize} bytes`);
      }
    }
  );
});
