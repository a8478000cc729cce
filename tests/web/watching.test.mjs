// A replay watched on the page reads as one and is steered by its buttons and keys: its
// banner, subtitles that tell what the lifter does, pause, speed, the next lift, one lift
// shared as a short link, and on a phone the replay buttons behind a menu of their own.
// Time is the replay's own: the banner says how long it has taken to watch by its pace.

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { deflateRawSync, inflateRawSync } from 'node:zlib';
import {
  countWakeUps,
  dataDir,
  expectPicture,
  openGame,
  readIndexedPng,
  servedBrowser,
  whenNoWakeUpIsLeft,
} from './support.mjs';

const suite = servedBrowser([]);

const linkData = (text) => deflateRawSync(Buffer.from(text, 'utf8')).toString('base64url');
const scriptOf = (data) => inflateRawSync(Buffer.from(data, 'base64url')).toString('utf8');
const fixture = (path) => readFile(join(dataDir, path), 'utf8');

async function newPage(t, options = {}) {
  const context = await suite.browser.newContext(options);
  t.after(() => context.close());
  await countWakeUps(context);
  // Every subtitle the page shows, from its very first.
  await context.addInitScript(() => {
    window.subtitlesShown = [];
    document.addEventListener('DOMContentLoaded', () => {
      const subtitle = document.getElementById('subtitle');
      new MutationObserver(() => window.subtitlesShown.push(subtitle.textContent)).observe(
        subtitle,
        { childList: true, characterData: true, subtree: true }
      );
    });
  });
  return context;
}

async function watchLink(t, script, options) {
  const context = await newPage(t, options);
  const page = await openGame(context, `${suite.server.url}#watch=${linkData(script)}`);
  t.after(() => assert.deepEqual(page.errors, [], 'errors on the page'));
  await page.waitForSelector('#replay-banner');
  return page;
}

const banner = (page) => page.$eval('#replay-banner', (b) => ({ ...b.dataset }));
const ended = (page, timeout = 30000) =>
  page.waitForSelector('#replay-banner[data-ended="true"]', { timeout });
const canvasPixels = (page) =>
  page.$eval('#screen', (canvas) =>
    Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data)
  );

