// The page while the game waits, in Debian's chromium: no timer and no frame on a still
// screen, and a lift that stands still while the page is hidden.

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  canvasColours,
  countWakeUps,
  expectPicture,
  openGame,
  servedBrowser,
  whenNoWakeUpIsLeft,
} from './support.mjs';

const suite = servedBrowser(['title', 'attempt_50_lost']);

describe('the page while the game waits', () => {
  test('waiting for a key on a still screen, the page sets no timer and draws nothing', async (t) => {
    const context = await suite.browser.newContext();
    t.after(() => context.close());
    await countWakeUps(context);
    const page = await openGame(context, suite.server.url);
    await expectPicture(page, suite.golden.title);
    for (const key of [null, 'x', 'v']) {
      // the title, the play screen, the name entry
      if (key) {
        await page.keyboard.press(key);
      }
      // With no timer or frame left to come, nothing wakes the page until the next key.
      const asked = await whenNoWakeUpIsLeft(page);
      assert.equal(
        await page.evaluate(() => window.wakeUps.asked),
        asked,
        `timers or frames while waiting after ${key}`
      );
    }
    assert.deepEqual(page.errors, []);
  });

  test('a lift stands still while the page is hidden and goes on when it is shown', async (t) => {
    const context = await suite.browser.newContext();
    t.after(() => context.close());
    // The page's clock, which a test can move on: time that passes at once.
    await context.addInitScript(() => {
      const now = performance.now.bind(performance);
      let ahead = 0;
      performance.now = () => now() + ahead;
      window.moveClockOn = (milliseconds) => {
        ahead += milliseconds;
      };
    });
    const page = await openGame(context, suite.server.url);
    t.after(() => assert.deepEqual(page.errors, [], 'errors on the page'));
    const devtools = await page.context().newCDPSession(page);
    const setHidden = (hidden) =>
      page.evaluate((hidden) => {
        for (const [name, value] of [
          ['hidden', hidden],
          ['visibilityState', hidden ? 'hidden' : 'visible'],
        ]) {
          Object.defineProperty(document, name, { configurable: true, get: () => value });
        }
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
    await page.keyboard.press('x');
    for (let i = 0; i < 5; ++i) {
      await page.keyboard.press('-');
    }
    // Lost without a push after 79 steps, about 2.2 s.
    await page.keyboard.press('k');
    await page.waitForTimeout(500);
    await setHidden(true);
    // Timers stopped altogether (the hardest throttling a hidden tab can get), and the clock
    // moved on past the five seconds after which the bar would sink faster: past the lift's
    // deadline.
    await devtools.send('Page.setWebLifecycleState', { state: 'frozen' });
    await devtools.send('Page.setWebLifecycleState', { state: 'active' });
    await page.evaluate(() => window.moveClockOn(5000));
    await setHidden(false);
    // About 60 steps are left, 1.7 s or more; a clock that had run on past the deadline sinks
    // the bar in under a second.
    await page.waitForTimeout(1000);
    const shown = await canvasColours(page);
    assert.notDeepEqual(
      shown.pixels,
      suite.golden.attempt_50_lost.pixels,
      'the lift is not over yet'
    );
    await expectPicture(page, suite.golden.attempt_50_lost, 5000);
  });
});
