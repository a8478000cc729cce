// The page's bounds: a long session plays to its end as the heap grows, and a replay above the
// page's size (a link, a deflate bomb, a chosen file, the kept lift) or with a NUL byte is
// refused with a message before it is decoded whole, the player's game going on.

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { deflateRawSync } from 'node:zlib';
import { expectPicture, openGame, servedBrowser, storedWhen } from './support.mjs';

const suite = servedBrowser(['title']);

async function freshPage(t) {
  const context = await suite.browser.newContext();
  t.after(() => context.close());
  const page = await openGame(context, suite.server.url);
  await storedWhen(page, (files) => files['/record/paino.enk']);
  return page;
}

const message = (page) => page.$eval('#message', (m) => (m.hidden ? '' : m.textContent));
const linkData = (bytes) => deflateRawSync(bytes).toString('base64url');
// A key script of `size` bytes: one key, then comment lines.
const scriptOfSize = (size) => {
  const start = 'clock 12:00:00\n1 key j\n';
  return Buffer.from(start + '#'.repeat(size - start.length - 1) + '\n');
};

describe("the page's bounds", () => {
  test('a session of 150,000 keys plays to its end and is kept whole', async (t) => {
    const page = await freshPage(t);
    await page.keyboard.press('x');
    const keys = 150000;
    // In batches the type-ahead buffer holds, each taken before the next is sent.
    await page.evaluate(async (keys) => {
      for (let sent = 0; sent < keys;) {
        for (const end = Math.min(keys, sent + 2000); sent < end; ++sent) {
          document.dispatchEvent(new KeyboardEvent('keydown', { key: sent % 2 ? 'a' : 'b' }));
        }
        await new Promise((resolve) => setTimeout(resolve, 0));
        await new Promise((resolve) => requestAnimationFrame(resolve));
      }
    }, keys);
    await page.keyboard.press('q');
    await expectPicture(page, suite.golden.title, 30000);
    await page.keyboard.press('q');
    await page.waitForFunction(() => document.body.classList.contains('ended'), null, {
      timeout: 30000,
    });
    assert.equal(await page.$eval('#ended', (ended) => ended.textContent), 'The game has ended.');
    assert.equal(await message(page), '');
    const recorded = await page.evaluate(
      () =>
        UTF8ToString(Module._web_session_script())
          .split('\n')
          .filter((line) => / key [ab]$/.test(line)).length
    );
    assert.equal(recorded, keys, 'every key of the session in its script');
    assert.deepEqual(page.errors, []);
  });

  test('a replay too long or with a NUL byte is refused with a message, whatever brings it', async (t) => {
    const tooLong = /cannot be watched: it is longer than 1 MiB/;
    const links = [
      { kind: 'a 2 MB replay', data: linkData(scriptOfSize(2 << 20)), says: tooLong },
      { kind: 'a deflate bomb of 256 MB', data: linkData(Buffer.alloc(256 << 20)), says: tooLong },
      {
        kind: 'a NUL byte',
        data: linkData(Buffer.from('clock 12:00:00\n1 type M\0tti\n')),
        says: /line 2: a NUL character is no key/,
      },
      {
        kind: 'a link cut short',
        data: linkData(scriptOfSize(4000)).slice(0, 20),
        says: /damaged or cut short/,
      },
    ];
    const page = await freshPage(t);
    for (const { kind, data, says } of links) {
      await page.goto(`${suite.server.url}#watch=${data}`);
      await page.waitForFunction(() => !document.getElementById('message').hidden);
      assert.match(await message(page), says, kind);
      assert.equal(await page.$('#replay-note'), null, `${kind}: the player's game`);
      await expectPicture(page, suite.golden.title);
    }

    await page.setInputFiles('#watch-file', {
      name: 'long.keys',
      mimeType: 'text/plain',
      buffer: scriptOfSize(2 << 20),
    });
    await page.waitForFunction(() => /1 MiB/.test(document.getElementById('message').textContent));
    assert.match(await message(page), tooLong, 'a chosen file');

    // A kept lift grown past the bound, in the page's files.
    await page.evaluate(
      (bytes) => {
        FS.writeFile('/record/record-lift.keys', new Uint8Array(bytes).fill(0x23));
        document.getElementById('watch-record').hidden = false;
      },
      (1 << 20) + 1
    );
    await page.evaluate(() => Module.page.say(''));
    await page.click('#watch-record');
    await page.waitForFunction(() => !document.getElementById('message').hidden);
    assert.match(await message(page), tooLong, 'the kept lift');
    assert.equal(await page.$('#replay-note'), null);
    assert.deepEqual(page.errors, []);
  });
});
