// Replays on the page: a #watch= link, a chosen .keys file and the record's own lift watched
// on their own record in memory (the stored record never changes), the session saved as a
// key script that the headless runner replays to the page's record, a shared link, and a
// malformed replay's message with the player's game left as it was.

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { deflateRawSync, inflateRawSync } from 'node:zlib';
import {
  bytesOf,
  dataDir,
  expectPicture,
  openGame,
  readIndexedPng,
  root,
  servedBrowser,
  storedFiles,
  storedWhen,
} from './support.mjs';

const recordPath = '/record/paino.enk';
const keptReplayPath = '/record/record-lift.keys';
const sessions = join(dataDir, 'sessions');

const suite = servedBrowser(['title']);

// The link's form of a script: its UTF-8, deflate-raw, base64url without padding.
const linkData = (text) => deflateRawSync(Buffer.from(text, 'utf8')).toString('base64url');
const scriptOf = (data) => inflateRawSync(Buffer.from(data, 'base64url')).toString('utf8');

// A browser profile that has played once: the default record is stored.
async function playedOnce(t) {
  const context = await suite.browser.newContext();
  t.after(() => context.close());
  const page = await openGame(context, suite.server.url);
  t.after(() => assert.deepEqual(page.errors, [], 'errors on the page'));
  await storedWhen(page, (files) => files[recordPath]);
  return page;
}

const message = (page) => page.$eval('#message', (m) => (m.hidden ? '' : m.textContent));

// The page watches a replay to its final picture, says so, and leaves the storage alone.
async function watchesToTheEnd(page, name, storedBefore) {
  await page.waitForSelector('#replay-note');
  await page.waitForSelector('#play');
  await expectPicture(page, await readIndexedPng(join(sessions, `${name}.png`)), 30000);
  await page.waitForSelector('#replay-banner[data-ended="true"]', { timeout: 15000 });
  assert.deepEqual(await storedFiles(page), storedBefore, 'the stored record never changes');
}

// The native program, for the headless replay of a saved session.
function nativeProgram() {
  for (const preset of ['debug', 'release', 'asan']) {
    const path = join(root, 'build', preset, 'src', 'varstapunto');
    if (existsSync(path)) {
      return path;
    }
  }
  return null;
}