describe('watching on the page', () => {
  test('a #watch= link shows the banner, and no subtitle tells the viewer what to do', async (t) => {
    const page = await watchLink(t, await fixture('sessions/new-record.keys'));
    assert.match(await page.$eval('#replay-banner', (b) => b.textContent), /^Replay/);
    await ended(page);
    await expectPicture(page, await readIndexedPng(join(dataDir, 'sessions', 'new-record.png')));
    const shown = await page.evaluate(() => window.subtitlesShown.filter(Boolean));
    assert.ok(shown.length > 2, `subtitles shown: ${shown}`);
    for (const subtitle of shown) {
      assert.doesNotMatch(subtitle, /\b(press|type|lift!)\b|saved as the record/i, subtitle);
    }
    // At the end one choice each: watch it again or play; no "Play again", no stale keys.
    assert.equal(await page.isVisible('#watch-again'), true);
    assert.equal(await page.isVisible('#play'), true);
    assert.equal(await page.isVisible('#again'), false);
    assert.doesNotMatch(await page.$eval('#bar', (bar) => bar.textContent), /Esc/);
  });

  test('Space pauses the picture and goes on; the pause button says which', async (t) => {
    const page = await watchLink(t, await fixture('sessions/new-record.keys'));
    // In the lift, which starts at 4 s of the replay.
    await page.waitForFunction(
      () => Number(document.getElementById('replay-banner').dataset.watched) > 4300
    );
    await page.keyboard.press(' ');
    await page.waitForSelector('#replay-banner[data-paused="true"]');
    assert.match(await page.textContent('#watch-pause'), /Go on/);
    const frames = await page.$eval('#screen', (canvas) => canvas.dataset.frames);
    const picture = await canvasPixels(page);
    const watched = (await banner(page)).watched;
    await whenNoWakeUpIsLeft(page); // nothing to come until the replay goes on
    assert.equal(await page.$eval('#screen', (canvas) => canvas.dataset.frames), frames);
    assert.deepEqual(await canvasPixels(page), picture);
    assert.equal((await banner(page)).watched, watched, 'the replay stood still');
    await page.click('#watch-pause');
    await page.waitForSelector('#replay-banner[data-paused="false"]');
    await ended(page);
    await expectPicture(page, await readIndexedPng(join(dataDir, 'sessions', 'new-record.png')));
  });

  test('x4 watches a replay in a quarter of the time to the same last picture', async (t) => {
    const script = await fixture('sessions/new-record.keys');
    const last = await readIndexedPng(join(dataDir, 'sessions', 'new-record.png'));
    const atOne = await watchLink(t, script);
    await ended(atOne);
    await expectPicture(atOne, last);
    const atFour = await watchLink(t, script);
    await atFour.keyboard.press('4');
    await atFour.waitForSelector('#replay-banner[data-speed="4"]');
    assert.match(await atFour.textContent('#watch-speed'), /x4/);
    await ended(atFour);
    await expectPicture(atFour, last);
    const slow = Number((await banner(atOne)).watched);
    const fast = Number((await banner(atFour)).watched);
    assert.ok(slow >= 3 * fast, `x1 took ${slow} ms, x4 ${fast} ms`);
  });

  test('Right and the next-lift button skip to the next lift', async (t) => {
    const page = await watchLink(t, await fixture('replays/four-lifts.keys'));
    await page.waitForSelector('#replay-banner[data-lifts="4"]');
    // From the title (before 0.5 s of the replay) to the first lift, or from that to the
    // second; then the button goes on to the next.
    await page.keyboard.press('ArrowRight');
    await page.waitForFunction(() => document.getElementById('replay-banner').dataset.lift > 0);
    const from = Number((await banner(page)).lift);
    await page.click('#watch-next');
    await page.waitForSelector(`#replay-banner[data-lift="${from + 1}"]`);
    // The second lift's play screen comes up 6 s into the replay, the third's at 14 s:
    // skipped, much sooner.
    assert.ok(Number((await banner(page)).watched) < 3000);
    assert.match(
      await page.$eval('#replay-banner', (b) => b.textContent),
      new RegExp(`lift ${from + 1} of 4`)
    );
  });

  test('Share this lift links the last lift alone, in at most 600 characters; the record lift plays alone', async (t) => {
    const context = await newPage(t);
    const page = await openGame(context, suite.server.url);
    t.after(() => assert.deepEqual(page.errors, [], 'errors on the page'));
    const lift = async () => {
      await page.keyboard.press('k');
      for (let i = 0; i < 60; ++i) {
        await page.keyboard.press(i % 2 === 0 ? 'j' : 'k');
        await page.waitForTimeout(25);
      }
    };
    // The session's first lift: a later one starts a step into its pacing when the lift before
    // it ended on an odd step, which real time leaves to chance, and such a lift is shared as
    // the whole session.
    await page.keyboard.press('x');
    await page.keyboard.press('+');
    await page.keyboard.press('+');
    await lift(); // 120 kg: a new record
    await page.waitForSelector('#watch-record:not([hidden])', { timeout: 10000 });
    const result = await canvasPixels(page);

    await page.click('#share');
    await page.waitForSelector('#share-link:not([hidden])');
    const link = await page.$eval('#share-link', (input) => input.value);
    assert.ok(link.length <= 600, `${link.length} characters: ${link}`);
    t.diagnostic(`the link of one lift: ${link.length} characters`);
    const script = scriptOf(link.substring(link.indexOf('#watch=') + 7));
    assert.match(script, /^# lift 1: 120 kg, Matti, won, a new record\n/);
    assert.match(script, /\nrecord 100,"Matti",15707\n/);

    const watched = await watchLink(t, script);
    await watched.waitForSelector('#replay-banner[data-lifts="1"]');
    await ended(watched);
    assert.deepEqual(await canvasPixels(watched), result, 'the lift ends as it did');

    // "Watch the record lift" plays that lift alone too.
    await page.click('#watch-record');
    await page.waitForSelector('#replay-banner[data-lifts="1"]');
    await ended(page);
    assert.deepEqual(await canvasPixels(page), result, 'the record lift ends as it did');
  });

  test('on a 390 x 844 touch screen the replay buttons open from #more', async (t) => {
    const context = await newPage(t, {
      viewport: { width: 390, height: 844 },
      hasTouch: true,
      isMobile: true,
    });
    const page = await openGame(context, suite.server.url);
    t.after(() => assert.deepEqual(page.errors, [], 'errors on the page'));
    const visible = () =>
      page.evaluate(() =>
        ['save-replay', 'share', 'watch-file-label'].map((id) => {
          const element =
            id === 'watch-file-label'
              ? document.querySelector('label[for="watch-file"]')
              : document.getElementById(id);
          return element.checkVisibility();
        })
      );
    assert.deepEqual(await visible(), [false, false, false]);
    await page.tap('#more');
    assert.deepEqual(await visible(), [true, true, true]);
    assert.equal(await page.$eval('#more', (more) => more.getAttribute('aria-expanded')), 'true');
    await page.tap('#more');
    assert.deepEqual(await visible(), [false, false, false]);
  });
});