describe('replays on the page', () => {
  test(
    'a #watch= link plays the session on its own record to its final picture; play goes ' +
      "back to the player's game",
    async (t) => {
      const page = await playedOnce(t);
      const stored = await storedFiles(page);
      const script = await readFile(join(sessions, 'new-record.keys'), 'utf8');
      await page.goto(`${suite.server.url}#watch=${linkData(script)}`);
      await watchesToTheEnd(page, 'new-record', stored);
      await page.click('#play');
      await page.waitForSelector('#save-replay');
      await expectPicture(page, suite.golden.title);
      assert.equal(await page.$eval('#terminal', (area) => area.value), ' 15707 \n');
    }
  );

  test("a malformed link says the parser's words, and the player's own game starts", async (t) => {
    const page = await playedOnce(t);
    await page.goto(`${suite.server.url}#watch=${linkData('clock 12:00:00\n2 key j\n1 key k\n')}`);
    await page.waitForFunction(() => !document.getElementById('message').hidden);
    assert.match(await message(page), /line 3: time '1' goes back/);
    await expectPicture(page, suite.golden.title);
    assert.equal(await page.$('#replay-note'), null);

    // A link whose data is not deflate-raw at all.
    await page.goto(`${suite.server.url}#watch=bm90IGEgcmVwbGF5`);
    await page.waitForFunction(() => !document.getElementById('message').hidden);
    assert.match(await message(page), /damaged/);
    await expectPicture(page, suite.golden.title);
  });

  test(
    'a chosen .keys file is watched on a copy of the stored record; a malformed one, ' +
      'chosen or dropped, is refused and the game goes on',
    async (t) => {
      const page = await playedOnce(t);
      const stored = await storedFiles(page);
      // The player's game, on the play screen at 120 kg.
      const playing = await readIndexedPng(join(dataDir, 'play_120.png'));
      await page.keyboard.press('x');
      await page.keyboard.press('+');
      await page.keyboard.press('+');
      await expectPicture(page, playing);
      await page.setInputFiles('#watch-file', {
        name: 'broken.keys',
        mimeType: 'text/plain',
        buffer: Buffer.from('1 jump\n'),
      });
      await page.waitForFunction(() => !document.getElementById('message').hidden);
      assert.match(await message(page), /line 1: unknown action 'jump'/);
      assert.equal(await page.$('#replay-note'), null, "still the player's game");
      await expectPicture(page, playing);

      // A malformed .keys file dropped on the page is refused the same way.
      const dropped = await page.evaluateHandle(() => {
        const transfer = new DataTransfer();
        transfer.items.add(
          new File(['2 key j\n1 key k\n'], 'dropped.keys', { type: 'text/plain' })
        );
        return transfer;
      });
      await page.dispatchEvent('body', 'drop', { dataTransfer: dropped });
      await page.waitForFunction(() =>
        /line 2/.test(document.getElementById('message').textContent)
      );
      assert.match(await message(page), /line 2: time '1' goes back/);
      assert.equal(await page.$('#replay-note'), null, "still the player's game");
      await expectPicture(page, playing);

      await page.setInputFiles('#watch-file', join(sessions, 'lost-lift.keys'));
      await watchesToTheEnd(page, 'lost-lift', stored);
    }
  );

  test(
    'a new record keeps its replay; save-replay downloads the session, which replays ' +
      "headless to the page's record; share gives its link",
    async (t) => {
      const page = await playedOnce(t);
      await page.keyboard.press('x');
      await page.keyboard.press('+');
      await page.keyboard.press('+');
      await page.keyboard.press('k');
      for (let i = 0; i < 60; ++i) {
        await page.keyboard.press(i % 2 === 0 ? 'j' : 'k');
        await page.waitForTimeout(25);
      }
      const saved = bytesOf('120,"Matti",18849\r\n');
      const stored = await storedWhen(
        page,
        (files) =>
          JSON.stringify(files[recordPath]) === JSON.stringify(saved) && files[keptReplayPath]
      );
      assert.deepEqual(stored[recordPath], saved);
      const kept = Buffer.from(stored[keptReplayPath]).toString('utf8');
      assert.match(kept, /\nrecord 100,"Matti",15707\n/);
      await page.waitForSelector('#watch-record:not([hidden])');
      await page.keyboard.press(' ');

      const [download] = await Promise.all([
        page.waitForEvent('download'),
        page.click('#save-replay'),
      ]);
      assert.match(download.suggestedFilename(), /^varstapunto-\d{8}-\d{6}\.keys$/);
      const script = await readFile(await download.path(), 'utf8');
      assert.match(script, /^# .*\nclock \d\d:\d\d:\d\d(\.\d+)?\nrecord 100,"Matti",15707\n/);

      await page.click('#share');
      await page.waitForSelector('#share-link:not([hidden])');
      const link = await page.$eval('#share-link', (input) => input.value);
      assert.ok(link.startsWith(`${suite.server.url}#watch=`), link);
      assert.equal(
        scriptOf(link.substring(link.indexOf('#watch=') + 7)).split('\n')[1],
        script.split('\n')[1],
        'the same session'
      );

      const program = nativeProgram();
      if (!program) {
        t.diagnostic('no native build: the headless replay is left out');
        return;
      }
      // Replayed from the record it started from, kept as a file: the page's own record.
      const directory = await mkdtemp(join(tmpdir(), 'varstapunto-replay-'));
      t.after(() => rm(directory, { recursive: true, force: true }));
      const record = /\nrecord (.*)\n/.exec(script)[1];
      await writeFile(join(directory, 'paino.enk'), Buffer.from(`${record}\r\n`, 'latin1'));
      await writeFile(join(directory, 'session.keys'), script.replace(/\nrecord .*\n/, '\n'));
      execFileSync(program, ['--headless', 'session.keys'], { cwd: directory, stdio: 'ignore' });
      assert.deepEqual(Array.from(await readFile(join(directory, 'paino.enk'))), saved);

      // The record's own lift, watched from its button, ends on the lift's result.
      await page.click('#watch-record');
      await page.waitForSelector('#replay-note');
      await page.waitForSelector('#replay-banner[data-ended="true"]', { timeout: 30000 });
      assert.deepEqual(await storedFiles(page), stored);
    }
  );
});
